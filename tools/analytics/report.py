#!/usr/bin/python3
"""The operator's report: one self-contained HTML file (charts drawn by matplotlib, embedded as
PNG) from the ClickHouse server or from a folder of analytics.jsonl files.

    /usr/bin/python3 tools/analytics/report.py --server http://127.0.0.1:8123/ --out report.html
    /usr/bin/python3 tools/analytics/report.py --files /tmp/pop --out report.html [--png-dir DIR]

It shows the level funnel (players reaching, winning, losing each level), attempts and win
rate per level (the difficulty curve), revive offers and how many were taken, the ad requests,
fills, shows and completions by format and placement, retention by "days" and the first-open
count. Progress goes to standard error. --summary FILE also writes the figures as JSON, so
the numbers can be checked against the events.

Ad events are read by the names the game's event catalogue gives them (rewarded_*, inters_*,
banner_*); while the game raises none of them, the ad table shows zeros.
"""
import argparse
import base64
import collections
import datetime
import html
import io
import json
import os
import sys
import time
import urllib.parse
import urllib.request

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# The ad events, by format: (requests, shows, show failures, completions).
AD_FORMATS = {
    "rewarded": ("rewarded_click_to_show", "rewarded_show", "rewarded_show_fail", "rewarded_complete"),
    "interstitial": ("inters_click_to_show", "inters_show", "inters_show_fail", "inters_close"),
    "banner": (None, "banner_show", "banner_show_fail", None),
}
MIN_ATTEMPTS = 20  # attempts a level needs for its win rate to be drawn
AD_EVENTS = {n for names in AD_FORMATS.values() for n in names if n}
# The events whose parameters the report groups by.
WANTED = {"level_show", "game_over", "revive_dialog_show", "user_property"} | AD_EVENTS


def progress(text):
    print(f"report: {text}", file=sys.stderr, flush=True)


class Tally:
    """The figures the report draws, from either source.

    groups[(name, level, result, type, source, has_error)] = [events, players]
    retention[days] = players with any event of that "days"
    """

    def __init__(self):
        self.groups = {}
        self.retention = {}
        self.players = 0
        self.events = 0

    def count(self, name, level=0, result="", type_="", source="", has_error=0):
        return sum(v[0] for k, v in self.groups.items() if k[0] == name and (not level or k[1] == level)
                   and (not result or k[2] == result) and (not type_ or k[3] == type_)
                   and (not source or k[4] == source))

    def players_of(self, name, level, result=""):
        return sum(v[1] for k, v in self.groups.items() if k[0] == name and k[1] == level and (not result or k[2] == result))


# --- from files ----------------------------------------------------------------------------

def tally_files(folder):
    paths = []
    for base, _, files in os.walk(folder):
        if "analytics.jsonl" in files:
            paths.append(os.path.join(base, "analytics.jsonl"))
    paths.sort()
    if not paths:
        raise SystemExit(f"report: no analytics.jsonl under {folder}")
    progress(f"reading {len(paths)} event files")
    events = collections.Counter()
    players = collections.defaultdict(set)
    retention = collections.defaultdict(set)
    everyone = set()
    total = 0
    last = time.monotonic()
    for i, path in enumerate(paths, 1):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                try:
                    e = json.loads(line)
                except ValueError:
                    progress(f"{path}: line {number}: not JSON; skipped")
                    continue
                total += 1
                who = e.get("installation_id") or path
                everyone.add(who)
                if "user_property" in e:
                    name, params = "user_property", {e["user_property"]: e.get("value", "")}
                else:
                    name = e.get("name", "")
                    params = {str(k): v for k, v in (p for p in e.get("params", []) if len(p) == 2)}
                days = params.get("days")
                if isinstance(days, int) and days >= 0:
                    retention[days].add(who)
                if name not in WANTED:
                    continue
                key = (name, to_level(params.get("level")), str(params.get("result", "")), str(params.get("type", "")),
                       str(params.get("source", "")), 1 if "error" in params else 0)
                events[key] += 1
                players[key].add(who)
        if time.monotonic() - last >= 1.0 or i == len(paths):
            last = time.monotonic()
            progress(f"read {i}/{len(paths)} files, {total} events")
    t = Tally()
    t.groups = {k: [events[k], len(players[k])] for k in events}
    t.retention = {d: len(s) for d, s in retention.items()}
    t.players = len(everyone)
    t.events = total
    return t


def to_level(value):
    try:
        return int(str(value))
    except ValueError:
        return 0


# --- from the server ------------------------------------------------------------------------

def query(server, sql):
    parts = urllib.parse.urlsplit(server)
    base = urllib.parse.urlunsplit((parts.scheme, parts.netloc, parts.path or "/", "", ""))
    request = urllib.request.Request(base, data=(sql + " FORMAT TabSeparated").encode(), method="POST")
    user, password = os.environ.get("TARVEX_ANALYTICS_USER"), os.environ.get("TARVEX_ANALYTICS_PASSWORD")
    if user:
        token = base64.b64encode(f"{user}:{password or ''}".encode()).decode()
        request.add_header("Authorization", "Basic " + token)
    try:
        with urllib.request.urlopen(request, timeout=300) as reply:
            text = reply.read().decode()
    except urllib.error.HTTPError as e:
        raise SystemExit(f"report: {base}: HTTP {e.code}: {e.read().decode()[:400]}")
    except OSError as e:
        raise SystemExit(f"report: {base}: {e}")
    return [line.split("\t") for line in text.splitlines() if line]


def param(key):
    return f"param_values[indexOf(param_keys, '{key}')]"


def tally_server(server):
    wanted = ", ".join(f"'{n}'" for n in sorted(WANTED))
    t = Tally()
    progress("asking the server for the events by name and level")
    rows = query(server, f"""
        SELECT name, toUInt32OrZero({param('level')}) AS level, {param('result')} AS result,
               {param('type')} AS type, {param('source')} AS source, has(param_keys, 'error') AS has_error,
               count() AS events, uniqExact(installation_id) AS players
        FROM tarvex.events WHERE name IN ({wanted})
        GROUP BY name, level, result, type, source, has_error""")
    t.groups = {(r[0], int(r[1]), r[2], r[3], r[4], int(r[5])): [int(r[6]), int(r[7])] for r in rows}
    progress("asking the server for retention by days")
    t.retention = {int(r[0]): int(r[1]) for r in query(
        server, "SELECT days, uniqExact(installation_id) FROM tarvex.events WHERE days >= 0 GROUP BY days")}
    progress("asking the server for the totals")
    r = query(server, "SELECT uniqExact(installation_id), count() FROM tarvex.events")[0]
    t.players, t.events = int(r[0]), int(r[1])
    return t


# --- the figures ----------------------------------------------------------------------------

def figures(t):
    levels = sorted({k[1] for k in t.groups if k[0] in ("level_show", "game_over") and k[1] > 0})
    funnel = []
    for level in levels:
        wins = t.count("game_over", level, "Win")
        losses = t.count("game_over", level, "Lose")
        attempts = wins + losses
        funnel.append({
            "level": level,
            "reached": t.players_of("level_show", level),
            "won": t.players_of("game_over", level, "Win"),
            "lost": t.players_of("game_over", level, "Lose"),
            "attempts": attempts, "wins": wins, "losses": losses,
            "win_rate": wins / attempts if attempts else 0.0,
            "revive_offers": t.count("revive_dialog_show", level),
        })
    ads = []
    placements = sorted({(fmt, k[4] or "-") for fmt, names in AD_FORMATS.items() for k in t.groups if k[0] in names})
    for fmt, place in placements:
        request, show, fail, complete = AD_FORMATS[fmt]
        src = "" if place == "-" else place
        shows = t.count(show, source=src)
        fails = t.count(fail, source=src)
        # Filled: an ad was there, shown or failing in the network's own show (a failure with an
        # error code); a failure without one found no ad.
        failed_shows = sum(v[0] for k, v in t.groups.items() if k[0] == fail and k[5] and (not src or k[4] == src))
        requests = t.count(request, source=src) if request else shows + fails
        ads.append({"format": fmt, "placement": place, "requests": requests, "fills": shows + failed_shows,
                    "shows": shows, "completions": t.count(complete, source=src) if complete else 0})
    seen = {a["format"] for a in ads}
    ads += [{"format": f, "placement": "-", "requests": 0, "fills": 0, "shows": 0, "completions": 0}
            for f in AD_FORMATS if f not in seen]
    revive = {
        "offers": t.count("revive_dialog_show"),
        "taken": t.count("rewarded_click_to_show", type_="Revive"),
        "shown": t.count("rewarded_show", type_="Revive"),
        "completed": t.count("rewarded_complete", type_="Revive"),
    }
    cohort = t.retention.get(0, 0)
    retention = [{"days": d, "players": n, "share": n / cohort if cohort else 0.0} for d, n in sorted(t.retention.items())]
    first_opens = sum(v[1] for k, v in t.groups.items() if k[0] == "user_property")
    return {"players": t.players, "events": t.events, "first_opens": first_opens, "levels": funnel, "revive": revive,
            "ads": ads, "retention": retention}


def png(fig):
    buffer = io.BytesIO()
    fig.savefig(buffer, format="png", dpi=110, bbox_inches="tight")
    plt.close(fig)
    return buffer.getvalue()


def charts(f):
    out = {}
    lv = [r["level"] for r in f["levels"]]
    fig, ax = plt.subplots(figsize=(12, 4.5))
    ax.plot(lv, [r["reached"] for r in f["levels"]], label="players reaching", color="#1f77b4")
    ax.plot(lv, [r["won"] for r in f["levels"]], label="players winning", color="#2ca02c")
    ax.plot(lv, [r["lost"] for r in f["levels"]], label="players losing at least once", color="#d62728")
    ax.set_xlabel("level")
    ax.set_ylabel("players")
    ax.set_title("Level funnel")
    if lv and lv[-1] > 110:
        ax.axvline(110.5, color="#555", linestyle="--", linewidth=1)
    ax.grid(alpha=0.3)
    ax.legend()
    out["funnel"] = png(fig)

    fig, ax = plt.subplots(figsize=(12, 4.5))
    ax.bar(lv, [r["attempts"] / r["reached"] if r["reached"] else 0 for r in f["levels"]], color="#9467bd",
           label="attempts per player reaching it")
    ax.set_xlabel("level")
    ax.set_ylabel("attempts per player")
    ax2 = ax.twinx()
    # Levels with few attempts (the far end of the funnel) would only add noise to the line.
    rate = [100 * r["win_rate"] if r["attempts"] >= MIN_ATTEMPTS else float("nan") for r in f["levels"]]
    ax2.plot(lv, rate, color="#ff7f0e", marker=".",
             label=f"win rate per attempt (levels with {MIN_ATTEMPTS}+ attempts)")
    ax2.set_ylabel("win rate, %")
    ax2.set_ylim(0, 100)
    ax.set_title("Difficulty curve: attempts and win rate per level")
    # Past the last authored level the records repeat (after the intro levels).
    if lv and lv[-1] > 110:
        ax.axvline(110.5, color="#555", linestyle="--", linewidth=1)
        ax.text(111, ax.get_ylim()[1] * 0.95, " records repeat", color="#555", va="top")
    lines = ax.get_legend_handles_labels()
    lines2 = ax2.get_legend_handles_labels()
    ax.legend(lines[0] + lines2[0], lines[1] + lines2[1], loc="upper center", bbox_to_anchor=(0.5, -0.13), ncol=2)
    ax.grid(alpha=0.3)
    out["difficulty"] = png(fig)

    fig, ax = plt.subplots(figsize=(6, 3.5))
    r = f["revive"]
    ax.bar(["offered", "taken", "shown", "completed"], [r["offers"], r["taken"], r["shown"], r["completed"]],
           color=["#7f7f7f", "#1f77b4", "#17becf", "#2ca02c"])
    ax.set_title("Revive offers")
    ax.set_ylabel("events")
    out["revive"] = png(fig)

    fig, ax = plt.subplots(figsize=(8, 3.5))
    names = [f"{a['format']}\n{a['placement']}" for a in f["ads"]]
    width = 0.2
    for i, (key, colour) in enumerate(
            [("requests", "#7f7f7f"), ("fills", "#1f77b4"), ("shows", "#17becf"), ("completions", "#2ca02c")]):
        ax.bar([x + (i - 1.5) * width for x in range(len(names))], [a[key] for a in f["ads"]], width, label=key,
               color=colour)
    ax.set_xticks(range(len(names)))
    ax.set_xticklabels(names)
    ax.set_title("Ads by format and placement")
    ax.legend()
    out["ads"] = png(fig)

    fig, ax = plt.subplots(figsize=(8, 3.5))
    ax.bar([r["days"] for r in f["retention"]], [100 * r["share"] for r in f["retention"]], color="#1f77b4")
    ax.set_xlabel('"days" since the first play')
    ax.set_ylabel("players active, % of day 0")
    ax.set_title("Retention")
    ax.set_ylim(0, 105)
    out["retention"] = png(fig)
    return out


def table(rows, columns):
    head = "".join(f"<th>{html.escape(c)}</th>" for c, _ in columns)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(fmt(r))}</td>" for _, fmt in columns) + "</tr>" for r in rows)
    return f"<table><tr>{head}</tr>{body}</table>"


def page(f, images, source):
    def img(name):
        return f'<img alt="{name}" src="data:image/png;base64,{base64.b64encode(images[name]).decode()}">'

    level_cols = [("level", lambda r: str(r["level"])), ("players reaching", lambda r: str(r["reached"])),
                  ("winning", lambda r: str(r["won"])), ("losing", lambda r: str(r["lost"])),
                  ("attempts", lambda r: str(r["attempts"])), ("wins", lambda r: str(r["wins"])),
                  ("win rate", lambda r: f"{100 * r['win_rate']:.1f} %"),
                  ("revive offers", lambda r: str(r["revive_offers"]))]
    ad_cols = [(c, (lambda c: lambda r: str(r[c]))(c)) for c in
               ("format", "placement", "requests", "fills", "shows", "completions")]
    ret_cols = [("days", lambda r: str(r["days"])), ("players", lambda r: str(r["players"])),
                ("of day 0", lambda r: f"{100 * r['share']:.1f} %")]
    r = f["revive"]
    made = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    return f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Tarvex analytics report</title>
<style>
body {{ font-family: sans-serif; margin: 2em; color: #222; max-width: 1400px; }}
table {{ border-collapse: collapse; margin: 1em 0; }}
td, th {{ border: 1px solid #ccc; padding: 2px 8px; text-align: right; }}
th {{ background: #eee; }}
img {{ max-width: 100%; }}
.figures span {{ display: inline-block; margin-right: 2em; font-size: 1.2em; }}
details {{ margin: 1em 0; }}
</style></head><body>
<h1>Tarvex analytics report</h1>
<p>From {html.escape(source)}, made {made}.</p>
<p class="figures"><span>players: <b>{f['players']}</b></span><span>events: <b>{f['events']}</b></span>
<span>first opens: <b>{f['first_opens']}</b></span><span>levels seen: <b>{len(f['levels'])}</b></span></p>
<h2>Level funnel</h2>{img('funnel')}
<h2>Difficulty curve</h2>{img('difficulty')}
<details><summary>Per level</summary>{table(f['levels'], level_cols)}</details>
<h2>Revive</h2>{img('revive')}
<p>{r['offers']} offers, {r['taken']} taken up ({100 * r['taken'] / r['offers'] if r['offers'] else 0:.1f} %),
{r['shown']} ads shown, {r['completed']} completed.</p>
<h2>Ads</h2>{img('ads')}{table(f['ads'], ad_cols)}
<h2>Retention</h2>{img('retention')}{table(f['retention'], ret_cols)}
</body></html>
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--server", help="the ClickHouse HTTP address, e.g. http://127.0.0.1:8123/")
    source.add_argument("--files", help="a folder searched for analytics.jsonl files")
    parser.add_argument("--out", required=True, help="the HTML file to write")
    parser.add_argument("--png-dir", help="also write each chart as a PNG file into this folder")
    parser.add_argument("--summary", help="also write the figures as JSON to this file")
    args = parser.parse_args()
    if args.server and not args.server.startswith(("http://", "https://")):
        parser.error(f"--server: expected an http:// or https:// address, got {args.server}")
    if args.files and not os.path.isdir(args.files):
        parser.error(f"--files: {args.files} is not a folder")
    tally = tally_server(args.server) if args.server else tally_files(args.files)
    progress(f"{tally.events} events of {tally.players} players; drawing the charts")
    f = figures(tally)
    images = charts(f)
    with open(args.out, "w", encoding="utf-8") as out:
        out.write(page(f, images, args.server or os.path.abspath(args.files)))
    if args.png_dir:
        os.makedirs(args.png_dir, exist_ok=True)
        for name, data in images.items():
            with open(os.path.join(args.png_dir, f"{name}.png"), "wb") as out:
                out.write(data)
    if args.summary:
        with open(args.summary, "w", encoding="utf-8") as out:
            json.dump(f, out, indent=1)
    progress(f"wrote {args.out}")


if __name__ == "__main__":
    main()
