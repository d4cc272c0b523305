#!/usr/bin/env python3
"""Tests tools/check_install_deps.py on a planted project: a package the build
found but the install script misses, an unknown find_package and a command of
the scripts without its package are each reported; the complete one passes."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_install_deps.py")
MAKE = shutil.which("gmake") or shutil.which("make")


def plant(root, packages, cmake, script):
    os.makedirs(os.path.join(root, "scripts"))
    with open(os.path.join(root, "scripts", "install-deps.sh"), "w", encoding="utf-8") as f:
        f.write("BOSSFALL_PACKAGES=(%s)\nBOSSFALL_WEB_PACKAGES=()\nBOSSFALL_WEB_TEST_PACKAGES=()\n" % packages)
    with open(os.path.join(root, "scripts", "run.sh"), "w", encoding="utf-8") as f:
        f.write(script)
    with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write(cmake)
    with open(os.path.join(root, "CMakeCache.txt"), "w", encoding="utf-8") as f:
        f.write("CMAKE_MAKE_PROGRAM:FILEPATH=%s\nFrobnicate_DIR:PATH=Frobnicate_DIR-NOTFOUND\n" % MAKE)


def run(root):
    result = subprocess.run([sys.executable, CHECK, "--root", root, "--cache", os.path.join(root, "CMakeCache.txt")],
                            capture_output=True, text=True)
    return result.returncode, result.stderr


@unittest.skipUnless(shutil.which("dpkg") and MAKE, "needs dpkg and a make from a Debian package")
class CheckInstallDeps(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_complete_lists_pass(self):
        plant(self.root, "make cmake python3", "find_package(Python3)\n", "cmake -S . -B b\n")
        self.assertEqual(run(self.root), (0, ""))

    def test_each_gap_is_named(self):
        plant(self.root, "cmake", "find_package(Python3)\nfind_package(Frobnicate REQUIRED)\nfind_package(Unsought)\n",
              "xvfb-run -a true\n# chromium only in a comment\n")
        status, err = run(self.root)
        self.assertEqual(status, 1)
        self.assertIn("CMAKE_MAKE_PROGRAM=%s comes from make" % MAKE, err)
        self.assertIn("find_package(Python3) needs python3", err)
        self.assertIn("find_package(Frobnicate) was searched but not found", err)
        self.assertNotIn("Unsought", err)  # not searched in this configuration (an option left it out)
        self.assertIn("the scripts run xvfb-run, from xvfb", err)
        self.assertNotIn("chromium", err)


if __name__ == "__main__":
    unittest.main()
