#!/usr/bin/env bash
# The README's Lazarus recipe, built with Debian's lazbuild:
#
#   lazarus.sh BUILD SOURCE README
#
# BUILD is installed with `cmake --install` into a folder of the test's (the
# generator, its settings, and share/morvane/pascal with the Lazarus package
# morvane_runtime.lpk).  The project examples/lazarus (ObjFPC, the mode of a
# new Lazarus project; a field redeclared, a text beyond ASCII, a date to the
# millisecond, comments) is copied into a folder with a blank in its name,
# and the README's lazbuild commands are run there as an unprivileged user,
# with the installed generator first on the PATH and a Lazarus configuration
# folder of the test's own: they register the package, run the README's
# "Execute before" command (the project's) and compile.
# Then the program runs twice (its INI file written, then read back); a
# changed definition file is generated again by the next lazbuild; and a
# definition file with a mistake stops lazbuild at the generator's warning.
# Nothing may be written into the installation.  Exit code 77 (skipped)
# when lazbuild or fpc is missing.
set -euo pipefail
export LC_ALL=C.UTF-8
unset MORVANE_SETTINGS

build=$(realpath "$1")
source=$(realpath "$2")
readme=$(realpath "$3")
cmake=${CMAKE_COMMAND:-cmake}

for tool in lazbuild fpc setpriv; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
lazbuild=$(command -v lazbuild)

work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}
compare() {
  if [[ "$2" != "$3" ]]; then
    echo "FAIL: $1 differs (- expected, + actual):"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") || true
    exit 1
  fi
  echo "ok - $1"
}

# The fenced block after "<!-- recipe: $1 -->".
recipe() {
  awk -v name="$1" '
    $0 == "<!-- recipe: " name " -->" { wanted = 1; next }
    wanted && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$readme"
}

# The installation, as a user finds it: not theirs to write.  DESTDIR keeps
# a settings file with an absolute path inside the folder.
DESTDIR=$work/dest "$cmake" --install "$build" --prefix /usr/local >/dev/null
prefix=$work/dest/usr/local
pascal=$prefix/share/morvane/pascal
[[ -f $pascal/morvane_runtime.lpk ]] || fail "no morvane_runtime.lpk in $pascal"
[[ $(id -u) == 0 ]] || chmod -R a-w "$work/dest"
installation_before=$(ls -lR "$work/dest")

# The user: their project, their Lazarus folder, their HOME.
project="$work/my shop"
mkdir "$project" "$work/lazarus" "$work/home" "$work/tools"
cp "$source"/examples/lazarus/{Shop.lpi,Shop.lpr,Defs.txt} "$project/"
printf '#!/bin/sh\nexec "%s" --pcp="%s" "$@"\n' "$lazbuild" "$work/lazarus" >"$work/tools/lazbuild"
chmod 755 "$work/tools/lazbuild"
[[ $(id -u) == 0 ]] && chown -R nobody:nogroup "$project" "$work/lazarus" "$work/home"

# as_user CMD...: in the project folder, as nobody when root.
as_user() {
  local run=()
  [[ $(id -u) == 0 ]] && run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  (cd "$project" && "${run[@]}" env HOME="$work/home" PATH="$prefix/bin:$work/tools:$PATH" "$@")
}

# The project runs the README's command before every compile.
command=$(recipe "Execute before")
[[ -n $command ]] || fail "no \"Execute before\" recipe in $readme"
compare "the project's Execute before command is the README's" "$command" \
  "$(sed -n 's|.*<Command Value="\(.*\)"/>.*|\1|p' "$project/Shop.lpi" | sed 's/&quot;/"/g')"

# The README's lazbuild commands, with the package where this installation
# has it.
commands=$(recipe lazbuild)
[[ -n $commands ]] || fail "no lazbuild recipe in $readme"
commands=${commands//\/usr\/share\/morvane\/pascal/$pascal}
as_user bash -euc "$commands" >"$work/lazbuild.log" 2>&1 ||
  { cat "$work/lazbuild.log"; fail "the README's lazbuild commands"; }
[[ -x $project/Shop ]] || { cat "$work/lazbuild.log"; fail "lazbuild made no Shop"; }
grep -q 'Compiling Morvane_common.pas' "$work/lazbuild.log" ||
  { cat "$work/lazbuild.log"; fail "lazbuild did not compile the package's unit"; }
[[ -f $work/lazarus/lib/morvane_runtime/$(fpc -iTP)-$(fpc -iTO)/Morvane_common.ppu ]] ||
  fail "the package was not compiled into the Lazarus folder"
echo "ok - the README's lazbuild commands build the project with the installed package"

compare "the installation after the build" "$installation_before" "$(ls -lR "$work/dest")"

# First run: the defaults, then the changed values saved; second run: read
# back.  TShop's own copy of the redeclared field keeps its value; the text
# beyond ASCII and the moment to the millisecond come back exactly.
compare "the program's first and second run" \
  "Café Łódź: the shop opens at 8, the branch at 9, delivers: TRUE
stocked 2026-12-14 07:45:30.125
Café Łódź: the shop opens at 8, the branch at 10, delivers: TRUE
stocked 2026-12-14 07:45:30.126" \
  "$(as_user ./Shop && as_user ./Shop)"
# The shipped INI class writes a new file's lines with CR LF.
compare "Shop.ini" $'[Shop]\r\nName=Café Łódź\r\nOpens=11\r\nStocked=2026-12-14T07:45:30.127\r\nDelivers=1\r' \
  "$(cat "$project/Shop.ini")"

# A changed definition file: the next lazbuild generates the unit again.
as_user sed -i 's/;Café Łódź$/;Station kiosk/' Defs.txt
rm "$project/Shop.ini"
as_user lazbuild Shop.lpi >"$work/lazbuild.log" 2>&1 ||
  { cat "$work/lazbuild.log"; fail "lazbuild after the definition file changed"; }
compare "the program after the definition file changed" \
  "Station kiosk: the shop opens at 8, the branch at 9, delivers: TRUE
stocked 2026-12-14 07:45:30.125" "$(as_user ./Shop)"

# A mistake: --strict stops lazbuild at the generator's warning.
as_user sed -i 's/^  FName:/  FType:/' Defs.txt
status=0
as_user lazbuild Shop.lpi >"$work/lazbuild.log" 2>&1 || status=$?
[[ $status != 0 ]] || { cat "$work/lazbuild.log"; fail "lazbuild succeeded with a warning under --strict"; }
compare "the generator's lines in lazbuild's output" \
  "$project/Defs.txt:3: warning: field FType gives the parameter name \"Type\", a reserved word: choose another field name
$project/Defs.txt: warnings are errors with --strict: no unit written" \
  "$(grep -F "$project/Defs.txt" "$work/lazbuild.log")"
grep -q 'Executing command before: stopped with exit code 1' "$work/lazbuild.log" ||
  { cat "$work/lazbuild.log"; fail "lazbuild does not say that the command before stopped it"; }
echo "ok - lazbuild stops at the warning (exit $status)"

compare "the installation at the end" "$installation_before" "$(ls -lR "$work/dest")"
