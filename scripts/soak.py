#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A bounded soak of the program: a fixed set of seeds, each one run of the
headless program (some on a pseudo-terminal, some with the terminal
presenter) with random keys, options, signals and closed or full streams.

    python3 scripts/soak.py BUILD/tarvenox [RUNS]

Fails (exit 1, one line per fault) on a hang, a death by a signal nobody
sent, an exit code other than 0, a line on standard error that is not the
program's own, a malformed report line, a half-written capture or a
temporary file left in the capture folder, or a terminal left raw.
RUNS (default 300, or TARVENOX_SOAK_RUNS) are seeds 1..RUNS, so a failure
names the seed that reproduces it.
"""
import concurrent.futures
import json
import os
import pty
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

STOP_SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT]
# Signals whose default ends the process: the program ends by them, after
# its clean-up.
FATAL_SIGNALS = [signal.SIGSEGV, signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGUSR1, signal.SIGALRM]
REPORT_FIELDS = ["time", "mode", "unitClass", "test", "elapsedSeconds", "shownPercent", "marginSeconds", "shown",
                 "result", "closingText", "passes", "nanoseconds", "nanosecondsPerPass", "loopNanoseconds"]
LIMIT_SECONDS = 60  # a hang: generous for a busy two-core machine


def scenario(seed):
    r = random.Random(seed)
    s = {"seed": seed}
    s["where"] = r.choices(["pipe", "pty", "presenter"], [70, 15, 15])[0]
    s["arguments"] = r.choice([[], [], ["/L"], ["/8"], ["/l /8"]])
    s["no87"] = r.random() < 0.4
    keys = []
    for _ in range(r.randint(0, 12)):
        keys.append(r.choices(["\r", "\x1b", "noise", "lead", "stop"], [20, 8, 40, 6, 3])[0])
    text = b""
    for key in keys:
        if key == "noise":
            text += bytes(r.randrange(256) for _ in range(r.randint(1, 8))).replace(b"\x1b", b"").replace(b"\x1c", b"")
        elif key == "lead":
            text += bytes([r.choice([0x81, 0x9f, 0xe0, 0xfc])])
        elif key == "stop":
            text += b"\x1c"  # Ctrl+\ on a terminal; a plain key from a pipe
        else:
            text += key.encode()
    s["keys"] = text
    s["signals"] = []
    if r.random() < 0.5:
        for _ in range(r.randint(1, 3)):
            kind = r.choices(["stop", "fatal"], [80, 20])[0]
            number = r.choice(STOP_SIGNALS if kind == "stop" else FATAL_SIGNALS)
            s["signals"].append((r.uniform(0.0, 0.25), number))
        s["signals"].sort()
    if s["where"] == "pipe":
        s["input"] = r.choices(["pipe", "null", "closed", "held"], [60, 15, 10, 15])[0]
        s["output"] = r.choices(["pipe", "broken", "full", "null"], [70, 10, 10, 10])[0]
    else:
        s["input"] = s["output"] = "terminal"
    # Input held open (or a terminal) never ends by itself: a last SIGTERM.
    if s["input"] in ("held", "terminal"):
        s["signals"].append((0.4 + r.uniform(0.0, 0.2), signal.SIGTERM))
    return s


def describe(s):
    return "seed %d (%s, input %s, output %s, options %s%s, signals %s)" % (
        s["seed"], s["where"], s["input"], s["output"], " ".join(s["arguments"]) or "none",
        ", NO87" if s["no87"] else "", ",".join(signal.Signals(n).name for _, n in s["signals"]) or "none")


def check_captures(folder, faults):
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    numbers = {}
    for name in names:
        match = re.fullmatch(r"(\d{4,})\.(png|json)", name)
        if not match:
            faults.append("a stray file in the capture folder: " + name)
            continue
        numbers.setdefault(match.group(1), set()).add(match.group(2))
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        if match.group(2) == "png":
            if not data.startswith(b"\x89PNG\r\n\x1a\n") or not data.endswith(b"IEND\xaeB`\x82"):
                faults.append("a half-written " + name)
        else:
            try:
                json.loads(data)
            except ValueError:
                faults.append("a half-written " + name)
    for number, kinds in numbers.items():
        if kinds != {"png", "json"}:
            faults.append("capture %s has only its %s" % (number, "".join(kinds)))


def check_report(path, faults):
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\n"):
        faults.append("the report ends inside a line")
    for number, line in enumerate(data.split(b"\n")[:-1], 1):
        try:
            fields = json.loads(line)
        except ValueError:
            faults.append("report line %d is not JSON: %r" % (number, line[:80]))
            continue
        if list(fields) != REPORT_FIELDS or fields["passes"] != 15001:
            faults.append("report line %d is not a report line: %r" % (number, line[:80]))


def handlers_installed(pid):
    # The signals are sent once the program catches SIGTERM: sent before its
    # handlers exist, any signal would only meet the default action.
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return int(line.split()[1], 16) >> (signal.SIGTERM - 1) & 1 == 1
    except OSError:
        pass
    return False


def run_one(program, s):
    faults = []
    work = tempfile.mkdtemp(prefix="tarvenox-soak-")
    try:
        captures = os.path.join(work, "captures")
        report = os.path.join(work, "report.json")
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("TARVENOX_") and k not in ("NO87", "DISPLAY", "WAYLAND_DISPLAY")}
        environment.update(TARVENOX_CAPTURE=captures, TARVENOX_REPORT=report, TERM="xterm",
                           TARVENOX_DISPLAY="terminal" if s["where"] == "presenter" else "none")
        if s["no87"]:
            environment["NO87"] = ""
        command = [program] + s["arguments"]
        master = slave = None
        stdin = stdout = subprocess.PIPE
        opened = []
        if s["where"] != "pipe":
            master, slave = pty.openpty()
            termios.tcsetattr(slave, termios.TCSANOW, termios.tcgetattr(slave))
            # setsid -c: a session of its own with the terminal as its controlling one.
            command = ["setsid", "-c"] + command
            stdin = stdout = slave
        else:
            if s["input"] == "null":
                stdin = open(os.devnull, "rb")
                opened.append(stdin)
            elif s["input"] == "closed":
                stdin = subprocess.DEVNULL  # closed by the shell before the program starts
            if s["output"] == "full":
                stdout = open("/dev/full", "wb")
                opened.append(stdout)
            elif s["output"] == "null":
                stdout = open(os.devnull, "wb")
                opened.append(stdout)
        if s["input"] == "closed":
            command = ["sh", "-c", 'exec "$0" "$@" <&-'] + command
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=environment,
                                 close_fds=True)
        for f in opened:
            f.close()
        # The slave stays open here: the terminal's settings are read after the end.
        started = time.monotonic()
        errors = b""
        pending_keys = s["keys"]
        keys_sent = False
        pending_signals = list(s["signals"])
        if s["where"] == "pipe" and s["output"] == "broken":
            child.stdout.close()
        readers = [child.stderr]
        if s["where"] == "pipe" and s["output"] == "pipe":
            readers.append(child.stdout)
        if master is not None:
            readers.append(master)
        ready_at = None  # when the program's handlers were seen
        while child.poll() is None:
            now = time.monotonic() - started
            if ready_at is None and (handlers_installed(child.pid) or now > 10):
                ready_at = now
            if now > LIMIT_SECONDS:
                child.kill()
                child.wait()
                faults.append("a hang: still running after %d s" % LIMIT_SECONDS)
                break
            # Keys go to a terminal once it is in raw mode: typed before, Ctrl+\
            # would meet the line discipline (SIGQUIT before any handler).
            raw = master is None or not termios.tcgetattr(slave)[3] & termios.ECHO
            if not keys_sent and (raw or now > 10):
                keys_sent = True
                try:
                    if master is not None:
                        os.write(master, pending_keys)
                    elif child.stdin:
                        child.stdin.write(pending_keys)
                        child.stdin.flush()
                except (BrokenPipeError, OSError):
                    pass
                if child.stdin and s["input"] == "pipe":
                    try:
                        child.stdin.close()
                    except BrokenPipeError:
                        pass
            while ready_at is not None and pending_signals and pending_signals[0][0] <= now - ready_at:
                try:
                    child.send_signal(pending_signals.pop(0)[1])
                except ProcessLookupError:
                    pass
            ready, _, _ = select.select(readers, [], [], 0.01)
            for stream in ready:
                fd = stream if isinstance(stream, int) else stream.fileno()
                try:
                    data = os.read(fd, 65536)
                except OSError:
                    data = b""
                if stream is child.stderr:
                    errors += data
                if not data:
                    readers.remove(stream)
        if child.stderr in readers:
            errors += child.stderr.read()
        code = child.returncode
        sent = {n for _, n in s["signals"]}
        if code is not None and code < 0:
            if -code not in sent or -code not in FATAL_SIGNALS:
                faults.append("ended by %s, which nobody sent" % signal.Signals(-code).name)
        elif code not in (0, None) and not faults:
            faults.append("exit code %d" % code)
        for line in errors.decode("utf-8", "replace").splitlines():
            if not line.startswith("tarvenox: "):
                faults.append("standard error: " + line[:100])
        if slave is not None:
            lflag = termios.tcgetattr(slave)[3]
            if not (lflag & termios.ECHO and lflag & termios.ICANON and lflag & termios.ISIG):
                faults.append("the terminal was left raw")
            os.close(slave)
            os.close(master)
        check_captures(captures, faults)
        check_report(report, faults)
        for stream in (child.stdin, child.stdout, child.stderr):
            if stream:
                try:
                    stream.close()
                except OSError:
                    pass
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return faults


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else int(os.environ.get("TARVENOX_SOAK_RUNS", "300"))
    started = time.monotonic()
    scenarios = [scenario(seed) for seed in range(1, runs + 1)]
    failed = 0
    workers = max(2, min(6, os.cpu_count() or 2))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for s, faults in zip(scenarios, pool.map(lambda s: run_one(program, s), scenarios)):
            if faults:
                failed += 1
                for fault in faults:
                    print("soak: %s: %s" % (describe(s), fault))
    kinds = {}
    for s in scenarios:
        kinds[s["where"]] = kinds.get(s["where"], 0) + 1
    print("soak: %d runs (%s) in %.1f s, %d failed" % (
        runs, ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())), time.monotonic() - started, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
