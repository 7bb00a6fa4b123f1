#include "Classes/App/Storage/CGoodLocalData.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "engine/log/Log.h"

namespace {

const char kQuery[] = "SELECT * FROM GoodsData";

// Reading order after "id"; true marks a text column, the others are integers kept as text.
const struct {
  const char* name;
  bool text;
} kColumns[] = {{"name", true},          {"type", false},          {"description", true},   {"quality", false},
                {"bind_type", false},    {"max_count", false},     {"sex_need", false},     {"can_plus", false},
                {"can_compose", false},  {"can_equip", false},     {"can_use", false},      {"damage", false},
                {"armor", false},        {"atk", false},           {"def", false},          {"agi", false},
                {"luk", false},          {"gold_value", false},    {"fusion_value", false}, {"property1", false},
                {"property2", false},    {"property3", false},     {"property4", true},     {"property5", true},
                {"property6", false},    {"property7", false},     {"property8", false},    {"packing", false},
                {"pic_path", true},      {"script", true}};

const SQLiteField* fieldOf(const SQLiteRow& row, const char* column) {
  auto it = row.find(column);
  return it == row.end() ? nullptr : it->second;
}

int clampToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}

int leadingInt(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Integer of a field: missing or null 0; an integer cut to 32 bits; a float truncated; a text
// by its leading integer.
int readInt(const SQLiteRow& row, const char* column) {
  const SQLiteField* f = fieldOf(row, column);
  if (f == nullptr) return 0;
  switch (f->type) {
    case SQLITE_INTEGER:
      return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(f->value.intValue)));
    case SQLITE_FLOAT:
      return clampToInt(f->value.floatValue);
    case SQLITE_TEXT:
      return leadingInt(f->value.textValue);
    default:
      return 0;
  }
}

std::string readText(const SQLiteRow& row, const char* column) {
  const SQLiteField* f = fieldOf(row, column);
  if (f == nullptr) return "";
  char buffer[32];
  switch (f->type) {
    case SQLITE_TEXT:
      return f->value.textValue;
    case SQLITE_INTEGER:
      std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(f->value.intValue));
      return buffer;
    case SQLITE_FLOAT:
      std::snprintf(buffer, sizeof(buffer), "%.14g", f->value.floatValue);
      return buffer;
    default:
      return "";
  }
}

}  // namespace

CGoodLocalData::CGoodLocalData() : m_pGoodsData(new std::map<int, std::map<std::string, std::string>>()) {}

CGoodLocalData::~CGoodLocalData() { delete m_pGoodsData; }

void CGoodLocalData::initGoodsLocalData(SQLiteDB* db) {
  (void)db;
  engine::log("%s", kQuery);
  SQLiteRowList* rows = UtilityDB::sharedUtilityDB()->FetchRows(kQuery);
  if (rows == nullptr) return;
  for (SQLiteRow* row : *rows) {
    if (row == nullptr) continue;
    std::map<std::string, std::string> columns;
    int id = readInt(*row, "id");
    for (const auto& column : kColumns) {
      if (column.text) {
        columns[column.name] = readText(*row, column.name);
      } else {
        int value = readInt(*row, column.name);
        columns[column.name] = std::to_string(value);
        if (std::string(column.name) == "type") m_goodsTypeMap[value].push_back(id);
      }
    }
    m_pGoodsData->emplace(id, std::move(columns));  // an id seen before keeps its first row
  }
  SQLiteDB::FreeResult(rows);
}

std::string CGoodLocalData::getStringProperty(const std::string& column, int id) const {
  auto item = m_pGoodsData->find(id);
  if (item == m_pGoodsData->end()) return "";
  auto value = item->second.find(column);
  return value == item->second.end() ? "" : value->second;
}

int CGoodLocalData::getIntProperty(const std::string& column, int id) const {
  return leadingInt(getStringProperty(column, id).c_str());
}

float CGoodLocalData::getFloatProperty(const std::string& column, int id) const {
  return static_cast<float>(std::strtod(getStringProperty(column, id).c_str(), nullptr));
}

void CGoodLocalData::getGoodsIdByGoodsType(LocalDataTable table, int type, std::vector<int>& ids, int maxPacking) const {
  (void)table;
  auto list = m_goodsTypeMap.find(type);
  if (list == m_goodsTypeMap.end()) return;
  for (int id : list->second) {
    if (getIntProperty("packing", id) <= maxPacking) ids.push_back(id);
  }
}

void CGoodLocalData::getGoodsLocalDataVO(int id, GoodsLocalData& r) const {
  if (m_pGoodsData->find(id) == m_pGoodsData->end()) return;
  r.name = getStringProperty("name", id);
  r.type = getIntProperty("type", id);
  r.description = getStringProperty("description", id);
  r.quality = getIntProperty("quality", id);
  r.bind_type = getIntProperty("bind_type", id);
  r.max_count = getIntProperty("max_count", id);
  r.sex_need = getIntProperty("sex_need", id);
  r.can_plus = getIntProperty("can_plus", id);
  r.can_compose = getIntProperty("can_compose", id);
  r.can_equip = getIntProperty("can_equip", id);
  r.can_use = getIntProperty("can_use", id);
  r.damage = getIntProperty("damage", id);
  r.armor = getIntProperty("armor", id);
  r.atk = getIntProperty("atk", id);
  r.def = getIntProperty("def", id);
  r.agi = getIntProperty("agi", id);
  r.luk = getIntProperty("luk", id);
  r.gold_value = getIntProperty("gold_value", id);
  r.property1 = getIntProperty("property1", id);
  r.property2 = getIntProperty("property2", id);
  r.property3 = getIntProperty("property3", id);
  r.property4 = getIntProperty("property4", id);
  r.property5 = getIntProperty("property5", id);
  r.property6 = getIntProperty("property6", id);
  r.property7 = getIntProperty("property7", id);
  r.property8 = getIntProperty("property8", id);
  r.pic_path = getStringProperty("pic_path", id);
  r.script = getStringProperty("script", id);
}
