#!/usr/bin/env python3
"""The layering of the libraries, checked on every source's includes.

    LayeringTest.py SOURCE_FOLDER

The library of each source file comes from cmake/libraries/CMakeLists.txt: the folders its
kx_add_layer call lists (a nested folder listed by another library belongs to that one) and the
rows of the table of files kept in another library's folder (a header goes with its source). A
library may include its own headers and those of the libraries it links, directly or through
them; an include of any other library's header runs up a layer, and so does an include from a
library's lower folders (DIRS) into its upper ones (UPPER_DIRS), and so does an include from a
room of a library (ROOMS, lowest first) into a later room of it, but for the headers of the table
of headers every room may include. Each library defines the members of its own classes: a member
of a class declared in one library or layer and defined in another is reported. The platform layer
is the only code that includes the platform's own headers (SDL, RtMidi, cairo, libpng, fontconfig,
X11, POSIX).
"""

import os
import re
import sys

LIBRARIES_FILE = "cmake/libraries/CMakeLists.txt"
SOURCE_ROOTS = ("ZirazoEditor", "Launcher")
SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".cpp")
# Where a quoted include is looked for, after the including file's own folder.
INCLUDE_ROOTS = ("", "ZirazoEditor")
PLATFORM_LIBRARY = "kxplatform"

PLATFORM_HEADER = re.compile(
    r"^(SDL[^/]*\.h|SDL2/.*|RtMidi\.h|rtmidi/.*|cairo.*\.h|cairo/.*|png\.h|pngconf\.h|fontconfig/.*|X11/.*|"
    r"unistd\.h|fcntl\.h|poll\.h|pthread\.h|pwd\.h|sched\.h|spawn\.h|dirent\.h|dlfcn\.h|termios\.h|"
    r"sys/.*|netinet/.*|arpa/.*|netdb\.h|windows\.h|winsock2?\.h|mmsystem\.h|gdiplus\.h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CALL = re.compile(r"\b(kx_add_layer|add_library|add_executable|target_link_libraries|set)\s*\(([^()]*)\)", re.S)
KEYWORDS = {"DIRS", "UPPER_DIRS", "ROOMS", "DEPS", "PUBLIC", "PRIVATE", "INTERFACE", "STATIC"}
# A class with a body (not a forward declaration) and a member defined outside it, at a line's start.
CLASS = re.compile(r"^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\b(?!\s*;)[^;]*(?:\{|:|$)")
MEMBER = re.compile(r"^(?:[A-Za-z_][\w:<>,*& ]*[\s*&])?(?:KX::)?([A-Za-z_]\w*)::(~?[A-Za-z_]\w*|operator\b[^(]*)\s*\(")


def words(arguments):
    return [w.strip('"') for w in re.findall(r'"[^"]*"|\S+', arguments)]


def read_library_map(source_folder):
    """The folders and exception files of each library and the libraries each one links."""
    with open(os.path.join(source_folder, LIBRARIES_FILE), encoding="utf-8") as file:
        text = re.sub(r"#[^\n]*", "", file.read())
    folders, files, links, rooms, every_room = {}, {}, {}, {}, set()
    for call, arguments in CALL.findall(text):
        argv = words(arguments)
        if not argv:
            continue
        if call == "kx_add_layer":
            name, section = argv[0], None
            links.setdefault(name, set())
            for word in argv[1:]:
                if word in KEYWORDS:
                    section = word
                elif section in ("DIRS", "UPPER_DIRS"):
                    folders[word.rstrip("/") + "/"] = (name, 1 if section == "UPPER_DIRS" else 0)
                elif section == "ROOMS":
                    place = len({rank for library, rank in rooms.values() if library == name})
                    for room in word.split("|"):
                        rooms[room.rstrip("/") + "/"] = (name, place)
                elif section == "DEPS":
                    links[name].add(word)
        elif call in ("add_library", "add_executable"):
            links.setdefault(argv[0], set())
        elif call == "target_link_libraries":
            links.setdefault(argv[0], set()).update(w for w in argv[1:] if w not in KEYWORDS)
        elif call == "set" and argv[0] == "KX_FILES_IN_ANOTHER_FOLDER":
            for row in argv[1:]:
                path, _, library = row.partition("=")
                files[path] = (library, 0)
                links.setdefault(library, set())
        elif call == "set" and argv[0] == "KX_HEADERS_FOR_EVERY_ROOM":
            every_room.update(argv[1:])
        elif call == "set" and argv[0] == "KX_MEMBERS_DEFINED_ABOVE":
            every_room.update("member " + row for row in argv[1:])
    return folders, files, links, rooms, every_room


def closure(links):
    """Each library with every library it reaches through its links; names that are not ours drop."""
    reach = {}

    def visit(name, seen):
        if name in reach:
            return reach[name]
        found = {name}
        for dependency in links.get(name, ()):
            if dependency in links and dependency not in seen:
                found |= visit(dependency, seen | {name})
        reach[name] = found
        return found

    for name in links:
        visit(name, frozenset())
    return reach


def library_of(path, folders, files):
    """The library and layer (0 lower, 1 upper) of the table's file or the header beside it, else
    those of the nearest folder."""
    stem = os.path.splitext(path)[0]
    for kept in (path, stem + ".cpp"):
        if kept in files:
            return files[kept]
    best = None
    for folder in folders:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return folders[best] if best else (None, 0)


def room_of(path, library, rooms):
    """The place of the file's room among its library's rooms, or None when the library has none."""
    best = None
    for room, (owner, _) in rooms.items():
        if owner == library and path.startswith(room) and (best is None or len(room) > len(best)):
            best = room
    return rooms[best][1] if best else None


def declared_classes(source_folder, paths, folders, files):
    """Each class declared with a body in exactly one library and layer, with that library and layer."""
    found = {}
    for path in paths:
        if not path.endswith((".h", ".hpp")):
            continue
        owner = library_of(path, folders, files)
        with open(os.path.join(source_folder, path), encoding="utf-8", errors="replace") as file:
            for line in file:
                match = CLASS.match(line)
                if match and not line.rstrip().endswith(";"):
                    found.setdefault(match.group(1), set()).add(owner)
    return {name: owners.pop() for name, owners in found.items() if len(owners) == 1}


def member_failures(path, lines, owner, classes, kept_above):
    """Members defined here of a class that another library, or another layer, declares, but for
    those the table keeps above their class."""
    failures = []
    for number, line in enumerate(lines, 1):
        match = MEMBER.match(line)
        if not match or line.startswith((" ", "\t", "#", "//")):
            continue
        declared = classes.get(match.group(1))
        if f"member {path}={match.group(1)}::{match.group(2)}" in kept_above:
            continue
        if declared and declared != owner:
            where = declared[0] if declared[0] != owner[0] else f"the {'upper' if declared[1] else 'lower'} layer of {declared[0]}"
            failures.append(f"{path}:{number}: {owner[0]} defines {match.group(1)}::{match.group(2)}, a member of {where}")
    return failures


def source_files(source_folder):
    for root in SOURCE_ROOTS:
        for folder, _, names in os.walk(os.path.join(source_folder, root)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), source_folder)


def resolve(source_folder, including, header):
    for base in (os.path.dirname(including),) + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, header))
        if os.path.isfile(os.path.join(source_folder, candidate)):
            return candidate
    return None


def check(source_folder):
    folders, files, links, rooms, every_room = read_library_map(source_folder)
    reach = closure(links)
    paths = sorted(source_files(source_folder))
    classes = declared_classes(source_folder, paths, folders, files)
    failures = []
    for path in paths:
        library, level = library_of(path, folders, files)
        if library is None:
            failures.append(f"{path}: in no library's folder")
            continue
        with open(os.path.join(source_folder, path), encoding="utf-8", errors="replace") as file:
            lines = file.readlines()
        if path.endswith(".cpp"):
            failures += member_failures(path, lines, (library, level), classes, every_room)
        place = room_of(path, library, rooms)
        if place is None and any(owner == library for owner, _ in rooms.values()):
            failures.append(f"{path}: in none of the rooms of {library}")
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            target = resolve(source_folder, path, header) if quote == '"' else None
            if target is None:
                if PLATFORM_HEADER.match(header) and PLATFORM_LIBRARY not in (library,):
                    failures.append(f"{path}:{number}: {library} includes the platform header <{header}>")
                continue
            target_library, target_level = library_of(target, folders, files)
            if target_library not in reach.get(library, {library}):
                failures.append(f"{path}:{number}: {library} includes {target} of {target_library}, "
                                f"which it does not link")
            elif target_library == library and target_level > level:
                failures.append(f"{path}:{number}: the lower layer of {library} includes {target} of its upper layer")
            elif (target_library == library and place is not None and target not in every_room
                  and room_of(target, library, rooms) > place):
                failures.append(f"{path}:{number}: a room of {library} includes {target} of a room above it")
    return failures


def main():
    if len(sys.argv) != 2:
        print("usage: " + __doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    failures = check(sys.argv[1])
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} finding(s) against the layering")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
