#!/usr/bin/env python3
"""Writes the seed corpus of both fuzz targets into corpus/ (run from anywhere).

Each seed is a fuzz input in the target's own layout (see the comment at the
top of fuzz_definitions.cpp and fuzz_inifile.cpp): the definition files and
the settings file of tests/fixtures, with the settings they are meant for,
and a few damaged variants.
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE.parent / "tests" / "fixtures"
KEEP = None  # keep a setting's default

STRING_KEYS = ["UseUnit", "cTIniter", "cCheck", "cAll", "cSelf", "cFileName", "cSection",
               "cIniRead", "cIniWrite", "cInitial", "cTIniFileMine", "cSuper"]


def definitions_input(definition, tab=2, **settings):
    out = bytearray([tab & 0xFF])
    for key in STRING_KEYS:
        value = settings.get(key, KEEP)
        if value is None:
            out.append(255)
        else:
            value = value.encode()
            out.append(len(value))
            out += value
    return bytes(out) + definition


def inifile_input(text, ops, exists=True):
    kinds = {"WriteString": 0, "CheckWriteString": 1, "WriteInteger": 2,
             "CheckWriteInteger": 3, "ReadString": 4, "ReadInteger": 5}
    out = bytearray([len(ops) | (0 if exists else 0x80)])
    for kind, section, key, value in ops:
        out.append(kinds[kind])
        for piece in (section, key, value):
            piece = piece.encode()
            out.append(len(piece))
            out += piece
    return bytes(out) + text


def write(target, name, data):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def main():
    defs = {p.stem: p.read_bytes() for p in (FIXTURES / "defs").glob("*.txt")}
    sample = defs["Sample"]
    seeds = {
        "sample": definitions_input(sample),
        "sample_crlf": definitions_input(sample.replace(b"\n", b"\r\n")),
        "sample_no_last_line_end": definitions_input(sample.rstrip(b"\n")),
        "demo": definitions_input(defs["MorvaneTest_Ini"], UseUnit="myobj"),
        "custom": definitions_input(defs["Sample_tab4"], tab=4, UseUnit="", cSelf="Own",
                                    cInitial="Init", cIniRead="Load", cIniWrite="Save",
                                    cSection="FPart", cFileName="FPath"),
        "one_class": definitions_input(b"TSample\n"),
        "empty": definitions_input(b""),
        "tab0_headers_only": definitions_input(b"TA\nTB(TA)\n", tab=0),
        "tab0_field": definitions_input(sample, tab=0),
        "negative_tab": definitions_input(b"TA\n", tab=-3),
        "three_spaces": definitions_input(b"TA\n   Fa:string;x\n"),
        "no_colon": definitions_input(b"TA\n  Fa string x\n"),
        "field_first": definitions_input(b"  Fa:string;x\nTA\n"),
        "bad_boolean": definitions_input(b"TA\n  Fb:boolean;yes\n"),
        "hex_boolean": definitions_input(b"TA\n  Fb:boolean;$1F\n  Fc:boolean;-0x0\n"),
        "odd_headers": definitions_input(b"TX()\nTY(TZ\n(\nTIniter(\n\n  Fa:string\n"),
        "odd_fields": definitions_input(b"TA\n  :string;1\n  Fa:string;x;y\n  Fa:;\n  F:integer;\n"),
        "two_ini_classes": definitions_input(b"TA\n  Fa:integer;1\nTIniter(TA)\nTIniter\n  Fb:string;\n"),
        "empty_names": definitions_input(b"TA\n  Fa:string;1\nTIniter(TA)\n", cTIniter="",
                                         cFileName="", cSection="", cSelf=""),
        "sjis_bytes": definitions_input(b"T\x83\x5c\n  F\x82\xa0:string;\x83\n"
                                        b"T\x83(T\x83\x5c)\n  Fx:integer;1\x81\r\n"),
        "cr_only": definitions_input(sample.replace(b"\n", b"\r")),
        "nul_bytes": definitions_input(b"T\x00A\n  F\x00:string;\x00\nTIniter\x00\n"),
    }
    for name, data in seeds.items():
        write("definitions", name, data)

    first_run = (FIXTURES / "settings" / "first_run.ini").read_bytes()
    unchanged = [("CheckWriteInteger", "Morvane", "Tab", "2"),
                 ("CheckWriteString", "Morvane", "UseUnit", "Morvane_common"),
                 ("ReadString", "Morvane", "cSelf", "Self")]
    ini = {
        "first_run": inifile_input(first_run, unchanged),
        "first_run_changes": inifile_input(first_run, [
            ("CheckWriteInteger", "Morvane", "Tab", "4"),
            ("CheckWriteString", "MORVANE", "usEunit", ""),
            ("WriteString", "Morvane", "cNew", "value"),
            ("CheckWriteInteger", "Other", "Tab", "2147483647")]),
        "missing_file": inifile_input(b"", [("CheckWriteInteger", "Morvane", "Tab", "2"),
                                            ("CheckWriteString", "Morvane", "UseUnit", "x")],
                                      exists=False),
        "empty_file": inifile_input(b"", [("WriteString", "S", "k", "v")]),
        "garbage": inifile_input(bytes(range(256)) * 2, [("CheckWriteInteger", "Morvane", "Tab", "2"),
                                                         ("ReadInteger", "Morvane", "Tab", "7")]),
        "missing_section": inifile_input(b"[Other]\r\nTab=4\r\n; comment\r\n",
                                         [("CheckWriteInteger", "Morvane", "Tab", "2")]),
        "duplicates": inifile_input(b"[Morvane]\r\nTab=4\r\ntab=8\r\n[Morvane]\r\nTab=9\r\n",
                                    [("CheckWriteInteger", "Morvane", "Tab", "3"),
                                     ("WriteString", "morvane", "New", "n")]),
        "blanks": inifile_input(b"[ Morvane ]\r\n  Tab = 4 \r\n\tUseUnit\t=\tx \r\ncSelf=\r\n",
                                [("CheckWriteInteger", "Morvane", "Tab", "4"),
                                 ("CheckWriteString", "Morvane", "UseUnit", "y"),
                                 ("CheckWriteString", "Morvane", "cSelf", "")]),
        "long_value": inifile_input(b"[Morvane]\nUseUnit=" + b"x" * 3000 + b"\nTab=2",
                                    [("CheckWriteString", "Morvane", "UseUnit", "short"),
                                     ("CheckWriteInteger", "Morvane", "Tab", "5")]),
        "cr_only": inifile_input(first_run.replace(b"\r\n", b"\r"),
                                 [("CheckWriteInteger", "Morvane", "Tab", "2")]),
        "lf_no_last_end": inifile_input(b"[Morvane]\nTab=x\n\n[B]\nk=v",
                                        [("CheckWriteInteger", "Morvane", "Tab", "2"),
                                         ("WriteString", "B", "j", "w")]),
        "value_ending_in_cr": inifile_input(b"[S]\na=1\nb=2\n", [("WriteString", "S", "a", "x\r")]),
        "numbers": inifile_input(b"[S]\na=$7FFFFFFF\nb=-2147483648\nc=0x\nd= +12 \n",
                                 [("ReadInteger", "S", "a", "0"), ("ReadInteger", "S", "b", "0"),
                                  ("CheckWriteInteger", "S", "c", "-1"),
                                  ("CheckWriteInteger", "S", "d", "12")]),
    }
    for name, data in ini.items():
        write("inifile", name, data)


if __name__ == "__main__":
    main()
