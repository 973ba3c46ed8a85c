#!/usr/bin/env bash
# Runs a 32-bit Windows program under Wine inside the emulated guest that wine-guest-image.sh
# builds (and builds it first if needed): `wine-guest-run.sh [--out HOSTDIR] PROGRAM.exe [ARGS...]`.
#
# The folder holding PROGRAM.exe (with the DLLs it loads) is copied onto a small work disk and
# becomes the program's working folder in the guest, with an empty out/ folder in it. The
# saved VM resumes, runs `wine PROGRAM.exe ARGS...` there and powers off. The program's stdout
# and stderr stream to ours, its exit status is ours, and with --out what it left in out/ is
# copied into HOSTDIR. GTEST_* variables pass through to the program. KESP_GUEST_TIMEOUT
# (seconds, default 1800) bounds the program; the VM gets two more minutes on top.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-guest-common.sh"

log() { echo "wine-guest-run: $*" >&2; }
usage() {
  echo "usage: $0 [--out HOSTDIR] PROGRAM.exe [ARGS...]" >&2
  exit 2
}

out_dir=
while [ $# -gt 0 ]; do
  case $1 in
    --out) [ $# -ge 2 ] || usage; out_dir=$2; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || usage
program=$1
shift
[ -f "$program" ] || { log "no such program: $program"; exit 2; }
program_dir=$(cd "$(dirname "$program")" && pwd)
seconds=${KESP_GUEST_TIMEOUT:-1800}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { log "KESP_GUEST_TIMEOUT must be a number of seconds"; exit 2; }

guest_dir=$("$here/wine-guest-image.sh") || { log "the Wine guest could not be built"; exit 1; }

run=$(mktemp -d "${TMPDIR:-/tmp}/kesp-wine-guest.XXXXXX")
readers=()
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  guest_kill "$run/qemu.pid"
  if [ ${#readers[@]} -gt 0 ]; then kill "${readers[@]}" 2> /dev/null || true; fi
  rm -rf "$run"
}
trap cleanup EXIT
# Signals end the script through its EXIT trap, which stops qemu too.
trap 'exit 130' INT
trap 'exit 143' TERM

# The work disk: prog/ is the working folder, job/ says what to run. Lists are NUL-separated,
# so arguments and values keep their spaces and quotes.
mkdir "$run/disk" "$run/disk/job"
cp -a "$program_dir" "$run/disk/prog"
mkdir -p "$run/disk/prog/out"
printf '%s\0' "./$(basename "$program")" "$@" > "$run/disk/job/args"
env -0 | { grep -z '^GTEST_' || true; } > "$run/disk/job/env"
echo "$seconds" > "$run/disk/job/timeout"
date +%s > "$run/disk/job/now"
truncate -s "$guest_work_disk_size" "$run/work.img"
mke2fs -q -t ext4 -O ^has_journal -d "$run/disk" "$run/work.img"

# FIFOs stream the program's output while it runs.
mkfifo "$run/stdout" "$run/stderr"
cat "$run/stdout" &
readers+=($!)
cat "$run/stderr" >&2 &
readers+=($!)
guest_qemu $((seconds + 120)) "$guest_dir" serve ro "$run/work.img" "$run/console.log" \
  "$run/stdout" "$run/stderr" -pidfile "$run/qemu.pid" -incoming "exec:cat state" &
qemu_status=0
wait $! || qemu_status=$?
# A qemu that died before opening the FIFOs leaves a cat waiting for a writer: be one, briefly.
for fifo in "$run/stdout" "$run/stderr"; do
  exec 7<> "$fifo"
  exec 7>&-
done
wait "${readers[@]}"
readers=()

status=$(debugfs -R 'cat /job/status' "$run/work.img" 2> /dev/null || true)
if ! [[ $status =~ ^[0-9]+$ ]]; then
  tail -n 30 "$run/console.log" >&2 || true
  if [ "$qemu_status" -eq 124 ]; then
    log "the guest VM did not finish within $((seconds + 120)) s"
  else
    log "the guest VM ended without running the program (qemu exit status $qemu_status)"
  fi
  exit 1
fi
if [ "$status" -eq 124 ]; then
  log "the program was stopped after $seconds s"
fi

if [ -n "$out_dir" ]; then
  mkdir -p "$out_dir"
  debugfs -R "rdump /prog/out \"$run\"" "$run/work.img" 2> /dev/null
  if [ -d "$run/out" ]; then
    # The guest's user owned them there; here they belong to the caller.
    cp -R --preserve=mode,timestamps "$run/out/." "$out_dir/"
  else
    log "the program left no out folder to copy"
  fi
fi
exit "$status"
