#!/usr/bin/env python3
"""Kills `slotgame tui` sessions at random moments and checks what a restart keeps.

Each session plays seeded random steps (spins, dice rolls, bingo balls, egg
breaks, and the taps that answer their windows) on a data directory of its
own, first through to the end (the uninterrupted run, whose balance and owed
prizes after every step are recorded), then again with the same lines, killed
with SIGKILL at a seeded random step and delay. A restart on the killed run's
data directory must show the balance before the step in progress or after it,
each with the prizes then owed (shown in a window, not collected) paid at
start, and nothing owed any more: an owed prize lost or paid twice shows as a
balance that is neither.

    python3 tools/killtest.py [--sessions N] [--steps N] [--seed S] [--jobs J]
                              [--slotgame build/rel/app/slotgame] [--keep]
"""

import argparse
import os
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

PREAMBLE = [
    "net offline",
    "sdk debug 1",
    "sdk ad-available 1",
    "ui tap window:Popup_Privacy/Button_Accept",
    "wait 0.9",
    "ui tap window:Popup_Survey/bt_old",
    "wait 1",
    "ui tap window:pack_guide/bt_collect",
    "wait 3",
    "ui tap window:Popup_NetWork/bt_close",
    "wait 1",
    "ui tap window:dailybonus/bt_close",
    "wait 3",
    "ui tap window:Popup_start/bt_close",
    "wait 1",
    "ui tap window:pig_start/bt_close",
    "wait 1",
    "lobby guide",
    "wait 1",
    "ui tap window:Popup_Personal/bt_close",
    "wait 1",
    "debug level 30",
    "challenge skip",
]

PROBES = ["expect coins == -1", "expect prize.owedcoins == -1"]
ACTUAL = re.compile(r'failed: (\S+) == -1 \(actual "([^"]*)"\)')
SCOPE = re.compile(r"^-- (window (\S+)|screen) \(frame")
ENTRY = re.compile(r"^\s*(\d+) button\s+(.*?)\s+\[([^\]]+)\](.*)$")
# Buttons that answer a window, best first.
ANSWERS = ["/Get", "/n7", "/bt_collect", "/collect", "/bt_collect_normal", "/bt_ok", "/ok", "/OK", "/go",
           "/bt_close", "/close", "/Button_Accept", "/bt_old"]
EGG_ICON = "root/theme_fixtureplain/gameui/topbar/n20/list#2"


class Session:
    """One tui process: lines in, the probes after each step out."""

    def __init__(self, exe, data, seed):
        self.proc = subprocess.Popen(
            [exe, "--data-dir", data, "--clock", "virtual", "--seed", str(seed), "tui"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.listing = []

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def step(self, line, timeout=120):
        """Runs a line, then the probes; answers (coins, owed) and the listing after the line."""
        if line:
            self.send(line)
        for p in PROBES:
            self.send(p)
        got = {}
        # The listing the line left: the last one printed before the first probe's answer.
        listing, block = [], []
        deadline = time.time() + timeout
        while len(got) < len(PROBES):
            try:
                text = self.lines.get(timeout=max(0.1, deadline - time.time()))
            except queue.Empty:
                raise RuntimeError("no answer to: " + line)
            if text is None:
                raise RuntimeError("the game ended at: " + line)
            m = ACTUAL.search(text)
            if m and not text.startswith("["):
                if not got:
                    listing = block
                got[m.group(1)] = m.group(2)
                continue
            if SCOPE.match(text):
                block = [text]
            else:
                block.append(text)
        self.listing = listing
        return int(got["coins"]), int(got["prize.owedcoins"])

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.kill()


def parse(listing):
    scope = None
    buttons = []
    for text in listing:
        m = SCOPE.match(text)
        if m:
            scope = m.group(2) if m.group(2) else "screen"
            continue
        e = ENTRY.match(text)
        if e:
            buttons.append((int(e.group(1)), e.group(2), e.group(3), "cannot be tapped" not in e.group(4),
                            "guide points here" in e.group(4) or e.group(2).startswith("guide:")))
    return scope, buttons


def next_line(rng, listing, want, state):
    """The next line for the activity `want`, given what the screen shows."""
    if state["queue"]:
        return state["queue"].pop(0)
    scope, buttons = parse(listing)
    for n, _label, _path, tappable, guided in buttons:
        if guided and tappable:
            return "tap %d" % n
    if scope not in (None, "screen"):
        if want == "egg" and scope == "Pack_EasterCarnival":
            eggs = [b for b in buttons if "/eggs/egg" in b[2] and b[3]]
            if state["hammers"] <= 0:
                state["hammers"] = 3
                return "egg hammers 3"
            if eggs:
                state["hammers"] -= 1
                state["queue"] = ["wait 8"]
                return "ui tap " + rng.choice(eggs)[2]
        if want == "bingo" and scope == "pack_bingo":
            return "bingo bot 1"
        if want == "dice" and scope == "pack_christmas":
            if state["dice"] <= 0:
                state["dice"] = 3
                return "dice add 3"
            state["dice"] -= 1
            return "dice roll 1"
        for suffix in ANSWERS:
            for _n, _label, path, tappable, _g in buttons:
                if tappable and path.endswith(suffix):
                    # Windows close, and coins fly, over the next frames.
                    state["queue"] = ["wait 2"]
                    return "ui tap " + path
        return "wait 1"
    if want == "bingo":
        if state["where"] == "theme":
            state["where"] = "lobby"
            state["queue"] = ["wait 3"]
            return "game back"
        if not state["bingoBalls"]:
            state["bingoBalls"] = True
            return "bingo balls 30"
        return "ui tap root/mainui/bingo"
    if state["where"] == "lobby":
        state["where"] = "theme"
        state["queue"] = ["wait 5"]
        return "game enter theme_fixtureplain"
    if want == "spin":
        return "spin 1"
    if want == "dice":
        if state["dice"] <= 0:
            state["dice"] = 3
            return "dice add 3"
        state["dice"] -= 1
        return "dice roll 1"
    state["queue"] = ["wait 1"]
    return "ui tap " + EGG_ICON


args_trace = False


def reference(exe, data, seed, steps):
    """The uninterrupted run: its lines and the (coins, owed) after each."""
    rng = random.Random(seed)
    s = Session(exe, data, seed)
    lines, states = [], []
    try:
        states.append(s.step(""))
        for line in PREAMBLE:
            lines.append(line)
            states.append(s.step(line))
        state = {"where": "lobby", "hammers": 0, "dice": 0, "bingoBalls": False, "queue": []}
        want, left = "spin", 0
        for _ in range(steps):
            # Each activity for a run of steps: reaching one takes a few taps.
            if left <= 0:
                want, left = rng.choice(["spin", "dice", "bingo", "bingo", "egg"]), rng.randint(10, 20)
            left -= 1
            line = next_line(rng, s.listing, want, state)
            if args_trace:
                print(line, file=sys.stderr)
            lines.append(line)
            states.append(s.step(line))
    finally:
        s.close()
    return lines, states


def killed(exe, data, seed, lines, states, at, delay):
    """Plays `lines` up to `at`, kills inside line `at`; answers the mismatches seen before."""
    s = Session(exe, data, seed)
    drift = 0
    try:
        if s.step("") != states[0]:
            drift += 1
        for i, line in enumerate(lines[:at]):
            if s.step(line) != states[i + 1]:
                drift += 1
        s.send(lines[at])
        time.sleep(delay)
    finally:
        s.kill()
    return drift


def restart(exe, data, seed):
    s = Session(exe, data, seed)
    try:
        s.step("")
        return s.step("wait 3")
    finally:
        s.close()


def one(args, i):
    seed = args.seed * 100003 + i
    rng = random.Random(seed ^ 0x5EED)
    root = tempfile.mkdtemp(prefix="killtest-")
    try:
        lines, states = reference(args.slotgame, os.path.join(root, "ref"), seed, args.steps)
        # Most kills go into a step that changes the balance or what is owed.
        changing = [k for k in range(len(PREAMBLE) // 2, len(lines)) if states[k] != states[k + 1]]
        if changing and rng.random() < 0.7:
            at = rng.choice(changing)
        else:
            at = rng.randrange(len(PREAMBLE) // 2, len(lines))
        delay = rng.uniform(0, args.max_delay)
        data = os.path.join(root, "kill")
        drift = killed(args.slotgame, data, seed, lines, states, at, delay)
        coins, owed = restart(args.slotgame, data, seed)
        before, after = states[at], states[at + 1]
        ok_before = coins == before[0] + before[1]
        ok_after = coins == after[0] + after[1]
        verdict = "before" if ok_before and before != after else "after" if ok_after else \
            "unchanged" if ok_before else "neither"
        if owed != 0:
            verdict = "owed-left"
        return dict(i=i, seed=seed, line=lines[at], at=at, delay=delay, coins=coins, owed=owed,
                    before=before, after=after, verdict=verdict, drift=drift,
                    owedAtKill=before[1] > 0 or after[1] > 0)
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sessions", type=int, default=100)
    ap.add_argument("--steps", type=int, default=40)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--max-delay", type=float, default=0.06, help="seconds after the line before the kill")
    ap.add_argument("--slotgame", default="build/rel/app/slotgame")
    ap.add_argument("--keep", action="store_true", help="keep the data directories")
    args = ap.parse_args()
    if not os.access(args.slotgame, os.X_OK):
        print("killtest: no program at " + args.slotgame, file=sys.stderr)
        return 2
    results, errors = [], []
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(one, args, i) for i in range(args.sessions)]
        for f in futures:
            try:
                results.append(f.result())
            except Exception as e:  # a session that could not run is counted, not hidden
                errors.append(str(e))
    counts = {}
    for r in results:
        counts[r["verdict"]] = counts.get(r["verdict"], 0) + 1
        if r["verdict"] in ("neither", "owed-left"):
            print("session %d (seed %d) killed in \"%s\" (step %d, %.3f s): restart %d coins, %d owed; "
                  "before %s, after %s" % (r["i"], r["seed"], r["line"], r["at"], r["delay"], r["coins"],
                                           r["owed"], r["before"], r["after"]))
    kinds = {}
    for r in results:
        k = r["line"].split()[0] if r["line"].split() else "?"
        kinds[k] = kinds.get(k, 0) + 1
    print("sessions %d: restart at the balance before the step in progress %d, after it %d, "
          "a step that changed nothing %d, neither %d, prize still owed %d; could not run %d" % (
              args.sessions, counts.get("before", 0), counts.get("after", 0), counts.get("unchanged", 0),
              counts.get("neither", 0), counts.get("owed-left", 0), len(errors)))
    print("killed with a prize owed %d (paid once at restart %d); runs that drifted from the uninterrupted one %d"
          % (sum(1 for r in results if r["owedAtKill"]),
             sum(1 for r in results if r["owedAtKill"] and r["verdict"] in ("before", "after")),
             sum(1 for r in results if r["drift"])))
    print("killed in: " + ", ".join("%s %d" % kv for kv in sorted(kinds.items())))
    for e in errors[:5]:
        print("error: " + e)
    bad = counts.get("neither", 0) + counts.get("owed-left", 0) + len(errors)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
