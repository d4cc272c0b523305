#!/usr/bin/env python3
"""Assembles the web site of Bossfall from a web build folder.

    tools/web_site.py --root REPO --build BUILD_WEB --font DejaVuSans-Bold.ttf --out BUILD_WEB/site

Writes into --out: the page (platform/web/page/), the module (bossfall.js,
bossfall.wasm, bossfall.data, and the sound module as sound.wasm), the SVG art (art/ and art/index.json, the list
the page preloads), the game's font subset to the characters the game can
show (font/bossfall-text.ttf), the app's icons drawn from the game's art
(icons/, by rsvg-convert), the manifest, and the offline worker sw.js with
the list of every file and a version that is a hash of all of them.

bossfall.js ends with the build it belongs to (`var bossfallBuild = {"wasm": SHA256,
"data": SHA256, "sound": SHA256}`, the digests of its bossfall.wasm, bossfall.data and
sound.wasm); the page and the worker check the files they fetch against it.
"""
import argparse
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

# Printable ASCII (every text of the game today), Latin-1 and common punctuation.
FONT_UNICODES = "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC"
ICON_ART = "fighter_0.svg"
ICON_SIZES = (192, 512)
BACKGROUND = "#101018"


def copy_tree(src, dst, pattern="*"):
    for path in sorted(src.glob(pattern)):
        if path.is_file():
            target = dst / path.relative_to(src)
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(path, target)


def subset_font(font, out):
    out.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        ["pyftsubset", str(font), "--unicodes=" + FONT_UNICODES, "--output-file=" + str(out),
         "--layout-features=kern,liga", "--no-hinting", "--desubroutinize"],
        check=True)


def draw_icons(art, out):
    """The fighter's picture centred on the game's dark background, as square PNG icons."""
    out.mkdir(parents=True, exist_ok=True)
    picture = (art / ICON_ART).read_text()
    inner = picture[picture.index(">") + 1:picture.rindex("</svg>")]
    for size in ICON_SIZES:
        # Maskable icons keep their content in the middle 80%.
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 300 300">'
               f'<rect width="300" height="300" fill="{BACKGROUND}"/>'
               f'<g transform="translate(75 55) scale(0.68)">{inner}</g></svg>')
        source = out / f"icon-{size}.svg"
        source.write_text(svg)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(out / f"icon-{size}.png"),
                        str(source)], check=True)
        source.unlink()


def write_manifest(out):
    manifest = {
        "name": "Bossfall",
        "short_name": "Bossfall",
        "description": "A boss-rush action game for two thumbs.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": BACKGROUND,
        "theme_color": BACKGROUND,
        "icons": [{"src": f"icons/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any maskable"}
                  for s in ICON_SIZES],
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")


def stamp_build(out):
    """Appends to bossfall.js the digests of the wasm and data it was built with."""
    files = {"wasm": "bossfall.wasm", "data": "bossfall.data", "sound": "sound.wasm"}
    build = {kind: hashlib.sha256((out / name).read_bytes()).hexdigest() for kind, name in files.items()}
    with open(out / "bossfall.js", "a") as script:
        script.write("\nvar bossfallBuild = " + json.dumps(build, sort_keys=True) + ";\n")
    return build


def write_worker(page, out, build):
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    version = digest.hexdigest()[:16]
    urls = ["./"] + [name for name in files if name != "index.html"] + ["index.html"]
    worker = (page / "sw.js").read_text().replace("__VERSION__", version).replace("__FILES__", json.dumps(urls))
    worker = worker.replace("__BUILD__", json.dumps(build, sort_keys=True))
    (out / "sw.js").write_text(worker)
    (out / "version.txt").write_text(version + "\n")
    return version


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--build", required=True, type=pathlib.Path)
    parser.add_argument("--font", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    page = args.root / "platform" / "web" / "page"
    for path in page.iterdir():
        if path.is_file() and path.name != "sw.js":
            shutil.copyfile(path, out / path.name)
    for name in ("bossfall.js", "bossfall.wasm", "bossfall.data"):
        shutil.copyfile(args.build / name, out / name)
    shutil.copyfile(args.build / "bossfall_sound.wasm", out / "sound.wasm")
    build = stamp_build(out)
    art = args.root / "data" / "art"
    copy_tree(art, out / "art", "*.svg")
    (out / "art" / "index.json").write_text(
        json.dumps(sorted("art/" + p.name for p in art.glob("*.svg"))) + "\n")
    subset_font(args.font, out / "font" / "bossfall-text.ttf")
    draw_icons(art, out / "icons")
    write_manifest(out)
    version = write_worker(page, out, build)
    print(f"web site in {out} (version {version})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
