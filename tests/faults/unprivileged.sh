#!/usr/bin/env bash
# Runs faults.sh as a user without privileges when started by root:
#
#   unprivileged.sh FAULTS MORVANE FIXTURES [GROUP...]
#
# The user (uid and gid 64124, no name needed) owns nothing; it reads the
# script and its table, the executable and the fixtures through their public permissions
# and works in a temporary folder of its own.  Exits with 77 (skipped) when
# not run by root, or when setpriv is missing or those files are not
# readable by others.
set -u
faults=$(realpath "$1")
morvane=$(realpath "$2")
fixtures=$(realpath "$3")
shift 3
user=64124

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: not root, so the fault groups already ran without privileges"
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "SKIP: setpriv (util-linux) is missing"
  exit 77
fi
as_user() { setpriv --reuid="$user" --regid="$user" --clear-groups "$@"; }
for f in "$faults" "$(dirname "$faults")/cases.txt" "$morvane" "$fixtures/defs/Sample.txt"; do
  if ! as_user test -r "$f"; then
    echo "SKIP: $f cannot be read by an unprivileged user"
    exit 77
  fi
done
home=$(mktemp -d)
chown "$user:$user" "$home"
cd "$home" || exit 2
as_user env HOME="$home" TMPDIR="$home" bash "$faults" "$morvane" "$fixtures" "$@"
status=$?
cd / && rm -rf "$home"
exit $status
