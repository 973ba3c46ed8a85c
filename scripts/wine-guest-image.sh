#!/usr/bin/env bash
# Builds, once, the emulated x86_64 Debian guest in which the Windows tests run under 32-bit
# Wine (this machine's kernel runs no 32-bit code, so Wine cannot run on it directly), and
# prints the folder that holds it: kernel, initrd, root image and the saved running VM that
# wine-guest-run.sh resumes. The folder is named by a hash of everything that goes into it,
# so a change to these scripts, the package list, qemu or the apt sources builds a new one.
# Progress goes to stderr; stdout is only the folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-guest-common.sh"

guest_packages=linux-image-cloud-amd64,initramfs-tools,mount,wine,wine32:i386,procps

log() { echo "wine-guest-image: $*" >&2; }
die() { log "$*"; exit 1; }

# The guest installs from where this machine installs: its own apt sources file is
# mmdebstrap's mirror argument (deb822 or one-line form).
apt_sources() {
  local f
  for f in ${KESP_GUEST_APT_SOURCES:-} /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
    if [ -f "$f" ] && grep -Eq '^[[:space:]]*(deb[[:space:]]|Types:.*deb)' "$f"; then
      echo "$f"
      return
    fi
  done
  die "found no apt sources file to install the guest from (set KESP_GUEST_APT_SOURCES)"
}

for tool in qemu-system-x86_64 mmdebstrap mke2fs timeout flock; do
  command -v "$tool" > /dev/null || die "$tool is missing: run scripts/install-prerequisites.sh"
done

sources=$(apt_sources)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
key=$({ cat "$here/wine-guest-image.sh" "$here/wine-guest-common.sh" "$here/wine-guest-agent.sh" \
          "$sources"; echo "$suite"; qemu-system-x86_64 --version; } | sha256sum | cut -c1-16)
dest="$guest_cache_root/$key"
if [ -f "$dest/state" ]; then
  echo "$dest"
  exit 0
fi

[ "$(id -u)" -eq 0 ] || die "building the guest needs root (mmdebstrap --mode=root)"
mkdir -p "$guest_cache_root"
# One build at a time; a second caller waits and then finds the folder built.
exec 9> "$guest_cache_root/.lock-$key"
flock 9
if [ -f "$dest/state" ]; then
  echo "$dest"
  exit 0
fi
# Whatever an aborted build left is garbage now that we hold the lock. A build killed inside
# mmdebstrap can leave the chroot's /dev, /proc and /sys mounted: detach those first.
for stale in "$guest_cache_root/.build-$key".*; do
  findmnt -rn -o TARGET | while read -r mnt; do
    mnt=$(printf '%b' "$mnt")
    case $mnt in "$stale"/*) umount -l "$mnt" 2> /dev/null || true ;; esac
  done
  rm -rf --one-file-system "$stale"
done
build=$(mktemp -d "$guest_cache_root/.build-$key.XXXXXX")
chmod 755 "$build"  # apt's download user must reach the lists inside
cleanup() {
  guest_kill "$build/qemu.pid"
  rm -rf --one-file-system "$build"
}
trap cleanup EXIT
# Signals end the script through its EXIT trap, which stops qemu too.
trap 'exit 130' INT
trap 'exit 143' TERM
root="$build/rootfs"
started=$SECONDS

log "installing Debian $suite with Wine into $root (a few minutes)"
# A small initrd that only knows the guest's own disks: it loads faster than Debian's.
# shellcheck disable=SC2016 # the hooks' $1 is mmdebstrap's, expanded when they run
mmdebstrap --mode=root --variant=apt --architectures=amd64,i386 --include="$guest_packages" \
  --essential-hook='mkdir -p "$1/etc/initramfs-tools/conf.d" "$1/usr/share/initramfs-tools/modules.d"' \
  --essential-hook='printf "MODULES=list\nRESUME=none\n" > "$1/etc/initramfs-tools/conf.d/kesp"' \
  --essential-hook='printf "virtio_pci\nvirtio_blk\n" > "$1/usr/share/initramfs-tools/modules.d/kesp"' \
  "$suite" "$root" "$sources" >&2 || die "mmdebstrap failed"

kernels=("$root"/boot/vmlinuz-*)
if [ ${#kernels[@]} -ne 1 ] || [ ! -f "${kernels[0]}" ]; then die "expected one kernel in $root/boot"; fi
cp "${kernels[0]}" "$build/vmlinuz"
cp "$root/boot/initrd.img-${kernels[0]#*/boot/vmlinuz-}" "$build/initrd.img"
install -m 755 "$here/wine-guest-agent.sh" "$root/usr/local/sbin/kesp-guest-agent"
# The user Wine runs as (the agent says why).
echo 'kesp:x:1000:1000::/home/kesp:/bin/bash' >> "$root/etc/passwd"
echo 'kesp:x:1000:' >> "$root/etc/group"
install -d -o 1000 -g 1000 "$root/home/kesp"

# Room on top of the files for Wine's prefix, made at the first boot.
size_mb=$(( $(du -sm "$root" | cut -f1) * 5 / 4 + 1024 ))
mke2fs -q -t ext4 -L kesp-root -d "$root" "$build/root.img" "${size_mb}M" >&2 || die "mke2fs failed"
rm -rf --one-file-system "$root"
truncate -s "$guest_work_disk_size" "$build/work.img"

log "first boot: creating Wine's prefix"
guest_qemu 1200 "$build" prefix rw "$build/work.img" "$build/prefix-console.log" /dev/null /dev/null \
  -pidfile "$build/qemu.pid" &
wait $! || { tail -n 30 "$build/prefix-console.log" >&2; die "the prefix boot failed"; }
grep -q 'kesp-guest: PREFIX-DONE' "$build/prefix-console.log" \
  || { tail -n 30 "$build/prefix-console.log" >&2; die "Wine's prefix was not created"; }

log "second boot: starting Wine and saving the running VM"
mkfifo "$build/monitor"
guest_qemu 1200 "$build" serve ro "$build/work.img" "$build/serve-console.log" /dev/null /dev/null \
  -pidfile "$build/qemu.pid" -monitor stdio < "$build/monitor" > "$build/monitor.log" 2>&1 &
qemu_pid=$!
exec 8> "$build/monitor"
until grep -q 'kesp-guest: READY' "$build/serve-console.log" 2> /dev/null; do
  kill -0 "$qemu_pid" 2> /dev/null \
    || { tail -n 30 "$build/serve-console.log" >&2; die "the guest stopped before Wine was ready"; }
  sleep 0.5
done
# Saved stopped: memory saved while the emulated processors still write to it can come back
# inconsistent (seen: guests that resumed into a kernel BUG or a stuck CPU). Without the
# run state in the stream (guest_qemu), every run resumes running all the same. The shell
# that receives the state marks the end of the stream, so we know when to ask how it went.
echo stop >&8
echo 'migrate "exec:cat > state.part && touch state.received"' >&8
until [ -f "$build/state.received" ]; do
  kill -0 "$qemu_pid" 2> /dev/null || die "qemu stopped while saving the VM"
  sleep 0.5
done
echo 'info migrate' >&8
echo quit >&8
exec 8>&-
wait "$qemu_pid" || true
grep -q 'Migration status: completed' "$build/monitor.log" \
  || { cat "$build/monitor.log" >&2; die "saving the VM failed"; }

rm -f "$build/monitor" "$build/state.received" "$build/work.img"
mv "$build/state.part" "$build/state"
mv "$build" "$dest"
trap - EXIT
log "built $dest in $((SECONDS - started)) s"

# Older guests (earlier keys) are only taking space now.
for old in "$guest_cache_root"/* "$guest_cache_root"/.lock-*; do
  case $old in "$dest" | *"/.lock-$key") ;; *) rm -rf --one-file-system "$old" ;; esac
done
echo "$dest"
