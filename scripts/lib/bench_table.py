#!/usr/bin/env python3
"""Writes docs/performance.md from one run of scripts/bench.

Reads bench/targets.tsv (what each target compares) and the JSON each program wrote in that
run (RESULTS_DIR/<program>.json, with RESULTS_DIR/<program>.load holding the load average
before and after the program ran), and prints the whole page on standard output. Every figure
comes from that one run: nothing from an earlier one is kept.

A target row names the program, what is measured (ours), the floor or peer beside it and the
limit; the figure is the median over the run's repetitions, with the lowest and highest
repetition beside it. Forms of a measured value:
  NAME              the benchmark's time per iteration
  NAME@N            the same divided by N (a per-item cost)
  NAME[counter]     one of the benchmark's counters (its median)
With a floor the figure is ours / floor and holds when at most the limit; without one the
limit is a bound on ours itself, in the unit given after it.
"""

import json
import statistics
import sys
from pathlib import Path

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load_runs(results):
    """program -> run name -> list of repetitions (each a dict of the JSON entry)."""
    runs = {}
    for path in sorted(results.glob("*.json")):
        data = json.loads(path.read_text())
        by_name = runs.setdefault(path.stem, {})
        for entry in data.get("benchmarks", []):
            if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
                continue
            by_name.setdefault(plain_name(entry["run_name"]), []).append(entry)
    return runs


def plain_name(run_name):
    """The run's name as bench/targets.tsv writes it: without the parts google-benchmark adds
    for a fixed iteration count and for real or manual time."""
    parts = [part for part in run_name.split("/")
             if not part.startswith("iterations:") and part not in ("real_time", "manual_time")]
    return "/".join(parts)


def seconds(entry, clock):
    value = entry["real_time" if clock == "real" else "cpu_time"]
    return value * UNITS[entry["time_unit"]]


class Measured:
    """The repetitions of one measured value, in seconds or as a counter."""

    def __init__(self, runs, program, spec, clock):
        self.spec = spec
        divisor = 1.0
        counter = None
        name = spec
        if "[" in name:
            name, counter = name[:-1].split("[", 1)
        if "@" in name:
            name, text = name.split("@", 1)
            divisor = float(text)
        entries = runs.get(program, {}).get(name)
        if not entries:
            self.values = []
            return
        if counter:
            self.values = [e[counter] for e in entries if counter in e]
        else:
            self.values = [seconds(e, clock) / divisor for e in entries]
        self.counter = counter

    def ok(self):
        return bool(self.values)

    def median(self):
        return statistics.median(self.values)

    def shown(self):
        def one(value):
            if getattr(self, "counter", None):
                return f"{value:.3g}"
            for unit in ("s", "ms", "us", "ns"):
                if value >= UNITS[unit] or unit == "ns":
                    return f"{value / UNITS[unit]:.3g} {unit}"
            return str(value)

        low, high = min(self.values), max(self.values)
        return f"{one(self.median())} ({one(low)}–{one(high)}, {len(self.values)} reps)"


def read_targets(path):
    targets = []
    for line in path.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        program, target, ours, floor, limit, clock = line.split("\t")
        targets.append((program, target, ours, floor, limit, clock))
    return targets


def main():
    root = Path(sys.argv[1])
    results = Path(sys.argv[2])
    runs = load_runs(results)
    loads = {p.stem: p.read_text().strip() for p in results.glob("*.load")}
    rows = []
    for program, target, ours_spec, floor_spec, limit_text, clock in read_targets(
            root / "bench" / "targets.tsv"):
        ours = Measured(runs, program, ours_spec, clock)
        floor = Measured(runs, program, floor_spec, clock) if floor_spec != "-" else None
        limit_parts = limit_text.split()
        limit = float(limit_parts[0])
        limit_shown = "at most " + limit_text + ("x" if floor is not None else "")
        load = loads.get(program, "?")
        if not ours.ok() or (floor is not None and not floor.ok()):
            rows.append((target, program, "not measured", "", "", limit_shown, "not measured",
                         load))
            continue
        if floor is None:
            unit = limit_parts[1] if len(limit_parts) > 1 else ""
            value = ours.median() / UNITS[unit] if unit in UNITS else ours.median()
            figure = f"{value:.3g} {unit}".strip()
            beside = ""
        else:
            value = ours.median() / floor.median()
            figure = f"{value:.2f}x"
            beside = floor.shown()
        stands = "holds" if value <= limit else "does not hold"
        rows.append((target, program, ours.shown(), beside, figure, limit_shown, stands, load))

    out = []
    out.append("# Performance\n")
    out.append((root / "bench" / "performance-head.md").read_text().rstrip() + "\n")
    run = results / "run.txt"
    if run.exists():
        out.append(run.read_text().strip() + "\n")
    out.append("| target | program | ours: median (lowest–highest) | floor or peer | figure | "
               "limit | stands | load before → after |")
    out.append("|---|---|---|---|---|---|---|---|")
    for row in rows:
        out.append("| " + " | ".join(row) + " |")
    out.append("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
