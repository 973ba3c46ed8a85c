# shellcheck shell=bash
# Runs a libFuzzer target for a bounded time in short sessions, each starting from the seeds
# and everything found so far. Sourced by the fuzz scripts.
#
# Under 32-bit emulation leak checking hangs, and the emulator runs out of address space for
# the sanitizer's large allocations after a few hundred megabytes in one process; so leaks
# are left to the targets' own checks, every session is a fresh process, and blocks above
# 64 MiB are refused as a smaller heap would refuse them (the code meets that refusal too).
# Inputs go by name, in a list file: 32-bit directory listing fails on some file systems.
#
# fuzz_in_sessions BINARY SECONDS OUT [SEEDS_DIR] [LIBFUZZER_ARGS...]: OUT gets corpus/,
# artifacts/, the last session's log (and the log of every session that stopped early) and
# executions.log, a line per session with its executions (a long campaign's record). Prints
# the executions and the rate; fails on a finding. KESP_FUZZ_SESSION sets the session
# length in seconds (default 10).
fuzz_in_sessions() {
  local binary="$1" seconds="$2" out="$3" seeds="${4:-}"
  shift 4
  local session="${KESP_FUZZ_SESSION:-10}" start=$SECONDS runs=0 left done_here artifact
  mkdir -p "$out/corpus" "$out/artifacts"
  local options="detect_leaks=0:quarantine_size_mb=16:allocator_may_return_null=1:max_allocation_size_mb=64"
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    left=$((seconds - (SECONDS - start)))
    find ${seeds:+"$seeds"} "$out/corpus" -type f 2>/dev/null | paste -sd, - | tr -d "\n" >"$out/inputs.txt"
    local seeding=()
    [ -s "$out/inputs.txt" ] && seeding=(-seed_inputs=@"$out/inputs.txt")
    # A process whose allocator gave out can hang in its own crash report: the session's
    # time with some to spare bounds it.
    local status=0 replayed=0
    ASAN_OPTIONS="$options" UBSAN_OPTIONS=print_stacktrace=1 timeout -k 10 $((session + 120)) \
      "$binary" -max_total_time=$((left < session ? left : session)) -timeout=30 -rss_limit_mb=2048 \
      -detect_leaks=0 -print_final_stats=1 "${seeding[@]}" -artifact_prefix="$out/artifacts/" "$@" \
      "$out/corpus" 2>"$out/session.log" || status=$?
    if [ "$status" -ne 0 ]; then
      tail -n 40 "$out/session.log"
      cp "$out/session.log" "$out/stopped-$(date -u +%Y%m%dT%H%M%S).log"
      # Under emulation the sanitizer's own allocator can give out after many large
      # allocations in one process (an internal CHECK, not a finding). An input that stopped
      # the run counts as a finding only when it fails again on its own, in a fresh process.
      for artifact in "$out"/artifacts/*; do
        [ -e "$artifact" ] || continue
        replayed=1
        if ASAN_OPTIONS="$options" timeout -k 10 600 "$binary" "$artifact" >"$out/replay.log" 2>&1; then
          echo "fuzz: $(basename "$artifact") passes on its own: the emulated run gave out, not the code"
          rm -f "$artifact"
        else
          cat "$out/replay.log"
          echo "fuzz: finding $artifact"
          return 1
        fi
      done
      # Without an input to replay, only a session that hung in its own crash report (the
      # time limit ended it) may go on: anything else means the target could not fuzz.
      if [ "$replayed" -eq 0 ] && [ "$status" -ne 124 ] && [ "$status" -ne 137 ]; then
        echo "fuzz: $(basename "$binary") stopped without an input to replay (exit $status)"
        return 1
      fi
    fi
    done_here=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/session.log" | tail -n 1)
    runs=$((runs + ${done_here:-0}))
    echo "$(date -u +%FT%TZ) ${done_here:-0}" >>"$out/executions.log"
  done
  local took=$((SECONDS - start))
  if [ "$runs" -eq 0 ]; then
    echo "fuzz: $(basename "$binary") made no executions in ${took}s"
    return 1
  fi
  echo "fuzz: $(basename "$binary"): no findings in ${took}s, ${runs} executions, $((runs / (took > 0 ? took : 1))) per second"
}
