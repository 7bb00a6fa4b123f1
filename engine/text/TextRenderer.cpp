#include "engine/text/TextRenderer.h"

namespace engine {
namespace {
TextRenderer* g_renderer = nullptr;
}  // namespace

TextRenderer* TextRenderer::get() { return g_renderer; }

void TextRenderer::install(TextRenderer* renderer) { g_renderer = renderer; }

}  // namespace engine
