#include "Classes/App/Platform/CommonHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

std::time_t clockNow() { return std::time(nullptr); }
void seedGenerator(unsigned int seed) { std::srand(seed); }
int nextRandom() { return std::rand(); }

RandomSource g_source = {clockNow, seedGenerator, nextRandom};

}  // namespace

std::vector<std::string> SplitString(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string rest = text;
  size_t at;
  while ((at = rest.find(separator)) != std::string::npos) {
    parts.push_back(rest.substr(0, at));
    rest = rest.substr(at + 1);
  }
  if (!rest.empty()) parts.push_back(rest);
  return parts;
}

void stringVec2IntVec(std::vector<int>& numbers, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
    }
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      digits = true;
      if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
    }
    if (!digits) {
      numbers.push_back(0);
      continue;
    }
    if (negative) value = -value;
    numbers.push_back(static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)));
  }
}

unsigned int clockSeed(std::time_t seconds) {
  std::string text = std::to_string(static_cast<long long>(seconds));
  std::reverse(text.begin(), text.end());
  return static_cast<unsigned int>(std::atoi(text.substr(0, 6).c_str()));
}

void seedRandomFromClock() { g_source.seed(clockSeed(g_source.now())); }

bool isOccurTheProbability(float p) {
  seedRandomFromClock();
  const int r = g_source.next() % 10000;
  // The threshold is computed in single precision: 0.29f * 10000 gives 2900, not 2899.
  const float scaled = p * 10000.0f;
  if (r == 0 || !(scaled >= static_cast<float>(r))) return false;  // NaN included
  return true;
}

std::string& SpecifyTheSuffix(std::string& path, const std::string& suffix) {
  if (path.empty()) return path;
  size_t dot = path.rfind('.');
  if (dot != std::string::npos) path.erase(dot);
  path += suffix;
  return path;
}

int debugprint(const char*, ...) { return 0; }

void createStroke(engine::Node*, StrokeColor, float, StrokeColor) {}

RandomSource defaultRandomSource() { return {clockNow, seedGenerator, nextRandom}; }

RandomSource setRandomSource(const RandomSource& source) {
  RandomSource previous = g_source;
  RandomSource defaults = defaultRandomSource();
  g_source.now = source.now ? source.now : defaults.now;
  g_source.seed = source.seed ? source.seed : defaults.seed;
  g_source.next = source.next ? source.next : defaults.next;
  return previous;
}

const RandomSource& currentRandomSource() { return g_source; }
