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
# descriptors, planted_links, memory, endings, settings_sharing, settings_lock or
# targets (default: all).  Cases that need root (device nodes, other users' files,
# a private /proc) are skipped with a SKIP line when run without.
# The cases of one shape (a folder made ready, one run, what it must leave)
# are the rows of cases.txt beside this script; those of other shapes are
# written out below.
# Every case runs a private copy of the executable in a fresh directory (so
# the settings file beside it is its own) and checks standard output,
# standard error, the exit status, that every earlier file is byte for byte
# as it was, and that no temporary file (".NAME.XXXXXX") is left.
set -u
# The C locale: the system's reasons and our own messages in English.
export LC_ALL=C
unset LC_MESSAGES LANG LANGUAGE

morvane=$(realpath "$1")
fixtures=$(realpath "$2")
shift 2
groups=("$@")
[ ${#groups[@]} -eq 0 ] &&
  groups=(output settings_path definitions damaged_settings special_files descriptors
    planted_links memory endings settings_sharing settings_lock targets)

malformed=$'The source file holds data that cannot be read.\r\n'
missing_input=$'The given file does not exist.\r\n'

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

# The unit that an earlier run wrote, which a failed run must leave alone.
earlier_unit() { printf 'unit Sample;\r\n(* written by an earlier run *)\r\nend.\r\n' >"$1"; }

# big_definitions COUNT: a definition file of COUNT classes of 250 fields
# (the compiler could not take a class of more), on standard output.
big_definitions() {
  local c i
  for c in $(seq 1 "$1"); do
    echo "TBig$c"
    for i in $(seq 1 250); do echo "  Ff${c}x$i:integer;$i"; done
  done
}

# --- The table of cases -------------------------------------------------------

# The cases of one shape (a folder made ready, one run, what it must leave)
# are rows of cases.txt, which says how a row reads.
case_table=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/cases.txt

# table_cases GROUP: runs the rows of GROUP, in their order.
table_cases() {
  local rows line i in_group=false row=()
  mapfile -t rows <"$case_table"
  for ((i = 0; i <= ${#rows[@]}; i++)); do
    line=${rows[i]-"[end]"}
    # A line that ends with "\" goes on on the next.
    while [[ $line == *\\ ]] && ((i + 1 < ${#rows[@]})); do
      i=$((i + 1))
      line+=$'\n'${rows[i]}
    done
    case $line in
      '' | '#'*) continue ;;
      'group '* | '['*)
        $in_group && [ ${#row[@]} -gt 0 ] && table_case "${row[@]}"
        row=()
        [[ $line == 'group '* ]] && { [ "${line#group }" = "$1" ] && in_group=true || in_group=false; }
        ;;
    esac
    $in_group && [[ $line != 'group '* ]] && row+=("$line")
  done
}

# table_text TEXT: TEXT with "$work" and "$fixtures" put in.
table_text() {
  local text=${1//'$work'/"$work"}
  printf '%s' "${text//'$fixtures'/"$fixtures"}"
}

# table_case "[NAME]" STEP...: one row of cases.txt.
table_case() {
  local title=${1#[} step key rest out="" err="" kept=() ran=false
  title=${title%]}
  shift
  for step; do
    [[ $step == needs* ]] || continue
    rest=${step#needs}
    rest=${rest#"${rest%%[![:space:]]*}"}
    case ${rest%%:*} in
      root) $root || { skip "$title" "${rest#*: }"; return; } ;;
      unprivileged) ! $root || { skip "$title" "${rest#*: }"; return; } ;;
      *) name=$title fail "cases.txt: needs what? $rest"; return ;;
    esac
  done
  begin "$title"
  for step; do
    key=${step%%[[:space:]]*}
    rest=${step#"$key"}
    rest=${rest#"${rest%%[![:space:]]*}"}
    case $key in
      needs) ;;
      given | check) eval "$rest" ;;
      keep) eval "keep $rest" && eval "kept+=($rest)" ;;
      prefix) eval "prefix=($rest)" ;;
      run) eval "gen $rest"; prefix=(); ran=true ;;
      same) eval "same_units $rest" ;;
      status) expect_status "$rest" ;;
      stdout) out+=$(table_text "$rest")$'\r\n' ;;
      stderr) err+=$(table_text "$rest")$'\r\n' ;;
      file) eval "expect_file $rest" ;;
      absent) eval "expect_absent $rest" ;;
      *) fail "cases.txt: no such step: $step" ;;
    esac
  done
  if $ran; then
    expect_stdout "$out"
    expect_stderr "$err"
  fi
  [ ${#kept[@]} -eq 0 ] || expect_kept "${kept[@]}"
  finish
}

# --- Output faults -----------------------------------------------------------

group_output() {
  table_cases output

  # First run under a 220-byte limit: the unit (213 bytes) is written, the
  # settings file (234 bytes when whole) cannot be.  The unit comes first,
  # so it is there.  The keys are saved together, in one replacement of the
  # file, so none of them is there.
  # (An executable of a longer name writes a longer section header, so
  # that its first settings file is larger than the unit.)
  begin "file size limit while the settings are saved"
  echo "TSample" >Sample.txt
  earlier_unit Sample.pas
  local long_exe=Morvane_of_a_much_longer_name_than_usual
  mv Morvane "$long_exe"
  prlimit --fsize=256 "./$long_exe" Sample.txt >"$cap/out" 2>"$cap/err"
  status=$?
  expect_status 1
  expect_stdout ""
  expect_stderr "$work/$long_exe.ini: cannot write: File too large"$'\r\n'
  expect_file Sample.pas "$fixtures/units/Sample_one_class.pas"
  expect_absent "$long_exe.ini"
  finish
}

# --- Settings file that cannot be written ------------------------------------

group_settings_path() { table_cases settings_path; }

# --- Hostile definition files ------------------------------------------------

# same_units FROM TO FILE TEXT [SED]: a definition file TEXT named FILE
# gives the same warnings and unit, byte for byte, as the same file with the
# characters FROM changed to TO (tr's notation); where TO are control
# characters, which warnings show escaped, SED makes the ASCII file's
# warnings into what the other's must be.
same_units() {
  local from=$1 to=$2 file=$3 text=$4 escape=${5-} hfile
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
  if [ -n "$escape" ]; then
    sed "$escape" "$cap/err"
  else
    tr "$from" "$to" <"$cap/err"
  fi | sed 's|^a/|h/|' >"$cap/err.a"
  gen "h/$hfile"
  expect_status 0
  expect_stdout ""
  cmp -s "$cap/err" "$cap/err.a" || fail "bytes changed on the way: the warnings of h/$hfile"
  local aunit="a/${file%.*}.pas" hunit="h/${hfile%.*}.pas"
  [ -f "$hunit" ] || fail "no unit $hunit"
  cmp -s "$hunit" <(tr "$from" "$to" <"$aunit") || fail "bytes changed on the way: $hunit"
}

group_definitions() {
  table_cases definitions

  # CR alone ends no line: the whole file is one class header.
  begin "only CRs"
  tr '\n' '\r' <"$fixtures/defs/Sample.txt" >Sample.txt
  earlier_unit Sample.pas
  gen Sample.txt
  expect_status 0
  expect_stdout ""
  # Warnings show each CR as \r: one line each; a name of more than 64
  # bytes is cut, its length said.
  expect_stderr 'Sample.txt:1: warning: the class header does not end with ")": write TName(TParent)'$'\r\n''Sample.txt:1: warning: class name "TOption\r  Fxxx:string;123\r  Fyyy:integer;456\r  Fzzz:boolean;1\rTI..." (69 bytes) is not a Pascal identifier: use letters, digits and "_", starting with a letter'$'\r\n''Sample.txt:1: warning: parent class name "TOption)\rTParam(TIniter)\r  Fxxx:string;789" is not a Pascal identifier: write TName(TParent)'$'\r\n'
  local class=$'TOption\r  Fxxx:string;123\r  Fyyy:integer;456\r  Fzzz:boolean;1\rTIniter'
  local parent=$'TOption)\rTParam(TIniter)\r  Fxxx:string;789'
  printf 'unit Sample;\r\n{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}\r\ninterface\r\nuses\r\n  SysUtils,\r\n  Morvane_common,\r\n  IniFiles;\r\ntype\r\n  %s = class(%s)\r\n    private\r\n    protected\r\n    published\r\n    public\r\n  end;\r\nvar\r\n  O%s:%s;\r\n\r\nimplementation\r\nend.\r\n' \
    "$class" "$parent" "${class:1}" "$class" >expected.pas
  expect_file Sample.pas expected.pas
  finish

  local big=20000000
  # Names and values that would take over the terminal (ESC sequences, a
  # bare CR, NUL, DEL, BEL), or make a warning of 20 MB: warnings show
  # control characters escaped and cut what they quote at 64 bytes, saying
  # the length; every warning is one line.  The same for a settings value.
  begin "control characters and long names in warnings"
  {
    printf 'T\033[2J\nTA\rB\nT\000N\nT\177\n  Fa:string;it'"'"'s\033]0;x\007\nT-'
    head -c $big /dev/zero | tr '\0' x
    printf '\n'
  } >M.txt
  sed "s/^UseUnit=.*/UseUnit=U\x1b[31m$(head -c 100 /dev/zero | tr '\0' u)\r/" \
    "$fixtures/settings/first_run.ini" >Morvane.ini
  gen M.txt
  expect_status 0
  expect_stdout ""
  local why_class='is not a Pascal identifier: use letters, digits and "_", starting with a letter'
  expect_stderr "$work/Morvane.ini:3: warning: UseUnit=U\x1b[31m$(printf 'u%.0s' $(seq 58))... (106 bytes) is not a unit name: use letters, digits and \"_\""$'\r\n'"\
M.txt:1: warning: class name \"T\x1b[2J\" $why_class"$'\r\n'"\
M.txt:2: warning: class name \"TA\rB\" $why_class"$'\r\n'"\
M.txt:3: warning: class name \"T\0N\" $why_class"$'\r\n'"\
M.txt:4: warning: class name \"T\x7f\" $why_class"$'\r\n'"\
M.txt:5: warning: the text value \"it's\x1b]0;x\x07\" has a single apostrophe, which would end the Pascal string: write each apostrophe twice ('')"$'\r\n'"\
M.txt:6: warning: class name \"T-$(printf 'x%.0s' $(seq 62))...\" ($((big + 2)) bytes) $why_class"$'\r\n'
  finish

  # Lines of tens of megabytes: a class name of 20 MB goes out whole, twice.
  begin "20 MB class header"
  { printf 'T'; head -c $big /dev/zero | tr '\0' x; printf '\n'; } >def.txt
  gen def.txt
  expect_status 0
  expect_stdout ""
  # The warning shows the start of the name only.
  expect_stderr "def.txt:1: warning: class name T$(printf 'x%.0s' $(seq 31))... has $((big + 1)) characters, more than the 119 that the compiler takes for a class: choose a shorter name"$'\r\n'
  head -c $big /dev/zero | tr '\0' x >xs
  {
    printf 'unit def;\r\n{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}\r\ninterface\r\nuses\r\n  SysUtils,\r\n  Morvane_common,\r\n  IniFiles;\r\ntype\r\n  T'
    cat xs
    printf ' = class\r\n    private\r\n    protected\r\n    published\r\n    public\r\n  end;\r\nvar\r\n  O'
    cat xs
    printf ':T'
    cat xs
    printf ';\r\n\r\nimplementation\r\nend.\r\n'
  } >expected.pas
  expect_file def.pas expected.pas
  finish


}

# --- Damaged settings files --------------------------------------------------

group_damaged_settings() {
  local first_run="$fixtures/settings/first_run.ini"
  table_cases damaged_settings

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
}

# --- Special files in the place of inputs and outputs ------------------------

# kind_kept PATH TEST: PATH is still what `test TEST` says (-p a FIFO, -c a
# character device).
kind_kept() { test "$2" "$1" || fail "$1 is no longer what it was"; }

group_special_files() {
  limit=10  # a FIFO that is opened for reading would block for good
  table_cases special_files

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

# --- Standard streams closed -------------------------------------------------

group_descriptors() {
  # Started with standard input, output or error closed (as by "2>&-"), a
  # run's files must not take their numbers: the unit, the settings file
  # and the exit status are those of a normal run, and the warnings that a
  # normal run prints (of the definitions and of the settings) are in none
  # of its files.  A malformed file too, whose message goes to standard
  # output and which saves the settings.
  local kind closed
  local defs_warnings=$'TA\n  Ftype:string;x\n  Fb:boolean;1\nTB(TZ)\n'
  local defs_malformed=$'TA\n  Fa:string;x\n   Fb:string;y\n'
  for kind in warnings malformed; do
    for closed in 0 1 2 all; do
      if [ "$closed" = all ]; then
        begin "standard descriptors 0, 1 and 2 closed, $kind"
      else
        begin "standard descriptor $closed closed, $kind"
      fi
      local defs="defs_$kind"
      printf '%s' "${!defs}" >W.txt
      # cAll empty: a warning of the settings too.
      sed 's/^cAll=All/cAll=/' "$fixtures/settings/first_run.ini" >Morvane.ini
      earlier_unit W.pas
      # The normal run, in a copy of the folder.
      mkdir "$cap/normal"
      cp -p Morvane W.txt Morvane.ini W.pas "$cap/normal/"
      (cd "$cap/normal" && ./Morvane W.txt >"$cap/normal_out" 2>"$cap/normal_err")
      local normal_status=$?
      [ -s "$cap/normal_err" ] || fail "the normal run warned about nothing"
      case $closed in
        0) timeout 60 ./Morvane W.txt <&- >"$cap/out" 2>"$cap/err" ;;
        1) timeout 60 ./Morvane W.txt >&- 2>"$cap/err" ;;
        2) timeout 60 ./Morvane W.txt >"$cap/out" 2>&- ;;
        all) timeout 60 ./Morvane W.txt <&- >&- 2>&- ;;
      esac
      status=$?
      expect_status "$normal_status"
      [ "$closed" = 1 ] || [ "$closed" = all ] || expect_file "$cap/out" "$cap/normal_out"
      [ "$closed" = 2 ] || [ "$closed" = all ] || expect_file "$cap/err" "$cap/normal_err"
      expect_file W.pas "$cap/normal/W.pas"
      expect_file Morvane.ini "$cap/normal/Morvane.ini"
      rm -rf "$cap/normal"
      finish
    done
  done
}

# --- Links planted in shared folders ------------------------------------------

group_planted_links() {
  if ! $root; then
    skip "links planted in shared folders" "needs root, to plant another user's links"
    return
  fi
  # Root runs in a folder like /tmp (sticky, world-writable), where another
  # user planted the unit's or the settings file's name as a link to a file
  # of root's: refused, the file left as it was (the system's rule for
  # links in such folders, protected_symlinks).  The rule's other cases:
  # the folder's owner's link and root's own are followed, and so is a
  # link in a folder that is not sticky or not world-writable.
  local row folder_owner mode link_owner file verdict target
  while read -r row folder_owner mode link_owner file verdict; do
    begin "link to root's file in a $mode folder, link of $link_owner: $row"
    cp "$fixtures/defs/Sample.txt" .
    mkdir private
    chmod 700 private
    if [ "$file" = unit ]; then
      target=Sample.pas
      earlier_unit private/secret
    else
      target=Morvane.ini
      sed 's/^UseUnit=Morvane_common/UseUnit=Secret/' "$fixtures/settings/first_run.ini" \
        >private/secret
    fi
    ln -s "$work/private/secret" "$target"
    keep private/secret "$target"
    case $link_owner in other) chown -h "$other_id:$other_id" "$target" ;; esac
    case $folder_owner in other) chown "$other_id:$other_id" . ;; esac
    chmod "$mode" .
    gen Sample.txt
    if [ "$verdict" = refused ]; then
      expect_status 1
      expect_stdout ""
      if [ "$file" = unit ]; then
        expect_stderr "Sample.pas: cannot write: link owned by another user (uid $other_id) in a world-writable sticky folder: not followed"$'\r\n'
      else
        expect_stderr "$work/Morvane.ini: cannot open: link owned by another user (uid $other_id) in a world-writable sticky folder: not followed"$'\r\n'
      fi
      expect_kept private/secret "$target"
      [ "$file" = unit ] && expect_absent Morvane.ini || expect_absent Sample.pas
    else
      expect_status 0
      expect_stdout ""
      expect_stderr ""
      expect_kept "$target"
      if [ "$file" = unit ]; then
        expect_file private/secret "$fixtures/units/Sample.pas"
      else
        # The unit names the UseUnit of the settings read through the link.
        sed 's/Morvane_common,/Secret,/' "$fixtures/units/Sample.pas" >"$cap/expected.pas"
        expect_file Sample.pas "$cap/expected.pas"
      fi
    fi
    chmod 755 .
    finish
  done <<'ROWS'
planted_unit root 1777 other unit refused
planted_settings root 1777 other settings refused
own_link root 1777 root unit followed
folder_owners_link other 1777 other unit followed
not_sticky root 0777 other unit followed
not_world_writable root 1775 other unit followed
owners_settings_link other 1777 other settings followed
ROWS
}

# --- Memory -------------------------------------------------------------------

# peak CMD...: runs CMD and sets $peak to its peak memory in KiB.
peak() {
  /usr/bin/time -o "$cap/time" -f '%M' "$@" >"$cap/out" 2>"$cap/err"
  status=$?
  peak=$(tail -n 1 "$cap/time")
}

group_memory() {
  # --check compares the unit on disk with the unit it would write piece by
  # piece: within the memory of a normal run (a 100 MB unit; before, the
  # check held both, three times the normal run).
  local allowance=4096
  [ -n "${MORVANE_SANITIZED-}" ] && allowance=65536
  begin "--check within the memory of a normal run"
  big_definitions 600 >Big.txt
  peak ./Morvane Big.txt
  expect_status 0
  local normal=$peak
  peak ./Morvane --check Big.txt
  expect_status 0
  expect_stderr ""
  [ "$peak" -le $((normal + allowance)) ] ||
    fail "--check took $peak KiB, a normal run $normal KiB"
  echo "  [$name] normal run $((normal / 1024)) MiB, --check $((peak / 1024)) MiB"
  # The same unit with its last byte changed, and one byte longer.
  printf 'x' | dd of=Big.pas bs=1 seek=$(($(stat -c %s Big.pas) - 1)) conv=notrunc 2>/dev/null
  gen --check Big.txt
  expect_status 1
  expect_stderr $'Big.pas: out of date: run Morvane Big.txt to write it again\r\n'
  ./Morvane Big.txt && printf '\n' >>Big.pas
  gen --check Big.txt
  expect_status 1
  finish

  # Past a memory limit: one line naming what was being read, exit 1, and
  # nothing written; with --check, exit 2 (1 would say "out of date").  A
  # 200 MB definition file cannot even be read within 150 MB.
  if [ -n "${MORVANE_SANITIZED-}" ]; then
    skip "out of memory" "the sanitizers need more address space than the limit"
    return
  fi
  begin "out of memory while reading the definitions"
  {
    echo "TBig"
    yes "  Fabcdefghijklmnopqrstuvwxyz:string;0123456789012345678901234567890123456789" |
      head -n 2500000
  } >Big.txt
  earlier_unit Big.pas
  keep Big.pas
  prefix=(prlimit --as=150000000)
  gen Big.txt
  expect_status 1
  expect_stdout ""
  expect_stderr $'Big.txt: cannot read: out of memory\r\n'
  expect_kept Big.pas
  expect_absent Morvane.ini
  gen --check Big.txt
  prefix=()
  expect_status 2
  expect_stdout ""
  expect_stderr $'Big.pas: could not check: Big.txt: cannot read: out of memory\r\n'
  expect_kept Big.pas
  finish
}

# --- Runs that end early ------------------------------------------------------

# ended PID TRIES: whether the child PID has ended (or is a zombie) within
# TRIES times 20 ms.
ended() {
  local i state
  for i in $(seq 1 "$2"); do
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ] && return 0
    sleep 0.02
  done
  return 1
}

# Every signal whose default action ends the process and that the process
# can catch, but SIGPIPE (ignored: a write error instead) and those of a
# fault of its own (SIGSEGV and the like).
ending_signals=(HUP INT QUIT TERM USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO PWR STKFLT RTMIN RTMAX)

# The prefix of a run whose temporary files have names (no O_TMPFILE: an
# unprivileged run without /proc cannot give an unnamed file a name); it
# execs, so the run keeps the process id that signals go to.  Root only.
named_temporaries=(unshare -m bash -c 'mount -t tmpfs none /proc && exec "$@"' unprivileged
  setpriv --reuid="$other_id" --regid="$other_id" --clear-groups)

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
  # A signal that does not end the run leaves it waiting on the full pipe.
  if ! ended "$pid" 250; then
    fail "the run did not end by SIG$signal"
    kill -s KILL "$pid"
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

# Runs with named temporary files ended at random moments by a random
# ending signal: from before the handlers are there to after the settings
# are saved.  Whenever it lands, no temporary file is left, the unit is the
# earlier one or the whole new one, and the settings file is missing or
# whole.
random_kills() {
  local runs=120 i signal number delay took pid ended_by=0 done=0
  begin "ended by random signals at random moments"
  big_definitions 120 >Big.txt
  # The whole unit and settings, and how long a run takes (in ms).
  mkdir "$work/whole"
  cp Morvane Big.txt "$work/whole/"
  earlier_unit "$work/earlier.pas"
  chown -R "$other_id:$other_id" "$work"
  took=$(cd "$work/whole" && { TIMEFORMAT=%R; time "${named_temporaries[@]}" ./Morvane Big.txt; } 2>&1)
  took=$(awk -v t="$took" 'BEGIN { printf "%d", t * 1000 + 1 }')
  for i in $(seq 1 "$runs"); do
    signal=${ending_signals[RANDOM % ${#ending_signals[@]}]}
    number=$(kill -l "$signal")
    earlier_unit Big.pas
    rm -f Morvane.ini
    chown "$other_id:$other_id" Big.pas
    # Anywhere from the start to a little after the end.
    delay=$((RANDOM % (took * 5 / 4 + 1)))
    set -m
    "${named_temporaries[@]}" ./Morvane Big.txt >"$cap/out" 2>"$cap/err" &
    pid=$!
    set +m
    sleep "$(awk -v d="$delay" 'BEGIN { printf "%.3f", d / 1000 }')"
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    if [ "$status" -eq 0 ]; then
      done=$((done + 1))
      expect_file Big.pas "$work/whole/Big.pas"
      expect_file Morvane.ini "$work/whole/Morvane.ini"
    else
      ended_by=$((ended_by + 1))
      expect_status $((128 + number))
      cmp -s Big.pas "$work/whole/Big.pas" || cmp -s Big.pas "$work/earlier.pas" ||
        fail "run $i (SIG$signal after $delay ms): the unit is neither the earlier one nor whole"
      [ ! -e Morvane.ini ] || cmp -s Morvane.ini "$work/whole/Morvane.ini" ||
        fail "run $i (SIG$signal after $delay ms): the settings file is not whole"
    fi
    [ -z "$(find "$work" -name '.*.??????')" ] ||
      fail "run $i (SIG$signal after $delay ms): temporary files left"
    find "$work" -name '.*.??????' -delete
  done
  echo "  [$name] $ended_by runs ended by the signal, $done finished first (a run takes $took ms)"
  finish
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

  # The same where the unit's temporary file has a name, for every ending
  # signal: the run removes it before it ends by the signal.
  if $root && [ -z "${MORVANE_SANITIZED-}" ] && unshare -m true 2>/dev/null; then
    # No core files from the signals whose default action leaves one.
    ulimit -c 0
    for signal in "${ending_signals[@]}"; do
      number=$(kill -l "$signal")
      begin "ended by SIG$signal while writing a named temporary file"
      printf 'TA\n   Fa:string;x\n' >def.txt
      earlier_unit def.pas
      keep def.pas
      chown -R "$other_id:$other_id" "$work"
      prefix=("${named_temporaries[@]}")
      stalled "$signal"
      prefix=()
      expect_status $((128 + number))
      expect_stdout ""
      expect_stderr ""
      expect_kept def.pas
      expect_absent Morvane.ini
      finish
    done
    random_kills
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
  table_cases settings_sharing

  # 20 runs at once from no settings file, while another program keeps
  # changing one of the keys (UseUnit) under the same lock (flock on the
  # folder), as an editor that takes it would.  Each change checks that the
  # one before is still there: no run may write back what it loaded.
  begin "20 runs at once and an editor"
  # A unit of some 12 MB, so that the runs are still going while the
  # editor works; the unit one run writes alone, for comparison.
  big_definitions 120 >Big.txt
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
    # A run may have said that it waited for the lock; nothing else.
    grep -v ': waiting for the lock that another process holds'$'\r''$' "$cap/err$i" >"$cap/said$i"
    [ -s "$cap/out$i" ] || [ -s "$cap/said$i" ] && fail "run $i: $(cat "$cap/out$i" "$cap/err$i")"
  done
  [ -e "$cap/lost" ] && fail "$(head -3 "$cap/lost")"
  # The unit names whichever UseUnit its run loaded, in its uses clause.
  local use_line=$'s/^  \\(Morvane_common\\|Edited[0-9]*\\),\r$/  UseUnit,\r/'
  sed "$use_line" Big.pas >unit_rest
  sed "$use_line" "$cap/alone/Big.pas" >expected_rest
  grep -q $'^  UseUnit,\r$' expected_rest || fail "the unit alone names no UseUnit"
  expect_file unit_rest expected_rest
  grep -v '^UseUnit=' Morvane.ini >others
  grep -v '^UseUnit=' "$first_run" >expected_others
  expect_file others expected_others
  [ "$(grep -c "^UseUnit=Edited$(cat "$cap/edits")"$'\r'"\$" Morvane.ini)" = 1 ] ||
    fail "the last edit is not there"
  echo "  [$name] $(cat "$cap/edits") edits"
  finish

  # A settings file of 100 MB, of every shape: read in one pass, within 3
  # seconds of the processor and 3 times its size in memory, whether
  # nothing changes or a key must be added (the file is read again at the
  # save, under the lock, and written once).  The time is the processor's
  # (user and system): waiting for the disk to take the synced file depends
  # on the machine and on whatever else writes.
  local big=100000000 bound=3 seconds=3
  # The sanitizers' own memory, and their checks on every access (several
  # times slower, more so on a busy machine).
  [ -n "${MORVANE_SANITIZED-}" ] && bound=10 seconds=40
  local shape missing
  while read -r shape missing; do
    begin "settings file of 100 MB: $shape, missing key: $missing"
    cp "$fixtures/defs/Sample.txt" .
    # The file the run should leave: the settings, then the bulk; without
    # the missing key, to begin with.
    {
      cat "$first_run"
      case $shape in
        other_section)
          printf '[Other]\r\n'
          yes "$(printf 'key=%040d\r' 0)" | head -n $((big / 46)) ;;  # 46 bytes a line
        blank_lines) yes $'\r' | head -n $((big / 2)) ;;
        section_lines) awk -v n=$((big / 13)) 'BEGIN { for (i = 0; i < n; i++) printf "[s%09d]\r\n", i }' ;;
        keys_in_section) awk -v n=$((big / 13)) 'BEGIN { for (i = 0; i < n; i++) printf "k%09d=v\r\n", i }' ;;
      esac
    } >expected.ini
    grep -v "^$missing=" expected.ini >Morvane.ini
    # In a section of keys, the missing key goes after its last one.
    [ "$shape" = keys_in_section ] && [ "$missing" != none ] &&
      { cat Morvane.ini; grep "^$missing=" "$first_run"; } >expected.ini
    local took wall memory size
    size=$(stat -c %s Morvane.ini)
    /usr/bin/time -o "$cap/time" -f '%U %S %e %M' ./Morvane Sample.txt >"$cap/out" 2>"$cap/err"
    status=$?
    read -r took wall memory < <(awk '{ print $1 + $2, $3, $4 }' "$cap/time")
    expect_status 0
    expect_stdout ""
    expect_stderr ""
    expect_file Sample.pas "$fixtures/units/Sample.pas"
    expect_file Morvane.ini expected.ini
    awk -v t="$took" -v s="$seconds" 'BEGIN { exit !(t <= s) }' || fail "took $took s of the processor"
    [ "$memory" -le $((bound * size / 1024)) ] || fail "peak memory $memory KiB"
    echo "  [$name] $took s of the processor, $wall s in all, $((memory / 1024)) MiB"
    finish
  done <<'SHAPES'
other_section none
other_section cSuper
blank_lines none
blank_lines cSuper
section_lines cSuper
keys_in_section none
keys_in_section cSuper
SHAPES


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
  table_cases targets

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


  # A dependency file named through a process's own file (/dev/stdout
  # into a log): a file written beside the log and renamed over it would
  # replace the log.  Refused before anything is written, and the log keeps
  # what it had.
  begin "dependency file through /dev/stdout keeps the log"
  echo "TSample" >Sample.txt
  printf 'earlier lines\n' >log
  keep log
  local path
  for path in /dev/stdout /proc/self/fd/1; do
    ./Morvane --depfile "$path" Sample.txt >>log 2>"$cap/err"
    status=$?
    expect_status 1
    expect_stderr "$path: cannot be the dependency file: it names a device or a process's file, which a file written beside it would replace: name a file"$'\r\n'
    expect_kept log
    expect_absent Sample.pas
  done
  ln -s /dev/stdout out.d
  ./Morvane --depfile out.d Sample.txt >>log 2>"$cap/err"
  status=$?
  expect_status 1
  expect_kept log
  finish

}

# --- The lock of the settings save --------------------------------------------

group_settings_lock() {
  local waiting=$'Morvane.ini: waiting for the lock that another process holds\r\n'
  table_cases settings_lock

  # Another process keeps the lock (on the settings file's folder) for good:
  # after a second the run says it waits, after ten it gives up, exit 1.
  # The unit is written, the settings are not.
  begin "settings lock held for good"
  echo "TSample" >Sample.txt
  exec 9<"$work"
  flock 9
  timeout 60 ./Morvane Sample.txt 9<&- >"$cap/out" 2>"$cap/err"
  status=$?
  exec 9<&-
  expect_status 1
  expect_stdout ""
  expect_stderr "$work/$waiting$work/Morvane.ini: cannot lock its folder: another process has held the lock for 10 seconds"$'\r\n'
  expect_file Sample.pas "$fixtures/units/Sample_one_class.pas"
  expect_absent Morvane.ini
  finish

  # Held until the run says it waits (a second after it starts; however
  # slowly it starts, under sanitizers and load), then let go: it saves.
  begin "settings lock held until the run waits"
  echo "TSample" >Sample.txt
  flock "$work" bash -c 'for _ in $(seq 600); do
      grep -q "waiting for the lock" "$1" 2>/dev/null && exit 0; sleep 0.1; done' _ "$cap/err" &
  local holder=$!
  until ! flock -n "$work" true; do sleep 0.01; done
  gen Sample.txt
  wait "$holder"
  expect_status 0
  expect_stdout ""
  expect_stderr "$work/$waiting"
  expect_file Sample.pas "$fixtures/units/Sample_one_class.pas"
  expect_file Morvane.ini "$fixtures/settings/first_run.ini"
  finish
}

# Every group of the table is one of these.
for group in $(sed -n 's/^group //p' "$case_table"); do
  declare -F "group_$group" >/dev/null || name=cases.txt fail "no group $group"
done
for group in "${groups[@]}"; do
  "group_$group"
done

echo "$cases cases, $failures failures"
[ "$failures" -eq 0 ]
