#pragma once

namespace engine {
class GLProgram;
}

// The grey-scale program of the grey sprites: the engine's textured, coloured vertex program
// and a fragment program that draws each texel as its NTSC luminance with its own alpha (the
// vertex colour is not used).
namespace grey_sprite {

// The fragment program texts, one for each grey sprite class (they differ only in indentation).
extern const char* const kBYGraySpriteFrag;
extern const char* const kGraySpriteFrag;

// A new program (the caller holds the creating reference), attributes bound; linked and its
// uniforms updated unless checkEach is given, which then runs after every step with its name.
engine::GLProgram* makeProgram(const char* fragment, void (*checkEach)(const char* step) = nullptr);

}  // namespace grey_sprite
