#!/usr/bin/env python3
"""No source that includes Xlib's headers is compiled inside a unity batch.

    XlibOutsideBatchesTest.py BUILD_FOLDER

Xlib's macros (None, Bool, Status, Success) would reach every file after such a source in its
batch; the build keeps these sources alone by reading them (kx_unity_keep_xlib_alone in
cmake/KXBuild.cmake), not from a list, so that a new one needs no list edit.
"""

import json
import os
import re
import sys

XLIB_INCLUDE = re.compile(r"^\s*#\s*include\s*<X11/", re.M)
BATCHED_SOURCE = re.compile(r'^#include "([^"]+)"', re.M)


def batched_sources(build):
    """Each unity batch of the compile commands, with the sources it includes."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        commands = json.load(file)
    for entry in commands:
        unit = entry["file"]
        if "/Unity/unity_" not in unit:
            continue
        with open(unit, encoding="utf-8") as file:
            yield unit, BATCHED_SOURCE.findall(file.read())


def main():
    build = os.path.realpath(sys.argv[1])
    batches = 0
    faults = []
    for unit, sources in batched_sources(build):
        batches += 1
        for source in sources:
            with open(source, encoding="utf-8", errors="replace") as file:
                if XLIB_INCLUDE.search(file.read()):
                    faults.append(f"{os.path.relpath(unit, build)}: {source}")
    for fault in faults:
        print(fault)
    if not batches:
        print("no unity batches in the compile commands (KX_UNITY_BUILD=OFF?): nothing to check")
        return 0
    if faults:
        print(f"{len(faults)} sources that include Xlib's headers are compiled in a batch")
        return 1
    print(f"{batches} batches, none holds a source that includes Xlib's headers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
