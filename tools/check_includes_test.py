#!/usr/bin/env python3
"""The include check on small trees: it refuses upward and sideways includes
and lets downward ones, a folder's own and outside headers through."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")

LAYERS = """\
layer low dirs=engine deps=
layer mid dirs=core deps=low
layer left dirs=battle deps=mid
layer right dirs=screens deps=mid
layer top dirs=scenes,extra/top deps=left,right
"""


class IncludeCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        with open(os.path.join(self.root, "layers.txt"), "w", encoding="utf-8") as f:
            f.write(LAYERS)
        # Every include here points down, within its own folder, or outside the layers.
        self.write("engine/object.h", "#pragma once\n#include <vector>\n")
        self.write("core/events.h", '#include "engine/object.h"\n#include "core/other.h"\n')
        self.write("battle/boss.cpp", '#include "core/events.h"\n#include "engine/object.h"\n')
        self.write("screens/popup.h", '#include <nlohmann/json.hpp>\n#include "core/events.h"\n')
        self.write("scenes/build.cpp", '#include "battle/boss.h"\n#include "screens/popup.h"\n')
        self.write("extra/top/more.cpp", '#include "scenes/build.h"\n  #  include "engine/object.h"\n')
        self.write("tests/anything.cpp", '#include "scenes/build.h"\n')  # not a layer: not checked

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        return subprocess.run(
            [sys.executable, CHECKER, "--layers", os.path.join(self.root, "layers.txt"), "--root", self.root],
            capture_output=True, text=True, check=False)

    def test_a_tree_that_includes_downwards_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_planted_includes_against_the_order_are_refused(self):
        cases = [
            ("upward, header only", "engine/planted.h", '#include "core/events.h"\n',
             "engine/planted.h:1: includes core/events.h (low may not include mid)"),
            ("sideways", "battle/planted.cpp", '// why\n#include "screens/popup.h"\n',
             "battle/planted.cpp:2: includes screens/popup.h (left may not include right)"),
            ("from a second folder of a layer", "core/planted.h", '#include <extra/top/more.h>\n',
             "core/planted.h:1: includes extra/top/more.h (mid may not include top)"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                self.write(path, text)
                result = self.run_check()
                os.remove(os.path.join(self.root, path))
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(expected, result.stderr.splitlines())
                self.assertEqual(len(result.stderr.splitlines()), 2, result.stderr)  # the line and the count

    def test_a_broken_layer_file_is_an_error_not_a_pass(self):
        self.write("layers.txt", "stratum low dirs=engine\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 2)
        self.assertIn("expected 'layer NAME", result.stderr)


if __name__ == "__main__":
    unittest.main()
