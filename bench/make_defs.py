#!/usr/bin/env python3
"""Writes a definition file with exactly FIELDS field lines for the benchmark.

Usage: make_defs.py FIELDS OUT_FILE

The mix is meant to look like a real definition file, and is the same on
every run (fixed seed):
- classes of 8 to 12 fields (10 on average); about one class in four
  derives from the class before it, the rest are roots; about one in fifty
  is a header without fields;
- about one field in ten takes a name from a small pool of common names
  (FName, FCount, ...; one type each), so the same name is declared again
  in many classes, and a derived class redeclares one or two of its
  parent's fields;
- string, integer and boolean fields in turn (booleans start at 0 or 1);
- one INI-persisting class "TIniter" (no field lines of its own) derived
  from the class in the middle of the file: the fields of the classes
  before it are persisted.
"""

import random
import sys

COMMON = [
    "FName", "FCount", "FEnabled", "FCaption", "FWidth", "FHeight", "FLeft",
    "FTop", "FVisible", "FColor", "FTitle", "FPath", "FMode", "FLevel",
    "FIndex", "FActive", "FText", "FValue", "FLimit", "FStyle",
]
TYPES = ["string", "integer", "boolean"]


def initial(rng, type_name, n):
    if type_name == "string":
        return "text%d" % n if rng.random() < 0.8 else ""
    if type_name == "integer":
        return str(rng.randrange(-1000, 100000))
    return str(rng.randrange(2))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_defs.py FIELDS OUT_FILE")
    total = int(sys.argv[1])
    rng = random.Random(20260101 + total)
    lines = []
    written = 0
    klass = 0
    parent = None          # (name, field lines) of the class before
    iniclass_done = False
    while written < total:
        klass += 1
        name = "TItem%05d" % klass
        derived = parent is not None and rng.random() < 0.25
        header = "%s(%s)" % (name, parent[0]) if derived else name
        if rng.random() < 0.02:                 # a class without fields
            lines.append(header)
            parent = (name, [])
            continue
        size = min(rng.randint(8, 12), total - written)
        fields = []                             # (name, type) in this class
        taken = set()
        if derived:                             # redeclare some of the parent's
            for fname, ftype in parent[1][: min(rng.randint(1, 2), size)]:
                fields.append((fname, ftype))
                taken.add(fname)
        while len(fields) < size:
            if rng.random() < 0.1:
                pick = rng.randrange(len(COMMON))
                fname, ftype = COMMON[pick], TYPES[pick % 3]
                if fname in taken:
                    continue
            else:
                fname = "F%s%d" % (rng.choice(["Item", "Data", "Key", "Size", "Flag", "Note"]),
                                   written + len(fields))
                ftype = TYPES[(written + len(fields)) % 3]
            taken.add(fname)
            fields.append((fname, ftype))
        lines.append(header)
        for fname, ftype in fields:
            lines.append("  %s:%s;%s" % (fname, ftype, initial(rng, ftype, written)))
            written += 1
        parent = (name, fields)
        if not iniclass_done and written >= total // 2:
            lines.append("TIniter(%s)" % name)
            parent = ("TIniter", [])
            iniclass_done = True
    if not iniclass_done:
        lines.append("TIniter")
    with open(sys.argv[2], "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
