#pragma once

// The walk results of the aim solver's moves, as the scripts read them (zef.logic.ai).
namespace zef {
namespace logic {
namespace ai {

enum AimMoveResult { kMoveLeftTrue = 0, kMoveRightTrue = 1, kMoveFalse = 2 };

}  // namespace ai
}  // namespace logic
}  // namespace zef
