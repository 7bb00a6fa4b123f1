// velmor-demodata SQL ROOT: makes the demo's battle data under ROOT, all drawn or built here:
// - "map/fore.png" and "map/dead.png": the terrain's two layers, 2000 x 1000 (hills with a pit
//   in the middle; the dead layer is the bedrock under them, which shells cannot dig), opaque
//   where there is ground;
// - "bomb/crater/<id>/crater.png": a round crater brush for every crater id of BulletData;
// - "data/gamedata.bin": the game data made from the SQL file, enciphered page by page with the
//   database key (the build runs this tool with the built-in default key).
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/App/Storage/SQLiteDB.h"
#include "engine/image/Image.h"

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 1000;
constexpr int kBedrock = 20;      // rows of the dead layer at the bottom
constexpr int kPitFloor = 70;     // the fore layer's ground at the bottom of the pit
constexpr int kPitCenter = 1000;  // the pit between the two sides
constexpr int kPitHalfWidth = 90;

bool makeDirs(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    if ((i == path.size() || path[i] == '/') && !partial.empty()) {
      struct stat st;
      if (stat(partial.c_str(), &st) != 0 && mkdir(partial.c_str(), 0755) != 0) return false;
    }
    if (i < path.size()) partial += path[i];
  }
  return true;
}

struct Picture {
  int width, height;
  std::vector<unsigned char> rgba;
  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  void set(int column, int row, unsigned char r, unsigned char g, unsigned char b) {
    unsigned char* p = &rgba[(static_cast<size_t>(row) * width + column) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
  }
  bool save(const std::string& path) const {
    engine::Image* image = new engine::Image();
    const bool ok = image->initWithRawData(rgba.data(), rgba.size(), width, height, true) &&
                    image->saveToFile(path, false);
    image->release();
    if (!ok) std::fprintf(stderr, "velmor-demodata: cannot write %s\n", path.c_str());
    return ok;
  }
};

// Height of the ground above the bottom edge at a column: rolling hills, a pit in the middle
// whose floor still covers the bedrock.
int groundHeight(int column) {
  const double x = column;
  double h = 380.0 + 110.0 * std::sin(x / kWidth * 2.0 * M_PI * 2.0) + 12.0 * std::sin(x / 97.0);
  const double fromPit = std::fabs(x - kPitCenter);
  if (fromPit < kPitHalfWidth) {
    h = kPitFloor;
  } else if (fromPit < kPitHalfWidth + 60) {
    const double t = (fromPit - kPitHalfWidth) / 60.0;  // the pit's sloped rim
    h = kPitFloor + t * (h - kPitFloor);
  }
  return static_cast<int>(h);
}

bool writeTerrain(const std::string& root) {
  Picture fore(kWidth, kHeight);
  Picture dead(kWidth, kHeight);
  for (int c = 0; c < kWidth; ++c) {
    const int ground = groundHeight(c);
    for (int fromBottom = 0; fromBottom < ground; ++fromBottom) {
      const int row = kHeight - 1 - fromBottom;
      const bool grass = ground - fromBottom <= 8;
      fore.set(c, row, grass ? 70 : 120, grass ? 150 : 85, grass ? 50 : 45);
    }
    for (int fromBottom = 0; fromBottom < kBedrock; ++fromBottom) dead.set(c, kHeight - 1 - fromBottom, 70, 70, 80);
  }
  return makeDirs(root + "/map") && fore.save(root + "/map/fore.png") && dead.save(root + "/map/dead.png");
}

// A round brush; its radius grows with the crater id.
bool writeCrater(const std::string& root, int id) {
  const int radius = 16 + 8 * (id > 0 ? id : 1);
  const int size = radius * 2 + 1;
  Picture brush(size, size);
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      const int dx = c - radius, dy = r - radius;
      if (dx * dx + dy * dy <= radius * radius) brush.set(c, r, 40, 30, 20);
    }
  }
  const std::string folder = root + "/bomb/crater/" + std::to_string(id);
  return makeDirs(folder) && brush.save(folder + "/crater.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmor-demodata SQL ROOT\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "velmor-demodata: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string root = argv[2];
  if (!makeDirs(root + "/data") || !writeTerrain(root)) return 1;

  // A fresh file each time: the statements would add to an old one.
  const std::string dbPath = root + "/data/gamedata.bin";
  unlink(dbPath.c_str());
  SQLiteDB* db = SQLiteDB::sharedSQLiteDB();
  if (!db->Open(dbPath.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
    std::fprintf(stderr, "velmor-demodata: cannot create %s\n", dbPath.c_str());
    return 1;
  }
  char* message = nullptr;
  if (sqlite3_exec(db->handle(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::fprintf(stderr, "velmor-demodata: %s: %s\n", argv[1], message ? message : "error");
    sqlite3_free(message);
    db->Close();
    unlink(dbPath.c_str());
    return 1;
  }
  std::vector<int> craters;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db->handle(), "SELECT DISTINCT crater FROM BulletData WHERE is_crater <> 0", -1,
                         &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) craters.push_back(sqlite3_column_int(statement, 0));
  }
  sqlite3_finalize(statement);
  db->Close();
  for (int id : craters) {
    if (!writeCrater(root, id)) return 1;
  }
  return 0;
}
