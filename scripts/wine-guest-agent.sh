#!/bin/bash
# PID 1 of the Wine test guest (installed into its image as /usr/local/sbin/kesp-guest-agent).
# There is no init system: the kernel starts this straight after the initramfs, which keeps a
# cold boot short. kesp.mode on the kernel command line says what to do:
#   prefix  first boot of a new image, root writable: create Wine's prefix, power off.
#   serve   root read-only: start Wine's server, report READY on the console, then wait for a
#           work disk. The host saves the VM while it waits; every run resumes from there
#           with its own work disk and the job on it.
# The serial console (ttyS0) is only a log. The program's stdout and stderr leave through the
# virtio ports kesp.stdout and kesp.stderr, its exit status through job/status on the work disk.
# Not set -e: PID 1 must always reach the power-off, whatever fails on the way.
set -uo pipefail

export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
# Wine runs as the image's ordinary user kesp: as root it could write files marked read-only.
export HOME=/home/kesp USER=kesp LOGNAME=kesp LANG=C.UTF-8
# No Mono or Gecko: Wine would otherwise offer to download and install them.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

say() { echo "kesp-guest: $*"; }

as_user() {
  setpriv --reuid=kesp --regid=kesp --clear-groups -- "$@"
}

power_off() {
  sync
  echo o > /proc/sysrq-trigger
  sleep 60
}

mount_once() {
  mountpoint -q "$3" || mount -t "$1" "$2" "$3"
}

# The initramfs moved /dev, /proc, /sys and /run here already; the rest is ours.
mount_once proc proc /proc
mount_once sysfs sysfs /sys
mount_once devtmpfs devtmpfs /dev
mount_once tmpfs run /run
mkdir -p /dev/pts /dev/shm
mount_once devpts devpts /dev/pts
mount_once tmpfs shm /dev/shm

mode=
read -ra words < /proc/cmdline
for word in "${words[@]}"; do
  case $word in kesp.mode=*) mode=${word#kesp.mode=} ;; esac
done

# Wine writes escape codes when its output is a terminal: give it pipes, always.
make_prefix() {
  mount_once tmpfs tmp /tmp
  as_user wineboot -i < /dev/null 2>&1 | cat || return 1
  # The guest has no display: Wine's null graphics driver lets programs create windows
  # (message boxes, dialogs) that are never drawn.
  as_user wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f < /dev/null 2>&1 | cat || return 1
  as_user wineserver -w
  # A clean read-only root afterwards: later boots attach the disk read-only and could not
  # replay a journal.
  umount /tmp
  mount -o remount,ro / && say PREFIX-DONE
}

# Every write goes to memory from here on: the root disk is read-only, and what the VM had
# in memory is saved with it. The prefix gets a writable layer over the read-only one.
prepare_serving() {
  mount_once tmpfs tmp /tmp
  mkdir -p /run/home /run/work
  mount -t tmpfs home /run/home
  mkdir /run/home/upper /run/home/scratch
  chown kesp: /run/home/upper
  mount -t overlay home -o lowerdir="$HOME",upperdir=/run/home/upper,workdir=/run/home/scratch "$HOME"
  modprobe virtio_console
  as_user wineserver -p
  # One trivial Wine process brings up Wine's system processes and pages in what every
  # program needs; it also proves that 32-bit Wine works before the VM is saved. Its output
  # goes to a file: the system processes stay, and would keep a pipe open for ever.
  as_user wine cmd.exe /c echo warm < /dev/null > /run/warm 2>&1
  [ "$(tr -d '\r' < /run/warm)" = warm ] || { say "Wine's first process failed: $(cat /run/warm)"; return 1; }
}

# The saved VM saw an empty work disk; a run attaches one with an ext4 file system in its
# place. Read past the page cache, which still holds the empty disk's first block.
wait_for_work_disk() {
  until [ "$(dd if=/dev/vdb bs=4096 count=1 iflag=direct status=none | od -An -tx1 -j1080 -N2)" = " 53 ef" ]; do
    sleep 0.1
  done
  blockdev --flushbufs /dev/vdb
  # The disk's inode tables are left unwritten on purpose (sparse file): don't fill them now.
  mount -t ext4 -o noinit_itable /dev/vdb /run/work
  chown -R kesp: /run/work/prog
}

# The device node of the virtio port with the given name.
port() {
  local p
  for p in /sys/class/virtio-ports/*; do
    if [ "$(cat "$p/name")" = "$1" ]; then echo "/dev/${p##*/}"; fi
  done
}

run_job() {
  local job=/run/work/job status args assignment
  # The saved clock is the snapshot's; files the program writes should carry today's date.
  date -s "@$(cat "$job/now")" > /dev/null
  mapfile -d '' args < "$job/args"
  while IFS= read -r -d '' assignment; do
    # shellcheck disable=SC2163 # the assignment is NAME=value, exported as it stands
    export "$assignment"
  done < "$job/env"

  # A small disk that fills up, for the full-disk save test: 256 KiB of memory at
  # small-disk/ in the program's folder, which Wine reaches through its drive for /.
  mkdir -p /run/work/prog/small-disk
  if mount -t tmpfs -o size=256k,uid=kesp,gid=kesp small-disk /run/work/prog/small-disk; then
    as_user touch /run/work/prog/small-disk/mounted
  else
    say "could not mount the small disk: the full-disk save test skips"
  fi

  mkfifo /run/stdout /run/stderr
  cat /run/stdout > "$(port kesp.stdout)" &
  cat /run/stderr > "$(port kesp.stderr)" &
  (cd /run/work/prog && as_user timeout -k 5 "$(cat "$job/timeout")" wine "${args[@]}") \
    < /dev/null > /run/stdout 2> /run/stderr
  status=$?
  # Processes the program left behind (and Wine's own) hold the pipes open until killed.
  as_user wineserver -k
  wait
  echo "$status" > "$job/status"
  umount /run/work/prog/small-disk 2> /dev/null
  umount /run/work
}

case $mode in
  prefix)
    make_prefix
    ;;
  serve)
    if prepare_serving; then
      say READY
      wait_for_work_disk
      run_job
      say DONE
    fi
    ;;
  *)
    say "unknown kesp.mode '$mode'"
    ;;
esac
power_off
