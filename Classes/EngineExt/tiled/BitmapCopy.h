#pragma once

#include "engine/base/Point.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"

// Copies one rectangle of 4-byte pixels from a source picture into a target picture, rows of
// both stored from the top. rect: the part of the source (x, y from its top-left corner);
// position: where the part's lower-left corner goes, counted from the target's lower-left
// corner. Rows and columns are whole pixels (truncated). Every copy is cut to the target and
// to the source: nothing is read or written outside them. No blending: later copies overwrite
// earlier ones.
void bitmapcpy(const unsigned char* source, unsigned char* target, const engine::Rect& rect,
               const engine::Size& targetSize, const engine::Point& position,
               const engine::Size& sourceSize);
