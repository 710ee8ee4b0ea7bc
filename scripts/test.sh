#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build (build/) and one with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Both runs go to their end;
# the last lines name every test that failed, and the status is 1 when any did.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
# The last resort against a test that hangs: every program a test runs has its own deadline
# of a few minutes (tests/support/test_support.h), so a test fails with its own message long
# before this, even on a machine whose every core is busy.
timeout=1200
# One job a core: the tests with a real X server hold a resource lock, so two never run at
# once, and count as two jobs, the game's and the server's (cmake/KovLibrary.cmake).
ctest_args=(--output-on-failure --no-tests=error -j "$jobs" --timeout "$timeout")
failed=()

# run_tests NAME DIR: runs the build's tests and notes the failed ones.
run_tests() {
  if ! ctest --test-dir "$2" "${ctest_args[@]}"; then
    failed+=("$1 (the whole output: $2/Testing/Temporary/LastTest.log):")
    local list="$2/Testing/Temporary/LastTestsFailed.log"
    if [ -f "$list" ]; then
      while read -r line || [ -n "$line" ]; do failed+=("  ${line#*:}"); done < "$list"
    fi
  fi
}

echo "== normal build =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOV_WERROR=ON
cmake --build build -j "$jobs"
run_tests "normal build" build

echo "== sanitizer build =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DKOV_SANITIZE=ON -DKOV_WERROR=ON -DKOV_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt" \
  run_tests "sanitizer build" build-asan

if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed =="
  printf '%s\n' "${failed[@]}"
  exit 1
fi
echo "== all tests passed in both builds =="
