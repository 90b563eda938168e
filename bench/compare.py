#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Times Orsel against Tcl, Lua 5.4 and bwBASIC on the same workloads and prints a Markdown
report: medians of interleaved rounds, ratios Orsel / peer, and the performance goals as met or
not met.

    python3 bench/compare.py [--rounds 7] [--orsel build/bin/orsel-run] [--against OTHER]

Every run is a whole process (start-up included), timed with time.perf_counter. Each round runs
every job once, in an order shuffled per round, so that a slow spell of the machine spreads over
all interpreters instead of landing on one. Before timing, every job runs once with its output
checked: a wrong result is reported and makes the exit status 1. The peers come from Debian
(bench/setup.sh installs them); a missing one is left out of the report.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
WORKLOADS = HERE / "workloads"
REPO = HERE.parent

# The side-by-side workloads: name, what it does, the last line each interpreter prints.
# bwBASIC caps a string at 5,000 characters, so its loop-string ends at 5001.
WORKLOAD_TABLE = [
    ("loop-arith", "sum of 1M numbers", {"*": "499999500000"}),
    ("loop-string", "100k one-character appends", {"*": "100001", "bwbasic": "5001"}),
    ("vars-many", "30k array elements written and summed", {"*": "449985000"}),
    ("print-many", "100k lines", {"*": "99999"}),
    ("builtin-calls", "200k LEN calls", {"*": "600000"}),
    # Loops as the README and docs/language.md teach them, counting with i+ (bwBASIC has none).
    ("loop-count", "loop-arith counting with i+", {"*": "499999500000"}),
    ("nested-loops", "300 × 300 passes, the inner loop by label and GO", {"*": "13455000"}),
    ("label-loop", "200k passes by label and conditional GO", {"*": "19999900000"}),
    ("if-else", "IF and ELSE in 200k passes", {"*": "100000"}),
    ("fractions", "200k passes of float sums", {"*": "2500287500.0"}),
    ("char-pass", "MID over a 100k-character text", {"*": "10000"}),
    ("array-index", "20k elements by a computed index", {"*": "199990000"}),
    ("data-file", "50k lines written and read back", {"*": "1249975000"}),
    ("modul-loop", "a two-line MODUL run 20k times", {"*": "200010000"}),
    ("text-compare", "400k text comparisons", {"*": "400000"}),
    ("two-vars", "two variables updated 300k times", {"*": "90000000000"}),
]
PRINT_MANY_LINES = 100000

# The peers: column title, the program that must be on PATH, the command for a workload.
PEER_TABLE = [
    ("tcl", "Tcl top level", "tclsh", lambda w: ["tclsh", f"{w}.tcl"]),
    ("tcl-proc", "Tcl in a proc", "tclsh", lambda w: ["tclsh", "in-proc.tcl", f"{w}.tcl"]),
    ("bwbasic", "bwBASIC", "bwbasic", lambda w: ["bwbasic", f"{w}.bas"]),
    ("lua", "Lua 5.4", "lua5.4", lambda w: ["lua5.4", f"{w}.lua"]),
]

TYPED_LINES = 20000  # typed lines timed per run, with 10 and with 30,000 variables
SAVEREG_CALLS = 200  # as in workloads/savereg.osl
STARTS_PER_SAMPLE = 20  # start-up: processes started one after another per sample
CHAR_PASS_SMALL = "char-pass-25k"  # char-pass on a quarter of the text, for its growth
MEMORY_PASSES = (20000, 80000)  # memory: the loop of memory_script run this many times
MEASURES = ["appends", "typed-line", "savereg", "start-up", "memory"]


@dataclass
class Job:
    key: tuple  # (subject, runner): ("loop-arith", "tcl"), ("start-up", "orsel") ...
    argv: list
    expect: str  # the last non-empty line of standard output
    stdin: Path = None
    env: dict = None
    fresh_dir: Path = None  # emptied before every run
    repeat: int = 1  # runs per sample; the sample is their mean
    min_lines: int = 0
    long: bool = False  # slower than --long-run when checked: that one run is its time
    memory: bool = False  # run under /usr/bin/time: its peak memory is kept in peaks
    times: list = field(default_factory=list)
    peaks: list = field(default_factory=list)  # KiB
    failed: str = ""


def run(job, stdout, timeout):
    if job.fresh_dir:
        shutil.rmtree(job.fresh_dir, ignore_errors=True)
        job.fresh_dir.mkdir(parents=True)
    start = time.perf_counter()
    for _ in range(job.repeat):
        with open(job.stdin or os.devnull, "rb") as stdin:
            done = subprocess.run(job.argv, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                  cwd=WORKLOADS, env=job.env, timeout=timeout)
    elapsed = (time.perf_counter() - start) / job.repeat
    if job.memory and (peak := peak_kib(done.stderr)) is not None:
        job.peaks.append(peak)
    return elapsed, done


def check(job, timeout):
    """Runs a job once and compares its output with what it must print. Returns what is wrong,
    and the time the run took."""
    try:
        elapsed, done = run(job, subprocess.PIPE, timeout)
    except subprocess.TimeoutExpired:
        return f"no result within {timeout} s", None
    lines = [l.strip() for l in done.stdout.decode("utf-8", "replace").splitlines()]
    lines = [l for l in lines if l]
    last = lines[-1] if lines else "(nothing)"
    if last != job.expect:
        return f"printed {last!r}, expected {job.expect!r}", elapsed
    if len(lines) < job.min_lines:
        return f"printed {len(lines)} lines, expected {job.min_lines}", elapsed
    return "", elapsed


def memory_script(scratch, passes):
    """A loop of the shapes the workloads time, one of each per pass: an inner loop by label
    and conditional GO, a group statement, text built-ins, a fraction, IF/ELSE, a module, a
    trailing and an apostrophe update. Its peak memory must not grow with the passes."""
    module = write_lines(scratch / "memory-body.osl", ["m=m+1"])
    return write_lines(scratch / f"memory-{passes}.osl", [
        "s=0", "f=0.0", "m=0", "e=0", "i=0", f":DO,i<{passes}", "j=0", "#inner", "s=s+j", "j+",
        't=(IF,(j<5),"inner",0)', ":GO,t", 'k=(MID,"abcdefgh",3,2)', 'n=(LEN,"abcdefgh")',
        "f=f+i/7", "h=i/2", "d=h*2", ":IF,d#i", "e'", ":ELSE", "e=e", ".",
        f':MODUL,"{module}"', "i+", ".", "=m"])


def peak_kib(text):
    """The peak resident set size that `/usr/bin/time -f %M` wrote last on standard error."""
    lines = text.decode("utf-8", "replace").strip().splitlines()
    try:
        return int(lines[-1])
    except (IndexError, ValueError):
        return None


def write_lines(path, lines):
    path.write_text("".join(line + "\n" for line in lines))
    return path


def orsel_jobs(runner, binary, subjects, scratch):
    """The jobs for one Orsel build; `runner` names it in the job keys."""
    jobs = []
    for name, _, expect in WORKLOAD_TABLE:
        if name in subjects:
            jobs.append(Job((name, runner), [binary, f"{name}.osl"], expect["*"],
                            min_lines=PRINT_MANY_LINES if name == "print-many" else 0))
    if "char-pass" in subjects:
        jobs.append(Job((CHAR_PASS_SMALL, runner), [binary, f"{CHAR_PASS_SMALL}.osl"], "2500"))
    if "appends" in subjects:
        for count in ("400k", "1600k"):
            jobs.append(Job((f"appends-{count}", runner), [binary, f"appends-{count}.osl"],
                            "400001" if count == "400k" else "1600001"))
    if "typed-line" in subjects:
        # A module makes the variables (a file runs without the typed lines' bookkeeping), then
        # standard input types the lines; the same input without them is the baseline.
        for variables in (10, 30000):
            module = write_lines(scratch / f"vars-{variables}.osl",
                                 [f"v{i}={i}" for i in range(variables)])
            head = [f':MODUL,"{module}"', "x=0"]
            body = ["x=x+1"] * TYPED_LINES
            for part, lines, expect in (("base", [], "0"), ("lines", body, str(TYPED_LINES))):
                stdin = write_lines(scratch / f"typed-{variables}-{part}-{runner}.txt",
                                    head + lines + ["=x"])
                jobs.append(Job((f"typed-{variables}-{part}", runner), [binary], expect,
                                stdin=stdin))
    if "savereg" in subjects:
        config = scratch / f"config-{runner}"
        env = dict(os.environ, XDG_CONFIG_HOME=str(config))
        for script in ("savereg", "savereg-baseline"):
            jobs.append(Job((script, runner), [binary, f"{script}.osl"], "199", env=env,
                            fresh_dir=config))
    if "start-up" in subjects:
        jobs.append(Job(("start-up", runner), [binary, "-e", "=1"], "1",
                        repeat=STARTS_PER_SAMPLE))
    if "memory" in subjects:
        for passes in MEMORY_PASSES:
            script = memory_script(scratch, passes)
            jobs.append(Job((f"memory-{passes}", runner),
                            ["/usr/bin/time", "-f", "%M", binary, str(script)], str(passes),
                            memory=True))
    return jobs


def peer_jobs(peers, subjects):
    jobs = []
    for key, _, _, command in peers:
        for name, _, expect in WORKLOAD_TABLE:
            # A workload without its file for this peer is left out for it.
            if name in subjects and (WORKLOADS / command(name)[-1]).exists():
                jobs.append(Job((name, key), command(name), expect.get(key, expect["*"]),
                                min_lines=PRINT_MANY_LINES if name == "print-many" else 0))
    if "start-up" in subjects and any(key == "tcl" for key, *_ in peers):
        jobs.append(Job(("start-up", "tcl"), ["tclsh", "one-line.tcl"], "1",
                        repeat=STARTS_PER_SAMPLE))
    return jobs


def measure(jobs, rounds, timeout, seed):
    """Interleaved rounds of every job that is not done yet."""
    shuffler = random.Random(seed)
    for number in range(1, rounds + 1):
        order = [j for j in jobs if not j.failed and not j.long]
        if not order:
            break
        shuffler.shuffle(order)
        print(f"round {number}/{rounds}: {len(order)} runs", file=sys.stderr, flush=True)
        for job in order:
            try:
                elapsed, _ = run(job, subprocess.DEVNULL, timeout)
                job.times.append(elapsed)
            except subprocess.TimeoutExpired:
                job.failed = f"no result within {timeout} s"


def median(jobs, key):
    job = jobs.get(key)
    if not job or job.failed or not job.times:
        return None
    return statistics.median(job.times)


def fmt(value, digits=2):
    if value is None:
        return "n/a"
    if value >= 100:
        return f"{value:.0f}"
    if value >= 10:
        return f"{value:.1f}"
    if value < 0.1:
        return f"{value:.{digits + 1}f}"
    return f"{value:.{digits}f}"


def unit(value, suffix, scale=1.0):
    """A number with its unit, or "n/a"."""
    return "n/a" if value is None else fmt(value * scale) + suffix


def ratio(a, b):
    return None if a is None or not b else a / b


def derived(jobs, runner):
    """The measures that are not one workload's time."""
    m = lambda subject: median(jobs, (subject, runner))
    out = {}
    small, large = m("appends-400k"), m("appends-1600k")
    out["appends"] = (small, large, ratio(large, small))

    def per_line(variables):
        full, base = m(f"typed-{variables}-lines"), m(f"typed-{variables}-base")
        return None if full is None or base is None else max(full - base, 0) / TYPED_LINES
    few, many = per_line(10), per_line(30000)
    out["typed-line"] = (few, many, ratio(many, few))

    quarter, whole = m(CHAR_PASS_SMALL), m("char-pass")
    out["char-pass"] = (quarter, whole, ratio(whole, quarter))

    saving, baseline = m("savereg"), m("savereg-baseline")
    out["savereg"] = (None if saving is None or baseline is None
                      else (saving - baseline) / SAVEREG_CALLS)
    out["start-up"] = m("start-up")

    def peak(passes):
        job = jobs.get((f"memory-{passes}", runner))
        return statistics.median(job.peaks) if job and job.peaks and not job.failed else None
    few_passes, many_passes = (peak(p) for p in MEMORY_PASSES)
    out["memory"] = (few_passes, many_passes, ratio(many_passes, few_passes))
    return out


def report(jobs, peers, args, subjects, rounds_done):
    jobs = {j.key: j for j in jobs}
    lines = []
    say = lines.append
    cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo")
                if l.startswith("model name")), "unknown CPU")
    say(f"Medians of {rounds_done} interleaved rounds, {time.strftime('%Y-%m-%d')}, "
        f"{os.cpu_count()} × {cpu}; every time is a whole process, start-up included.")
    say("")

    against = bool(args.against)
    shown = [(name, what) for name, what, _ in WORKLOAD_TABLE if name in subjects]
    if shown:
        head = ["workload", "Orsel s"] + [f"Orsel / {title}" for _, title, *_ in peers]
        if against:
            head += ["other build s", "Orsel / other build"]
        say("| " + " | ".join(head) + " |")
        say("|---|" + "---:|" * (len(head) - 1))
        for name, what in shown:
            own = median(jobs, (name, "orsel"))
            row = [f"{name} ({what})", fmt(own)]
            row += [fmt(ratio(own, median(jobs, (name, key)))) for key, *_ in peers]
            if against:
                other = median(jobs, (name, "other"))
                row += [fmt(other), fmt(ratio(own, other))]
            say("| " + " | ".join(row) + " |")
        say("")
        if peers:
            say("| workload | " + " | ".join(f"{title} s" for _, title, *_ in peers) + " |")
            say("|---|" + "---:|" * len(peers))
            for name, _ in shown:
                row = [fmt(median(jobs, (name, key)), 3) for key, *_ in peers]
                say(f"| {name} | " + " | ".join(row) + " |")
            say("")

    runners = [("orsel", "Orsel")] + ([("other", "other build")] if against else [])
    measures = {runner: derived(jobs, runner) for runner, _ in runners}
    tcl_start = median(jobs, ("start-up", "tcl"))
    rows = []
    for runner, title in runners:
        d = measures[runner]
        if "appends" in subjects:
            small, large, r = d["appends"]
            rows.append((title, "400k / 1.6M one-character appends",
                         f"{unit(small, ' s')} / {unit(large, ' s')}: {unit(r, '×')}"))
        if "char-pass" in subjects:
            quarter, whole, r = d["char-pass"]
            rows.append((title, "MID pass over 25k / 100k characters",
                         f"{unit(quarter, ' s')} / {unit(whole, ' s')}: {unit(r, '×')}"))
        if "typed-line" in subjects:
            few, many, r = d["typed-line"]
            rows.append((title, "a typed line with 10 / 30,000 variables",
                         f"{unit(few, ' µs', 1e6)} / {unit(many, ' µs', 1e6)}: {unit(r, '×')}"))
        if "savereg" in subjects:
            ms = d["savereg"]
            rows.append((title, "SAVEREG wall time a call", unit(ms, " ms", 1e3)))
        if "memory" in subjects:
            few, many, r = d["memory"]
            rows.append((title, f"peak memory of a loop of every shape, {MEMORY_PASSES[0]:,} / "
                         f"{MEMORY_PASSES[1]:,} passes",
                         f"{unit(few, ' KiB')} / {unit(many, ' KiB')}: {unit(r, '×')}"))
        if "start-up" in subjects:
            start = d["start-up"]
            rows.append((title, "start-up of `orsel-run -e '=1'` / `tclsh` with `puts 1`",
                         f"{unit(start, ' ms', 1e3)} / {unit(tcl_start, ' ms', 1e3)}"))
    if rows:
        say("| build | also measured | result |")
        say("|---|---|---|")
        for row in rows:
            say("| " + " | ".join(row) + " |")
        say("")

    goals = goal_rows(jobs, measures["orsel"], tcl_start, subjects)
    if goals:
        say("| goal | measured | |")
        say("|---|---|---|")
        for goal, measured, met in goals:
            verdict = "n/a" if met is None else ("met" if met else "**not met**")
            say(f"| {goal} | {measured} | {verdict} |")
        say("")
        met = sum(1 for *_, m in goals if m)
        say(f"Goals met: {met} of {len(goals)}.")
    once = [f"{j.key[0]} ({j.key[1]})" for j in jobs.values() if j.long]
    if once:
        say("")
        say(f"Slower than {fmt(args.long_run)} s, so run once: " + ", ".join(once) + ".")
    failures = [j for j in jobs.values() if j.failed]
    if failures:
        say("")
        for j in failures:
            say(f"- {j.key[0]} ({j.key[1]}): {j.failed}")
    return "\n".join(lines) + "\n", goals


def goal_rows(jobs, d, tcl_start, subjects):
    goals = []
    names = [name for name, *_ in WORKLOAD_TABLE if name in subjects]
    if names:
        ratios = {n: ratio(median(jobs, (n, "orsel")), median(jobs, (n, "tcl"))) for n in names}
        known = {n: r for n, r in ratios.items() if r is not None}
        if known:
            worst = max(known, key=known.get)
            goals.append(("every workload at most as slow as Tcl at top level (ratio ≤ 1.0)",
                          f"worst {fmt(known[worst])} ({worst})",
                          all(r <= 1.0 for r in known.values()) and len(known) == len(names)))
        else:
            goals.append(("every workload at most as slow as Tcl at top level", "n/a", None))
    if "loop-arith" in subjects:
        r = ratio(median(jobs, ("loop-arith", "orsel")), median(jobs, ("loop-arith", "tcl-proc")))
        goals.append(("loop-arith within 3× of Tcl in a proc", unit(r, "×"),
                      None if r is None else r <= 3.0))
    if "char-pass" in subjects:
        r = d["char-pass"][2]
        goals.append(("the MID pass grows linearly: 4× the text in at most 4.5× the time",
                      unit(r, "×"), None if r is None else r <= 4.5))
    if "appends" in subjects:
        r = d["appends"][2]
        goals.append(("1.6M appends in less than 4× the time of 400k", unit(r, "×"),
                      None if r is None else r < 4.0))
    if "typed-line" in subjects:
        r = d["typed-line"][2]
        goals.append(("a typed line with 30,000 variables within 1.5× of one with 10",
                      unit(r, "×"), None if r is None else r <= 1.5))
    if "savereg" in subjects:
        ms = d["savereg"]
        goals.append(("SAVEREG under 1 ms of wall time a call",
                      unit(ms, " ms", 1e3),
                      None if ms is None else ms < 1e-3))
    if "memory" in subjects:
        r = d["memory"][2]
        goals.append((f"memory stays flat: {MEMORY_PASSES[1] // MEMORY_PASSES[0]}× the passes "
                       "in at most 1.05× the peak memory", unit(r, "×"),
                       None if r is None else r <= 1.05))
    if "start-up" in subjects:
        start = d["start-up"]
        goals.append(("`orsel-run -e '=1'` starts at least as fast as `tclsh`",
                      unit(ratio(start, tcl_start), "× of tclsh"),
                      None if start is None or tcl_start is None else start <= tcl_start))
    return goals


def main():
    every = [name for name, *_ in WORKLOAD_TABLE] + MEASURES
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=7, help="interleaved rounds (7)")
    parser.add_argument("--orsel", default=str(REPO / "build/bin/orsel-run"),
                        help="the orsel-run to measure (build/bin/orsel-run)")
    parser.add_argument("--against", help="a second orsel-run, measured in the same rounds")
    parser.add_argument("--only", help="comma-separated subset of: " + ", ".join(every))
    parser.add_argument("--no-peers", action="store_true", help="measure Orsel only")
    parser.add_argument("--long-run", type=float, default=10.0,
                        help="a job slower than this when checked is not repeated (10 s)")
    parser.add_argument("--timeout", type=float, default=600.0, help="limit of one run (600 s)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the run order")
    parser.add_argument("--output", help="also write the report to this file")
    parser.add_argument("--strict", action="store_true",
                        help="exit with status 3 unless every goal is met")
    args = parser.parse_args()

    subjects = set(args.only.split(",")) if args.only else set(every)
    unknown = subjects - set(every)
    if unknown:
        parser.error("unknown subject: " + ", ".join(sorted(unknown)))
    binaries = [("orsel", args.orsel)] + ([("other", args.against)] if args.against else [])
    for _, binary in binaries:
        if not os.access(binary, os.X_OK):
            parser.error(f"{binary} is not an executable (build first, or give --orsel)")

    peers = []
    if not args.no_peers:
        for peer in PEER_TABLE:
            if shutil.which(peer[2]):
                peers.append(peer)
            else:
                print(f"{peer[2]} not found: {peer[1]} left out (bash bench/setup.sh installs "
                      "the peers)", file=sys.stderr)

    with tempfile.TemporaryDirectory(prefix="orsel-compare-") as scratch:
        jobs = []
        for runner, binary in binaries:
            jobs += orsel_jobs(runner, str(Path(binary).resolve()), subjects, Path(scratch))
        jobs += peer_jobs(peers, subjects)

        wrong = False
        print(f"checking {len(jobs)} jobs", file=sys.stderr, flush=True)
        for job in jobs:
            job.failed, elapsed = check(job, args.timeout)
            if not job.failed and elapsed > args.long_run:
                job.long, job.times = True, [elapsed]
            if job.failed:
                print(f"WRONG: {job.key[0]} ({job.key[1]}): {job.failed}", file=sys.stderr)
                wrong = wrong or job.key[1] in ("orsel", "other")
        measure(jobs, args.rounds, args.timeout, args.seed)
        rounds_done = max((len(j.times) for j in jobs), default=0)
        text, goals = report(jobs, peers, args, subjects, rounds_done)

    sys.stdout.write(text)
    if args.output:
        Path(args.output).write_text(text)
    if wrong:
        return 1
    if args.strict and not all(met for *_, met in goals):
        return 3
    return 0


if __name__ == "__main__":
    sys.exit(main())
