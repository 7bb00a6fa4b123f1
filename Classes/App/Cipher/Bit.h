#pragma once

#include <string>

namespace engine {
class Array;
class Node;
}  // namespace engine

// Small helpers for the scripts: bits of a 32-bit value, a run-time type test of a node, and a
// split of a UTF-8 text into its characters. Stateless.
class Bit {
 public:
  // Bit `position` (1 = the lowest, up to 32) of value, 0 or 1; 0 for any other position.
  static int getBitValue(int value, int position);
  // value with bit `position` set (bit != 0) or cleared (bit == 0); value unchanged for a
  // position outside 1 to 32.
  static int setBitValue(int value, int position, int bit);

  // Whether type occurs in the run-time type name of the node's most derived class (as the
  // compiler's type information spells it, less a leading "*"); the name is logged, and
  // "is true <name>" on a match. An empty type always matches; a null node gives false.
  static bool isType(engine::Node* node, const char* type);

  // The text cut into pieces, one engine string each, in order, by the length the lead byte of
  // each piece announces (1 to 6 bytes). Diagnostics of malformed sequences are printed to the
  // standard output (without a line end): "WRONG FROM OF THE SEQUENCE" for an invalid lead or
  // continuation byte or an overlong form, "MISSING FROM THE SEQUENCE" when the text ends
  // inside a piece (the piece is then the rest). A piece with an invalid lead byte takes the
  // length of the piece before it (1 at the start). The array is autoreleased.
  static engine::Array* parse(const std::string& text);

  // The length a lead byte announces; 0 for a byte that cannot begin a piece.
  static int leadLength(unsigned char lead);
};
