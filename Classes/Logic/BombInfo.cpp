/*
 * Fills a shell kind from one BulletData row and lets copies share its crater brush. The id
 * constructor runs load, which fetches the row through UtilityDB, has a RowReader move each column
 * into its member, frees the row and then builds the brush from the values just read. Members keep
 * their header defaults wherever a column gives nothing usable. An ownership flag, set only where
 * the brush is made, tells the destructor whether to delete it.
 */
#include "Classes/Logic/BombInfo.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "Classes/Logic/Map/Tile.h"
#include "engine/log/Log.h"

namespace zef {

namespace {

// Column readers. A column the row lacks, a null field or a field of the wrong kind leaves the
// value as it is (its default). Numbers are read by the field's stored kind: an integer field
// and a real field both give their value; a real value that is not finite or does not fit the
// column's type keeps the default, so no conversion is undefined.
class RowReader {
 public:
  RowReader(const SQLiteRow& row, int id) : m_row(row), m_id(id) {}

  void readInt(const char* column, int& out) const {
    const SQLiteField* field = find(column);
    if (field == nullptr) return;
    // Integers wrap instead of being refused: a stored 4294967295 keeps its low 32 bits and
    // becomes -1, while the same number stored as a real fails the range test below and leaves the
    // default.
    if (field->type == SQLITE_INTEGER) {
      // the 64-bit value taken as a 32-bit signed integer
      out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(field->value.intValue)));
    } else if (field->type == SQLITE_FLOAT) {
      const double value = field->value.floatValue;
      // The bounds are exclusive and lie one past the int range because the cast drops the
      // fraction: 2147483647.9 still gives 2147483647, and -2147483648.5 gives -2147483648.
      if (std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0) {
        out = static_cast<int>(value);  // toward zero
      } else {
        outOfRange(column);
      }
    } else {
      notANumber(column);
    }
  }

  void readFloat(const char* column, float& out) const {
    const SQLiteField* field = find(column);
    if (field == nullptr) return;
    if (field->type == SQLITE_INTEGER) {
      // Large integers lose precision here: 16777217 becomes 16777216.
      out = static_cast<float>(field->value.intValue);
    } else if (field->type == SQLITE_FLOAT) {
      const double value = field->value.floatValue;
      // A finite double can still be too big for a float: 1e39 passes isfinite but exceeds
      // FLT_MAX, so the default stays.
      if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) {
        out = static_cast<float>(value);
      } else {
        outOfRange(column);
      }
    } else {
      notANumber(column);
    }
  }

  void readDouble(const char* column, double& out) const {
    const SQLiteField* field = find(column);
    if (field == nullptr) return;
    if (field->type == SQLITE_INTEGER) {
      out = static_cast<double>(field->value.intValue);
    } else if (field->type == SQLITE_FLOAT) {
      if (std::isfinite(field->value.floatValue)) {
        out = field->value.floatValue;
      } else {
        outOfRange(column);
      }
    } else {
      notANumber(column);
    }
  }

  void readBool(const char* column, bool& out) const {
    const SQLiteField* field = find(column);
    if (field == nullptr) return;
    if (field->type == SQLITE_INTEGER) {
      out = field->value.intValue != 0;
    } else if (field->type == SQLITE_FLOAT) {
      if (std::isfinite(field->value.floatValue)) {
        // Compared without truncation, so 0.5 reads as true although readInt would make it 0.
        out = field->value.floatValue != 0.0;
      } else {
        outOfRange(column);
      }
    } else {
      notANumber(column);
    }
  }

  // Numbers are not turned into text: an integer 12 in the column is logged and the string stays
  // as it was. The assignment copies the characters, so the string outlives the row.
  void readText(const char* column, std::string& out) const {
    const SQLiteField* field = find(column);
    if (field == nullptr) return;
    if (field->type == SQLITE_TEXT && field->value.textValue != nullptr) {
      out = field->value.textValue;
    } else {
      engine::log("BombInfo %d: column %s holds no text", m_id, column);
    }
  }

 private:
  // Folds a missing column, a null pointer and an SQL null into one null result, on which the
  // readers return without a log; only a wrong kind or range is logged.
  const SQLiteField* find(const char* column) const {
    auto it = m_row.find(column);
    if (it == m_row.end() || it->second == nullptr || it->second->type == SQLITE_NULL) return nullptr;
    return it->second;
  }
  void outOfRange(const char* column) const {
    engine::log("BombInfo %d: column %s holds a value out of range", m_id, column);
  }
  void notANumber(const char* column) const {
    engine::log("BombInfo %d: column %s holds no number", m_id, column);
  }

  // Refers to the caller's row, so the reader is usable only until that row is freed.
  const SQLiteRow& m_row;
  int m_id;
};

}  // namespace

BombInfo::BombInfo() = default;

BombInfo::BombInfo(int id) { load(id); }

// The Ref base is built afresh, so none of the source's reference state is carried over. Path and
// brush are set here because copyValues leaves them out.
BombInfo::BombInfo(const BombInfo& other) : engine::Ref() {
  copyValues(other);
  m_path = other.m_path;
  m_craterTile = other.m_craterTile;  // shared, owned by the kind it came from
  m_ownsCraterTile = false;
}

// Afterwards getCraterID and getIsCrater answer for the source, while getPath and getCraterTile
// still answer for the target.
BombInfo& BombInfo::operator=(const BombInfo& other) {
  if (this != &other) copyValues(other);
  return *this;
}

BombInfo::~BombInfo() {
  if (m_ownsCraterTile) delete m_craterTile;
  m_craterTile = nullptr;
}

// Serves both the copy constructor and assignment, so a new member has to be added here to survive
// either. The brush pointer must stay out: assignment would overwrite one that the target owns.
void BombInfo::copyValues(const BombInfo& other) {
  m_bombResourceId = other.m_bombResourceId;
  m_gravityFactor = other.m_gravityFactor;
  m_windFactor = other.m_windFactor;
  m_airFactor = other.m_airFactor;
  m_mass = other.m_mass;
  m_threwID = other.m_threwID;
  m_explodeID = other.m_explodeID;
  m_craterID = other.m_craterID;
  m_granuleID = other.m_granuleID;
  m_hurt = other.m_hurt;
  m_hurtRadius = other.m_hurtRadius;
  m_gravity = other.m_gravity;
  m_bombQuantity = other.m_bombQuantity;
  m_bombType = other.m_bombType;
  m_delay = other.m_delay;
  m_launchVoice = other.m_launchVoice;
  m_explodeVoice = other.m_explodeVoice;
  m_isCrater = other.m_isCrater;
  m_isRotate = other.m_isRotate;
  m_isCanDig = other.m_isCanDig;
  m_motionType = other.m_motionType;
  m_offsetLeft = other.m_offsetLeft;
  m_offsetRight = other.m_offsetRight;
}

// Expects a kind without a brush, as in the constructor: the last step stores a tile over
// m_craterTile without deleting an earlier one.
void BombInfo::load(int id) {
  SQLiteRow* row = nullptr;
  // The asked id, then once the fallback kind.
  for (int attempt = 0; attempt < 2; ++attempt) {
    m_isCanDig = true;
    m_path = "";
    char sql[64];
    // The fixed text has 34 characters and an int adds at most 11, so the query fits the 64 bytes.
    std::snprintf(sql, sizeof(sql), "select * from BulletData where id=%d", id);
    row = UtilityDB::sharedUtilityDB()->FetchOne(sql);
    if (row != nullptr) break;
    engine::log("BombInfo not found!");
    id = kFallbackId;
  }
  // Names the kind loaded, not the one asked for: if 5 is missing, this becomes 381.
  m_bombResourceId = id;
  if (row == nullptr) return;  // not even the fallback kind: every value at its default

  const RowReader read(*row, id);
  read.readInt("threw", m_threwID);
  read.readInt("explode", m_explodeID);
  read.readInt("crater", m_craterID);
  read.readInt("granule", m_granuleID);
  read.readDouble("hurt", m_hurt);
  read.readFloat("hurt_radius", m_hurtRadius);
  read.readInt("bomb_quantity", m_bombQuantity);
  read.readFloat("wind_factor", m_windFactor);
  read.readFloat("air_factor", m_airFactor);
  read.readFloat("gravity_factor", m_gravityFactor);
  read.readText("launch_voice", m_launchVoice);
  read.readText("explode_voice", m_explodeVoice);
  read.readFloat("delay", m_delay);
  // The same column also fills m_motionType below, so both members get the same number.
  read.readInt("motion_type", m_bombType);
  read.readBool("is_crater", m_isCrater);
  read.readBool("is_rotate", m_isRotate);
  read.readFloat("gravity", m_mass);
  read.readInt("motion_type", m_motionType);
  read.readText("offsetLeft", m_offsetLeft);
  read.readText("offsetRight", m_offsetRight);
  // The last use of the row; any further column has to be read above this call.
  SQLiteDB::FreeResult(row);

  if (m_isCrater) {
    char path[64];
    std::snprintf(path, sizeof(path), "bomb/crater/%d/crater.png", m_craterID);
    m_path = path;
    logic::Tile* tile = new logic::Tile();
    // If the picture fails to load, m_isCrater and m_path stay set while the brush stays null, so
    // callers have to test the tile itself.
    if (tile->init(m_path.c_str(), false)) {
      m_craterTile = tile;
      m_ownsCraterTile = true;
    } else {
      delete tile;
    }
  }
}

}  // namespace zef
