// Require: the check of a fuzz target. A failed one ends the run at once with a trap, which
// libFuzzer and the replay main report as a crash, with the input that caused it.
#pragma once

inline void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}
