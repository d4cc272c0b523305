// The bits of the engine's deterministic functions and random distributions for
// a few hundred arguments, as text: one line per call, "sin 0x3f000000 0x3ef57744".
// tests/determinism/float_pins.txt holds the text every processor must give:
// the unit tests compare it natively, bossfall_float_pins prints it under qemu
// (ARM64) and node (wasm) for the same comparison (scripts/test.sh).
#pragma once

#include <string>

namespace determinism {

std::string FloatPins();

} // namespace determinism
