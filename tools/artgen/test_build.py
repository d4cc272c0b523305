"""Checks of the art generator's own faults, run by ctest (ArtgenFailsLoudly).

Each case copies the generator and the committed art into a temporary
repository layout, spoils one thing and expects exit status 1 with a message
naming it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, "..", "..", "data", "art"))


class ArtgenFailsLoudly(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="artgen-test-")
        self.tool = os.path.join(self.root, "tools", "artgen")
        shutil.copytree(HERE, self.tool, ignore=shutil.ignore_patterns("__pycache__", "test_*.py"))
        self.art = os.path.join(self.root, "data", "art")
        shutil.copytree(ART, self.art)

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_tool(self, *args):
        return subprocess.run([sys.executable, os.path.join(self.tool, "build.py")] + list(args),
                              capture_output=True, text=True)

    def expect_failure(self, result, *words):
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        for word in words:
            self.assertIn(word, result.stderr)

    def test_the_copy_matches_before_anything_is_spoiled(self):
        result = self.run_tool("--verify")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_module_that_does_not_import_stops_the_run(self):
        with open(os.path.join(self.tool, "fx.py"), "a") as fh:
            fh.write("\nimport no_such_module_here\n")
        self.expect_failure(self.run_tool("--out", os.path.join(self.root, "out")), "module fx failed",
                            "no_such_module_here")

    def test_verify_names_a_changed_a_missing_and_an_extra_file(self):
        with open(os.path.join(self.art, "boss_5.svg"), "a") as fh:
            fh.write("<!-- edited by hand -->\n")
        os.remove(os.path.join(self.art, "item_hp.svg"))
        with open(os.path.join(self.art, "stray.svg"), "w") as fh:
            fh.write("<svg/>\n")
        self.expect_failure(self.run_tool("--verify"), "boss_5.svg: differs",
                            "item_hp.svg: written by the generator, not committed",
                            "stray.svg: committed, not written by the generator")

    def test_rendering_without_rsvg_convert_says_what_to_install(self):
        env = dict(os.environ, PATH=os.path.dirname(sys.executable) + os.pathsep + self.root)
        if shutil.which("rsvg-convert", path=env["PATH"]):
            self.skipTest("rsvg-convert lives beside python3")
        result = subprocess.run([sys.executable, os.path.join(self.tool, "build.py"), "--out",
                                 os.path.join(self.root, "out"), "--check", os.path.join(self.root, "png")],
                                capture_output=True, text=True, env=env)
        self.expect_failure(result, "librsvg2-bin")


if __name__ == "__main__":
    unittest.main()
