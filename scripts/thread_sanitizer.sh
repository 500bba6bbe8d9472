#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tests where threads and signal handlers meet, under ThreadSanitizer:
# the window (its own thread, in Xvfb), the terminal presenter, the signals,
# the key wait and the end-to-end runs of the program. Any report fails the
# step; scripts/tsan.supp hides only what happens inside libraries that are
# not built with the sanitizer (SDL, Mesa, X11). The reports go to files, as
# the window quiets standard error while it opens.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD:-build-tsan}
jobs=$(nproc)
tests="window_render_test window_frame_clock_test window_keys_test window_x_serial_test reliability_window_serial_test
  terminal_presenter_test terminal_keyboard_test terminal_tmux_serial_test reliability_signals_serial_test
  keyboard_wait_test e2e_start_test e2e_main_screen_test e2e_break_serial_test e2e_terminal_serial_test
  e2e_measurement_run_serial_test"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_THREAD_SANITIZE=ON -DTARVENOX_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target tarvenox tarvenox-window tarvenox_delayed_wake $tests
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp:log_path=$reports/report:halt_on_error=0:history_size=4"
failed=0
for test in $tests; do
  echo "--- $test"
  # Not the crash tests: the crash clean-up runs inside the fault's handler
  # on whichever thread faulted, which synchronises with nothing.
  "$build/$test" --gtest_brief=1 --gtest_filter='-*Crash*' || failed=1
done
if compgen -G "$reports/report.*" >/dev/null; then
  cat "$reports"/report.*
  echo "ThreadSanitizer reported the above"
  failed=1
fi
exit "$failed"
