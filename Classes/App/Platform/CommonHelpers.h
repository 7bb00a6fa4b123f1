#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Free helpers shared by the sound system, the battle logic and the AI player.

// Splits at every separator; empty parts between separators are kept, an empty last part is
// not ("a|b|" gives a and b; "" gives nothing).
std::vector<std::string> SplitString(const std::string& text, char separator);

// Appends one integer per text, read the way a formatted stream reads a decimal integer
// (leading white space, optional sign, digits; the rest ignored); no number gives 0 and numbers
// outside the 32-bit range give the nearest limit. The list is not cleared first.
void stringVec2IntVec(std::vector<int>& numbers, const std::vector<std::string>& texts);

// True with the probability p (0 to 1), drawn from the process-wide generator after seeding it
// from the clock (see seedRandomFromClock): calls within one second draw the same number.
bool isOccurTheProbability(float p);

// Replaces everything from the last "." of the path (a folder's dot included) with the suffix,
// or appends the suffix when there is no dot; an empty path stays empty. Returns the path.
std::string& SpecifyTheSuffix(std::string& path, const std::string& suffix);

// Switched-off debug trace: does nothing and returns 0.
int debugprint(const char* format, ...);

// Gives a text label an outline (the label drawn around itself in the stroke colour into a
// render texture added below it). The engine has no render textures yet, so for now this
// leaves the label as it is.
struct StrokeColor {
  unsigned char r, g, b;
};
void createStroke(engine::Node* label, StrokeColor textColor, float size, StrokeColor strokeColor);

// Where the clock-seeded draws (isOccurTheProbability, the random map) take the time and their
// random numbers from. The default is time(), srand() and rand(); tests put their own.
struct RandomSource {
  std::time_t (*now)();
  void (*seed)(unsigned int);
  int (*next)();
};
RandomSource defaultRandomSource();
// Sets the source (null members take the default ones); returns the previous source.
RandomSource setRandomSource(const RandomSource& source);
const RandomSource& currentRandomSource();

// The seed of a clock-seeded draw: the time in seconds as decimal text, reversed, first six
// characters, as an integer (so the last six digits in reverse order).
unsigned int clockSeed(std::time_t seconds);
// Seeds the process-wide generator with clockSeed(now) through the random source.
void seedRandomFromClock();
