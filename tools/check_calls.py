#!/usr/bin/env python3
"""Refuses a call (or any other symbol reference) that points up or sideways in the layers.

The include check (check_includes.py) sees only #include lines: a function
declared by hand and called across the layers still links, because every
layer ends up in one program. This check reads what each layer's object files
need and define (nm) and refuses a symbol a layer needs that only a layer it
may not use defines.

The layers come from the build (CMakeLists.txt writes them), each followed by
its object files:

    layer bossfall_core deps=bossfall_engine
    object build/CMakeFiles/bossfall_core.dir/core/sounds.cpp.o

A layer may use what its own objects define and what the layers it depends on
define, directly or through others. Only strong definitions count (functions,
data, vtables with a key function): an inline function or a template is
defined weakly wherever it is used, and a symbol no layer defines (the
standard library, SDL, the sanitizers' runtime) is not checked.

    check_calls.py --layers build/call_layers.txt [--nm nm] [--demangle c++filt]

Prints one line per refused symbol, "engine/log.cpp: uses SYMBOL, defined in
battle/boss.cpp (layer A may not use layer B)", and exits with status 1 when
there is any; 0 otherwise; 2 when the layer file or an object cannot be read.
"""

import argparse
import os
import shutil
import subprocess
import sys

# nm's letters for a strong global definition (W, V: weak; U: undefined; i: an indirect function).
STRONG = set("TDBRGSCi")


def read_layers(path):
    """[(layer, direct dependencies, object files)] from the build's layer file."""
    layers = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            if word == "layer":
                words = rest.split()
                if not words:
                    raise ValueError(f"{path}:{number}: expected 'layer NAME deps=...'")
                fields = dict(w.split("=", 1) for w in words[1:] if "=" in w)
                deps = [d for d in fields.get("deps", "").split(",") if d]
                layers.append((words[0], deps, []))
            elif word == "object" and layers and rest:
                layers[-1][2].append(rest)
            else:
                raise ValueError(f"{path}:{number}: expected 'layer NAME deps=...' or 'object FILE'")
    return layers


def source_of(obj):
    """The source an object was built from: CMake's objects are <target>.dir/<source>.o."""
    marker = ".dir/"
    path = obj.replace(os.sep, "/")
    at = path.rfind(marker)
    name = path[at + len(marker):] if at >= 0 else os.path.basename(path)
    return name[:-2] if name.endswith(".o") else name


def symbols(nm, obj):
    """(undefined, strongly defined) symbols of one object file, mangled."""
    result = subprocess.run([nm, "-P", obj], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise OSError(f"{nm} {obj}: {result.stderr.strip()}")
    undefined, defined = set(), set()
    for line in result.stdout.splitlines():
        words = line.split()
        if len(words) < 2:
            continue
        name, kind = words[0], words[1]
        if kind == "U":
            undefined.add(name)
        elif kind in STRONG:
            defined.add(name)
    return undefined, defined


def reachable(deps, name):
    """The layer and every layer it depends on, directly or not."""
    seen, todo = set(), [name]
    while todo:
        layer = todo.pop()
        if layer in seen:
            continue
        seen.add(layer)
        todo.extend(deps.get(layer, []))
    return seen


def check(layers, nm):
    """The refused references as (source, symbol, defining source, from layer, to layer)."""
    deps = {name: layer_deps for name, layer_deps, _ in layers}
    needs = []             # (layer, source, undefined symbols)
    definer = {}           # symbol -> (layer, source)
    for name, _, objects in layers:
        for obj in objects:
            undefined, defined = symbols(nm, obj)
            needs.append((name, source_of(obj), undefined))
            for symbol in defined:
                definer.setdefault(symbol, (name, source_of(obj)))
    refused = []
    for name, source, undefined in needs:
        allowed = reachable(deps, name)
        for symbol in sorted(undefined):
            if symbol in definer and definer[symbol][0] not in allowed:
                layer, where = definer[symbol]
                refused.append((source, symbol, where, name, layer))
    return refused


def demangled(names, tool):
    """The readable names, in order; the mangled ones when no demangler is there."""
    if not names or not tool:
        return list(names)
    result = subprocess.run([tool], input="\n".join(names) + "\n", capture_output=True, text=True, check=False)
    lines = result.stdout.splitlines()
    return lines if result.returncode == 0 and len(lines) == len(names) else list(names)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", required=True, help="the layer file the build wrote")
    parser.add_argument("--nm", default="nm", help="the nm that reads the build's object files")
    parser.add_argument("--demangle", default=shutil.which("c++filt") or "", help="a demangler (c++filt)")
    args = parser.parse_args(argv)
    try:
        refused = check(read_layers(args.layers), args.nm)
    except (OSError, ValueError) as error:
        print(f"check_calls: {error}", file=sys.stderr)
        return 2
    names = demangled([symbol for _, symbol, _, _, _ in refused], args.demangle)
    for (source, _, where, own, target), name in zip(refused, names):
        print(f"{source}: uses {name}, defined in {where} ({own} may not use {target})", file=sys.stderr)
    if refused:
        print(f"check_calls: {len(refused)} reference(s) against the layer order "
              "(see docs/architecture.md)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
