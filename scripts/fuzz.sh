#!/usr/bin/env bash
# Runs a fuzzing campaign of one entry point (fuzz/fuzz_target.h; `kov_fuzz --list`) with
# AFL++, and prints what it did.
#
#   bash scripts/fuzz.sh TARGET [MINUTES]      (default 60 minutes of wall time)
#
# kov_fuzz is built with afl-g++ in AFL++'s classic GCC mode, with AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-afl/ (its persistent loop comes from AFL++'s
# compiler runtime); the seeds are made by the normal build (build/fuzz/seeds/TARGET) and
# joined by the committed corpus (fuzz/corpus/TARGET), with the dictionary
# fuzz/dict/TARGET.dict when there is one, and by what the target's last campaign found.
# An input that runs longer than a second is a hang. The campaign runs where the whole file system is read-only but for its output and
# a small scratch file system, so what an input names cannot touch the machine's files
# (needs root, for the mount namespace). Findings are in build-afl/campaigns/TARGET.N/:
# crashes/ and hangs/; minimise one with afl-tmin, fix it, and add it to fuzz/corpus/TARGET.
# At the end: executions, paths, crashes, hangs, wall time and CPU time of the campaign.
# FUZZ_BUILD=0 runs what is built already (for campaigns side by side); FUZZ_JOBS sets the
# build's parallel jobs (2).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

target=${1:-}
minutes=${2:-60}
if [ -z "$target" ] || ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET [MINUTES]" >&2
  exit 2
fi
for tool in afl-fuzz afl-g++ afl-gcc unshare; do
  command -v "$tool" > /dev/null || { echo "fuzz.sh: $tool is missing (scripts/install-deps.sh installs afl++)" >&2; exit 1; }
done

jobs=${FUZZ_JOBS:-2}
if [ "${FUZZ_BUILD:-1}" != 0 ]; then
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOV_WERROR=ON > /dev/null
  fi
  cmake --build build -j "$jobs" --target fuzz_seeds kov_fuzz > /dev/null
  if [ ! -f build-afl/CMakeCache.txt ]; then
    CC=afl-gcc CXX=afl-g++ AFL_QUIET=1 cmake -S . -B build-afl -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKOV_SANITIZE=ON -DKOV_AFL=ON -DKOV_BUILD_TESTS=OFF -DKOV_BUILD_BENCH=OFF > /dev/null
  fi
  AFL_QUIET=1 cmake --build build-afl -j "$jobs" --target kov_fuzz > /dev/null
fi
if ! build/fuzz/kov_fuzz --list | grep -qx "$target"; then
  echo "fuzz.sh: no entry point $target; there are: $(build/fuzz/kov_fuzz --list | tr '\n' ' ')" >&2
  exit 2
fi

campaigns=$root/build-afl/campaigns
mkdir -p "$campaigns"
n=1
while [ -e "$campaigns/$target.$n" ]; do n=$((n + 1)); done
out=$campaigns/$target.$n
mkdir -p "$out/seeds" "$out/scratch"
# The made seeds and the committed corpus; a target may have only one of them.
for folder in "build/fuzz/seeds/$target" "fuzz/corpus/$target"; do
  if [ -d "$folder" ] && [ -n "$(ls -A "$folder")" ]; then cp "$folder"/* "$out/seeds/"; fi
done
if [ -z "$(ls -A "$out/seeds")" ]; then
  echo "fuzz.sh: no seeds for $target (build/fuzz/seeds/$target, fuzz/corpus/$target)" >&2
  exit 1
fi
# A campaign goes on from the inputs the target's last campaign found (not the seeds it
# started from, which are here already).
last=$campaigns/$target.$((n - 1))/findings/default/queue
if [ -d "$last" ]; then
  for f in "$last"/id:*; do
    case $f in *,orig:*) continue ;; esac
    cp "$f" "$out/seeds/last-$(basename "$f" | cut -d, -f1 | tr : -)"
  done
fi
dictionary=()
if [ -f "fuzz/dict/$target.dict" ]; then dictionary=(-x "$root/fuzz/dict/$target.dict"); fi

# A short calibration of each input, so a campaign going on from thousands starts in minutes.
export AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_AFFINITY=1 AFL_FAST_CAL=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1100:hard_rss_limit_mb=2500
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export TMPDIR=$out/scratch

echo "fuzz.sh: $target for $minutes minutes into $out"
start=$(date +%s)
# In a mount namespace of its own: the output folder stays writable, everything else is
# remounted read-only, and the entry points' scratch folder is a small tmpfs.
/usr/bin/time -f "%U %S" -o "$out/cpu" unshare --mount --propagation private bash -c '
  set -e
  out=$1; shift
  mount --bind "$out" "$out"
  for m in $(awk "{print \$5}" /proc/self/mountinfo | sort -u); do
    [ "$m" = "$out" ] || mount -o remount,bind,ro "$m" 2> /dev/null || true
  done
  mount -t tmpfs -o size=256m tmpfs "$out/scratch"
  exec "$@"
' fuzz-sandbox "$out" \
  afl-fuzz -i "$out/seeds" -o "$out/findings" -m none -t 1000 -V $((minutes * 60)) "${dictionary[@]}" \
    -- "$root/build-afl/fuzz/kov_fuzz" "$target" > "$out/afl.log" 2>&1 || true
wall=$(( $(date +%s) - start ))

stats=$out/findings/default/fuzzer_stats
if [ ! -f "$stats" ]; then
  echo "fuzz.sh: the campaign did not start; see $out/afl.log" >&2
  tail -20 "$out/afl.log" >&2
  exit 1
fi
field() { awk -F' *: *' -v k="$1" '$1 == k {print $2}' "$stats"; }
cpu=$(awk 'NF == 2 {printf "%.0f", $1 + $2}' "$out/cpu")
printf 'target %s\nexecutions %s\npaths %s\ncrashes %s\nhangs %s\nwall_seconds %s\ncpu_seconds %s\n' \
  "$target" "$(field execs_done)" "$(field corpus_count)" "$(field saved_crashes)" "$(field saved_hangs)" "$wall" \
  "$cpu"
echo "findings: $out/findings/default/crashes $out/findings/default/hangs"
