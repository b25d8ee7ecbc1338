#!/usr/bin/env python3
"""Writes a definition file shaped to make the checks work hard.

Usage: make_adversarial.py KIND COUNT OUT_FILE

Kinds:
- chain_redeclare: a class with one field, a chain of COUNT empty classes
  below it, then COUNT classes below the chain's end that redeclare the
  field (half of them with another type);
- typeword_classes: COUNT classes named like the type word Byte, each with
  an integer field, and a last class with a field of type Byte;
- chain: a chain of COUNT classes, each below the one before with a field
  of its own (a well-formed one, so that the INI class saves every field
  and each check of saved fields runs), and the INI-persisting class below
  the last;
- mistakes: COUNT lines, nearly every one a mistake of some kind (names,
  duplicates, types, values, parents, malformed lines);
- comment_values: COUNT number fields in classes of ten, each value holding
  a closed comment ("1{x}"), so that each asks whether something later in
  the unit closes a comment;
- named_values: a chain of COUNT classes, each with a field whose value
  names the field of the first class, so that each name is looked up
  along the whole line of ancestors;
- accessor_chain: a chain of COUNT classes and the INI-persisting class
  below it, each class with a field named like the setter of a field of
  the class below (Setv..., which the INI write then finds as a method)
  and a getter-like field (Getu...) found by the InitialSuper of a field
  that the class below redeclares: one warning of each kind per class;
- case_chain: a chain of COUNT classes, each with a field of the same item
  as all the others in another mix of letter case (FAbcd..., FaBcd...);
- malformed: COUNT short lines, each a malformed field line;
- companion: a small definition file whose fields name constants of its
  companion file (OUT_FILE with the extension .const), which holds COUNT
  declarations in const, type and var sections taking turns: constants,
  constant expressions and typed constants naming the ones above, records,
  enumerations and variables of the types above.

Numbers in names and values are written seven digits wide, so that a file
of ten times the count is ten times the bytes (the scaling that bench/run.sh
judges is that of time against input).
"""

import sys

# Seven digits: ten million of anything keeps the width.
N = "%07d"


def chain_redeclare(n, out):
    out.append(("T" + N + "\n  Fx:integer;1\n") % 0)
    for c in range(1, n + 1):
        out.append(("T" + N + "(T" + N + ")\n") % (c, c - 1))
    for k in range(n):
        out.append(("TLeaf" + N + "(T" + N + ")\n  Fx:%s;2\n") % (k, n, "integer" if k % 2 else "string"))


def typeword_classes(n, out):
    for _ in range(n):
        out.append("Byte\n  Fx:integer;1\n")
    out.append("TLast\n  Fb:Byte;1\n")


def chain(n, out):
    out.append(("T" + N + "\n  Fv" + N + ":integer;" + N + "\n") % (0, 0, 0))
    for c in range(1, n):
        out.append(("T" + N + "(T" + N + ")\n  Fv" + N + ":integer;" + N + "\n") % (c, c - 1, c, c))
    out.append(("TIniter(T" + N + ")\n") % (n - 1))


def mistakes(n, out):
    pattern = [
        "1Bad%d\n",
        "TDup\n",
        "  Fx:integer;1\n",
        "  Fx:integer;2\n",
        "  Fs%d:string;Bob's\n",
        "  Fn%d:integer;abc\n",
        "  F%d:strng;x\n",
        "  Fb%d:boolean;2\n",
        "T%d(TNowhere)\n",
        "  type:integer;1\n",
        "  Fno%d:integer\n",
        "   Fdeep:integer;1\n",
        "//comment %d\n",
    ]
    lines = 0
    k = 0
    while lines < n:
        line = pattern[k % len(pattern)]
        out.append(line.replace("%d", N) % k if "%d" in line else line)
        lines += 1
        k += 1


def comment_values(n, out):
    for f in range(n):
        if f % 10 == 0:
            out.append(("T" + N + "\n") % (f // 10))
        out.append(("  Fi" + N + ":integer;1{x}\n") % f)


def named_values(n, out):
    out.append(("T" + N + "\n  Fv" + N + ":integer;1\n") % (0, 0))
    for c in range(1, n):
        out.append(("T" + N + "(T" + N + ")\n  Fv" + N + ":integer;Fv" + N + "+1\n")
                   % (c, c - 1, c, 0))


def accessor_chain(n, out):
    out.append(("T" + N + "\n  Setv" + N + ":integer;1\n  Fu" + N + ":integer;1\n") % (0, 0, 0))
    for c in range(1, n):
        out.append(("T" + N + "(T" + N + ")\n  Setv" + N + ":integer;1\n  Fv" + N
                    + ":integer;1\n  Getu" + N + ":integer;1\n  Fu" + N + ":integer;1\n")
                   % (c, c - 1, c, c - 1, c - 1, c))
        if c >= 2:
            out.append(("  Fu" + N + ":integer;2\n") % (c - 2))
    out.append(("TIniter(T" + N + ")\n") % (n - 1))


def case_chain(n, out):
    # 24 letters: the letter case of each spells the class's number.
    def spelled(k):
        return "".join(chr(ord("a") + i % 26 - (32 if k >> i & 1 else 0)) for i in range(24))
    out.append(("T" + N + "\n  F%s:integer;1\n") % (0, spelled(0)))
    for c in range(1, n):
        out.append(("T" + N + "(T" + N + ")\n  F%s:integer;1\n") % (c, c - 1, spelled(c)))


def malformed(n, out):
    out.append("TA\n")
    out.append("  x\n" * (n - 1))


def companion(n, out, path):
    out.append("TIniter\n  Fa:integer;C0000000\n  Fb:integer;K%07d\n" % ((n - 2) // 6 * 6 + 1))
    decls = []
    for i in range(0, n, 6):
        block = [
            "const",
            "  C%07d = %d;" % (i, i),
            "  K%07d = C%07d * 2 + 1;" % (i + 1, i),
            "  S%07d: Integer = C%07d;" % (i + 2, i),
            "type",
            "  T%07d = record A, B: Integer; S: string; end;" % (i + 3),
            "  E%07d = (e%07da, e%07db, e%07dc);" % (i + 4, i + 4, i + 4, i + 4),
            "var",
            "  V%07d: T%07d;" % (i + 5, i + 3),
        ]
        # COUNT declarations in all: the last block may be cut short.
        kept, decl = [], 0
        for line in block:
            if line.startswith("  "):
                if i + decl >= n:
                    break
                decl += 1
            kept.append(line)
        decls.append("\n".join(kept) + "\n")
    with open(path[: path.rfind(".")] + ".const", "w", newline="") as f:
        f.write("".join(decls))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    out = []
    {"chain_redeclare": chain_redeclare, "typeword_classes": typeword_classes,
     "chain": chain, "mistakes": mistakes, "comment_values": comment_values,
     "named_values": named_values, "accessor_chain": accessor_chain,
     "case_chain": case_chain, "malformed": malformed,
     "companion": lambda n, o: companion(n, o, path)}[kind](count, out)
    with open(path, "w", newline="") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
