#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) in build-fuzz/, runs each for SECONDS on its corpus and then
# replays the committed regression corpus.  Every run stops by itself; the
# script fails when a run finds a crash, a leak, a timeout or a large
# allocation, or when a regression input fails again.
#
#   bash scripts/fuzz.sh [SECONDS]      default 120 per target
#
# Environment: FUZZ_BUILD (build-fuzz), FUZZ_WORK (fuzz-work/ci: corpora and
# crash inputs), FUZZ_PARALLEL=1 to run the targets at the same time,
# AVIMEMO_WERROR (ON: a warning fails the build).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-120}
build=${FUZZ_BUILD:-build-fuzz}
work=${FUZZ_WORK:-fuzz-work/ci}
targets=(exports reading string_info decoders picture)

mkdir -p "$build" "$work"
cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DAVIMEMO_WERROR="${AVIMEMO_WERROR:-ON}" \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)"

# Seeds: the generated ones, the sample movie and the movies other writers made.
rm -rf "$work/seeds"
"$build/make_seeds" "$work/seeds"
cp samples/sample.avi tests/fixtures/ffmpeg/*.avi tests/fixtures/writers/*.avi tests/fixtures/facts/*.avi tests/fixtures/facts/cases/*.avi \
  "$work/seeds/exports/"
# The reading is held to the exports on the same movies.
cp -r "$work/seeds/exports" "$work/seeds/reading"
"$build/make_picture_seeds" . "$work/seeds/picture"
cp tests/fixtures/pictures/*.avi tests/fixtures/facts/*.avi samples/sample.avi "$work/seeds/picture/"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local t=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  # A target with a dictionary of its own uses it.
  local dict=fuzz/avimemo.dict
  [[ -f fuzz/$t.dict ]] && dict=fuzz/$t.dict
  # The corpus grows from the seeds and from what earlier runs kept.
  "$build/fuzz_$t" -max_total_time="$seconds" -malloc_limit_mb=64 -timeout=1 \
    -dict="$dict" -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
    "$dir/corpus" "$work/seeds/$t" >"$dir/log.txt" 2>&1
}

status=0
pids=()
for t in "${targets[@]}"; do
  echo "== fuzz_$t for ${seconds}s"
  if [[ ${FUZZ_PARALLEL:-0} == 1 ]]; then
    run_target "$t" & pids+=("$!:$t")
  elif ! run_target "$t"; then
    echo "fuzz_$t FAILED; log: $work/$t/log.txt" >&2
    tail -n 40 "$work/$t/log.txt" >&2
    status=1
  fi
done
for entry in "${pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    t=${entry#*:}
    echo "fuzz_$t FAILED; log: $work/$t/log.txt" >&2
    tail -n 40 "$work/$t/log.txt" >&2
    status=1
  fi
done
for t in "${targets[@]}"; do
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec' "$work/$t/log.txt" |
    sed "s/^/fuzz_$t /" || true
done

# Every input that once failed runs once more (no fuzzing).
for t in "${targets[@]}"; do
  regress="fuzz/regress/$t"
  [[ -d $regress ]] || continue
  files=("$regress"/*)
  [[ -e ${files[0]} ]] || continue
  echo "== replaying ${#files[@]} regression inputs of fuzz_$t"
  if ! "$build/fuzz_$t" -malloc_limit_mb=64 -timeout=1 "${files[@]}" \
       >"$work/$t-regress.txt" 2>&1; then
    echo "regression input of fuzz_$t FAILED" >&2
    tail -n 40 "$work/$t-regress.txt" >&2
    status=1
  fi
done
exit $status
