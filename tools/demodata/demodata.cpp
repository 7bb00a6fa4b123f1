// velmor-demodata SQL ROOT [MONSTER...]: makes the demo's battle data under ROOT, all drawn or
// built here from plain shapes, each part in a colour of its own:
// - "map/fore.png" and "map/dead.png": the terrain's two layers, 2000 x 1000 (hills with a pit
//   in the middle; the dead layer is the bedrock under them, which shells cannot dig), opaque
//   where there is ground;
// - "bomb/crater/<id>/crater.png": a round crater brush for every crater id of BulletData, and
//   "bomb/crater/<id>/rim.png", the scorched rim the battle scene paints around a drawn crater;
// - "bomb/bullet/<id>.png" and ".plist": the shell picture of every BulletData kind, two frames
//   "bullet<id>0001.png" and "bullet<id>0002.png" (a disc in the kind's colour, a dark ring);
// - "bomb/bomb/<id>.png" and ".plist": the frames "bomb<id>0001.png" to "bomb<id>0008.png" of
//   every explosion id of BulletData (a growing fire ball);
// - "particles/particles.xml" with "particles/spark.png": one shell trail per particle-effect
//   id (granule) of BulletData;
// - "font/BloodNumRed.png" and "font/BloodNumGreen.png": the blood numbers' character maps,
//   the digits 0 to 9 in cells of 21 x 27;
// - the avatar's pictures: its base set (the blank part, the default wing, cloth, hair and face
//   of both sexes) and one picture per GoodsData item of an avatar category (cloth 24, hair 25,
//   face 27), at the paths the avatar takes them from ("Items/<type>/<sex>/<pic_path>/..."),
//   and its level icon "ui/public/icon/1.png";
// - "monster/<name>/body.png" for every MONSTER name: the monster's figure;
// - "data/gamedata.bin": the game data made from the SQL file, enciphered page by page with the
//   database key (the build runs this tool with the built-in default key).
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Writes RGBA pixels as a PNG file; false, with a line on standard error, when it cannot.
bool savePicture(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
  engine::Image* image = new engine::Image();
  const bool ok = image->initWithRawData(rgba.data(), rgba.size(), width, height, true) &&
                  image->saveToFile(path, false);
  image->release();
  if (!ok) std::fprintf(stderr, "velmor-demodata: cannot write %s\n", path.c_str());
  return ok;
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
  bool save(const std::string& path) const { return savePicture(path, rgba, width, height); }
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


struct Colour {
  unsigned char r, g, b, a;
};

// A picture to draw into, with plain filled shapes (alpha blended over what is there).
struct Canvas {
  int width, height;
  std::vector<unsigned char> rgba;
  Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  // (column, row), row 0 at the top.
  void plot(int column, int row, Colour c) {
    if (column < 0 || row < 0 || column >= width || row >= height || c.a == 0) return;
    unsigned char* p = &rgba[(static_cast<size_t>(row) * width + column) * 4];
    const int a = c.a, rest = 255 - a;
    const int outA = a + p[3] * rest / 255;
    if (outA == 0) return;
    const unsigned char in[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>((in[i] * a + p[i] * p[3] * rest / 255) / outA);
    p[3] = static_cast<unsigned char>(outA);
  }
  void disc(double cx, double cy, double radius, Colour c) {
    for (int row = static_cast<int>(cy - radius) - 1; row <= cy + radius + 1; ++row)
      for (int column = static_cast<int>(cx - radius) - 1; column <= cx + radius + 1; ++column) {
        const double dx = column + 0.5 - cx, dy = row + 0.5 - cy;
        if (dx * dx + dy * dy <= radius * radius) plot(column, row, c);
      }
  }
  void ring(double cx, double cy, double inner, double outer, Colour c) {
    for (int row = static_cast<int>(cy - outer) - 1; row <= cy + outer + 1; ++row)
      for (int column = static_cast<int>(cx - outer) - 1; column <= cx + outer + 1; ++column) {
        const double dx = column + 0.5 - cx, dy = row + 0.5 - cy, d2 = dx * dx + dy * dy;
        if (d2 <= outer * outer && d2 >= inner * inner) plot(column, row, c);
      }
  }
  // Makes a rectangle transparent again.
  void clear(int left, int top, int w, int h) {
    for (int row = std::max(0, top); row < std::min(height, top + h); ++row)
      for (int column = std::max(0, left); column < std::min(width, left + w); ++column)
        for (int i = 0; i < 4; ++i) rgba[(static_cast<size_t>(row) * width + column) * 4 + i] = 0;
  }
  void box(int left, int top, int w, int h, Colour c) {
    for (int row = top; row < top + h; ++row)
      for (int column = left; column < left + w; ++column) plot(column, row, c);
  }
  // Copies another canvas with its top left corner at (left, top).
  void paste(const Canvas& other, int left, int top) {
    for (int row = 0; row < other.height; ++row)
      for (int column = 0; column < other.width; ++column) {
        const unsigned char* p = &other.rgba[(static_cast<size_t>(row) * other.width + column) * 4];
        if (left + column < width && top + row < height) {
          unsigned char* q = &rgba[(static_cast<size_t>(top + row) * width + left + column) * 4];
          for (int i = 0; i < 4; ++i) q[i] = p[i];
        }
      }
  }
  bool save(const std::string& path) const { return savePicture(path, rgba, width, height); }
};

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool saveCanvas(const std::string& root, const std::string& path, const Canvas& canvas) {
  return makeDirs(folderOf(root + "/" + path)) && canvas.save(root + "/" + path);
}

// A strip of equal frames, side by side, and its property list of sprite frames "<prefix>0001.png"
// and on (the frames of a shell or an explosion).
bool writeFrames(const std::string& root, const std::string& stem, const std::string& prefix,
                 const std::vector<Canvas>& frames) {
  const int w = frames.front().width, h = frames.front().height;
  Canvas strip(w * static_cast<int>(frames.size()), h);
  for (size_t i = 0; i < frames.size(); ++i) strip.paste(frames[i], static_cast<int>(i) * w, 0);
  if (!saveCanvas(root, stem + ".png", strip)) return false;
  const std::string listPath = root + "/" + stem + ".plist";
  std::ofstream list(listPath);
  list << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n"
          "  <dict>\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%04u.png", prefix.c_str(), static_cast<unsigned>(i + 1));
    list << "    <key>" << name << "</key>\n    <dict>\n      <key>frame</key><string>{{" << i * w << ",0},{" << w
         << "," << h << "}}</string>\n      <key>offset</key><string>{0,0}</string>\n"
         << "      <key>rotated</key><false/>\n      <key>sourceSize</key><string>{" << w << "," << h
         << "}</string>\n    </dict>\n";
  }
  const std::string picture = stem.substr(stem.rfind('/') + 1) + ".png";
  list << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>" << picture
       << "</string>\n  </dict>\n</dict>\n</plist>\n";
  list.close();
  if (!list) std::fprintf(stderr, "velmor-demodata: cannot write %s\n", listPath.c_str());
  return static_cast<bool>(list);
}

// The shells' colours, one per kind (the kind's id picks one when it is not listed).
Colour shellColour(int id) {
  switch (id) {
    case 7: return {255, 40, 200, 255};
    case 71: return {255, 230, 0, 255};
    case 72: return {0, 235, 255, 255};
    case 17: return {255, 130, 0, 255};
    case 50: return {170, 255, 40, 255};
    default: break;
  }
  const Colour others[] = {{200, 0, 255, 255}, {255, 255, 255, 255}, {255, 0, 90, 255}};
  return others[static_cast<unsigned>(id) % 3];
}

constexpr int kShellSize = 20;

bool writeShell(const std::string& root, int id) {
  const Colour colour = shellColour(id);
  std::vector<Canvas> frames;
  for (int f = 0; f < 2; ++f) {
    Canvas c(kShellSize, kShellSize);
    const double mid = kShellSize / 2.0;
    c.disc(mid, mid, mid, {20, 20, 30, 255});
    c.disc(mid, mid, mid - 2.5, colour);
    c.disc(mid + (f == 0 ? -3 : 3), mid - 3, 2, {255, 255, 255, 255});  // a glint that turns
    frames.push_back(c);
  }
  return writeFrames(root, "bomb/bullet/" + std::to_string(id), "bullet" + std::to_string(id), frames);
}

constexpr int kExplosionSize = 96;
constexpr int kExplosionFrames = 8;

bool writeExplosion(const std::string& root, int id) {
  std::vector<Canvas> frames;
  for (int f = 0; f < kExplosionFrames; ++f) {
    Canvas c(kExplosionSize, kExplosionSize);
    const double mid = kExplosionSize / 2.0;
    const double radius = 12 + 34.0 * f / (kExplosionFrames - 1);
    const unsigned char fade = static_cast<unsigned char>(255 - 120 * f / (kExplosionFrames - 1));
    c.disc(mid, mid, radius, {230, 60, 0, fade});
    c.disc(mid, mid, radius * 0.7, {255, 160, 0, fade});
    c.disc(mid, mid, radius * 0.4, {255, 250, 170, fade});
    frames.push_back(c);
  }
  return writeFrames(root, "bomb/bomb/" + std::to_string(id), "bomb" + std::to_string(id), frames);
}

// One trail per effect id: warm sparks that fade and shrink.
bool writeParticles(const std::string& root, const std::vector<int>& effects) {
  Canvas spark(8, 8);
  spark.disc(4, 4, 4, {255, 255, 255, 120});
  spark.disc(4, 4, 2.5, {255, 255, 255, 255});
  if (!saveCanvas(root, "particles/spark.png", spark)) return false;
  const std::string path = root + "/particles/particles.xml";
  std::ofstream xml(path);
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<particles>\n";
  for (int id : effects) {
    xml << "  <effect id=\"" << id << "\" life=\"-1\">\n"
        << "    <emitter name=\"spark\" lifeOrient=\"0.35\" lifeSize=\"0.1\" vOrient=\"25\" vSize=\"10\""
           " weightOrient=\"0\" countOrient=\"40\" sizeOrient=\"1\" sizeSize=\"0\" spinOrient=\"0\""
           " colorOrient=\"16768358\">\n"
        << "      <about name=\"trail\"/>\n"
        << "      <line name=\"sizeLine\" value=\"0:1,1:0.3\"/>\n"
        << "      <line name=\"alphaLine\" value=\"0:0.8,1:0\"/>\n"
        << "    </emitter>\n  </effect>\n";
  }
  xml << "</particles>\n";
  xml.close();
  if (!xml) std::fprintf(stderr, "velmor-demodata: cannot write %s\n", path.c_str());
  return static_cast<bool>(xml);
}

// Seven-segment digits: which of the segments a (top), b (top right), c (bottom right),
// d (bottom), e (bottom left), f (top left), g (middle) each digit lights.
const char* const kSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg",
                                   "abcdfg"};

constexpr int kCellWidth = 21;
constexpr int kCellHeight = 27;

bool writeNumberMap(const std::string& root, const std::string& path, Colour colour) {
  Canvas map(kCellWidth * 10, kCellHeight);
  const Colour edge{30, 10, 10, 255};
  for (int digit = 0; digit < 10; ++digit) {
    const int x = digit * kCellWidth + 3, y = 2, w = 15, h = 23, t = 4;
    for (int pass = 0; pass < 2; ++pass) {
      const int grow = pass == 0 ? 1 : 0;  // a dark edge, then the colour
      const Colour c = pass == 0 ? edge : colour;
      for (const char* s = kSegments[digit]; *s; ++s) {
        switch (*s) {
          case 'a': map.box(x - grow, y - grow, w + 2 * grow, t + 2 * grow, c); break;
          case 'b': map.box(x + w - t - grow, y - grow, t + 2 * grow, h / 2 + 2 * grow, c); break;
          case 'c': map.box(x + w - t - grow, y + h / 2 - grow, t + 2 * grow, h - h / 2 + 2 * grow, c); break;
          case 'd': map.box(x - grow, y + h - t - grow, w + 2 * grow, t + 2 * grow, c); break;
          case 'e': map.box(x - grow, y + h / 2 - grow, t + 2 * grow, h - h / 2 + 2 * grow, c); break;
          case 'f': map.box(x - grow, y - grow, t + 2 * grow, h / 2 + 2 * grow, c); break;
          case 'g': map.box(x - grow, y + h / 2 - t / 2 - grow, w + 2 * grow, t + 2 * grow, c); break;
          default: break;
        }
      }
    }
  }
  return saveCanvas(root, path, map);
}

// The avatar's part pictures are 250 x 312 (the face a strip of four such frames); the figure
// stands on the picture's bottom edge.
constexpr int kPartWidth = 250;
constexpr int kPartHeight = 312;

Canvas avatarPart(int type, Colour colour) {
  const bool strip = type == 27;
  Canvas c(kPartWidth * (strip ? 4 : 1), kPartHeight);
  for (int frame = 0; frame < (strip ? 4 : 1); ++frame) {
    const int x = frame * kPartWidth;
    switch (type) {
      case 24:  // cloth: body, arms and legs
        c.box(x + 80, 130, 90, 110, colour);
        c.box(x + 85, 240, 30, 72, colour);
        c.box(x + 135, 240, 30, 72, colour);
        c.box(x + 60, 140, 20, 80, colour);
        c.box(x + 170, 140, 20, 80, colour);
        break;
      case 25:  // hair: a cap over the head
        c.disc(x + 125, 80, 52, colour);
        c.clear(x + 70, 70, 110, 80);
        break;
      case 27:  // face: a round head with eyes (closed on the blinking frames)
        c.disc(x + 125, 85, 48, colour);
        if (frame == 0 || frame == 1) {
          c.disc(x + 108, 80, 6, {20, 20, 20, 255});
          c.disc(x + 142, 80, 6, {20, 20, 20, 255});
        } else {
          c.box(x + 100, 79, 16, 3, {20, 20, 20, 255});
          c.box(x + 134, 79, 16, 3, {20, 20, 20, 255});
        }
        break;
      default: break;
    }
  }
  return c;
}

// An item's colours: the name picks them (the demo's teams wear "blue" and "red").
Colour itemColour(int type, const std::string& name) {
  const bool blue = name.find("blue") != std::string::npos;
  switch (type) {
    case 24: return blue ? Colour{40, 90, 235, 255} : Colour{150, 40, 200, 255};
    case 25: return blue ? Colour{250, 210, 60, 255} : Colour{30, 20, 10, 255};
    case 27: return {240, 195, 150, 255};
    default: return {128, 128, 128, 255};
  }
}

// The avatar's path of an item picture: "Items/<type>/<sex>/<name>/1/show.png", hair with its
// two layers (B behind, A in front).
std::vector<std::string> itemPaths(int type, int sex, const std::string& name) {
  const std::string stem = "Items/" + std::to_string(type) + "/" + std::to_string(sex) + "/" + name + "/1/";
  if (type == 25) return {stem + "B/show.png", stem + "A/show.png"};
  return {stem + "show.png"};
}

bool writeAvatarItem(const std::string& root, int type, int sex, const std::string& name) {
  const Canvas picture = avatarPart(type, itemColour(type, name));
  const Canvas empty(kPartWidth, kPartHeight);
  const std::vector<std::string> paths = itemPaths(type, sex, name);
  for (size_t i = 0; i < paths.size(); ++i) {
    // hair: the cap behind the head (B); nothing in front (A)
    if (!saveCanvas(root, paths[i], i == 0 ? picture : empty)) return false;
  }
  return true;
}

bool writeAvatarBase(const std::string& root) {
  const Canvas blank(4, 4);
  if (!saveCanvas(root, "Items/23/show.png", blank) || !saveCanvas(root, "avatar/wing/default.png", blank)) return false;
  // the level icon of level 1 (hidden in the battle form)
  Canvas level(24, 24);
  level.disc(12, 12, 11, {40, 30, 10, 255});
  level.disc(12, 12, 9, {250, 200, 40, 255});
  if (!saveCanvas(root, "ui/public/icon/1.png", level)) return false;
  for (int sex = 1; sex <= 2; ++sex) {
    for (int type : {24, 25, 27}) {
      if (!writeAvatarItem(root, type, sex, "default")) return false;
    }
  }
  return true;
}

// A monster's figure, 80 x 90 (its feet on the bottom edge), in the name's colour.
bool writeMonster(const std::string& root, const std::string& name) {
  Colour body{0, 200, 200, 255};
  if (name == "crawler") body = {60, 210, 60, 255};
  if (name == "brute") body = {230, 220, 40, 255};
  Canvas c(80, 90);
  c.disc(40, 52, 36, {20, 20, 20, 255});
  c.disc(40, 52, 33, body);
  c.box(20, 80, 14, 10, {20, 20, 20, 255});
  c.box(46, 80, 14, 10, {20, 20, 20, 255});
  c.disc(28, 40, 7, {255, 255, 255, 255});
  c.disc(52, 40, 7, {255, 255, 255, 255});
  c.disc(28, 41, 3, {10, 10, 10, 255});
  c.disc(52, 41, 3, {10, 10, 10, 255});
  return saveCanvas(root, "monster/" + name + "/body.png", c);
}

bool writeRim(const std::string& root, int id) {
  const int radius = 16 + 8 * (id > 0 ? id : 1);
  const int outer = radius + 5;
  Canvas rim(outer * 2 + 1, outer * 2 + 1);
  rim.disc(outer + 0.5, outer + 0.5, outer, {60, 35, 15, 255});
  return saveCanvas(root, "bomb/crater/" + std::to_string(id) + "/rim.png", rim);
}

// Integers of one column of a query, in the order returned.
std::vector<int> integers(sqlite3* db, const char* sql) {
  std::vector<int> values;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) values.push_back(sqlite3_column_int(statement, 0));
  }
  sqlite3_finalize(statement);
  return values;
}

struct Item {
  int type, sex;
  std::string name;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: velmor-demodata SQL ROOT [MONSTER...]\n");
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
  const std::vector<int> craters =
      integers(db->handle(), "SELECT DISTINCT crater FROM BulletData WHERE is_crater <> 0 ORDER BY crater");
  const std::vector<int> shells = integers(db->handle(), "SELECT DISTINCT id FROM BulletData ORDER BY id");
  const std::vector<int> explosions = integers(db->handle(), "SELECT DISTINCT explode FROM BulletData ORDER BY explode");
  const std::vector<int> effects =
      integers(db->handle(), "SELECT DISTINCT granule FROM BulletData WHERE granule <> 0 ORDER BY granule");
  // Avatar items: cloth, hair and face (sex 1 or 2 in sex_need).
  std::vector<Item> items;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db->handle(), "SELECT type, sex_need, pic_path FROM GoodsData WHERE type IN (24, 25, 27)",
                         -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(statement, 2);
      items.push_back({sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                       name ? reinterpret_cast<const char*>(name) : ""});
    }
  }
  sqlite3_finalize(statement);
  db->Close();
  for (int id : craters) {
    if (!writeCrater(root, id) || !writeRim(root, id)) return 1;
  }
  for (int id : shells) {
    if (!writeShell(root, id)) return 1;
  }
  for (int id : explosions) {
    if (!writeExplosion(root, id)) return 1;
  }
  if (!writeParticles(root, effects)) return 1;
  if (!writeNumberMap(root, "font/BloodNumRed.png", {235, 35, 35, 255}) ||
      !writeNumberMap(root, "font/BloodNumGreen.png", {40, 210, 60, 255}) || !writeAvatarBase(root)) {
    return 1;
  }
  for (const Item& item : items) {
    if (item.name.empty() || item.name.find('/') != std::string::npos || (item.sex != 1 && item.sex != 2)) {
      std::fprintf(stderr, "velmor-demodata: the avatar item '%s' (type %d, sex %d) is not drawn\n",
                   item.name.c_str(), item.type, item.sex);
      return 1;
    }
    if (!writeAvatarItem(root, item.type, item.sex, item.name)) return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const std::string name = argv[i];
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
      std::fprintf(stderr, "velmor-demodata: '%s' is no monster name\n", argv[i]);
      return 1;
    }
    if (!writeMonster(root, name)) return 1;
  }
  return 0;
}
