import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import chars

OUTDIR = "/work/main/data/art"
CHECK = "/tmp/art-check"

ENTRIES = []  # (name, fn returning Svg)


def reg(name, fn):
    ENTRIES.append((name, fn))


for i in range(6):
    reg("fighter_%d" % i, lambda i=i: chars.fighter_svg(i))
    reg("portrait_fighter_%d" % i, lambda i=i: chars.portrait_svg(i))
    reg("card_fighter_%d" % i, lambda i=i: chars.card_svg(i))

MODULES = ["bosses", "fx", "ui", "scenes_art"]
for m in MODULES:
    try:
        mod = __import__(m)
    except ImportError:
        continue
    for name, fn in mod.entries():
        reg(name, fn)


def main(only=None):
    os.makedirs(OUTDIR, exist_ok=True)
    os.makedirs(CHECK, exist_ok=True)
    manifest = []
    for name, fn in ENTRIES:
        s = fn()
        fname = name + ".svg"
        manifest.append({"name": name, "file": fname, "width": s.w, "height": s.h})
        if only and not any(name.startswith(o) for o in only):
            continue
        with open(os.path.join(OUTDIR, fname), "w") as fh:
            fh.write(s.out())
        subprocess.run(["rsvg-convert", "-o", os.path.join(CHECK, name + ".png"), os.path.join(OUTDIR, fname)],
                       check=True)
    import scenes_art
    with open(os.path.join(OUTDIR, "map_slots.json"), "w") as fh:
        slots = scenes_art.map_slots()
        fh.write("[\n" + ",\n".join('  {"x": %d, "y": %d}' % p for p in slots) + "\n]\n")
    with open(os.path.join(OUTDIR, "manifest.json"), "w") as fh:
        fh.write("[\n" + ",\n".join("  " + json.dumps(e) for e in manifest) + "\n]\n")
    print(len(manifest), "entries")


if __name__ == "__main__":
    main(sys.argv[1:] or None)
