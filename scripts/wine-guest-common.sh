# shellcheck shell=bash
# Sourced by wine-guest-image.sh and wine-guest-run.sh: where the guest's files live and the
# one qemu command line that boots it. A saved VM only resumes under the same devices, so the
# snapshot boot and every run must start qemu through guest_qemu alike.

# shellcheck disable=SC2034 # used by the scripts that source this one
guest_cache_root="${KESP_GUEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kesp-wine-guest}"

# The work disk's size is fixed: the guest saw this capacity when it was saved and never reads
# it again. Runs swap in their own disk of the same size.
# shellcheck disable=SC2034 # used by the scripts that source this one
guest_work_disk_size=1G

# Usage: guest_qemu SECONDS DIR MODE ROOT_RW WORK_IMG CONSOLE_LOG STDOUT_SINK STDERR_SINK [QEMU ARGS...]
# Kills qemu after SECONDS (exit status 124 then); qemu stays in the caller's process group,
# so whoever stops the caller's group stops qemu too. DIR holds vmlinuz, initrd.img and root.img;
# qemu runs with DIR as its working folder so that migration commands can name the saved
# state relative to it. MODE goes to the guest agent. ROOT_RW is "rw" only for the image's
# first boot; afterwards the root disk is read-only.
guest_qemu() {
  local seconds=$1 dir=$2 mode=$3 root_rw=$4 work=$5 console=$6 out=$7 err=$8
  shift 8
  local root_opts=readonly=on
  if [ "$root_rw" = rw ]; then root_opts=readonly=off; fi
  # -cpu max without smap=off makes qemu 7.2 crash the guest kernel at the first 32-bit Wine
  # process. mitigations=off: the page-table isolation costs a lot under emulation. The
  # program's output leaves through virtio ports: an emulated UART moves only ~100 KB/s.
  # The saved state leaves out whether the VM ran, so that a VM saved stopped resumes running.
  (cd "$dir" && exec timeout --foreground -k 10 "$seconds" qemu-system-x86_64 \
    -nodefaults -display none -no-reboot -global migration.store-global-state=off \
    -accel tcg,thread=multi -smp 2 -cpu max,smap=off -m 2048 \
    -kernel vmlinuz -initrd initrd.img \
    -append "console=ttyS0 root=/dev/vda rootfstype=ext4 $root_rw init=/usr/local/sbin/kesp-guest-agent panic=-1 mitigations=off quiet kesp.mode=$mode" \
    -drive "file=root.img,format=raw,if=virtio,$root_opts" \
    -drive "file=$(guest_qemu_escape "$work"),format=raw,if=virtio" \
    -chardev "file,id=console,path=$(guest_qemu_escape "$console")" -serial chardev:console \
    -device virtio-serial-pci \
    -chardev "file,id=stdout,path=$(guest_qemu_escape "$out")" -device virtserialport,chardev=stdout,name=kesp.stdout \
    -chardev "file,id=stderr,path=$(guest_qemu_escape "$err")" -device virtserialport,chardev=stderr,name=kesp.stderr \
    "$@")
}

# Stops a qemu that was started with -pidfile FILE, if it still runs.
guest_kill() {
  local pid
  if pid=$(cat "$1" 2> /dev/null); then kill "$pid" 2> /dev/null || true; fi
}

# qemu's option parser takes ",," for a comma inside a value.
guest_qemu_escape() {
  printf '%s' "${1//,/,,}"
}
