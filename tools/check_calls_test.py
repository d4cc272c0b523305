#!/usr/bin/env python3
"""The call check on small compiled trees: it refuses calls and data references
that point up or sideways, and lets downward ones, a layer's own, inline
functions and outside libraries through.

    check_calls_test.py --cxx g++ --nm nm
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_calls.py")
TOOLS = {"cxx": "c++", "nm": "nm"}

# layer -> (direct dependencies, {source: text}); every reference here points down or stays inside.
TREE = {
    "low": ([], {
        "engine/log.cpp": '#include <string>\nstd::string LogLine(int n) { return "log " + std::to_string(n); }\n',
        "engine/shared.cpp": "inline int Twice(int n) { return 2 * n; }\nint LowTwice(int n) { return Twice(n); }\n",
    }),
    "mid": (["low"], {
        "core/events.cpp": "#include <string>\nstd::string LogLine(int n);\nint eventCount = 3;\n"
                           "int Post() { return static_cast<int>(LogLine(eventCount).size()); }\n",
    }),
    "left": (["mid"], {
        "battle/boss.cpp": "int Post();\nint LowTwice(int);\ninline int Twice(int n) { return 2 * n; }\n"
                           "int BossHits() { return Post() + LowTwice(1) + Twice(2); }\n",
    }),
    "right": (["mid"], {
        "screens/popup.cpp": "#include <cstdio>\nextern int eventCount;\n"
                             "void ShowPopup() { std::printf(\"%d\\n\", eventCount); }\n",
    }),
    "top": (["left", "right"], {
        "scenes/build.cpp": "int BossHits();\nvoid ShowPopup();\nint Build() { ShowPopup(); return BossHits(); }\n",
    }),
}


class CallCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def build(self, planted=None, where="tree"):
        """Compiles the tree (and `planted`: layer, source, text) as CMake lays its objects out in
        the folder `where`, and writes the layer file."""
        tree = {layer: (deps, dict(sources)) for layer, (deps, sources) in TREE.items()}
        if planted:
            layer, source, text = planted
            tree[layer][1][source] = text
        base = os.path.join(self.root, where)
        lines = []
        for layer, (deps, sources) in tree.items():
            lines.append(f"layer {layer} deps={','.join(deps)}")
            for source, text in sources.items():
                path = os.path.join(base, "src", source)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                obj = os.path.join(base, "CMakeFiles", f"{layer}.dir", source + ".o")
                os.makedirs(os.path.dirname(obj), exist_ok=True)
                subprocess.run([TOOLS["cxx"], "-std=c++20", "-O0", "-c", path, "-o", obj], check=True)
                lines.append(f"object {obj}")
        layers = os.path.join(base, "call_layers.txt")
        with open(layers, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return layers

    def run_check(self, layers):
        return subprocess.run([sys.executable, CHECKER, "--layers", layers, "--nm", TOOLS["nm"]],
                              capture_output=True, text=True, check=False)

    def test_a_tree_that_calls_downwards_passes(self):
        result = self.run_check(self.build())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_planted_references_against_the_order_are_refused(self):
        cases = [
            ("an upward call", "low", "engine/planted.cpp", "int BossHits();\nint Planted() { return BossHits(); }\n",
             "engine/planted.cpp: uses BossHits(), defined in battle/boss.cpp (low may not use left)"),
            ("a sideways call", "left", "battle/planted.cpp", "void ShowPopup();\nvoid Planted() { ShowPopup(); }\n",
             "battle/planted.cpp: uses ShowPopup(), defined in screens/popup.cpp (left may not use right)"),
            ("upward data", "low", "engine/planted.cpp", "extern int eventCount;\nint Planted() { return eventCount; }\n",
             "engine/planted.cpp: uses eventCount, defined in core/events.cpp (low may not use mid)"),
        ]
        for number, (what, layer, source, text, expected) in enumerate(cases):
            with self.subTest(what):
                result = self.run_check(self.build((layer, source, text), f"case{number}"))
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(expected, result.stderr.splitlines())
                self.assertEqual(len(result.stderr.splitlines()), 2, result.stderr)  # the line and the count

    def test_a_broken_layer_file_or_a_missing_object_is_an_error_not_a_pass(self):
        layers = os.path.join(self.root, "call_layers.txt")
        for what, text, said in [
            ("not a layer file", "stratum low deps=\n", "expected 'layer NAME"),
            ("a missing object", f"layer low deps=\nobject {os.path.join(self.root, 'gone.o')}\n", "gone.o"),
        ]:
            with self.subTest(what):
                with open(layers, "w", encoding="utf-8") as f:
                    f.write(text)
                result = self.run_check(layers)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(said, result.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--cxx", default=TOOLS["cxx"])
    parser.add_argument("--nm", default=TOOLS["nm"])
    known, rest = parser.parse_known_args()
    TOOLS.update(cxx=known.cxx, nm=known.nm)
    unittest.main(argv=[sys.argv[0]] + rest)
