/*
 * Sets up a fighter and keeps its equipment: shell kinds, built-in props, prop-id lists and the
 * aim solver. The constructor reads the highest prop cost from the goods data, which
 * checkThePropsStatus later compares with the energy. loadBombInfo picks the weapon's main shell,
 * its special shells and its angle range; setAutoAim then copies these and the battle's pointers
 * into the solver, so game, map, team manager and weapon should be set before it. Whether a prop
 * may be used is asked of the scripts.
 */
#include "Classes/Logic/Player/Player.h"

#include <string>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/App/Storage/CGameLocalDataManager.h"
#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {

namespace {

constexpr const char kPropCostQuery[] = "SELECT *  FROM GoodsData where type = 10 or type = 22";

// The row's field under column, or null when the row lacks it.
const SQLiteField* fieldOf(const SQLiteRow* row, const char* column) {
  if (row == nullptr) return nullptr;
  auto it = row->find(column);
  return it != row->end() ? it->second : nullptr;
}

// An integer field's value (as 32 bits), or fallback for a missing, null or other field.
int intField(const SQLiteRow* row, const char* column, int fallback) {
  const SQLiteField* field = fieldOf(row, column);
  if (field == nullptr || field->type != SQLITE_INTEGER) return fallback;
  // The database holds 64-bit integers, so values outside the int range are cut to its ends:
  // 3000000000 becomes 2147483647 and does not wrap to a negative number.
  const sqlite3_int64 value = field->value.intValue;
  if (value > 2147483647LL) return 2147483647;
  if (value < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(value);
}

// A text field's text; an integer field as its decimal text; "" otherwise.
std::string textField(const SQLiteRow* row, const char* column) {
  const SQLiteField* field = fieldOf(row, column);
  if (field == nullptr) return "";
  if (field->type == SQLITE_TEXT) return field->value.textValue;
  if (field->type == SQLITE_INTEGER) return std::to_string(field->value.intValue);
  return "";
}

}  // namespace

Player::Player()
    : m_vecHasUseProps(new std::vector<int>()),
      m_vecCannotUseProps(new std::vector<int>()),
      m_vecOneTimesProps(new std::vector<int>()),
      m_aiClac(nullptr) {
  m_bombInfo = nullptr;
  m_bombFlyInfo = new BombInfo(3);
  m_bombIceInfo = new BombInfo(1);
  m_aiClac = new logic::ai::AutoAim();

  SQLiteRowList* rows = UtilityDB::sharedUtilityDB()->FetchRows(kPropCostQuery);
  if (rows != nullptr) {
    for (const SQLiteRow* row : *rows) {
      const SQLiteField* cost = fieldOf(row, "property1");
      if (cost == nullptr || cost->type != SQLITE_INTEGER) continue;
      const int value = intField(row, "property1", 0);
      // Only the maximum is kept, so the order of the rows and repeated costs do not matter.
      // Without a usable row it stays 0.
      if (value > 0 && value > m_highestPropCost) m_highestPropCost = value;
    }
    SQLiteDB::FreeResult(rows);
  }
  setCurRunBomb(nullptr);
  m_specialBombs = new engine::Array();
}

Player* Player::create() { return new Player(); }

Player::~Player() {
  engine::log("release id = %d", getId());
  m_specialBombs->removeAllObjects();
  m_specialBombs->release();
  if (m_bombIceInfo != nullptr) m_bombIceInfo->release();
  if (m_bombInfo != nullptr) m_bombInfo->release();
  if (m_bombFlyInfo != nullptr) m_bombFlyInfo->release();
  m_bombInfo = nullptr;
  delete m_aiClac;
  delete m_vecHasUseProps;
  delete m_vecCannotUseProps;
  delete m_vecOneTimesProps;
  for (Prop*& prop : m_props) {
    delete prop;
    prop = nullptr;
  }
}

void Player::replaceList(std::vector<int>*& slot, std::vector<int>* list) {
  // Setting the list a slot already holds must not delete it. Null is accepted and leaves the slot
  // empty. Each slot deletes its list, so one list must not be given to two slots.
  if (list == slot) return;
  delete slot;
  slot = list;
}

void Player::setVecHasUseProps(std::vector<int>* list) { replaceList(m_vecHasUseProps, list); }
void Player::setVecCannotUseProps(std::vector<int>* list) { replaceList(m_vecCannotUseProps, list); }
void Player::setVecOneTimesProps(std::vector<int>* list) { replaceList(m_vecOneTimesProps, list); }

void Player::setAiClac(logic::ai::AutoAim* solver) {
  if (solver == m_aiClac) return;
  delete m_aiClac;
  m_aiClac = solver;
}

void Player::setMap(logic::Map* map) {
  m_map = map;
  if (map != nullptr) map->setMoveEvent(this);
}

void Player::setAutoAim() {
  if (m_aiClac == nullptr) {
    engine::log("Player::setAutoAim: living %d has no aim solver", getId());
    return;
  }
  // The solver gets the values as they are now. A later loadBombInfo passes on a new weapon but
  // not new angles, so this has to be called again after the angles or the battle's objects
  // change.
  m_aiClac->setGame(m_game);
  m_aiClac->setMap(m_map);
  m_aiClac->setWeaponInfo(m_bombInfo);
  m_aiClac->setTeamManager(m_teamManager);
  m_aiClac->setStartAngle(static_cast<float>(getArmsMinAngle()));
  m_aiClac->setEndAngle(static_cast<float>(getArmsMaxAngle()));
}

void Player::loadBombInfo(int goodsId, bool fromWeaponTable) {
  m_baseElevation = engine::Point(static_cast<float>(getArmsMinAngle()), static_cast<float>(getArmsMaxAngle()));
  CGameLocalDataManager* goods = CGameLocalDataManager::SharedIntance();
  std::string bombs = goods->getStringProperty(LOCAL_DATA_GOODS, "property4", goodsId);
  SQLiteRow* row = nullptr;
  if (fromWeaponTable) {
    const std::string query = "SELECT * FROM GOLD WHERE ID=" + std::to_string(goodsId);
    row = UtilityDB::sharedUtilityDB()->FetchOne(query.c_str());
    if (row == nullptr) {
      engine::log("Player::loadBombInfo: no GOLD row for weapon %d; it has no shell list", goodsId);
    }
    // This replaces the text from property4 even when the row is missing. The text is then empty,
    // no special shells are added, and goodsId itself becomes the shell id.
    bombs = textField(row, "bomb");
  }

  int mainId = goodsId;
  if (!bombs.empty()) {
    std::vector<int> ids;
    stringVec2IntVec(ids, SplitString(bombs, '|'));
    mainId = ids.empty() ? 0 : ids[0];
    // The goods entry decides whether the angle is overridden, even for a weapon from the table;
    // the table then supplies just the value, or 0 when its column is missing or no integer. When
    // property5 is 0 the angle the fighter already has stays.
    if (goods->getIntProperty(LOCAL_DATA_GOODS, "property5", goodsId) != 0) {
      setArmsMinAngle(fromWeaponTable ? intField(row, "min_angle", 0)
                                      : goods->getIntProperty(LOCAL_DATA_GOODS, "property5", goodsId));
      m_baseElevation.x = static_cast<float>(getArmsMinAngle());
    }
    if (goods->getIntProperty(LOCAL_DATA_GOODS, "property6", goodsId) != 0) {
      setArmsMaxAngle(fromWeaponTable ? intField(row, "max_angle", 0)
                                      : goods->getIntProperty(LOCAL_DATA_GOODS, "property6", goodsId));
      m_baseElevation.y = static_cast<float>(getArmsMaxAngle());
    }
    // Short lists are filled up with ids derived from the main one. The list 7 becomes 7, 71, 72,
    // 17 and gives the special shells 71, 72 and 17; the list 7, 8 becomes 7, 8, 71, 72, 17 and
    // gives 8, 71 and 72.
    if (ids.size() < 4) {
      ids.push_back(mainId * 10 + 1);
      ids.push_back(mainId * 10 + 2);
      ids.push_back(mainId + 10);
    }
    for (unsigned int i = 1; i <= 3; ++i) {
      auto* kind = new BombInfo(ids[i]);
      // The kinds go in at positions 0 to 2, ahead of any already there, so a second load puts its
      // three in front and keeps the older ones behind them. The array holds its own reference,
      // hence the release.
      m_specialBombs->insertObject(kind, i - 1);
      kind->release();
    }
  }
  if (row != nullptr) SQLiteDB::FreeResult(row);

  // The old kind is released last, after a solver still aiming with it has been switched to the
  // new one; otherwise the solver would point to a freed object. A solver that uses another kind
  // is left as it is.
  BombInfo* previous = m_bombInfo;
  m_bombInfo = new BombInfo(mainId);
  if (m_aiClac != nullptr && m_aiClac->getWeaponInfo() == previous && previous != nullptr) {
    m_aiClac->setWeaponInfo(m_bombInfo);
  }
  if (previous != nullptr) previous->release();
}

void Player::addSpecialBomb(int id) {
  if (id == 0) return;
  auto* kind = new BombInfo(id);
  m_specialBombs->addObject(kind);
  kind->release();
}

void Player::initProps() {
  static const struct {
    Prop::PropKind kind;
    int takeEnergy;
    int keepTime;
    int index;
  } kBuiltIn[] = {
      {Prop::Prop_Fly, 150, 0, 3},       {Prop::Prop_Add_Blood, 110, 0, 4}, {Prop::Prop_Add_Blood, 170, 0, 0},
      {Prop::Prop_Add_Blood, 150, 3, 1}, {Prop::Prop_Add_Blood, 120, 0, 2},
  };
  for (const auto& entry : kBuiltIn) {
    // Deleting the old prop first lets this run again for a new battle without leaking; on the
    // first run the slots are null and the delete does nothing. The index column, not the row
    // order, decides the slot.
    delete m_props[entry.index];
    m_props[entry.index] = new Prop(entry.kind, entry.takeEnergy, entry.keepTime);
  }
}

Prop* Player::getPropByIndex(int index) const {
  if (index < 0 || index > 4) return nullptr;
  return m_props[index];
}

void Player::useProps(Prop* prop) {
  if (prop == nullptr) {
    engine::log("Player::useProps: no prop");
    return;
  }
  engine::log("use prop %d %d", getEnergy(), prop->m_takeEnergy);
  if (getIsLocked() != 0) {
    engine::log("Lock");
    return;
  }
  if (getEnergy() < prop->m_takeEnergy) {
    engine::log("No more energy");
    return;
  }
  // A flight prop passes the lock and energy tests but has no effect here.
  if (prop->m_kind == Prop::Prop_Add_Blood) addBlood(prop->m_value);
}

int Player::IsCanUseTheProps(int propsId, engine::Array* unused) {
  (void)unused;
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(getId());
  query["propsId"] = engine::LuaValue::intValue(propsId);
  return net::XClient::sharedClient()->executeScriptHandler("game.effectManager.getMessageFromUI",
                                                            engine::LuaValue::dictValue(query));
}

void Player::checkThePropsStatus() {
  // While the energy covers the dearest prop, no prop can have become too expensive and the
  // scripts are left alone. With a highest cost of 150, energy 150 returns here and 149 asks them,
  // with -1 in place of a single prop's id.
  if (getEnergy() >= m_highestPropCost) return;
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(getId());
  query["propsId"] = engine::LuaValue::intValue(-1);
  net::XClient::sharedClient()->executeScriptHandler("game.effectManager.getMessageFromUI",
                                                     engine::LuaValue::dictValue(query));
}

// The strict comparison makes this usable as an ordering for the standard sorts; fighters with
// equal ids count as equivalent. Both pointers must be non-null.
bool cmpByLivingId(Living* a, Living* b) { return a->getId() < b->getId(); }

}  // namespace zef
