#!/usr/bin/env python3
"""No compile command names the checkout's folders in a definition.

    CheckoutFreeObjectsTest.py SOURCE_FOLDER BUILD_FOLDER

A compiler cache (scripts/build.sh sets CCACHE_BASEDIR) rewrites the absolute paths of a command's
include folders and files to relative ones, so that checkouts at other paths share objects; it
cannot rewrite a path inside a definition (-DNAME="/path/..."), and every unit carrying one is
compiled again in each checkout. Paths the tests need go through kx_test_paths
(cmake/KXBuild.cmake) into one generated source of each program instead.
"""

import json
import os
import shlex
import sys


def definitions_naming(command, folders):
    """The -D arguments of one compile command that hold one of the folders."""
    arguments = shlex.split(command)
    found = []
    for index, argument in enumerate(arguments):
        if argument == "-D" and index + 1 < len(arguments):
            argument = "-D" + arguments[index + 1]
        if argument.startswith("-D") and any(folder in argument for folder in folders):
            found.append(argument)
    return found


def main():
    source, build = (os.path.realpath(folder) for folder in sys.argv[1:3])
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        commands = json.load(file)
    faults = []
    for entry in commands:
        command = entry.get("command") or " ".join(shlex.quote(a) for a in entry["arguments"])
        for definition in definitions_naming(command, (source, build)):
            faults.append(f"{os.path.relpath(entry['file'], source)}: {definition}")
    for fault in sorted(set(faults))[:40]:
        print(fault)
    if faults:
        print(f"{len(faults)} compile commands name the checkout in a definition")
        return 1
    print(f"{len(commands)} compile commands, none names the checkout in a definition")
    return 0


if __name__ == "__main__":
    sys.exit(main())
