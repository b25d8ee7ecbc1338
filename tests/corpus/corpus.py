#!/usr/bin/env python3
"""A corpus of definition files as Pascal developers write them, each run
through the generator and then judged by Free Pascal.

    corpus.py --generator build/dev/generator/Morvane [--only NAME] [--keep DIR]

Every case is a definition file (and sometimes a companion .const file).
The generator runs on it; then fpc compiles the unit. A case is
  ok           warned and refused, or quiet and compiled (with plain fpc;
               with --all-modes also -Mdelphi and -MObjFPC),
  miss         no warning, but the compiler refuses the unit,
  false alarm  a warning, but the compiler compiles the unit (warnings that
               a value is stored cut or altered, which the compiler takes,
               are no false alarm).
The clean cases are in cases_clean*.txt, the ones with one mistake each in
cases_mistakes*.txt (same form as the proof table: [name], def:, const:);
each pair is a set written apart from the others, named by what follows
"cases_clean" (--set companion takes cases_clean_companion.txt and
cases_mistakes_companion.txt, --set "" the first pair).
Exit status 0 when there is no miss and no false alarm.
"""
import argparse, os, re, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Warnings about data that the compiler takes but stores otherwise than
# written: a warning of these where fpc compiles is the point, not a false
# alarm.
# A date that is no day raises at run time, one that the compiler reads as
# arithmetic is another moment, a character beyond one byte in a one-byte
# Char is stored as another character.
DATA_WARNINGS = ("outside the range", "the field would hold another value",
                 "it would hold another value", "is no date or time of day",
                 "reads as arithmetic", "is not one character")


def unescape(text):
    out = bytearray()
    i = 0
    b = text.encode("utf-8")
    while i < len(b):
        c = b[i]
        if c == 0x5C and i + 1 < len(b):
            n = chr(b[i + 1])
            if n == "n": out += b"\n"; i += 2; continue
            if n == "r": out += b"\r"; i += 2; continue
            if n == "t": out += b"\t"; i += 2; continue
            if n == "\\": out += b"\\"; i += 2; continue
            if n == "x": out.append(int(b[i + 2:i + 4], 16)); i += 4; continue
        out.append(c)
        i += 1
    return bytes(out)


def read_cases(path, clean):
    cases = []
    cur = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            m = re.match(r"^\[([A-Za-z0-9_]+)\]$", line)
            if m:
                cur = {"name": m.group(1), "clean": clean, "file": "Settings"}
                cases.append(cur)
                continue
            key, _, value = line.partition(": ")
            if key.endswith(":") and not value:
                key, value = key[:-1], ""
            if key in ("def", "const"):
                cur[key] = unescape(value)
            elif key in ("file", "kind"):
                cur[key] = value
            else:
                raise SystemExit(f"{path}: unknown key in: {line}")
    return cases


def compile_unit(fpc, pas, units, out, mode):
    args = [fpc, "-vewn", f"-Fu{units}", f"-FU{out}", f"-FE{out}"]
    if mode:
        args.append(mode)
    args.append(pas)
    r = subprocess.run(args, capture_output=True, text=True, errors="replace", timeout=300)
    return r.returncode, r.stdout + r.stderr


def run_case(case, gen, fpc, units, keep, all_modes):
    work = tempfile.mkdtemp(prefix="corpus_")
    try:
        name = case["file"]
        with open(os.path.join(work, name + ".txt"), "wb") as f:
            f.write(case["def"])
        if "const" in case:
            with open(os.path.join(work, name + ".const"), "wb") as f:
                f.write(case["const"])
        r = subprocess.run([gen, name + ".txt"], cwd=work, capture_output=True)
        err = r.stderr.decode("utf-8", "replace")
        lines = [l for l in err.splitlines() if l.strip()]
        warns = [l for l in lines if ": warning: " in l or ": error: " in l]
        notes = [l for l in lines if ": note: " in l]
        pas = os.path.join(work, name + ".pas")
        out = os.path.join(work, "out")
        os.mkdir(out)
        if r.returncode != 0 or not os.path.exists(pas):
            verdict = "ok" if warns else "miss"
            return case, verdict, warns, notes, "(no unit written)"
        rc, log = compile_unit(fpc, pas, units, out, None)
        if rc == 0 and not warns and all_modes:
            for mode in ("-Mdelphi", "-MObjFPC"):
                rc, log = compile_unit(fpc, pas, units, out, mode)
                if rc != 0:
                    break
        compiled = rc == 0
        if warns and compiled:
            data = all(any(d in w for d in DATA_WARNINGS) for w in warns)
            verdict = "ok (value altered)" if data else "false alarm"
        elif not warns and not compiled:
            verdict = "miss"
        else:
            verdict = "ok"
        errs = "\n".join(l for l in log.splitlines() if "Error" in l or "Fatal" in l)
        if keep:
            dst = os.path.join(keep, case["name"])
            shutil.rmtree(dst, ignore_errors=True)
            shutil.copytree(work, dst)
        return case, verdict, warns, notes, errs
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--generator", required=True)
    ap.add_argument("--fpc", default=shutil.which("fpc") or "fpc")
    ap.add_argument("--only", default="")
    ap.add_argument("--set", action="append", default=None,
                    help="a set of cases (\"\", companion, ...); every set without it")
    ap.add_argument("--keep", default="")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--all-modes", action="store_true",
                    help="compile the quiet units also with -Mdelphi and -MObjFPC")
    ap.add_argument("-v", action="store_true", help="print every case")
    a = ap.parse_args()
    gen = os.path.abspath(a.generator)
    sets = sorted(m.group(1) for m in (re.match(r"cases_clean(\w*)\.txt$", f)
                                       for f in os.listdir(HERE)) if m)
    cases = []
    for s in sets:
        if a.set is not None and s not in a.set:
            continue
        for side, clean in (("clean", True), ("mistakes", False)):
            path = os.path.join(HERE, f"cases_{side}{s}.txt")
            if os.path.exists(path):
                cases += read_cases(path, clean)
    if a.only:
        cases = [c for c in cases if re.search(a.only, c["name"])]
    units = tempfile.mkdtemp(prefix="corpus_units_")
    shutil.copy(os.path.join(ROOT, "common", "Morvane_common.pas"), units)
    r = subprocess.run([a.fpc, "-Mdelphi", f"-FU{units}", os.path.join(units, "Morvane_common.pas")],
                       capture_output=True, text=True)
    if r.returncode != 0:
        print(r.stdout); raise SystemExit("cannot compile Morvane_common")
    counts = {}
    bad = []
    with ThreadPoolExecutor(a.jobs) as ex:
        for case, verdict, warns, notes, errs in ex.map(
                lambda c: run_case(c, gen, a.fpc, units, a.keep, a.all_modes), cases):
            side = "clean" if case["clean"] else "mistake"
            counts.setdefault(side, {}).setdefault(verdict, 0)
            counts[side][verdict] += 1
            if not verdict.startswith("ok") or a.v:
                bad.append(case["name"])
                print(f"--- {verdict}: {case['name']} ({case.get('kind', side)})")
                print("    def:", case["def"].decode("utf-8", "replace").replace("\n", "\\n"))
                if "const" in case:
                    print("    const:", case["const"].decode("utf-8", "replace").replace("\n", "\\n"))
                for w in warns + notes:
                    print("    ours:", w)
                for e in errs.splitlines()[:3]:
                    print("    fpc: ", e)
    shutil.rmtree(units, ignore_errors=True)
    total = sum(sum(v.values()) for v in counts.values())
    print(f"\n{total} files")
    for side in ("clean", "mistake"):
        v = counts.get(side, {})
        print(f"  {side}: {sum(v.values())} files, " +
              ", ".join(f"{k} {n}" for k, n in sorted(v.items())))
    misses = sum(v.get("miss", 0) for v in counts.values())
    alarms = sum(v.get("false alarm", 0) for v in counts.values())
    print(f"{misses} misses, {alarms} false alarms")
    return 1 if misses or alarms else 0


if __name__ == "__main__":
    sys.exit(main())
