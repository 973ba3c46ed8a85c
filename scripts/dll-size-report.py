#!/usr/bin/env python3
"""Reports the size of Kesp.dll: the file, each section, the imported libraries, and the
biggest contributors to the code and data that stay after linking, read from the linker
map. With --budget BYTES it fails when the file is larger."""
import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict

SECTION = re.compile(r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)\s")
INPUT = re.compile(r"^ (\.[^\s]+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT_SECTIONS = (".text", ".data", ".rdata", ".eh_frame", ".bss", ".tls", ".CRT", ".reloc")


def sections(objdump, dll):
    out = subprocess.run([objdump, "-h", dll], check=True, capture_output=True, text=True).stdout
    return [(m.group(1), int(m.group(2), 16)) for m in map(SECTION.match, out.splitlines()) if m]


def imports(objdump, dll):
    out = subprocess.run([objdump, "-p", dll], check=True, capture_output=True, text=True).stdout
    libraries, current = {}, None
    for line in out.splitlines():
        if line.startswith("\tDLL Name: "):
            current = line.split(": ", 1)[1]
            libraries[current] = 0
        elif current and re.match(r"^\t[0-9a-f]+\s+\d+", line):
            libraries[current] += 1
        elif current and not line.strip():
            current = None
    return libraries


def contributor(path):
    """An archive member counts for its archive; our objects for their source folder."""
    archive = re.search(r"([^/]+\.a)\(", path)
    if archive:
        return archive.group(1)
    source = re.search(r"/src/(\w+)/", path)
    if source:
        return "kesp src/" + source.group(1)
    if path == "dll stuff":
        return "base relocations"
    return path.rsplit("/", 1)[-1]


def contributions(map_file):
    sizes = defaultdict(lambda: defaultdict(int))
    output, pending = None, None
    in_memory_map = False
    with open(map_file, errors="replace") as lines:
        for line in lines:
            if not in_memory_map:
                in_memory_map = line.startswith("Linker script and memory map")
                continue
            top = re.match(r"^(\.\S+)\s", line)
            if top:
                output = top.group(1) if top.group(1) in OUTPUT_SECTIONS else None
                continue
            if output is None:
                continue
            # A long input section name stands alone; its address, size and file follow.
            alone = re.match(r"^ (\.\S+)\s*$", line)
            if alone:
                pending = alone.group(1)
                continue
            m = INPUT.match(line)
            if m and (m.group(1) or pending):
                size = int(m.group(3), 16)
                if size:
                    sizes[contributor(m.group(4))][output] += size
            pending = None
    return sizes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("--budget", type=int, default=0)
    parser.add_argument("--top", type=int, default=12)
    args = parser.parse_args()

    total = os.path.getsize(args.dll)
    print(f"Kesp.dll: {total} bytes ({total / 1024:.1f} KiB)")
    print("sections (bytes):")
    for name, size in sections(args.objdump, args.dll):
        print(f"  {name:<16} {size:>9}")
    print("imports (library: functions):")
    for name, count in imports(args.objdump, args.dll).items():
        print(f"  {name}: {count}")
    sizes = contributions(args.map)
    columns = (".text", ".rdata", ".eh_frame", ".data")
    print(f"biggest contributors (bytes): {'total':>8} " + " ".join(f"{c:>9}" for c in columns))
    ranked = sorted(sizes.items(), key=lambda item: -sum(item[1].values()))
    for name, by_section in ranked[: args.top]:
        row = " ".join(f"{by_section.get(c, 0):>9}" for c in columns)
        print(f"  {name:<28} {sum(by_section.values()):>8} {row}")
    if args.budget and total > args.budget:
        print(f"Kesp.dll is {total} bytes, over its budget of {args.budget}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
