#!/usr/bin/env python3
"""Refuses a call that would make the game differ from one processor to another.

One game on every processor (docs/architecture.md): nothing that can reach
game state or the trace calls the C library's transcendental functions
(std::sin, cosf, atan2, exp, log, pow, hypot ...: their last bits differ
between libraries) or the standard library's random distributions and
shuffles (their algorithms differ between libraries). The engine's own
functions stand in (engine/deterministic_math.h, engine/random.h).

Scanned: every source in the folders of every layer the build writes down
(the layer file of tools/check_includes.py) but the platform code that only
makes output: platform/audio (it turns clips into samples for the speaker,
never into state or trace), platform/sdl and platform/web (pixels, the page).
The tests and the benchmarks are no layer's and not scanned.

    check_float_calls.py --layers build/include_layers.txt --root . \
        [--compile-commands build/compile_commands.json]

With --compile-commands it also checks that every compile of a scanned
source has -ffp-contract=off (no fused multiply-add, whose single rounding
ARM64 would use and x86-64 and wasm would not). Prints one line per fault,
"file:line: calls X (...)", and exits with 1 when there is any; 0 otherwise.
"""

import argparse
import json
import os
import re
import sys

OUTPUT_ONLY = ("platform/audio", "platform/sdl", "platform/web")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")

_MATH = (r"sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|"
         r"pow|hypot|cbrt|erf|erfc|tgamma|lgamma")
# std::sin(, ::sinf(, sinl(, __builtin_sin( -- but not a member (x.log(), p->exp() or engine::Sin().
MATH_CALL = re.compile(r"(?<![\w.>])(?:std::|::|__builtin_)?(?:" + _MATH + r")[fl]?\s*\(")
MEMBER_OR_OTHER_NAMESPACE = re.compile(r"(?:\w::|->|\.)$")
LIBRARY_RANDOM = re.compile(r"\bstd::(?:\w+_distribution|generate_canonical|shuffle|random_shuffle|sample|rand)\b")
FLAG = "-ffp-contract=off"


def code_only(line):
    """The line without string and character literals and without a // comment."""
    line = re.sub(r'"(?:[^"\\]|\\.)*"', '""', line)
    line = re.sub(r"'(?:[^'\\]|\\.)*'", "''", line)
    return line.split("//", 1)[0]


def scanned_folders(layers_file):
    """The layers' folders, less the output-only ones, from the build's layer file."""
    folders = []
    with open(layers_file, encoding="utf-8") as f:
        for line in f:
            for word in line.split():
                if word.startswith("dirs="):
                    folders += [d.strip("/") for d in word[len("dirs="):].split(",") if d]
    return sorted(d for d in set(folders) if not any(d == o or d.startswith(o + "/") for o in OUTPUT_ONLY))


def scanned_files(root, folders):
    for folder in folders:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(base, name)


def check_sources(root, folders):
    """The refused calls as (file, line number, what, why)."""
    faults = []
    for full in scanned_files(root, folders):
        relative = os.path.relpath(full, root).replace(os.sep, "/")
        in_block_comment = False
        with open(full, encoding="utf-8", errors="replace") as f:
            for number, raw in enumerate(f, 1):
                line = raw
                if in_block_comment:
                    if "*/" not in line:
                        continue
                    line = line.split("*/", 1)[1]
                    in_block_comment = False
                line = code_only(line)
                while "/*" in line:
                    before, after = line.split("/*", 1)
                    if "*/" in after:
                        line = before + after.split("*/", 1)[1]
                    else:
                        line = before
                        in_block_comment = True
                for match in MATH_CALL.finditer(line):
                    if MEMBER_OR_OTHER_NAMESPACE.search(line[:match.start()]):
                        continue
                    call = match.group(0).rstrip("( \t")
                    faults.append((relative, number, call,
                                   "the C library's result differs between processors; use engine/deterministic_math.h"))
                for match in LIBRARY_RANDOM.finditer(line):
                    faults.append((relative, number, match.group(0),
                                   "the standard library's algorithm differs between libraries; use engine/random.h"))
    return faults


def check_flags(root, folders, compile_commands):
    """The compiles of scanned sources without -ffp-contract=off, as (file, 0, flag, why)."""
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    root = os.path.realpath(root)
    faults = []
    for entry in entries:
        source = os.path.realpath(os.path.join(entry.get("directory", ""), entry["file"]))
        relative = os.path.relpath(source, root).replace(os.sep, "/")
        if not any(relative.startswith(folder + "/") for folder in folders):
            continue
        words = entry.get("arguments") or entry.get("command", "").split()
        if FLAG not in words:
            faults.append((relative, 0, FLAG, "compiled without it: a multiply and an add may fuse into one rounding"))
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", required=True, help="the layer file the build wrote")
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--compile-commands", help="the build's compile_commands.json, to check the flags")
    args = parser.parse_args(argv)
    try:
        folders = scanned_folders(args.layers)
    except OSError as error:
        print(f"check_float_calls: {error}", file=sys.stderr)
        return 2
    faults = check_sources(args.root, folders)
    if args.compile_commands:
        try:
            faults += check_flags(args.root, folders, args.compile_commands)
        except (OSError, ValueError, KeyError) as error:
            print(f"check_float_calls: {args.compile_commands}: {error}", file=sys.stderr)
            return 2
    for file, number, what, why in faults:
        where = f"{file}:{number}" if number else file
        print(f"{where}: {'calls' if number else 'lacks'} {what} ({why})", file=sys.stderr)
    if faults:
        print(f"check_float_calls: {len(faults)} fault(s) against one game on every processor "
              "(see docs/architecture.md)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
