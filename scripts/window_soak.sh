#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window soak: runs of the program in its window under Xvfb, each ended
# one way, chosen from a fixed seed so that every run of the soak is the
# same: Escape, Pause, Ctrl+Break, SIGTERM, the window destroyed by another
# client, the program's connection killed by the server, the X server
# killed. Each is first given, or not, a Return (a measurement run) and a
# moment to take it. Fails on an abort, a hang, a wrong exit code, a lost
# "*Break*" or a line on standard error that is not the program's own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
program=$(realpath "$build/tarvenox")
runs=${TARVENOX_SOAK_RUNS:-100}
RANDOM=${TARVENOX_SOAK_SEED:-2801}
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

startServer() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  server=$!
  disown "$server"  # its end by SIGKILL is the soak's own doing, not a job to report
  for _ in $(seq 500); do [ -s "$work/display" ] && break; sleep 0.02; done
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

ways=(escape pause ctrlbreak sigterm destroy killclient escape pause sigterm destroy)
lost="tarvenox: the display connection was lost"
failures=0
startServer
for run in $(seq "$runs"); do
  # A few runs end with the X server itself gone.
  if [ $((run % 25)) = 0 ]; then way=killserver; else way=${ways[RANDOM % ${#ways[@]}]}; fi
  measure=$((RANDOM % 2))
  pause=$((RANDOM % 4))
  TARVENOX_DISPLAY=window TARVENOX_SCALE=1 "$program" <&- >"$work/out" 2>"$work/err" &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^TARVENOX$' 2>/dev/null | head -n 1)
  if [ -n "$window" ]; then
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
    [ "$measure" = 1 ] && xdotool key Return
    sleep "0.$pause"
    case $way in
      escape) xdotool key Escape ;;
      pause) xdotool key Pause ;;
      ctrlbreak) xdotool key ctrl+Pause ;;
      sigterm) kill -TERM "$pid" ;;
      destroy) xdotool windowclose "$window" ;;
      killclient) xdotool windowkill "$window" ;;
      killserver) kill -KILL "$server" ;;
    esac
  fi
  # A hang is ended after a minute, and counted as its exit code.
  for _ in $(seq 3000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  kill -KILL "$pid" 2>/dev/null || true
  code=0
  { wait "$pid" || code=$?; } 2>/dev/null
  expected=0 error=
  case $way in
    killclient | killserver) expected=1 error=$lost ;;
  esac
  breaks=$(grep -c -F '*Break*' "$work/out" || true)
  wrong=
  if [ -z "$window" ]; then wrong="no window"
  elif [ "$code" != "$expected" ]; then wrong="exit code $code, not $expected"
  elif [ "$way" = escape ] && [ "$breaks" != 0 ]; then wrong="a break after Escape"
  elif [ "$way" != escape ] && [ "$breaks" != 1 ]; then wrong="*Break* $breaks times in the transcript"
  elif [ "$(cat "$work/err")" != "$error" ]; then wrong="standard error: $(head -c 300 "$work/err")"
  fi
  if [ -n "$wrong" ]; then
    echo "run $run ($way, measure $measure, 0.${pause}s): $wrong"
    failures=$((failures + 1))
  fi
  if [ "$way" = killserver ]; then
    while kill -0 "$server" 2>/dev/null; do sleep 0.02; done
    startServer
  fi
done
echo "window soak: $runs runs, $failures failed"
[ "$failures" = 0 ]
