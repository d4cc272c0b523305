#!/usr/bin/env python3
"""The float-call check on a small tree: it refuses the C library's
transcendental functions and the standard library's distributions in the
scanned folders, and lets the engine's functions, members of the same name,
comments, strings and the unscanned folders through; with a compile database
it refuses a compile without -ffp-contract=off."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_float_calls.py")

ALLOWED = """\
float a = engine::Sin(x) + engine::Atan2(y, x) + std::sqrt(z) + std::fabs(w);
log.log(3); stream->exp(2); Logger::log(1);  // std::sin(x) in a comment
const char* text = "std::cos(x)";
/* std::pow(2, x) in a block
   comment std::exp(1) */ float b = Sin(x);
double Uniform(); float Normal(float mean, float sd);
"""

REFUSED = [
    "float a = std::sin(x);",
    "float a = cosf(x);",
    "float a = ::atan2(y, x);",
    "float a = std::pow (2.0f, x);",
    "double a = std::exp(1.0) + std::log(2.0);",
    "float a = std::hypot(x, y);",
    "float a = __builtin_sinf(x);",
    "std::normal_distribution<float> drift(0, 1);",
    "std::uniform_real_distribution<double> roll(0, 1);",
    "std::shuffle(v.begin(), v.end(), generator);",
]


LAYERS = """\
layer low dirs=engine deps=
layer game dirs=battle,screens deps=low
layer tools dirs=harness/autoplay,platform/common deps=low
layer out dirs=platform/audio deps=low
layer top dirs=platform/sdl,app deps=out,game,tools
"""


class FloatCallCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write("layers.txt", LAYERS)
        self.write("engine/fine.cpp", ALLOWED)
        self.write("battle/fine.h", ALLOWED)
        # Not scanned: the synthesiser, the window, the tests, a folder of no layer.
        for path in ("platform/audio/synth.cpp", "platform/sdl/draw.cpp", "tests/math_test.cpp", "tools/gen.cpp"):
            self.write(path, "\n".join(REFUSED) + "\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *extra):
        return subprocess.run([sys.executable, CHECKER, "--layers", os.path.join(self.root, "layers.txt"), "--root",
                               self.root, *extra], capture_output=True, text=True, check=False)

    def test_a_clean_tree_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_refused_call_is_named_with_its_place(self):
        for folder in ("engine", "screens", "harness/autoplay", "platform/common", "app"):
            for number, line in enumerate(REFUSED):
                with self.subTest(folder=folder, line=line):
                    path = f"{folder}/planted{number}.cpp"
                    self.write(path, "// first line\n" + line + "\n")
                    result = self.run_check()
                    os.remove(os.path.join(self.root, path))
                    self.assertEqual(result.returncode, 1, line)
                    self.assertIn(f"{path}:2: calls ", result.stderr)

    def test_a_compile_without_the_contraction_flag_is_refused(self):
        def entry(name, flags):
            return {"directory": self.root, "file": os.path.join(self.root, name),
                    "command": f"g++ {flags} -c {name}"}

        database = os.path.join(self.root, "compile_commands.json")
        with open(database, "w", encoding="utf-8") as f:
            json.dump([entry("engine/fine.cpp", "-O2 -ffp-contract=off"),
                       entry("tests/math_test.cpp", "-O2"),  # not scanned: its flags do not matter
                       entry("battle/fine.cpp", "-O2 -ffp-contract=fast")], f)
        result = self.run_check("--compile-commands", database)
        self.assertEqual(result.returncode, 1)
        self.assertIn("battle/fine.cpp: lacks -ffp-contract=off", result.stderr)
        self.assertNotIn("engine/fine.cpp", result.stderr)
        self.assertNotIn("tests/", result.stderr)


if __name__ == "__main__":
    unittest.main()
