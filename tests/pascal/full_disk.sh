#!/bin/bash
# Runs full_disk.pas on a file system of its own that it fills up: a tmpfs
# of 64 KiB mounted for the test (root only; elsewhere, or where mounting is
# not allowed, the test reports itself as skipped, exit 77).
#
#   full_disk.sh --work DIR [run_case.sh options...]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
work=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --work) work="$2"; args+=("$1" "$2"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
[ -n "$work" ] || { echo "FAIL: no --work"; exit 1; }
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: mounting a small file system needs root"
  exit 77
fi
disk="$work-disk"
mkdir -p "$disk" || { echo "FAIL: cannot create $disk"; exit 1; }
if ! mount -t tmpfs -o size=64k,mode=0755 morvane-full-disk "$disk" 2>/dev/null; then
  echo "SKIPPED: cannot mount a tmpfs here"
  exit 77
fi
trap 'umount "$disk"; rmdir "$disk"' EXIT
bash "$here/run_case.sh" "${args[@]}" --program-arg "$disk"
