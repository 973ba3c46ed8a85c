#!/usr/bin/env bash
# A long fuzz campaign: runs one target until it has made a number of executions (default
# ten million), then replays everything it kept under AddressSanitizer.
#
#   scripts/fuzz-campaign.sh reader [EXECUTIONS]   the map file reader, natively
#   scripts/fuzz-campaign.sh events [EXECUTIONS]   event sequences through the simulated host,
#                                                  32-bit (under the emulator on this kernel)
#
# The campaign build has UndefinedBehaviorSanitizer and the targets' own checks (invariants
# after every step, every block of the product's given back) but not AddressSanitizer, whose
# large-block allocator makes each input several times slower; the C library's heap checks
# stay on. Without the sanitizer's allocation limit, the product's blocks above 64 MiB are
# refused by its allocation seam (tests/host/product_heap.h), as the sanitizer build refuses
# them.
# At the end every input of the corpus runs once in the AddressSanitizer build.
#
# The campaign resumes: build/fuzz-campaign/TARGET keeps the corpus and executions.log, a
# line per session (time, executions, running total); a second call goes on from the total.
# KESP_FUZZ_SESSION sets a session's length in seconds (default 600), KESP_FUZZ_JOBS the
# processes that fuzz side by side (default 1). The native target uses libFuzzer's own fork
# mode for them (one process, a worker per job); under the emulator fork mode's parent sees
# no coverage from its workers, so the 32-bit target starts its jobs as separate processes.
# A finding stops the campaign with the input in artifacts/ and exits 1. To stop it between
# findings without losing the session's executions, send SIGINT to the fuzzing processes
# (pkill -INT -f FUZZER): the session is logged and the script exits 130. Needs the builds
# that scripts/test.sh makes (linux-native for the reader's seeds).
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?reader or events}"
wanted="${2:-10000000}"
out="$PWD/build/fuzz-campaign/$target"  # absolute: the events target works in a folder of its own
session="${KESP_FUZZ_SESSION:-600}"
jobs="${KESP_FUZZ_JOBS:-1}"
scratch=""  # a folder of the campaign's own for the target's files, emptied after each session
mkdir -p "$out/corpus" "$out/artifacts" "$out/seeds"
rm -f "$out"/session-*.log
export UBSAN_OPTIONS=print_stacktrace=1

case "$target" in
  reader)
    KESP_FUZZ_SEEDS="$out/seeds" ./build/linux-native/tests/core/kesp_core_tests \
      --gtest_brief=1 --gtest_filter='MapFileFuzzSeeds.*' >/dev/null
    presets=(native-fuzz-campaign native-fuzz) binary=map_reader_fuzz max_len=16384 checked_options=detect_leaks=1
    largest_block_mb=64
    fork_mode=1
    ;;
  events)
    presets=(linux-fuzz-campaign linux-fuzz) binary=event_sequence_fuzz
    # Inputs of at most 128 bytes: sequences of some ten to twenty calls, nested ones
    # included. Longer inputs, which the fuzzer grows towards, make each run ten times slower
    # (every call is followed by checks over the whole map).
    max_len=128
    # Under the emulator an input that grows grids of tens of megabytes takes seconds, and
    # the fuzzer learns to prefer such inputs: grids above 1 MiB are refused, so the same
    # actions meet the refusal of memory instead. (Saving, resizing and sub-layers over grids
    # of 4 MiB still took two thirds of the time.) The replay allows blocks of 32 MiB: with the
    # test command's 64 MiB, inputs that grow grids up to that size exhaust the emulated 32-bit
    # address space sooner (see below); below 32 MiB it refuses libFuzzer's own 20 MiB buffer.
    # Leak checking hangs under the emulator; the target counts the product's blocks itself.
    largest_block_mb=1
    # Each input saves into a scratch folder of its own (under TMPDIR), here inside the
    # campaign's folder, in memory where there is /dev/shm: a save's flush to disk is free.
    # A process removes its folder when it ends; the folders of interrupted ones go after
    # their session.
    scratch_parent=/dev/shm
    [ -w "$scratch_parent" ] || scratch_parent="${TMPDIR:-/tmp}"
    scratch="$scratch_parent/kesp-fuzz-campaign-events"
    mkdir -p "$scratch"
    export TMPDIR="$scratch"
    checked_options=detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=32
    fork_mode=0
    ;;
  *) echo "fuzz-campaign: unknown target $target (reader or events)" >&2; exit 2 ;;
esac
# The fast build fuzzes; the checked one (the test command's) replays the corpus at the end.
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "$binary" >/dev/null
done
fast="$PWD/build/${presets[0]}/tests/fuzz/$binary"
checked="$PWD/build/${presets[1]}/tests/fuzz/$binary"

total=$(awk 'END { print $3 + 0 }' "$out/executions.log" 2>/dev/null || echo 0)
while [ "$total" -lt "$wanted" ]; do
  # Inputs go by name, in a list file: 32-bit directory listing fails on some file systems.
  find "$out/seeds" "$out/corpus" -type f | paste -sd, - | tr -d "\n" >"$out/inputs.txt"
  seeding=()
  [ -s "$out/inputs.txt" ] && seeding=(-seed_inputs=@"$out/inputs.txt")
  # Jobs share the corpus folder; each starts from everything found before its session.
  common=(-max_total_time="$session" -timeout=30 -rss_limit_mb=2048 -max_len="$max_len"
    "${seeding[@]}" -artifact_prefix="$out/artifacts/" "$out/corpus")
  pids=()
  if [ "$fork_mode" -eq 1 ]; then
    KESP_LARGEST_PRODUCT_BLOCK_MB="$largest_block_mb" timeout -k 10 $((session + 300)) "$fast" -fork="$jobs" "${common[@]}" 2>"$out/session-1.log" &
    pids+=($!)
  else
    for job in $(seq "$jobs"); do
      KESP_LARGEST_PRODUCT_BLOCK_MB="$largest_block_mb" timeout -k 10 $((session + 300)) "$fast" -runs=$(((wanted - total + jobs - 1) / jobs)) \
        -print_final_stats=1 "${common[@]}" 2>"$out/session-$job.log" &
      pids+=($!)
    done
  fi
  failed=() interrupted=0
  for job in $(seq ${#pids[@]}); do
    status=0
    wait "${pids[job - 1]}" || status=$?
    # libFuzzer leaves with 72 on SIGINT, after its final statistics.
    if [ $status -eq 72 ]; then interrupted=1; elif [ $status -ne 0 ]; then failed+=("$job"); fi
  done
  [ -n "$scratch" ] && rm -rf "${scratch:?}"/*
  # A process prints its statistics once per signal it gets: the first count of each log.
  # Fork mode's progress lines start with the executions so far: its last one is the total.
  done_here=$(awk 'FNR == 1 { seen = 0; n += last; last = 0 }
                   /^stat::number_of_executed_units:/ && !seen { n += $2; seen = 1 }
                   /^#[0-9]+: cov:/ { last = substr($1, 2) + 0 }
                   END { print n + last }' "$out"/session-*.log)
  total=$((total + ${done_here:-0}))
  echo "$(date -u +%FT%TZ) ${done_here:-0} $total" >>"$out/executions.log"
  if [ ${#failed[@]} -eq 0 ] && [ $interrupted -eq 1 ]; then
    echo "fuzz campaign ($target): interrupted after $total executions; run it again to go on"
    exit 130
  fi
  if [ ${#failed[@]} -gt 0 ]; then
    for job in "${failed[@]}"; do tail -n 40 "$out/session-$job.log"; done
    echo "fuzz campaign ($target): finding in $out/artifacts after $total executions"
    exit 1
  fi
done
echo "fuzz campaign ($target): $total executions, no findings; replaying the corpus under AddressSanitizer"

# The sanitizer keeps freed blocks mapped for a while (its quarantine). Under the emulator,
# inputs that free many large grids exhaust the 32-bit address space with them, and the
# sanitizer's allocator then fails its own check (in asan_poisoning, in no input's code). So
# the corpus goes in batches; a batch that fails runs again one input per process, and an
# input that fails that check alone runs once more without the quarantine. Only an input's
# own failure counts.
export CHECKED="$checked" REPLAY_LOGS="$out/replay-logs" ASAN_OPTIONS="$checked_options"
rm -rf "$REPLAY_LOGS" && mkdir -p "$REPLAY_LOGS"
# shellcheck disable=SC2016 # the batch's script expands its own arguments and variables
find "$out/corpus" -type f -print0 | xargs -0 -r -P "$jobs" -n 40 sh -c '
  log=$(mktemp "$REPLAY_LOGS/batch.XXXXXX")
  "$CHECKED" "$@" >/dev/null 2>"$log" && { rm -f "$log"; exit 0; }
  for input in "$@"; do
    "$CHECKED" "$input" >/dev/null 2>"$log.input" && continue
    if grep -q "CHECK failed: asan_poisoning" "$log.input" &&
      ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=0" "$CHECKED" "$input" >/dev/null 2>"$log.input"; then
      echo "$input" >>"$log.without-quarantine"
      continue
    fi
    tail -n 60 "$log.input"
    exit 255
  done
  rm -f "$log.input" && mv "$log" "$log.retried-one-by-one"' replay
echo "fuzz campaign ($target): $(find "$out/corpus" -type f | wc -l) inputs replayed under AddressSanitizer, no findings" \
  "($(find "$REPLAY_LOGS" -name "*.retried-one-by-one" | wc -l) batches again one input per process," \
  "$(cat "$REPLAY_LOGS"/*.without-quarantine 2>/dev/null | wc -l) inputs without the quarantine)"
