#pragma once

#include <map>
#include <string>
#include <vector>

class SQLiteDB;

// Names the local table of a lookup; only the goods table is served.
enum LocalDataTable {
  LOCAL_DATA_GOODS = 1,
};

// One item of the goods table, typed.
struct GoodsLocalData {
  std::string name;
  int type = 0;
  std::string description;
  int quality = 0;
  int bind_type = 0;
  int max_count = 0;
  int sex_need = 0;
  int can_plus = 0;
  int can_compose = 0;
  int can_equip = 0;
  int can_use = 0;
  int damage = 0;
  int armor = 0;
  int atk = 0;
  int def = 0;
  int agi = 0;
  int luk = 0;
  int gold_value = 0;
  int reserved = 0;  // never filled
  int property1 = 0;
  int property2 = 0;
  int property3 = 0;
  int property4 = 0;
  int property5 = 0;
  int property6 = 0;
  int property7 = 0;
  int property8 = 0;
  std::string pic_path;
  std::string script;
};

// The goods table GoodsData held in memory: item id to column name to text.
class CGoodLocalData {
 public:
  CGoodLocalData();
  ~CGoodLocalData();
  CGoodLocalData(const CGoodLocalData&) = delete;
  CGoodLocalData& operator=(const CGoodLocalData&) = delete;

  // Loads the whole table once through the scripts' query module (db is not used).
  void initGoodsLocalData(SQLiteDB* db);

  // The column's text, its leading decimal integer or number; "", 0 or 0.0 for an unknown id or
  // column.
  std::string getStringProperty(const std::string& column, int id) const;
  int getIntProperty(const std::string& column, int id) const;
  float getFloatProperty(const std::string& column, int id) const;

  // Appends to ids the items of the type whose "packing" is at most maxPacking.
  void getGoodsIdByGoodsType(LocalDataTable table, int type, std::vector<int>& ids, int maxPacking) const;
  // Fills record from the item's columns; an unknown id leaves it unchanged.
  void getGoodsLocalDataVO(int id, GoodsLocalData& record) const;

 private:
  std::map<int, std::map<std::string, std::string>>* m_pGoodsData;
  std::map<int, std::vector<int>> m_goodsTypeMap;
};
