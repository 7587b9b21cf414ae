#!/usr/bin/env python3
"""The difficulty table: every mission played headless by the automatic player at each skill over
a run of seeds, each from a fresh data folder; prints per mission and skill the win rate, the
median time used (won runs; all runs when none was won) and the shots per kill, writes the table
into docs/difficulty.md and draws it as docs/difficulty.svg.

    bench/difficulty_table.py                          # 25 missions x 3 skills x 20 seeds, 4 at once
    bench/difficulty_table.py --missions 1-5 --skills average --seeds 10
    bench/difficulty_table.py --plot-only              # redraw from the last runs' results

Runs are cached by (mission, skill, seed) in build/difficulty/results.json until the game binary
or a prefab or that mission's scene changes, so a redraw or a widened table only plays what is missing. The machine is shared: at
most --jobs games run at once (4 by default, no more than that is allowed).
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKILLS = ["novice", "average", "expert", "perfect"]
COLOURS = {"novice": "#d9534f", "average": "#f0ad4e", "expert": "#2e86c1", "perfect": "#7f8c8d"}
LINE = re.compile(r"Level(\d+): (won|lost) \((.*?)\) in ([\d.]+) s, kills (\d+)/(\d+), "
                  r"headshots (\d+), shots (\d+)")
SPK_TOP = 12
ECON_BEGIN, ECON_END = "<!-- economy: begin -->", "<!-- economy: end -->"
MARK_BEGIN, MARK_END = "<!-- difficulty table: begin -->", "<!-- difficulty table: end -->"


def mission_table():
    sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
    import missions  # noqa: E402
    return missions.TABLE


def rifles():
    """Mission -> the rifle the automatic player takes: the required one, else the starting one."""
    return {m.n: m.required or "Rifle" for m in mission_table()}


def cash_figures():
    """Each mission's reward, from the mission table, and each rifle's price, from the game's own table."""
    rewards = [m.reward for m in mission_table()]
    with open(os.path.join(ROOT, "src", "state", "WeaponNames.h")) as f:
        text = f.read()
    prices = [int(v) for v in re.findall(r"\d+", re.search(r"kWeaponPrice\[[^]]*\]\s*=\s*\{([^}]*)\}", text).group(1))]
    names = re.findall(r'"(\w+)"', re.search(r"kWeaponNames?\[[^]]*\]\s*=\s*\{([^}]*)\}", text).group(1))
    return rewards, dict(zip(names, prices))


VIDEO_CASH = 200  # a rewarded video's pay


def economy(stats, missions, skills, rifle):
    """Missions a person plays, in order and each until won (1 / win rate on average), to reach
    each mission that needs a rifle of its own; when the cash is short there, either replays of
    the won mission that pays best per play, or rewarded videos instead."""
    rewards, prices = cash_figures()
    lines = ["| skill | rifle (mission) | missions played before it | short by | replays to make it up | or videos |",
             "|---|---|---:|---:|---:|---:|"]
    for s in skills:
        plays, cash, best = 0.0, 0, 0.0
        for n in missions:
            need = rifle.get(n, "Rifle")
            if need != "Rifle":
                short = max(0, prices[need] - cash)
                replays = math.ceil(short / best) if short and best else 0
                lines.append(f"| {s} | {need} ({n}) | {plays:.0f} | {short} | "
                             f"{replays if best or not short else 'never'} | {math.ceil(short / VIDEO_CASH)} |")
                plays += replays
                cash = max(cash, prices[need]) - prices[need]
            p = stats[(n, s)]["win"] / 100
            if p == 0:
                lines.append(f"| {s} | stalls at mission {n} (never won) | {plays:.0f} | | | |")
                break
            plays += 1 / p
            cash += rewards[n - 1]
            best = max(best, p * rewards[n - 1])
    return "\n".join(lines)


def play(game, mission, rifle, skill, seed):
    with tempfile.TemporaryDirectory(prefix="tallgrass-difficulty-") as data:
        args = [game, "--headless", "--level", str(mission), "--rifle", rifle, "--autoplay",
                "--seed", str(seed), "--data-dir", data]
        if skill != "perfect":
            args += ["--skill", skill]
        try:
            r = subprocess.run(args, capture_output=True, text=True, timeout=900)
            out = r.stdout
        except subprocess.TimeoutExpired as e:
            out = e.stdout.decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
    m = LINE.search(out)
    if not m:
        return {"won": False, "time": None, "kills": 0, "shots": 0, "line": out.strip()[-200:]}
    return {"won": m.group(2) == "won", "time": float(m.group(4)), "kills": int(m.group(5)),
            "shots": int(m.group(8)), "line": m.group(0)}


def content_stamp(game):
    """What every run depends on: the game binary and the prefabs it loads (a mission's own
    scene is stamped per run, so a tuned scene plays only its own mission again)."""
    times = [os.stat(game).st_mtime_ns] if os.path.exists(game) else [0]
    for base, _, files in os.walk(os.path.join(ROOT, "assets", "prefabs")):
        times += [os.stat(os.path.join(base, f)).st_mtime_ns for f in files]
    return f"{times[0]}/{max(times[1:], default=0)}"


def scene_stamp(mission):
    path = os.path.join(ROOT, "assets", "scenes", f"Level{mission}.json")
    return os.stat(path).st_mtime_ns if os.path.exists(path) else 0


def parse_range(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def summarise(runs):
    won = [r for r in runs if r["won"]]
    times = [r["time"] for r in (won or runs) if r["time"] is not None]
    kills = sum(r["kills"] for r in runs)
    shots = sum(r["shots"] for r in runs)
    return {"win": 100.0 * len(won) / len(runs) if runs else 0.0,
            "time": statistics.median(times) if times else None,
            "spk": shots / kills if kills else None, "n": len(runs)}


def table_markdown(stats, missions, skills):
    head = "| mission | " + " | ".join(f"{s} win % | {s} median s | {s} shots/kill" for s in skills) + " |"
    rule = "|---:|" + "---:|---:|---:|" * len(skills)
    rows = [head, rule]
    for n in missions:
        cells = []
        for s in skills:
            st = stats[(n, s)]
            cells += [f"{st['win']:.0f}", "-" if st["time"] is None else f"{st['time']:.0f}",
                      "-" if st["spk"] is None else f"{st['spk']:.1f}"]
        rows.append(f"| {n} | " + " | ".join(cells) + " |")
    return "\n".join(rows)


def svg_plot(stats, missions, skills, seeds):
    """Two panels over the missions: win rate (with the 50% and 90% marks) and shots per kill."""
    w, h, left, right, top = 900, 580, 60, 130, 62
    panel_h, gap = 210, 60
    xs = {n: left + (w - left - right) * (i + 0.5) / len(missions) for i, n in enumerate(missions)}
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
           'font-family="DejaVu Sans, sans-serif" font-size="12">',
           f'<rect width="{w}" height="{h}" fill="white"/>',
           f'<text x="{left}" y="22" font-size="15" font-weight="bold">Difficulty by mission '
           f'({seeds} seeds per mission and skill)</text>']
    # Shots per kill past SPK_TOP are drawn at the top: a mission where almost nothing was
    # killed would squash every other point into the floor.
    spk_max = min(SPK_TOP, max([st["spk"] for st in stats.values() if st["spk"]] + [2.0]))
    spk_max = float(int(spk_max + 0.999))
    step = max(1, int(spk_max) // 4)
    panels = [("win rate %", "win", 100.0, [0, 25, 50, 75, 90, 100]),
              (f"shots per kill (above {SPK_TOP:g} drawn at the top)", "spk", spk_max,
               list(range(0, int(spk_max) + 1, step)))]
    for p, (title, key, top_value, ticks) in enumerate(panels):
        y0 = top + p * (panel_h + gap)
        y = lambda v: y0 + panel_h * (1 - v / top_value)  # noqa: E731
        out.append(f'<text x="{left}" y="{y0 - 8}" font-weight="bold">{title}</text>')
        for t in ticks:
            dash = ' stroke-dasharray="5,4"' if key == "win" and t in (50, 90) else ""
            colour = "#999" if dash else "#e3e3e3"
            out.append(f'<line x1="{left}" x2="{w - right}" y1="{y(t):.1f}" y2="{y(t):.1f}" '
                       f'stroke="{colour}"{dash}/>')
            out.append(f'<text x="{left - 6}" y="{y(t) + 4:.1f}" text-anchor="end">{t:g}</text>')
        for n in missions:
            out.append(f'<text x="{xs[n]:.1f}" y="{y0 + panel_h + 16}" text-anchor="middle">{n}</text>')
        for s in skills:
            points = [(xs[n], y(min(stats[(n, s)][key], top_value))) for n in missions
                      if stats[(n, s)][key] is not None]
            if not points:
                continue
            path = " ".join(f"{x:.1f},{yy:.1f}" for x, yy in points)
            out.append(f'<polyline points="{path}" fill="none" stroke="{COLOURS[s]}" stroke-width="2.2"/>')
            for x, yy in points:
                out.append(f'<circle cx="{x:.1f}" cy="{yy:.1f}" r="3" fill="{COLOURS[s]}"/>')
    out.append(f'<text x="{(left + w - right) / 2:.0f}" y="{h - 8}" text-anchor="middle">mission</text>')
    for i, s in enumerate(skills):
        ly = top + 20 + i * 22
        out.append(f'<line x1="{w - right + 15}" x2="{w - right + 40}" y1="{ly}" y2="{ly}" '
                   f'stroke="{COLOURS[s]}" stroke-width="3"/>')
        out.append(f'<text x="{w - right + 46}" y="{ly + 4}">{s}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "ci", "src", "tallgrass"))
    ap.add_argument("--missions", default="1-25")
    ap.add_argument("--skills", default="novice,average,expert")
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--cache", default=os.path.join(ROOT, "build", "difficulty", "results.json"))
    ap.add_argument("--docs", action="store_true", help="write docs/difficulty.md's table and docs/difficulty.svg")
    ap.add_argument("--plot-only", action="store_true", help="play nothing: use what the cache holds")
    a = ap.parse_args()
    missions = parse_range(a.missions)
    skills = [s for s in a.skills.split(",") if s]
    for s in skills:
        if s not in SKILLS:
            ap.error(f"unknown skill {s!r} ({', '.join(SKILLS)})")
    jobs = max(1, min(a.jobs, 4))

    stamp = content_stamp(a.game)
    cache = {}
    if os.path.exists(a.cache):
        with open(a.cache) as f:
            cache = json.load(f)
    if cache.get("game") != stamp and not a.plot_only:
        cache = {"game": stamp, "runs": {}}
    runs = cache.setdefault("runs", {})
    rifle = rifles()
    scenes = {n: scene_stamp(n) for n in missions}
    todo = [(n, s, seed) for n in missions for s in skills for seed in range(1, a.seeds + 1)
            if runs.get(f"{n}/{s}/{seed}", {}).get("scene") != scenes[n]]
    if todo and not a.plot_only:
        print(f"playing {len(todo)} runs, {jobs} at a time", file=sys.stderr)
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            futures = {pool.submit(play, a.game, n, rifle.get(n, "Rifle"), s, seed): (n, s, seed)
                       for n, s, seed in todo}
            for i, fut in enumerate(concurrent.futures.as_completed(futures), 1):
                n, s, seed = futures[fut]
                runs[f"{n}/{s}/{seed}"] = dict(fut.result(), scene=scenes[n])
                if i % 25 == 0 or i == len(todo):
                    print(f"  {i}/{len(todo)}", file=sys.stderr)
                    os.makedirs(os.path.dirname(a.cache), exist_ok=True)
                    with open(a.cache, "w") as f:
                        json.dump(cache, f)
    stats = {(n, s): summarise([runs[k] for k in (f"{n}/{s}/{seed}" for seed in range(1, a.seeds + 1))
                                if k in runs])
             for n in missions for s in skills}
    table = table_markdown(stats, missions, skills)
    print(table)
    print()
    econ = economy(stats, missions, [s for s in skills if s != "perfect"], rifle)
    print(econ)
    if a.docs:
        with open(os.path.join(ROOT, "docs", "difficulty.svg"), "w") as f:
            f.write(svg_plot(stats, missions, skills, a.seeds))
        doc = os.path.join(ROOT, "docs", "difficulty.md")
        with open(doc) as f:
            text = f.read()
        begin, end = text.index(MARK_BEGIN) + len(MARK_BEGIN), text.index(MARK_END)
        text = text[:begin] + "\n" + table + "\n" + text[end:]
        begin, end = text.index(ECON_BEGIN) + len(ECON_BEGIN), text.index(ECON_END)
        text = text[:begin] + "\n" + econ + "\n" + text[end:]
        with open(doc, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
