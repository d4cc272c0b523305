#!/usr/bin/env python3
"""Checks that scripts/install-deps.sh installs what a build used.

A fresh Debian machine has only what the install script puts on it, so every
Debian package that a configured build found must be in one of its lists:

- the files CMake found (the compiler, the build tool, every package found by
  find_package as <Name>_DIR), each resolved to the Debian package that owns
  it with `dpkg -S`; a file that no package owns (a tool installed by hand,
  another Python) is named and skipped, since a fresh machine takes Debian's;
- every find_package of the build files that this configuration searched must
  have been found (or be a module this check knows), so that a new dependency
  cannot slip past it;
- the commands that the scripts run (xvfb-run, clang++-14, emcmake, ...), by
  the packages that bring them.

    tools/check_install_deps.py --root . --cache build/CMakeCache.txt

Exit status 0 when everything is covered, 1 with one line per gap otherwise.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# The packages found by find_package that bring no <Name>_DIR of their own.
MODULE_PACKAGES = {
    "Threads": None,  # the C library: part of every compiler's install
    "Python3": "python3",
}

# Commands the scripts run, and the Debian packages that bring them.
COMMANDS = {
    "cmake": "cmake",
    "g++": "g++",
    "clang++-14": "clang-14",
    "xvfb-run": "xvfb",
    "xauth": "xauth",
    "python3": "python3",
    "emcmake": "emscripten",
    "chromium": "chromium",
    "rsvg-convert": "librsvg2-bin",
    "pyftsubset": "fonttools",
}

LIST_NAMES = ("BOSSFALL_PACKAGES", "BOSSFALL_WEB_PACKAGES", "BOSSFALL_WEB_TEST_PACKAGES", "BOSSFALL_ARM64_PACKAGES")


def install_lists(script):
    """The package lists of the install script, by name (it is sourced; nothing is installed)."""
    printing = "; ".join(f'echo "{name}:${{{name}[*]}}"' for name in LIST_NAMES)
    out = subprocess.run(["bash", "-c", f'source "$1" >/dev/null; {printing}', "bash", script],
                         check=True, capture_output=True, text=True).stdout
    lists = {}
    for line in out.splitlines():
        name, _, packages = line.partition(":")
        lists[name] = packages.split()
    return lists


def searched_packages(cache):
    """The names of the packages this configuration searched with find_package (found or not)."""
    with open(cache, encoding="utf-8") as f:
        return {m.group(1) for m in re.finditer(r"^([A-Za-z0-9_]+)_DIR:[A-Z]+=", f.read(), re.M)}


def cache_entries(cache):
    """(key, value) of the CMake cache entries that name what the build found."""
    found = []
    with open(cache, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^([A-Za-z0-9_]+):[A-Z]+=(.*)$", line.rstrip("\n"))
            if not m:
                continue
            key, value = m.groups()
            if key in ("CMAKE_CXX_COMPILER", "CMAKE_MAKE_PROGRAM") or (
                    key.endswith("_DIR") and not key.startswith("CMAKE_") and value.startswith("/")
                    and not key.endswith(("_BINARY_DIR", "_SOURCE_DIR"))):
                found.append((key, value))
    return found


def owner(path):
    """The Debian package that owns the path, or None."""
    if not shutil.which("dpkg") or not os.path.exists(path):
        return None
    result = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True)
    if result.returncode != 0:
        real = os.path.realpath(path)
        if real == path:
            return None
        result = subprocess.run(["dpkg", "-S", real], capture_output=True, text=True)
        if result.returncode != 0:
            return None
    # "pkg1, pkg2: /path" or "pkg:arch: /path"
    owners = result.stdout.splitlines()[0].rsplit(": ", 1)[0]
    return [o.strip().split(":")[0] for o in owners.split(",")]


def find_packages(root):
    """The names of every find_package of the build files."""
    names = set()
    files = [os.path.join(root, "CMakeLists.txt")]
    cmake_dir = os.path.join(root, "cmake")
    if os.path.isdir(cmake_dir):
        files += [os.path.join(cmake_dir, f) for f in sorted(os.listdir(cmake_dir)) if f.endswith(".cmake")]
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        names.update(re.findall(r"find_package\(\s*([A-Za-z0-9_]+)", text))
    return names


def script_commands(root):
    """The known commands that some script of scripts/ runs."""
    used = set()
    folder = os.path.join(root, "scripts")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".sh"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = "\n".join(line for line in f.read().splitlines() if not line.lstrip().startswith("#"))
        for command in COMMANDS:
            if re.search(r"(^|[\s;|&(\"'`])" + re.escape(command) + r"($|[\s;|&)\"'`])", text):
                used.add(command)
    return used


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--cache", required=True, help="the CMakeCache.txt of a configured build")
    args = parser.parse_args()

    lists = install_lists(os.path.join(args.root, "scripts", "install-deps.sh"))
    listed = {p for packages in lists.values() for p in packages}
    gaps = []

    cache = cache_entries(args.cache)
    found_dirs = {key[:-len("_DIR")] for key, _ in cache if key.endswith("_DIR")}
    searched = searched_packages(args.cache)
    for key, path in cache:
        packages = owner(path)
        if packages is None:
            print(f"-- {key}={path}: not from a Debian package here, not checked")
            continue
        if not listed.intersection(packages):
            gaps.append(f"{key}={path} comes from {' or '.join(packages)}, which install-deps.sh does not install")

    for name in sorted(find_packages(args.root)):
        if name in MODULE_PACKAGES:
            package = MODULE_PACKAGES[name]
            if package is not None and package not in listed:
                gaps.append(f"find_package({name}) needs {package}, which install-deps.sh does not install")
        elif name not in searched:
            print(f"-- find_package({name}): not searched in this configuration, not checked")
        elif name not in found_dirs:
            gaps.append(f"find_package({name}) was searched but not found: its package is not installed")

    for command in sorted(script_commands(args.root)):
        if COMMANDS[command] not in listed:
            gaps.append(f"the scripts run {command}, from {COMMANDS[command]}, which install-deps.sh does not install")

    for gap in gaps:
        print("bossfall: " + gap, file=sys.stderr)
    if not gaps:
        print(f"install-deps.sh covers the build ({len(cache)} found files, {len(listed)} packages listed)")
    return 1 if gaps else 0


if __name__ == "__main__":
    sys.exit(main())
