#!/usr/bin/env python3
"""Refuses an #include that points up or sideways in the folder layers.

The layers come from the build (CMakeLists.txt writes them, one per line):

    layer bossfall_core dirs=core deps=bossfall_engine

A file in a layer's folders may include headers of its own folders and of the
folders of every layer it depends on, directly or through others. Includes of
headers outside every layer's folders (the standard library, nlohmann/, SDL,
gtest/ ...) are not checked. Only the layers' folders are scanned.

    check_includes.py --layers build/include_layers.txt --root .

Prints one line per refused include, "file:line: includes X (layer A may not
include layer B)", and exits with status 1 when there is any; 0 otherwise.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_layers(path):
    """{layer: (folders, direct dependencies)} from the build's layer file."""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] != "layer" or len(words) < 2:
                raise ValueError(f"{path}:{number}: expected 'layer NAME dirs=... deps=...'")
            fields = dict(w.split("=", 1) for w in words[2:] if "=" in w)
            dirs = [d for d in fields.get("dirs", "").split(",") if d]
            deps = [d for d in fields.get("deps", "").split(",") if d]
            layers[words[1]] = (dirs, deps)
    return layers


def reachable(layers, name):
    """The layer and every layer it depends on, directly or not."""
    seen = set()
    todo = [name]
    while todo:
        layer = todo.pop()
        if layer in seen or layer not in layers:
            continue
        seen.add(layer)
        todo.extend(layers[layer][1])
    return seen


def layer_of(path, folder_layer):
    """The layer whose folder is the longest prefix of `path`, or None."""
    best = None
    for folder, layer in folder_layer.items():
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, layer)
    return best[1] if best else None


def check(root, layers):
    """The refused includes as (file, line number, included, from layer, to layer)."""
    folder_layer = {}
    for layer, (dirs, _) in layers.items():
        for folder in dirs:
            folder_layer[folder.strip("/")] = layer
    allowed = {layer: reachable(layers, layer) for layer in layers}
    refused = []
    for folder in sorted(folder_layer):
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(base, name)
                relative = os.path.relpath(full, root).replace(os.sep, "/")
                own = layer_of(relative, folder_layer)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = layer_of(match.group(1), folder_layer)
                        if target is not None and target not in allowed[own]:
                            refused.append((relative, number, match.group(1), own, target))
    return refused


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", required=True, help="the layer file the build wrote")
    parser.add_argument("--root", required=True, help="the source tree")
    args = parser.parse_args(argv)
    try:
        layers = read_layers(args.layers)
    except (OSError, ValueError) as error:
        print(f"check_includes: {error}", file=sys.stderr)
        return 2
    refused = check(args.root, layers)
    for file, number, included, own, target in refused:
        print(f"{file}:{number}: includes {included} ({own} may not include {target})", file=sys.stderr)
    if refused:
        print(f"check_includes: {len(refused)} include(s) against the layer order "
              "(see docs/architecture.md)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
