/*
 * Holds the installed maker as a plain pointer; replacing it deletes nothing.
 */
#include "Classes/Logic/FighterPictures.h"

namespace zef {

namespace {
FighterPictures* g_maker = nullptr;
}

FighterPictures* FighterPictures::installed() { return g_maker; }

void FighterPictures::install(FighterPictures* maker) { g_maker = maker; }

}  // namespace zef
