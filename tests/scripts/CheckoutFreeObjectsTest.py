#!/usr/bin/env python3
"""No compile command names the checkout's folders in a definition, and no object's code or data
holds the checkout's path.

    CheckoutFreeObjectsTest.py SOURCE_FOLDER BUILD_FOLDER

A compiler cache (scripts/build.sh sets CCACHE_BASEDIR) rewrites the absolute paths of a command's
include folders and files to relative ones, so that checkouts at other paths share objects; it
cannot rewrite a path inside a definition (-DNAME="/path/..."), and every unit carrying one is
compiled again in each checkout. Paths the tests need go through kx_test_paths
(cmake/KXBuild.cmake) into one generated source of each program instead. Nor can it rewrite a path
the code expands, as __FILE__ in a unity batch, which includes its files by absolute path: the
build maps the checkout's root away (-fmacro-prefix-map), and the objects show whether it does.
The debug information may name the checkout: the cache does not weigh it, and the debugger reads it.
"""

import json
import os
import shlex
import struct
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


def sections_outside_debug_information(data):
    """The contents of an ELF object's sections that hold code or data, not debug information."""
    if data[:4] != b"\x7fELF" or data[4] != 2:
        return
    section_table, = struct.unpack_from("<Q", data, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", data, 0x3A)

    def header(index):
        return struct.unpack_from("<IIQQQQ", data, section_table + index * entry_size)

    names_offset = header(names_index)[4]
    for index in range(count):
        name_offset, kind, _, _, offset, size = header(index)
        name = data[names_offset + name_offset:data.index(b"\0", names_offset + name_offset)]
        no_bits = kind == 8
        if no_bits or name.startswith((b".debug", b".rela.debug", b".gnu.debuglto")):
            continue
        yield name.decode(errors="replace"), data[offset:offset + size]


def objects_naming(commands, source, build):
    """The objects whose code or data hold the source folder's path, with the sections holding it.
    Left out are the generated sources that hold the tests' paths on purpose (kx_test_paths) and
    the resource tables, which hold files as they are: the launcher's test table embeds a stub
    program of this build, whose debug information names its build folder."""
    needle = (source + "/").encode()
    generated = tuple(os.path.join(build, folder) + "/" for folder in ("test-paths", "generated"))
    found = []
    for entry in commands:
        if os.path.realpath(entry["file"]).startswith(generated):
            continue
        arguments = shlex.split(entry.get("command") or " ".join(shlex.quote(a) for a in entry["arguments"]))
        if "-o" not in arguments:
            continue
        output = os.path.join(entry["directory"], arguments[arguments.index("-o") + 1])
        if not os.path.exists(output):
            continue  # a build of some targets only
        with open(output, "rb") as file:
            data = file.read()
        if needle not in data:
            continue
        sections = [name for name, contents in sections_outside_debug_information(data) if needle in contents]
        if sections:
            found.append(f"{os.path.relpath(output, build)}: {', '.join(sections)}")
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
    # A sanitizer build names each unit's source in the reports it compiles in, whatever the maps
    # say: its objects are not the ones the cache shares between checkouts of the normal build.
    sanitized = any("-fsanitize=" in (entry.get("command") or " ".join(entry["arguments"])) for entry in commands)
    holders = [] if sanitized else objects_naming(commands, source, build)
    for holder in sorted(holders)[:40]:
        print(holder)
    if holders:
        print(f"{len(holders)} objects hold the checkout's path outside their debug information")
    if faults or holders:
        return 1
    objects = ("a sanitizer build, whose objects were not read" if sanitized
               else "no object holds its path outside its debug information")
    print(f"{len(commands)} compile commands, none names the checkout in a definition, {objects}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
