#!/usr/bin/env python3
"""Writes generator/pascal/Morvane_UnitNames.inc: the names that a generated unit
sees through its uses clause (System and ObjPas, which Delphi mode brings in
by itself, SysUtils, the shipped Morvane_common, IniFiles), with what the
checker needs to know of each: an ordinal constant's value, a number type's
range and size, a class's parent, and the type of the value that the name
gives in an expression (a constant's, a variable's, the result of a routine
called without arguments, the values of a type).  Read from the compiled units with
Free Pascal's ppudump, so that building the generator needs no compiler:

    scripts/make_unit_names.py [--fpc fpc] [--out generator/pascal/Morvane_UnitNames.inc]

Run it again when the shipped unit's interface changes.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# In the order of the uses clause: a later unit's name hides an earlier one's.
UNITS = ["system", "objpas", "sysutils", "morvane_common", "inifiles"]

# Routines that the compiler itself provides (fpc 3.2.2, found by compiling
# "x := Name" for each): not in any unit's symbols.
INTRINSICS = [
    "Addr", "Aligned", "Assert", "Assigned", "BitSizeOf", "Break", "Concat", "Continue", "Copy",
    "Dec", "Default", "Delete", "Dispose", "Exclude", "Exit", "Finalize", "Get_Caller_Addr",
    "Get_Caller_Frame", "Get_Frame", "GetTypeKind", "High", "Inc", "Include", "Initialize",
    "Insert", "IsManagedType", "Length", "Low", "New", "Ofs", "Ord", "Pack", "Pred", "Read",
    "ReadLn", "ReadStr", "Seg", "SetLength", "SizeOf", "Slice", "Str", "Succ", "TypeInfo",
    "TypeOf", "Unaligned", "Unpack", "Val", "Write", "WriteLn", "WriteStr",
]


def unit_dir(fpc):
    out = subprocess.run([fpc, "-iTP"], capture_output=True, text=True, check=True).stdout.strip()
    target = subprocess.run([fpc, "-iTO"], capture_output=True, text=True, check=True).stdout.strip()
    version = subprocess.run([fpc, "-iV"], capture_output=True, text=True, check=True).stdout.strip()
    for base in ("/usr/lib/x86_64-linux-gnu/fpc", "/usr/lib/fpc", "/usr/local/lib/fpc"):
        d = os.path.join(base, version, "units", f"{out}-{target}")
        if os.path.isdir(d):
            return d
    sys.exit("make_unit_names.py: cannot find the compiled units of " + fpc)


def dump(ppu):
    try:
        text = subprocess.run(["ppudump", "-Fj", ppu], capture_output=True, text=True,
                              check=True).stdout
    except subprocess.CalledProcessError as failed:
        sys.exit(f"make_unit_names.py: ppudump {ppu} failed:\n{failed.stdout}{failed.stderr}")
    return json.loads(text)[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fpc", default="fpc")
    parser.add_argument("--out", default=os.path.join(ROOT, "generator", "pascal", "Morvane_UnitNames.inc"))
    args = parser.parse_args()

    units = unit_dir(args.fpc)
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([args.fpc, "-Mdelphi", "-FU" + work, os.path.join(ROOT, "common", "Morvane_common.pas")],
                       capture_output=True, check=True)
        paths = {
            "system": os.path.join(units, "rtl", "system.ppu"),
            "objpas": os.path.join(units, "rtl", "objpas.ppu"),
            "sysutils": os.path.join(units, "rtl", "sysutils.ppu"),
            "inifiles": os.path.join(units, "fcl-base", "inifiles.ppu"),
            "morvane_common": next(os.path.join(work, f) for f in os.listdir(work)
                                   if f.lower() == "morvane_common.ppu"),
        }
        dumps = {u: dump(p) for u, p in paths.items()}

    # Definitions by (unit, id), so that references between units resolve.
    defs = {}
    for u, d in dumps.items():
        for item in d.get("Interface", []):
            if "Id" in item:
                defs[(u, item["Id"])] = item

    def resolve(u, ref):
        if ref is None:
            return None
        owner = u if "Unit" not in ref else dumps[u]["Units"][ref["Unit"]].lower()
        item = defs.get((owner, ref["Id"]))
        # "type X = Y" aliases point on.
        seen = 0
        while item is not None and item.get("Type") == "type" and seen < 10:
            item = resolve(owner, item.get("Ref"))
            seen += 1
        return item

    def value_type(item, depth=0):
        """The kind of value of type definition `item`, as the checker's
        TValueType names it."""
        if item is None or depth > 10:
            return "Unknown"
        t = item.get("Type")
        if t == "ord":
            o = item.get("OrdType")
            if o in ("sint", "uint"):
                return "Ord"
            if o in ("pasbool", "bool"):
                return "Bool"
            if o in ("char", "uchar", "widechar"):
                return "Char"
            if o == "void":
                return "None"
            return "Unknown"
        if t == "float":
            f = item.get("FloatType")
            if f == "float128":  # ppudump's name of Currency
                return "Currency"
            return "Real"  # single, double, extended, and Comp (no whole number to the compiler)
        if t == "string":
            return "Text"
        if t in ("enum", "set", "rec", "obj", "ptr", "classref", "file"):
            return "Other"
        return "Unknown"  # variants, procedural types (called on their own), arrays

    def type_entry(item):
        t = item.get("Type")
        if t == "ord" and item.get("OrdType") in ("sint", "uint"):
            return ("IntType", item["Low"], item["High"], item["Size"], "")
        if t == "float":
            # ppudump calls Currency "float128" and Comp "currency".
            kind = {"float128": "CurrencyType"}.get(item.get("FloatType"), "RealType")
            if item.get("FloatType") == "currency":
                kind = "OtherType"  # Comp: a whole number in a real's clothes
            size = {"single": 4, "double": 8, "extended": 10, "float128": 8, "currency": 8}.get(
                item.get("FloatType"), 0)
            return (kind, 0, 0, size, "")
        if t == "obj" and item.get("ObjType") == "class":
            return ("Class", 0, 0, 0, "")
        return ("OtherType", 0, 0, 0, "")

    names = {}  # lower-case name -> entry, later units win

    # The type of each name's value, whether a routine needs arguments, and
    # the type of the result of a call with arguments.
    values = {}  # lower-case name -> (value type, needs arguments, call's value type)

    def put(name, entry, unit, value="None", needs_args=False, call="Unknown"):
        if not name or name.startswith("$") or "$" in name:
            return
        names[name.lower()] = (name,) + entry + (unit,)
        values[name.lower()] = (value, needs_args, call)

    def routine(name, item, unit):
        """A routine's overloads meet in one entry: the value of a call
        without arguments, when one of them takes none, and the value of a
        call with arguments, when all the overloads that take some agree."""
        free = [p for p in item.get("Params", []) if p.get("Type") == "param"]
        needs = any("Default" not in p for p in free)
        result = "None" if "procedure" in item.get("Options", []) else \
            value_type(resolve(unit, item.get("RetType")))
        call = result if free else None
        bare = None if needs else result
        key = name.lower()
        previous = names.get(key)
        if previous is not None and previous[1] == "Routine" and previous[-1] == unit:
            old_value, old_needs, old_call = values[key]
            old_bare = None if old_needs else old_value
            if bare is None:
                bare = old_bare
            elif old_bare is not None and old_bare != bare:
                bare = "Unknown"
            if call is None:
                call = old_call
            elif old_call is not None and old_call != call:
                call = "Unknown"
        put(name, ("Routine", 0, 0, 0, ""), unit, bare or "None", bare is None, call)

    for u in UNITS:
        d = dumps[u]
        for item in d.get("Interface", []):
            t = item.get("Type")
            name = item.get("Name", "")
            if t == "const":
                typ = resolve(u, item.get("TypeRef"))
                if item.get("ValType") == "int":
                    if typ is None or (typ.get("Type") == "ord" and typ.get("OrdType") in ("sint", "uint")):
                        value = item["Value"]
                        if typ is not None and typ.get("OrdType") == "uint" and value < 0:
                            value += 1 << 64  # ppudump shows the bits as signed
                        # A value beyond Int64 is kept as high, with size 1.
                        if value > (1 << 63) - 1:
                            put(name, ("OrdConst", 0, value, 1, ""), u, "Ord")
                        else:
                            put(name, ("OrdConst", value, 0, 0, ""), u, "Ord")
                    else:
                        put(name, ("OtherConst", 0, 0, 0, ""), u, value_type(typ))
                elif item.get("ValType") in ("real", "float"):
                    put(name, ("RealConst", 0, 0, 0, ""), u, "Real")
                elif item.get("ValType") == "string":
                    put(name, ("OtherConst", 0, 0, 0, ""), u, "Text")
                else:
                    put(name, ("OtherConst", 0, 0, 0, ""), u, "Unknown")
            elif t == "type":
                target = resolve(u, item.get("Ref"))
                entry = type_entry(target) if target else ("OtherType", 0, 0, 0, "")
                if entry[0] == "Class":
                    entry = ("Class", 0, 0, 0, target["Name"])  # an alias: its class is the parent
                put(name, entry, u, value_type(target))
            elif t in ("ord", "float", "obj", "rec", "enum", "set", "ptr", "array", "string",
                       "proctype", "classref", "variant", "file"):
                entry = type_entry(item)
                if entry[0] == "Class":
                    parent = resolve(u, item.get("Ancestor"))
                    entry = ("Class", 0, 0, 0, parent["Name"] if parent else "")
                put(name, entry, u, value_type(item))
                for element in item.get("Elements", []) if t == "enum" else []:
                    # (SysUtils's TUseBoolStrs = (False, True) is scoped: an
                    # element does not hide a name of an earlier unit.)
                    if element.get("Name", "").lower() in names:
                        continue
                    put(element.get("Name", ""), ("OtherConst", 0, 0, 0, ""), u, "Other")
            elif t == "proc":
                routine(name, item, u)
            elif t == "var":
                put(name, ("Variable", 0, 0, 0, ""), u, value_type(resolve(u, item.get("VarType"))))
            elif t == "prop":
                put(name, ("Variable", 0, 0, 0, ""), u, value_type(resolve(u, item.get("PropType"))))
            elif t == "unit":
                put(name, ("Other", 0, 0, 0, ""), u)
        put(d["Name"], ("Other", 0, 0, 0, ""), u)
    # The compiler's own routines, which no unit lists.
    for name in INTRINSICS:
        if name.lower() not in names:
            put(name, ("Routine", 0, 0, 0, ""), "system", "Unknown", True)
    # The members of TObject: every generated class has them.
    tobject = next(i for i in dumps["system"]["Interface"] if i.get("Name") == "TObject")
    for member in tobject.get("Fields", []) + [{"Name": "Self"}]:
        name = member.get("Name", "")
        if name and name.lower() not in names:
            put(name, ("Member", 0, 0, 0, ""), "system", "Unknown")

    lines = [
        "// Generated by scripts/make_unit_names.py from the compiled units: do not edit.",
        "// The names a generated unit sees through System, ObjPas, SysUtils,",
        "// Morvane_common and IniFiles (a later unit hiding an earlier one's), sorted",
        "// by their lower-case spelling.  kUnitNameText holds the names and the",
        "// parents' names; each entry: name (offset, size), kind, size, whether only",
        "// Morvane_common declares it, parent (offset, size), low or value, high, the",
        "// type of its value (of a type's values), whether a routine needs arguments,",
        "// the type of the result of a call with arguments.",
        "// Offsets rather than pointers: the table needs no relocation at start-up.",
    ]
    def c_int(v):
        if v < -(1 << 63) or v >= (1 << 64):
            raise ValueError(v)
        if v == -(1 << 63):
            return "INT64_MIN"
        return str(v) + ("ULL" if v > (1 << 63) - 1 else "LL")
    text = ""
    offsets = {}
    def place(word):
        nonlocal text
        if word not in offsets:
            offsets[word] = len(text)
            text += word
        return offsets[word]
    entries = []
    for lower in sorted(names):
        name, kind, low, high, size, parent, unit = names[lower]
        # Values are kept as 64-bit patterns: low as signed, high as unsigned.
        low_text = c_int(low) if low >= -(1 << 63) and low < (1 << 63) else c_int(low - (1 << 64))
        high_text = str(high & ((1 << 64) - 1)) + "ULL"
        at = place(lower)
        parent_at = place(parent) if parent else 0
        value, needs_args, call = values[lower]
        entries.append(f'{{{at}, {len(lower)}, TUnitNameKind::{kind}, {size}, '
                       f'{"true" if unit == "morvane_common" else "false"}, {parent_at}, {len(parent)}, '
                       f'{low_text}, {high_text}, TValueType::{value}, '
                       f'{"true" if needs_args else "false"}, TValueType::{call or "Unknown"}}},')
    lines.append("constexpr char kUnitNameText[] =")
    for i in range(0, len(text), 96):
        lines.append('    "' + text[i:i + 96] + '"')
    lines[-1] += ";"
    lines.append("constexpr TUnitName kUnitNames[] = {")
    lines.extend("    " + e for e in entries)
    lines.append("};")
    with open(args.out, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{args.out}: {len(names)} names")


if __name__ == "__main__":
    main()
