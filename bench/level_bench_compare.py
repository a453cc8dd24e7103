#!/usr/bin/env python3
"""Runs two level_bench builds alternately (old new, new old, ...) and prints, per template,
the median simulated seconds per CPU second of each and their ratio to the bare world, whose
code both builds share, so its median is taken over both.
Usage: bench/level_bench_compare.py OLD_LEVEL_BENCH NEW_LEVEL_BENCH [RUNS]"""
import json, os, statistics, subprocess, sys

old, new, reps = sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 5
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
runs = {old: [], new: []}
for r in range(reps):
    for b in (old, new) if r % 2 == 0 else (new, old):
        out = subprocess.run([b, "--benchmark_format=json", "--benchmark_min_time=0.3",
                              "--benchmark_filter=BM_LevelPlayedByTheBot|BM_SameBodiesInBareBullet"],
                             env=env, capture_output=True, text=True, check=True).stdout
        runs[b].append(json.loads(out)["benchmarks"])

def rates(b):
    # simulated seconds per CPU second, per benchmark name, median over the runs
    per = {}
    for run in runs[b]:
        for x in run:
            cpu = x["cpu_time"] / 1e3 if x["time_unit"] == "ms" else x["cpu_time"] / 1e6
            sim = x.get("sim_s_per_level", 0.02)
            per.setdefault(x["name"], []).append(sim / cpu)
    return {k: statistics.median(v) for k, v in per.items()}

o, n = rates(old), rates(new)
bare = "BM_SameBodiesInBareBullet/real_time"
pooled = statistics.median([o[bare], n[bare]])
print(f"bare world: old {o[bare]:.0f}x  new {n[bare]:.0f}x real time (CPU), {pooled:.0f}x taken")
print(f"{'template':>8} {'old x':>8} {'new x':>8} {'new/old':>8} {'old/bare':>9} {'new/bare':>9}")
for k in o:
    if k == bare: continue
    t = k.split("/")[1]
    print(f"{t:>8} {o[k]:8.0f} {n[k]:8.0f} {n[k]/o[k]:8.3f} {o[k]/pooled:9.3f} {n[k]/pooled:9.3f}")
