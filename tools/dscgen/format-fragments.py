#!/usr/bin/env python3
"""Writes the descriptor fragments one record per line.

Every entry of a fragment's top-level lists and tables (a part, a look, a control, a template)
stands on a line of its own, and so does every child of a control's "subControls" and every entry
of a string table of more than one (a list's items), one tab deeper than their record; everything
else of a record stays on its line. A change to one child is then a change to one line, and a
diff or the duplicate finder can read it. Keys keep their order and numbers their spelling, so
the descriptor written from the fragments stays the same byte for byte.

    format-fragments.py FILE...          rewrites the files in place
    format-fragments.py --check FILE...  lists the files that are not so written; exit 1 if any
"""
import json
import sys

CHILDREN = "subControls"
STRINGS = "stringTable"


class Number(float):
    """A fraction as the fragment spells it: Python would respell 1.50 or 1e3."""

    def __new__(cls, text):
        value = super().__new__(cls, float(text))
        value.text = text
        return value

    def __repr__(self):
        return self.text


def compact(value):
    if isinstance(value, Number):
        return value.text
    if isinstance(value, dict):
        return "{" + ", ".join(json.dumps(k, ensure_ascii=False) + ": " + compact(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(compact(v) for v in value) + "]"
    return json.dumps(value, ensure_ascii=False)


def broken_lines(key, field):
    # A control's children always; a string table once it holds more than one entry (a list's items).
    if not isinstance(field, list):
        return False
    return (key == CHILDREN and len(field) > 0) or (key == STRINGS and len(field) > 1)


def record(value, depth):
    """A record on one line; its children and its items, if any, each on a line of their own below it."""
    if not isinstance(value, dict) or not any(broken_lines(k, v) for k, v in value.items()):
        return compact(value)
    indent = "\t" * depth
    fields = []
    for key, field in value.items():
        name = json.dumps(key, ensure_ascii=False) + ": "
        if broken_lines(key, field):
            children = ",\n".join(indent + "\t" + record(child, depth + 1) for child in field)
            fields.append(name + "[\n" + children + "\n" + indent + "]")
        else:
            fields.append(name + compact(field))
    return "{" + ", ".join(fields) + "}"


def top_level(key, value):
    name = "\t" + json.dumps(key, ensure_ascii=False) + ": "
    if isinstance(value, list) and value:
        entries = ",\n".join("\t\t" + record(entry, 2) for entry in value)
        return name + "[\n" + entries + "\n\t]"
    if isinstance(value, dict) and value:
        # Named records (the templates): one a line, under their names.
        entries = ",\n".join("\t\t" + json.dumps(k, ensure_ascii=False) + ": " + record(v, 2) for k, v in value.items())
        return name + "{\n" + entries + "\n\t}"
    return name + compact(value)


def formatted(text):
    document = json.loads(text, parse_float=Number)
    if not isinstance(document, dict):
        raise ValueError("a fragment is one JSON object")
    return "{\n" + ",\n".join(top_level(k, v) for k, v in document.items()) + "\n}\n"


def main(arguments):
    check = arguments[:1] == ["--check"]
    files = arguments[1:] if check else arguments
    if not files:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    unformatted = []
    for path in files:
        with open(path, encoding="utf-8") as stream:
            text = stream.read()
        try:
            wanted = formatted(text)
        except ValueError as error:
            print(f"{path}: {error}", file=sys.stderr)
            return 2
        if wanted == text:
            continue
        if check:
            unformatted.append(path)
        else:
            with open(path, "w", encoding="utf-8") as stream:
                stream.write(wanted)
    for path in unformatted:
        print(f"{path}: not one record per line (tools/dscgen/format-fragments.py {path})")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
