// Prints the pinned bits (tests/determinism/float_pins.h) for a processor
// without the unit tests: the ARM64 build under qemu, the web build under node.
#include "tests/determinism/float_pins.h"

#include <cstdio>

int main() {
    const std::string pins = determinism::FloatPins();
    std::fwrite(pins.data(), 1, pins.size(), stdout);
    return 0;
}
