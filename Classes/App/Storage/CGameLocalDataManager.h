#pragma once

#include <string>

#include "Classes/App/Storage/CGoodLocalData.h"

// Typed read access to the in-memory game-data tables, by table kind, column name and item id.
class CGameLocalDataManager {
 public:
  static CGameLocalDataManager* SharedIntance();
  static void DestoryIntance();

  void initModule();
  std::string getStringProperty(LocalDataTable table, const std::string& column, int id) const;
  int getIntProperty(LocalDataTable table, const std::string& column, int id) const;
  float getFloatProperty(LocalDataTable table, const std::string& column, int id) const;

  virtual const CGoodLocalData* getGoodsLocalData() const;
  virtual ~CGameLocalDataManager();

 private:
  CGameLocalDataManager() = default;
  void OpenSQL() {}

  CGoodLocalData* m_pGoodsLocalData = nullptr;
  static CGameLocalDataManager* m_sharedIntance;
};
