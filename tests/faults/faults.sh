#!/usr/bin/env bash
# Fault injection on the built generator, from outside: missing or occupied
# output paths, a file-size limit that makes writing fail part-way, a
# settings file that cannot be written, hostile definition files and damaged
# settings files; special files in the place of inputs and outputs, runs
# ended by signals, concurrent runs, a missing /proc.
#
#   faults.sh MORVANE FIXTURES [GROUP...]
#
# MORVANE is the executable, FIXTURES the tests/fixtures directory; GROUP is
# output, settings_path, definitions, damaged_settings, special_files,
# endings, settings_sharing or targets (default: all).  Cases that need
# root (device nodes, other users' files, a private /proc) are skipped with
# a SKIP line when run without.
# Every case runs a private copy of the executable in a fresh directory (so
# the settings file beside it is its own) and checks standard output,
# standard error, the exit status, that every earlier file is byte for byte
# as it was, and that no temporary file (".NAME.XXXXXX") is left.
set -u
export LC_ALL=C

morvane=$(realpath "$1")
fixtures=$(realpath "$2")
shift 2
groups=("$@")
[ ${#groups[@]} -eq 0 ] &&
  groups=(output settings_path definitions damaged_settings special_files endings settings_sharing
    targets)

malformed=$'不思議な対象データがある。\r\n'
missing_input=$'指定のファイルがありません。\r\n'

failures=0
cases=0
root=false
[ "$(id -u)" -eq 0 ] && root=true
# A user and group that own nothing here, for files of "another user".
other_id=64123
name=""
work=""
cap=""

fail() {
  echo "FAIL [$name]: $*"
  failures=$((failures + 1))
}

# begin NAME: a fresh directory with a private copy of the executable.
begin() {
  name=$1
  cases=$((cases + 1))
  work=$(realpath "$(mktemp -d)")
  cap=$(mktemp -d)
  mkdir "$cap/kept"
  cp "$morvane" "$work/Morvane"
  cd "$work" || exit 2
  settings_error="$work/Morvane.ini に書き込めません"
}

# finish: no temporary file may be left anywhere in the case's directory.
finish() {
  local temps
  temps=$(find "$work" -name '.*.??????')
  [ -z "$temps" ] || fail "temporary files left: $temps"
  cd / && rm -rf "$work" "$cap"
}

# skip NAME WHY: a case that cannot run here.
skip() { echo "SKIP [$1]: $2"; }

# gen [ARGS...]: runs the generator; $prefix (a command such as prlimit)
# goes in front.  Sets $status; output in $cap/out and $cap/err.  A run
# that takes longer than $limit seconds fails.
prefix=()
limit=120
gen() {
  timeout "$limit" "${prefix[@]}" ./Morvane "$@" >"$cap/out" 2>"$cap/err"
  status=$?
  [ "$status" -ne 124 ] || fail "timed out"
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }

# expect_stdout TEXT / expect_stderr TEXT: the whole stream, exactly.
expect_stream() {
  if ! cmp -s "$cap/$1" <(printf '%s' "$2"); then
    fail "$1 differs; expected: $(printf '%s' "$2" | od -c | head -3); got: $(od -c "$cap/$1" | head -3)"
  fi
}
expect_stdout() { expect_stream out "$1"; }
expect_stderr() { expect_stream err "$1"; }

# keep FILE...: remembers the files' bytes; expect_kept FILE...: they are
# byte for byte as remembered.
keep() {
  local f
  for f; do cp -P "$f" "$cap/kept/$(echo "$f" | tr / _)"; done
}
expect_kept() {
  local f k
  for f; do
    k="$cap/kept/$(echo "$f" | tr / _)"
    if [ -L "$k" ]; then
      [ -L "$f" ] && [ "$(readlink "$f")" = "$(readlink "$k")" ] || fail "link $f changed"
    else
      [ -f "$f" ] && [ ! -L "$f" ] && cmp -s "$f" "$k" || fail "$f changed"
    fi
  done
}

# expect_file FILE EXPECTED: FILE holds exactly the bytes of file EXPECTED.
expect_file() { cmp -s "$1" "$2" || fail "$1 is not as expected ($2): $(cmp "$1" "$2" 2>&1)"; }

expect_absent() {
  local f
  for f; do [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f exists"; done
}

# The message of a settings file that cannot be written (set by begin),
# without the system's reason that follows it.
settings_error=""

# The unit that an earlier run wrote, which a failed run must leave alone.
earlier_unit() { printf 'unit Sample;\r\n(* written by an earlier run *)\r\nend.\r\n' >"$1"; }

# --- Output faults -----------------------------------------------------------

group_output() {
  # The output goes beside the input, so a missing output folder means a
  # missing input: refused before the settings are even read.
  begin "output folder missing"
  gen nowhere/Sample.txt
  expect_status 1
  expect_stdout "$missing_input"
  expect_stderr $'nowhere/Sample.txt: No such file or directory\r\n'
  expect_absent nowhere Morvane.ini
  finish

  # Output through a link into a folder that does not exist.
  begin "output link into a missing folder"
  cp "$fixtures/defs/Sample.txt" .
  ln -s gone/Sample.pas Sample.pas
  keep Sample.txt Sample.pas
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'Sample.pas: cannot write: No such file or directory\r\n'
  expect_kept Sample.txt Sample.pas
  expect_absent gone Morvane.ini
  finish

  # Output through a link that works: the linked file gets the unit, the
  # link stays a link.
  begin "output link to a file"
  cp "$fixtures/defs/Sample.txt" .
  mkdir units
  earlier_unit units/Sample.pas
  ln -s units/Sample.pas Sample.pas
  keep Sample.pas
  gen Sample.txt
  expect_status 0
  expect_stdout ""
  expect_stderr ""
  expect_kept Sample.pas
  expect_file units/Sample.pas "$fixtures/units/Sample.pas"
  finish

  begin "output path is a directory"
  cp "$fixtures/defs/Sample.txt" .
  mkdir Sample.pas
  echo "inside" >Sample.pas/inside.txt
  keep Sample.pas/inside.txt
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'Sample.pas: cannot write: Is a directory\r\n'
  expect_kept Sample.pas/inside.txt
  [ "$(ls -A Sample.pas)" = "inside.txt" ] || fail "directory contents changed"
  expect_absent Morvane.ini
  finish

  # The unit (7033 bytes) outgrows a 4096-byte limit while it is written.
  # The process ignores SIGXFSZ itself, so the limit is a write error.
  begin "file size limit while the unit is written"
  cp "$fixtures/defs/Sample.txt" .
  cp "$fixtures/settings/first_run.ini" Morvane.ini
  earlier_unit Sample.pas
  keep Sample.txt Sample.pas Morvane.ini
  prefix=(prlimit --fsize=4096)
  gen Sample.txt
  prefix=()
  expect_status 1
  expect_stdout ""
  expect_stderr $'Sample.pas: cannot write: File too large\r\n'
  expect_kept Sample.txt Sample.pas Morvane.ini
  finish

  # A unit of about 1.2 MB fails while it is still being written (before
  # the settings are saved): the missing settings file is not created.
  begin "file size limit early in a large unit"
  {
    echo "TBig"
    for i in $(seq 1 3000); do echo "  Ffield$i:integer;$i"; done
  } >Big.txt
  earlier_unit Big.pas
  keep Big.pas
  prefix=(prlimit --fsize=300000)
  gen Big.txt
  prefix=()
  expect_status 1
  expect_stdout ""
  expect_stderr $'Big.pas: cannot write: File too large\r\n'
  expect_kept Big.pas
  expect_absent Morvane.ini
  finish

  # First run under a 220-byte limit: the unit (213 bytes) is written, the
  # settings file (234 bytes when whole) cannot be.  The unit comes first,
  # so it is there.  The keys are saved together, in one replacement of the
  # file, so none of them is there.
  begin "file size limit while the settings are saved"
  echo "TSample" >Sample.txt
  earlier_unit Sample.pas
  prefix=(prlimit --fsize=220)
  gen Sample.txt
  prefix=()
  expect_status 1
  expect_stdout ""
  expect_stderr "$settings_error: File too large"$'\r\n'
  expect_file Sample.pas "$fixtures/units/Sample_one_class.pas"
  expect_absent Morvane.ini
  finish

  # The same with an existing settings file that needs a change.
  begin "file size limit while changed settings are saved"
  echo "TSample" >Sample.txt
  { printf '; %s\r\n' "$(head -c 3000 /dev/zero | tr '\0' c)"; printf '[Morvane]\r\nTab=x\r\n'; } >Morvane.ini
  earlier_unit Sample.pas
  keep Morvane.ini
  prefix=(prlimit --fsize=1000)
  gen Sample.txt
  prefix=()
  expect_status 1
  expect_stdout ""
  expect_stderr "$settings_error: File too large"$'\r\n'
  expect_file Sample.pas "$fixtures/units/Sample_one_class.pas"
  expect_kept Morvane.ini
  finish
}

# --- Settings file that cannot be written ------------------------------------

group_settings_path() {
  # A folder in the settings file's place is found when the settings are
  # loaded: nothing is written, the earlier unit stays.
  begin "settings path is a directory"
  cp "$fixtures/defs/Sample.txt" .
  mkdir Morvane.ini
  echo "inside" >Morvane.ini/inside.txt
  earlier_unit Sample.pas
  keep Sample.pas Morvane.ini/inside.txt
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr "$work/Morvane.ini: cannot read: Is a directory"$'\r\n'
  expect_kept Sample.pas Morvane.ini/inside.txt
  [ "$(ls -A Morvane.ini)" = "inside.txt" ] || fail "directory contents changed"
  finish

  # The settings file is a link to a name under a regular file: it reads
  # as missing, and saving it fails (root may write anywhere, but not
  # there).  The unit is written before the settings are saved.
  begin "settings path under a regular file"
  cp "$fixtures/defs/Sample.txt" .
  echo "a regular file" >blocker
  ln -s blocker/Morvane.ini Morvane.ini
  earlier_unit Sample.pas
  keep blocker Morvane.ini
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr "$settings_error: Not a directory"$'\r\n'
  expect_file Sample.pas "$fixtures/units/Sample.pas"
  expect_kept blocker Morvane.ini
  finish

  # A malformed definition still saves the settings (and fails, exit 1),
  # but the earlier unit stays.
  begin "malformed definition saves the settings"
  printf 'TA\n   Fa:string;x\n' >def.txt
  earlier_unit def.pas
  keep def.pas
  gen def.txt
  expect_status 1
  expect_stdout "$malformed"
  expect_stderr $'def.txt:2: a field line must start with exactly 2 spaces\r\n'
  expect_kept def.pas
  expect_file Morvane.ini "$fixtures/settings/first_run.ini"
  finish

  begin "bad boolean value saves nothing"
  printf 'TA\n  Fb:boolean;yes\n' >def.txt
  earlier_unit def.pas
  keep def.pas
  gen def.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'def.txt:2: the initial value "yes" of boolean field Fb is not a whole number, True or False: write 0 or 1\r\n'
  expect_kept def.pas
  expect_absent Morvane.ini
  finish
}

# --- Hostile definition files ------------------------------------------------

# same_units FROM TO NAME TEXT: writes TEXT as a definition file NAME in a/,
# and the same with the bytes FROM mapped to TO (as tr does, on the file
# name too) in h/; generates both.  Both must succeed silently, and the
# second unit must be the first with the same mapping: the bytes went
# through unchanged.  The characters of FROM never occur in the generator's
# own text.
same_units() {
  local from=$1 to=$2 file=$3 text=$4 hfile
  hfile=$(printf '%s' "$file" | tr "$from" "$to")
  mkdir a h
  printf '%s' "$text" >"a/$file"
  tr "$from" "$to" <"a/$file" >"h/$hfile"
  gen "a/$file"
  expect_status 0
  expect_stdout ""
  # Such names are no Pascal identifiers: the warnings quote them, and must
  # carry their bytes as well.
  [ -s "$cap/err" ] || fail "no warning about the names"
  tr "$from" "$to" <"$cap/err" | sed 's|^a/|h/|' >"$cap/err.a"
  gen "h/$hfile"
  expect_status 0
  expect_stdout ""
  cmp -s "$cap/err" "$cap/err.a" || fail "bytes changed on the way: the warnings of h/$hfile"
  local aunit="a/${file%.*}.pas" hunit="h/${hfile%.*}.pas"
  [ -f "$hunit" ] || fail "no unit $hunit"
  cmp -s "$hunit" <(tr "$from" "$to" <"$aunit") || fail "bytes changed on the way: $hunit"
}

group_definitions() {
  begin "NUL bytes"
  same_units '#' '\000' def.txt $'T#A\n  F#x:string;#v\nT#B(T#A)\n  F#x:integer;1#\nTIniter(T#B)\n  Fy:boolean;1\n#\n'
  finish

  begin "NUL byte in the indent"
  printf 'TA\n \000Fx:string;1\n' >def.txt
  earlier_unit def.pas
  keep def.pas
  gen def.txt
  expect_status 1
  expect_stdout "$malformed"
  expect_stderr $'def.txt:2: a field line must start with exactly 2 spaces\r\n'
  expect_kept def.pas
  finish

  begin "invalid UTF-8"
  same_units '`@!?' '\377\303\200\355' 'd`@.txt' $'T`@\n  F!:string;@\nT?\355\240\200(T`@)\n  F@:integer;!\n'
  finish

  # Lead bytes of two-byte characters at the ends of lines (before LF, before
  # CR LF, at the end of the file): the line ends are still line ends.
  begin "Shift-JIS lead bytes at line ends"
  same_units '~^|' '\203\201\237' '~^.txt' $'T~\r\n  F~:string;~\nT^(T~)\r\n  Fa:integer;1^\r\n  F|:string;\\~\nT|'
  finish

  # CR alone ends no line: the whole file is one class header.
  begin "only CRs"
  tr '\n' '\r' <"$fixtures/defs/Sample.txt" >Sample.txt
  earlier_unit Sample.pas
  gen Sample.txt
  expect_status 0
  expect_stdout ""
  # Warnings show each CR as \r: one line each.
  expect_stderr 'Sample.txt:1: warning: the class header does not end with ")": write TName(TParent)'$'\r\n''Sample.txt:1: warning: class name "TOption\r  Fxxx:string;123\r  Fyyy:integer;456\r  Fzzz:boolean;1\rTIniter" is not a Pascal identifier: use letters, digits and "_", starting with a letter'$'\r\n''Sample.txt:1: warning: parent class name "TOption)\rTParam(TIniter)\r  Fxxx:string;789" is not a Pascal identifier: write TName(TParent)'$'\r\n'
  local class=$'TOption\r  Fxxx:string;123\r  Fyyy:integer;456\r  Fzzz:boolean;1\rTIniter'
  local parent=$'TOption)\rTParam(TIniter)\r  Fxxx:string;789'
  printf 'unit Sample;\r\ninterface\r\nuses\r\n  SysUtils,\r\n  Morvane_common,\r\n  IniFiles;\r\ntype\r\n  %s = class(%s)\r\n    private\r\n    protected\r\n    published\r\n    public\r\n  end;\r\nvar\r\n  O%s:%s;\r\n\r\nimplementation\r\nend.\r\n' \
    "$class" "$parent" "${class:1}" "$class" >expected.pas
  expect_file Sample.pas expected.pas
  finish

  # Lines of tens of megabytes: a class name of 20 MB goes out whole, twice.
  local big=20000000
  begin "20 MB class header"
  { printf 'T'; head -c $big /dev/zero | tr '\0' x; printf '\n'; } >def.txt
  gen def.txt
  expect_status 0
  expect_stdout ""
  # The warning shows the start of the name only.
  expect_stderr "def.txt:1: warning: class name T$(printf 'x%.0s' $(seq 31))... has $((big + 1)) characters, more than the 119 that the compiler takes for a class: choose a shorter name"$'\r\n'
  head -c $big /dev/zero | tr '\0' x >xs
  {
    printf 'unit def;\r\ninterface\r\nuses\r\n  SysUtils,\r\n  Morvane_common,\r\n  IniFiles;\r\ntype\r\n  T'
    cat xs
    printf ' = class\r\n    private\r\n    protected\r\n    published\r\n    public\r\n  end;\r\nvar\r\n  O'
    cat xs
    printf ':T'
    cat xs
    printf ';\r\n\r\nimplementation\r\nend.\r\n'
  } >expected.pas
  expect_file def.pas expected.pas
  finish

  begin "20 MB malformed field line"
  { printf 'TA\n   F'; head -c $big /dev/zero | tr '\0' x; printf ':string;1\nTB\n'; } >def.txt
  earlier_unit def.pas
  keep def.pas
  gen def.txt
  expect_status 1
  expect_stdout "$malformed"
  expect_stderr $'def.txt:2: a field line must start with exactly 2 spaces\r\n'
  expect_kept def.pas
  finish

  # A 20 MB line with no line end at all, as the initial value of a field.
  begin "20 MB last line without line end"
  { printf 'TA\n  Fa:string;'; head -c $big /dev/zero | tr '\0' v; } >def.txt
  gen def.txt
  expect_status 0
  expect_stdout ""
  expect_stderr ""
  [ "$(grep -c "^  Fa := 'v*';"$'\r'"\$" def.pas)" = 1 ] || fail "initial value not written whole"
  [ "$(wc -c <def.pas)" -gt $big ] || fail "unit too short"
  finish
}

# --- Damaged settings files --------------------------------------------------

group_damaged_settings() {
  local first_run="$fixtures/settings/first_run.ini"

  # Garbage without any section: the defaults are used; the section is
  # added at the end and every garbage byte stays.
  begin "binary garbage"
  cp "$fixtures/defs/Sample.txt" .
  local i
  for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >bytes
  cat bytes bytes bytes bytes >Morvane.ini
  gen Sample.txt
  expect_status 0
  expect_stdout ""
  expect_stderr ""
  expect_file Sample.pas "$fixtures/units/Sample.pas"
  { cat bytes bytes bytes bytes; printf '\r\n'; cat "$first_run"; } >expected.ini
  expect_file Morvane.ini expected.ini
  gen Sample.txt
  expect_status 0
  expect_file Morvane.ini expected.ini
  finish

  begin "missing section"
  cp "$fixtures/defs/Sample.txt" .
  printf '[Other]\r\nTab=4\r\nUseUnit=elsewhere\r\n' >Morvane.ini
  gen Sample.txt
  expect_status 0
  expect_stderr ""
  expect_file Sample.pas "$fixtures/units/Sample.pas"
  { printf '[Other]\r\nTab=4\r\nUseUnit=elsewhere\r\n'; cat "$first_run"; } >expected.ini
  expect_file Morvane.ini expected.ini
  finish

  # The first of duplicate keys wins (UseUnit=myobj gives the demo's unit);
  # the missing keys go after the last line of the first section; the
  # duplicates and the second section stay as they are.
  begin "duplicate keys and sections"
  cp "$fixtures/defs/MorvaneTest_Ini.txt" .
  printf '[Morvane]\r\nUseUnit=myobj\r\nTab=2\r\nuseunit=other\r\nTab=9\r\n\r\n[morvane]\r\ncSelf=Self\r\ncSelf=Mine\r\n' >Morvane.ini
  gen MorvaneTest_Ini.txt
  expect_status 0
  expect_stderr ""
  expect_file MorvaneTest_Ini.pas "$fixtures/units/MorvaneTest_Ini.pas"
  printf '%s\r\n' '[Morvane]' UseUnit=myobj Tab=2 useunit=other Tab=9 cTIniter=TIniter cCheck=Check \
    cAll=All cFileName=FFileName cSection=FSection cIniRead=iniRead cIniWrite=iniWrite \
    cInitial=Initial cTIniFileMine=TIniFileMine cSuper=Super '' '[morvane]' cSelf=Self cSelf=Mine \
    >expected.ini
  expect_file Morvane.ini expected.ini
  finish

  # Blanks and tabs around names, "=" and values, keys in other letter case:
  # all understood, and the file needs no change.
  begin "blanks around the equals sign"
  cp "$fixtures/defs/Sample_tab4.txt" .
  printf '%s\r\n' '[ Morvane ]' '  Tab = 4 ' 'UseUnit =' $'\tcTIniter\t=\tTIniter' 'CCHECK =Check' \
    'cAll= All' ' cSelf = Own' 'cFileName = FPath' 'cSection=FPart  ' 'cIniRead = Load' \
    'cIniWrite = Save' 'cinitial = Init' 'cTIniFileMine = TIniFileMine' 'cSuper = Super' >Morvane.ini
  keep Morvane.ini
  gen Sample_tab4.txt
  expect_status 0
  expect_stderr ""
  expect_file Sample_tab4.pas "$fixtures/units/Sample_custom.pas"
  expect_kept Morvane.ini
  finish

  # A value of 1 MB is used as it is; a 10 MB line of junk without a line
  # end is kept; nothing needs writing.
  begin "very long values"
  cp "$fixtures/defs/Sample.txt" .
  head -c 1000000 /dev/zero | tr '\0' u >long
  {
    sed -n 1,2p "$first_run"
    printf 'UseUnit='
    cat long
    printf '\r\n'
    sed -n '4,$p' "$first_run"
    head -c 10000000 /dev/zero | tr '\0' j
  } >Morvane.ini
  keep Morvane.ini
  gen Sample.txt
  expect_status 0
  expect_stderr ""
  expect_kept Morvane.ini
  {
    sed -n 1,4p "$fixtures/units/Sample.pas"
    printf '  '
    cat long
    printf ',\r\n'
    sed -n '6,$p' "$fixtures/units/Sample.pas"
  } >expected.pas
  expect_file Sample.pas expected.pas
  finish

  # A Tab that is no number, or far too wide to be meant, reads as 2 and is
  # written back as 2, in place.
  local tab
  for tab in abc '' 256 2147483647 99999999999; do
    begin "unusable Tab=$tab"
    cp "$fixtures/defs/Sample.txt" .
    sed "s/^Tab=2/Tab=$tab/" "$first_run" >Morvane.ini
    gen Sample.txt
    expect_status 0
    expect_stderr ""
    expect_file Sample.pas "$fixtures/units/Sample.pas"
    expect_file Morvane.ini "$first_run"
    finish
  done

  # CR alone ends no line: the file is one line, the section header with
  # junk after it; the keys are added after it, the line stays.
  begin "settings with only CRs"
  cp "$fixtures/defs/Sample.txt" .
  sed 's/^Tab=2/Tab=4/' "$first_run" | tr -d '\n' >Morvane.ini
  keep Morvane.ini
  gen Sample.txt
  expect_status 0
  expect_stderr ""
  expect_file Sample.pas "$fixtures/units/Sample.pas"
  { cat "$cap/kept/Morvane.ini"; printf '\r\n'; sed 1d "$first_run"; } >expected.ini
  expect_file Morvane.ini expected.ini
  finish
}

# --- Special files in the place of inputs and outputs ------------------------

# kind_kept PATH TEST: PATH is still what `test TEST` says (-p a FIFO, -c a
# character device).
kind_kept() { test "$2" "$1" || fail "$1 is no longer what it was"; }

group_special_files() {
  limit=10  # a FIFO that is opened for reading would block for good

  # A FIFO or a device as the unit or the settings file is refused and
  # left as it is: a rename would put a regular file in its place.
  begin "output is a FIFO"
  cp "$fixtures/defs/Sample.txt" .
  mkfifo Sample.pas
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'Sample.pas: cannot write: not a regular file (FIFO)\r\n'
  kind_kept Sample.pas -p
  expect_absent Morvane.ini
  finish

  if $root; then
    # As with "Sample.pas -> /dev/null": a device node of our own.
    begin "output links to a character device"
    cp "$fixtures/defs/Sample.txt" .
    mknod null c 1 3
    ln -s null Sample.pas
    keep Sample.pas
    gen Sample.txt
    expect_status 1
    expect_stdout ""
    expect_stderr $'Sample.pas: cannot write: not a regular file (character device)\r\n'
    kind_kept null -c
    expect_kept Sample.pas
    expect_absent Morvane.ini
    finish

    begin "settings file links to a character device"
    cp "$fixtures/defs/Sample.txt" .
    mknod null c 1 3
    ln -s null Morvane.ini
    earlier_unit Sample.pas
    keep Sample.pas Morvane.ini
    gen Sample.txt
    expect_status 1
    expect_stdout ""
    expect_stderr "$work/Morvane.ini: cannot read: not a regular file (character device)"$'\r\n'
    kind_kept null -c
    expect_kept Sample.pas Morvane.ini
    finish
  else
    skip "output links to a character device" "device nodes need root"
    skip "settings file links to a character device" "device nodes need root"
  fi

  # Inputs that are FIFOs or devices are refused without waiting for a
  # writer or reading without end; nothing is written.
  begin "settings file is a FIFO"
  cp "$fixtures/defs/Sample.txt" .
  mkfifo Morvane.ini
  earlier_unit Sample.pas
  keep Sample.pas
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr "$work/Morvane.ini: cannot read: not a regular file (FIFO)"$'\r\n'
  kind_kept Morvane.ini -p
  expect_kept Sample.pas
  finish

  begin "definition file is a FIFO"
  mkfifo def.txt
  gen def.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'def.txt: cannot read: not a regular file (FIFO)\r\n'
  kind_kept def.txt -p
  expect_absent def.pas Morvane.ini
  finish

  begin "companion file is a FIFO"
  echo "TSample" >Sample.txt
  mkfifo Sample.const
  earlier_unit Sample.pas
  keep Sample.pas
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'Sample.const: cannot read: not a regular file (FIFO)\r\n'
  kind_kept Sample.const -p
  expect_kept Sample.pas
  expect_absent Morvane.ini
  finish

  if $root; then
    # Like /dev/null and /dev/zero as definition files: the first used to
    # "succeed" with an empty unit, the second to read until memory ran out.
    local device
    for device in "null 3" "zero 5"; do
      set -- $device
      begin "definition file is a character device ($1)"
      mknod "$1" c 1 "$2"
      gen "$1"
      expect_status 1
      expect_stdout ""
      expect_stderr "$1: cannot read: not a regular file (character device)"$'\r\n'
      kind_kept "$1" -c
      expect_absent "$1.pas" Morvane.ini
      finish
    done
  else
    skip "definition file is a character device" "device nodes need root"
  fi

  # A settings file its user cannot read (mode 0200) is not taken as empty
  # and then overwritten with the defaults: the run stops before anything
  # is written.  Root reads anything, so root runs this as another user.
  begin "settings file that cannot be read"
  cp "$fixtures/defs/Sample.txt" .
  printf '; mine\r\n[Morvane]\r\nTab=4\r\n' >Morvane.ini
  keep Morvane.ini
  chmod 0200 Morvane.ini
  if $root; then
    chown -R "$other_id:$other_id" "$work"
    prefix=(setpriv --reuid="$other_id" --regid="$other_id" --clear-groups)
  fi
  gen Sample.txt
  prefix=()
  expect_status 1
  expect_stdout ""
  expect_stderr "$work/Morvane.ini: cannot open: Permission denied"$'\r\n'
  [ "$(stat -c %a Morvane.ini)" = 200 ] || fail "mode of Morvane.ini changed"
  chmod 0600 Morvane.ini
  expect_kept Morvane.ini
  expect_absent Sample.pas
  finish
  limit=120
}

# --- Runs that end early ------------------------------------------------------

# stalled SIGNAL: runs the generator on a malformed definition file with its
# standard error a pipe that is already full, so that it stops on its way
# out with its unit's temporary file still open; then sends SIGNAL, or for
# PIPE closes the pipe's only reader.  Sets $status; standard output in
# $cap/out, what the generator got into the pipe in $cap/err.
stalled() {
  local signal=$1 pid i
  mkfifo "$cap/pipe"
  exec 7<>"$cap/pipe"
  head -c 65536 /dev/zero >&7  # a pipe holds 64 KiB
  # With job control, so that the run does not start with SIGINT ignored.
  set -m
  "${prefix[@]}" ./Morvane def.txt >"$cap/out" 2>"$cap/pipe" 7<&- &
  pid=$!
  set +m
  # Until it waits in write(2, ...) (write is call 1 on x86-64, 64 on arm64).
  for i in $(seq 1 500); do
    case $(cat "/proc/$pid/syscall" 2>/dev/null) in "1 0x2 "* | "64 0x2 "*) break ;; esac
    sleep 0.02
  done
  [ "$i" -lt 500 ] || fail "the run did not stop at its write"
  if [ "$signal" = PIPE ]; then
    exec 7<&-
  else
    kill -s "$signal" "$pid"
  fi
  wait "$pid"
  status=$?
  if [ "$signal" != PIPE ]; then
    timeout 1 cat <&7 | tail -c +65537 >"$cap/err"
    exec 7<&-
  else
    : >"$cap/err"
  fi
}

group_endings() {
  # Whatever ends the run, its temporary file goes with it and the earlier
  # unit stays; the settings were not saved yet.
  local signal number
  for signal in INT TERM HUP KILL; do
    number=$(kill -l "$signal")
    begin "ended by SIG$signal while writing"
    printf 'TA\n   Fa:string;x\n' >def.txt
    earlier_unit def.pas
    keep def.pas
    stalled "$signal"
    expect_status $((128 + number))
    expect_stdout ""
    expect_stderr ""
    expect_kept def.pas
    expect_absent Morvane.ini
    finish
  done

  # The same where the unit's temporary file has a name (no O_TMPFILE: an
  # unprivileged run without /proc cannot give an unnamed file a name): the
  # run removes it before it ends by the signal.  The prefix execs, so the
  # run keeps the process id that the signal goes to.
  if $root && [ -z "${MORVANE_SANITIZED-}" ] && unshare -m true 2>/dev/null; then
    for signal in INT TERM HUP; do
      number=$(kill -l "$signal")
      begin "ended by SIG$signal while writing a named temporary file"
      printf 'TA\n   Fa:string;x\n' >def.txt
      earlier_unit def.pas
      keep def.pas
      chown -R "$other_id:$other_id" "$work"
      prefix=(unshare -m bash -c 'mount -t tmpfs none /proc && exec "$@"' unprivileged
        setpriv --reuid="$other_id" --regid="$other_id" --clear-groups)
      stalled "$signal"
      prefix=()
      expect_status $((128 + number))
      expect_stdout ""
      expect_stderr ""
      expect_kept def.pas
      expect_absent Morvane.ini
      finish
    done
  else
    skip "ended by a signal while writing a named temporary file" \
      "needs root and mount namespaces, and no sanitizers (they need /proc)"
  fi

  # Standard error a pipe whose reader has gone: an error exit (and the
  # message on standard output flushed), not a death by SIGPIPE.
  begin "standard error closed while writing"
  printf 'TA\n   Fa:string;x\n' >def.txt
  earlier_unit def.pas
  keep def.pas
  stalled PIPE
  expect_status 1
  expect_stdout "$malformed"
  expect_kept def.pas
  expect_absent Morvane.ini
  finish
}

# --- The settings file shared -------------------------------------------------

group_settings_sharing() {
  local first_run="$fixtures/settings/first_run.ini"

  # 20 runs at once from no settings file, while another program keeps
  # changing one of the keys (UseUnit) under the same lock (flock on the
  # folder), as an editor that takes it would.  Each change checks that the
  # one before is still there: no run may write back what it loaded.
  begin "20 runs at once and an editor"
  # A unit of some 12 MB, so that the runs are still going while the
  # editor works; the unit one run writes alone, for comparison.
  {
    echo "TBig"
    for i in $(seq 1 30000); do echo "  Ffield$i:integer;$i"; done
  } >Big.txt
  mkdir "$cap/alone"
  cp Morvane Big.txt "$cap/alone/"
  (cd "$cap/alone" && ./Morvane Big.txt) || fail "the run alone failed"
  cat >"$cap/edit.sh" <<'EDIT'
f=$1 n=$2 lost=$3
if [ -e "$f" ]; then
  [ "$n" -eq 1 ] || grep -q "^UseUnit=Edited$((n - 1))"$'\r'"\$" "$f" ||
    echo "edit $((n - 1)) lost" >>"$lost"
  if grep -q '^UseUnit=' "$f"; then
    sed "s/^UseUnit=[A-Za-z0-9_]*/UseUnit=Edited$n/" "$f" >editing
  else
    { cat "$f"; printf 'UseUnit=Edited%s\r\n' "$n"; } >editing
  fi
else
  [ "$n" -eq 1 ] || echo "file with edit $((n - 1)) lost" >>"$lost"
  printf '[Morvane]\r\nUseUnit=Edited%s\r\n' "$n" >editing
fi
mv editing "$f"
EDIT
  local pids=()
  for i in $(seq 1 20); do
    (timeout 120 ./Morvane Big.txt >"$cap/out$i" 2>"$cap/err$i"; echo $? >"$cap/status$i") &
    pids+=($!)
  done
  (
    n=0
    while [ ! -e "$cap/stop" ]; do
      n=$((n + 1))
      flock "$work" bash "$cap/edit.sh" Morvane.ini "$n" "$cap/lost"
      echo "$n" >"$cap/edits"
    done
  ) &
  local editor=$!
  wait "${pids[@]}"
  sleep 0.2
  touch "$cap/stop"
  wait "$editor"
  local i
  for i in $(seq 1 20); do
    [ "$(cat "$cap/status$i")" = 0 ] || fail "run $i: exit status $(cat "$cap/status$i")"
    [ -s "$cap/out$i" ] || [ -s "$cap/err$i" ] && fail "run $i: $(cat "$cap/out$i" "$cap/err$i")"
  done
  [ -e "$cap/lost" ] && fail "$(head -3 "$cap/lost")"
  # The unit names whichever UseUnit its run loaded (line 5).
  sed 5d Big.pas >unit_rest
  sed 5d "$cap/alone/Big.pas" >expected_rest
  expect_file unit_rest expected_rest
  grep -v '^UseUnit=' Morvane.ini >others
  grep -v '^UseUnit=' "$first_run" >expected_others
  expect_file others expected_others
  [ "$(grep -c "^UseUnit=Edited$(cat "$cap/edits")"$'\r'"\$" Morvane.ini)" = 1 ] ||
    fail "the last edit is not there"
  echo "  [$name] $(cat "$cap/edits") edits"
  finish

  # A 100 MB settings file: read once, in a few seconds and a few times its
  # size in memory, whether nothing changes or one key is missing (read
  # again at the save, under the lock, and written once).  The time is the
  # processor's (user and system): waiting for the disk to take the synced
  # file depends on the machine and on whatever else writes.
  local big=100000000 bound=4 seconds=10
  # The sanitizers' own memory, and their checks on every access (several
  # times slower, more so on a busy machine).
  [ -n "${MORVANE_SANITIZED-}" ] && bound=10 seconds=40
  local missing
  for missing in none cSuper; do
    begin "settings file of 100 MB, missing key: $missing"
    cp "$fixtures/defs/Sample.txt" .
    {
      cat "$first_run"
      printf '[Other]\r\n'
      yes "$(printf 'key=%040d\r' 0)" | head -n $((big / 46))  # 46 bytes a line
    } >expected.ini
    grep -v "^$missing=" expected.ini >Morvane.ini
    local took wall memory
    /usr/bin/time -o "$cap/time" -f '%U %S %e %M' ./Morvane Sample.txt >"$cap/out" 2>"$cap/err"
    status=$?
    read -r took wall memory < <(awk '{ print $1 + $2, $3, $4 }' "$cap/time")
    expect_status 0
    expect_stdout ""
    expect_stderr ""
    expect_file Sample.pas "$fixtures/units/Sample.pas"
    expect_file Morvane.ini expected.ini
    awk -v t="$took" -v s="$seconds" 'BEGIN { exit !(t <= s) }' || fail "took $took s of the processor"
    [ "$memory" -le $((bound * big / 1024)) ] || fail "peak memory $memory KiB"
    echo "  [$name] $took s of the processor, $wall s in all, $((memory / 1024)) MiB"
    finish
  done

  # A damaged name setting (a 256-byte cSelf; 10 MB made a 630 MB unit of
  # a 7-line definition) reads as its default and is written back.
  begin "name setting longer than 255 bytes"
  cp "$fixtures/defs/Sample.txt" .
  sed "s/^cSelf=Self/cSelf=$(head -c 256 /dev/zero | tr '\0' S)/" "$first_run" >Morvane.ini
  gen Sample.txt
  expect_status 0
  expect_stdout ""
  expect_stderr ""
  expect_file Sample.pas "$fixtures/units/Sample.pas"
  expect_file Morvane.ini "$first_run"
  finish

  # Without /proc the executable is found from argv[0], as a path or along
  # PATH; when neither works, a clear error instead of "<cwd>/.ini" in
  # section "[]".
  if [ -n "${MORVANE_SANITIZED-}" ]; then
    # The sanitizers' runtime reads /proc and the executable's path itself.
    skip "no /proc" "the sanitizers need /proc"
    skip "executable path longer than PATH_MAX" "the sanitizers need the executable's path"
    return
  fi
  if $root && unshare -m true 2>/dev/null; then
    local noproc='mount -t tmpfs none /proc && cd "$0" && exec "$@"'
    begin "no /proc, executable from argv[0]"
    cp "$fixtures/defs/Sample.txt" .
    prefix=(unshare -m bash -c "$noproc" "$work")
    gen Sample.txt
    prefix=()
    expect_status 0
    expect_stdout ""
    expect_stderr ""
    expect_file Sample.pas "$fixtures/units/Sample.pas"
    expect_file Morvane.ini "$first_run"
    expect_absent .ini
    finish

    begin "no /proc, executable along PATH"
    mkdir sub
    cp "$fixtures/defs/Sample.txt" sub/
    timeout 60 unshare -m bash -c "$noproc" "$work/sub" env PATH="/nowhere::$work" Morvane Sample.txt \
      >"$cap/out" 2>"$cap/err"
    status=$?
    expect_status 0
    expect_stdout ""
    expect_stderr ""
    expect_file sub/Sample.pas "$fixtures/units/Sample.pas"
    expect_file Morvane.ini "$first_run"
    expect_absent .ini sub/.ini sub/Morvane.ini
    finish

    begin "no /proc and an argv[0] that names nothing"
    cp "$fixtures/defs/Sample.txt" .
    timeout 60 unshare -m bash -c "$noproc" "$work" bash -c 'exec -a ghost ./Morvane Sample.txt' \
      >"$cap/out" 2>"$cap/err"
    status=$?
    expect_status 1
    expect_stdout ""
    expect_stderr $'cannot locate the running executable (/proc/self/exe: No such file or directory; argv[0] "ghost": not found along PATH)\r\n'
    expect_absent Sample.pas Morvane.ini .ini
    finish
  else
    skip "no /proc" "a private /proc needs root and mount namespaces"
  fi

  # An executable whose path is longer than PATH_MAX: the system cannot
  # give its path, nor can argv[0] be made absolute.
  begin "executable path longer than PATH_MAX"
  local deep=$work step i
  step=$(head -c 200 /dev/zero | tr '\0' d)
  for i in $(seq 1 25); do
    mkdir "$step" && cd "$step" || break
  done
  cp "$morvane" Morvane
  echo "TSample" >Sample.txt
  gen Sample.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'cannot locate the running executable (/proc/self/exe: File name too long; argv[0] "./Morvane": File name too long)\r\n'
  expect_absent Sample.pas Morvane.ini .ini
  cd "$deep" || exit 2
  finish
}

# --- What a written file looks like -------------------------------------------

group_targets() {
  # The longest name a file can have (255 bytes) for the unit: written new,
  # then over the earlier unit (which needs a temporary name beside it).
  begin "output name of 255 bytes"
  local long
  long=$(head -c 251 /dev/zero | tr '\0' n)
  echo "TSample" >"$long.txt"
  sed "1s/^unit Sample;/unit $long;/" "$fixtures/units/Sample_one_class.pas" >expected.pas
  gen "$long.txt"
  expect_status 0
  expect_stdout ""
  expect_stderr ""
  expect_file "$long.pas" expected.pas
  earlier_unit "$long.pas"
  gen "$long.txt"
  expect_status 0
  expect_stderr ""
  expect_file "$long.pas" expected.pas
  finish

  # A rewritten unit keeps the earlier one's permission bits without
  # setuid, setgid and sticky; run by root over another user's unit, it
  # also keeps that user's ownership.
  begin "rewritten unit keeps mode and owner, not setuid"
  echo "TSample" >Sample.txt
  earlier_unit Sample.pas
  local owner
  owner="$(id -u):$(id -g)"
  if $root; then
    chown "$other_id:$other_id" Sample.pas
    owner="$other_id:$other_id"
  fi
  chmod 7775 Sample.pas
  gen Sample.txt
  expect_status 0
  expect_stderr ""
  expect_file Sample.pas "$fixtures/units/Sample_one_class.pas"
  [ "$(stat -c '%a %u:%g' Sample.pas)" = "775 $owner" ] ||
    fail "unit is $(stat -c '%a %u:%g' Sample.pas), expected 775 $owner"
  finish

  # The same for a settings file that needs a key repaired.
  begin "rewritten settings keep mode and owner, not setgid"
  echo "TSample" >Sample.txt
  sed 's/^Tab=2/Tab=x/' "$fixtures/settings/first_run.ini" >Morvane.ini
  owner="$(id -u):$(id -g)"
  if $root; then
    chown "$other_id:$other_id" Morvane.ini
    owner="$other_id:$other_id"
  fi
  chmod 2640 Morvane.ini
  gen Sample.txt
  expect_status 0
  expect_stderr ""
  expect_file Morvane.ini "$fixtures/settings/first_run.ini"
  [ "$(stat -c '%a %u:%g' Morvane.ini)" = "640 $owner" ] ||
    fail "settings file is $(stat -c '%a %u:%g' Morvane.ini), expected 640 $owner"
  finish
}

for group in "${groups[@]}"; do
  "group_$group"
done

echo "$cases cases, $failures failures"
[ "$failures" -eq 0 ]
