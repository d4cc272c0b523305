"""Writes the game's art set: every sprite as SVG, data/art/manifest.json and
data/art/map_slots.json.

Usage (from anywhere; paths are the repository's own unless given):
    python3 tools/artgen/build.py                 # rewrites data/art/
    python3 tools/artgen/build.py boss_ card_     # only the sprites whose names start so
    python3 tools/artgen/build.py --out DIR       # writes into DIR instead
    python3 tools/artgen/build.py --check DIR     # also renders each written SVG to DIR/<name>.png
    python3 tools/artgen/build.py --verify        # regenerates into a temporary folder and
                                                  # compares with data/art/ byte for byte

Needs python3 only; --check also needs rsvg-convert (Debian package librsvg2-bin).
Any fault (a module that does not import, a sprite that fails, a missing
rsvg-convert, a file that differs under --verify) stops it with a message and
exit status 1.
"""
import argparse
import filecmp
import importlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True  # a run (also the test's) leaves nothing in the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.normpath(os.path.join(HERE, "..", ".."))
ART_DIR = os.path.join(REPOSITORY, "data", "art")

# Every module that adds sprites; each has entries() -> [(name, fn returning Svg)].
MODULES = ["chars", "bosses", "fx", "ui", "scenes_art"]


def fail(message):
    print("artgen: " + message, file=sys.stderr)
    sys.exit(1)


def load_entries():
    sys.path.insert(0, HERE)
    entries = []
    for name in MODULES:
        try:
            module = importlib.import_module(name)
            entries.extend(module.entries())
        except Exception:
            fail("module %s failed:\n%s" % (name, traceback.format_exc()))
    return entries


def write(out_dir, only=None, check_dir=None):
    entries = load_entries()
    os.makedirs(out_dir, exist_ok=True)
    if check_dir:
        if shutil.which("rsvg-convert") is None:
            fail("--check needs rsvg-convert (Debian package librsvg2-bin)")
        os.makedirs(check_dir, exist_ok=True)
    manifest = []
    for name, fn in entries:
        try:
            svg = fn()
        except Exception:
            fail("sprite %s failed:\n%s" % (name, traceback.format_exc()))
        file_name = name + ".svg"
        manifest.append({"name": name, "file": file_name, "width": svg.w, "height": svg.h})
        if only and not any(name.startswith(prefix) for prefix in only):
            continue
        path = os.path.join(out_dir, file_name)
        with open(path, "w") as fh:
            fh.write(svg.out())
        if check_dir:
            result = subprocess.run(["rsvg-convert", "-o", os.path.join(check_dir, name + ".png"), path])
            if result.returncode != 0:
                fail("rsvg-convert could not draw %s" % path)
    import scenes_art
    with open(os.path.join(out_dir, "map_slots.json"), "w") as fh:
        slots = scenes_art.map_slots()
        fh.write("[\n" + ",\n".join('  {"x": %d, "y": %d}' % p for p in slots) + "\n]\n")
    with open(os.path.join(out_dir, "manifest.json"), "w") as fh:
        fh.write("[\n" + ",\n".join("  " + json.dumps(e) for e in manifest) + "\n]\n")
    return len(manifest)


def verify(art_dir):
    """Regenerates into a temporary folder; every file must equal its committed copy."""
    with tempfile.TemporaryDirectory(prefix="artgen-") as fresh:
        write(fresh)
        made = sorted(os.listdir(fresh))
        committed = sorted(n for n in os.listdir(art_dir) if n.endswith((".svg", ".json")))
        problems = []
        problems += ["%s: written by the generator, not committed" % n for n in made if n not in committed]
        problems += ["%s: committed, not written by the generator" % n for n in committed if n not in made]
        for n in made:
            if n in committed and not filecmp.cmp(os.path.join(fresh, n), os.path.join(art_dir, n),
                                                  shallow=False):
                problems.append("%s: differs from the generator's" % n)
        if problems:
            fail("%s does not match the generator:\n  " % art_dir + "\n  ".join(problems))
        return len(made)


def main():
    parser = argparse.ArgumentParser(description="Writes the game's art set.")
    parser.add_argument("only", nargs="*", help="write only sprites whose names start with these")
    parser.add_argument("--out", default=ART_DIR, help="folder to write (default: data/art of the repository)")
    parser.add_argument("--check", metavar="DIR", help="also render every written SVG to DIR with rsvg-convert")
    parser.add_argument("--verify", action="store_true",
                        help="compare a fresh run with the --out folder instead of writing it")
    args = parser.parse_args()
    if args.verify:
        if args.only or args.check:
            fail("--verify takes no sprite names and no --check")
        print("artgen: %d files match %s" % (verify(args.out), args.out))
    else:
        print("artgen: %d entries written to %s" % (write(args.out, args.only, args.check), args.out))


if __name__ == "__main__":
    main()
