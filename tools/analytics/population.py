#!/usr/bin/python3
"""Plays a simulated population of players headless, in parallel, to see the difficulty
curve before release.

Each player is a data folder of its own (PLAYERS_DIR/pNNNNN), a seed, a skill (how late the
autopilot taps, how often it leaves out a needed tap, how often it takes up the revive offer)
and a habit: sessions of a few minutes on the days it comes back, the days between sessions
set through the game's --now. Every session writes the player's analytics.jsonl; with --url
it also uploads to that address (ClickHouse: the URL scripts/analytics-server.sh prints); with
--remote-config every session reads its remote configuration from that file or address.

    /usr/bin/python3 tools/analytics/population.py --players 1000 --days 7 --out /tmp/pop \\
        [--url http://127.0.0.1:8123/?query=INSERT%20INTO%20tarvex.events%20FORMAT%20JSONEachRow]

Progress (players and sessions done, elapsed time) goes to standard error; at the end it
prints the totals. The same --seed gives the same players, skills and sessions.
"""
import argparse
import datetime
import os
import random
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor, as_completed

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def positive_int(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"expected a whole number of at least 1, got {text}")
    return value


def start_time(text):
    try:
        return int(datetime.datetime.strptime(text, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc).timestamp())
    except ValueError:
        raise argparse.ArgumentTypeError(f"expected a date YYYY-MM-DD, got {text}")


def make_player(index, seed, days, start):
    """The player's skill and sessions, drawn from its own generator."""
    rng = random.Random(seed * 1000003 + index)
    # Skill: the autopilot plays each level's solved taps; a player slips on a tap (leaves it
    # out) with its miss chance, and taps a little late. The solved taps leave about a frame
    # of margin, so lateness stays under one frame (1/60 s): more loses nearly every level.
    miss = round(min(0.12, max(0.003, rng.gauss(0.03, 0.02))), 4)  # chance a needed tap is left out
    late = round(rng.uniform(0.0, 0.012), 4)  # seconds
    revive = round(rng.uniform(0.1, 0.7), 3)  # chance the revive offer is taken up
    # Habit: the chance to come back on a later day falls as the days pass.
    keen = rng.uniform(0.35, 0.95)
    sessions = []
    first_hour = rng.uniform(7.0, 22.0)
    for day in range(days):
        if day > 0 and rng.random() > keen * (0.85 ** day):
            continue
        count = 1 + (rng.random() < 0.4) + (rng.random() < 0.15)
        hour = first_hour if day == 0 else rng.uniform(7.0, 22.0)
        for s in range(count):
            at = start + day * 86400 + int((hour + 2.5 * s) * 3600) % 86400
            length = rng.choice([120, 180, 240, 300, 420, 600])  # seconds of play
            sessions.append((at, length, rng.randrange(1, 2**32)))
    sessions.sort()
    return {"index": index, "late": late, "miss": miss, "revive": revive, "sessions": sessions}


def play(player, args):
    folder = os.path.join(args.out, f"p{player['index']:05d}")
    os.makedirs(folder, exist_ok=True)
    for at, length, seed in player["sessions"]:
        cmd = [args.binary, "--headless", "--play-now", "--bot", "--bot-play-on",
               "--bot-late", str(player["late"]), "--bot-miss", str(player["miss"]),
               "--bot-revive", str(player["revive"]), "--seconds", str(length), "--now", str(at),
               "--seed", str(seed), "--data-dir", folder]
        if args.url:
            cmd += ["--analytics-url", args.url]
        if args.remote_config:
            cmd += ["--remote-config", args.remote_config]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"player {player['index']}: {' '.join(cmd)}: exit {done.returncode}: "
                               f"{done.stderr.strip()[-400:]}")
    return len(player["sessions"])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--players", type=positive_int, default=1000, help="players to simulate (default 1000)")
    parser.add_argument("--days", type=positive_int, default=7, help="days the population plays (default 7)")
    parser.add_argument("--out", required=True, help="folder for the players' data folders")
    parser.add_argument("--url", default="", help="also upload each session's events to this address")
    parser.add_argument("--remote-config", default="",
                        help="the remote configuration document of every session: a file or an http(s) address")
    parser.add_argument("--jobs", type=positive_int, default=os.cpu_count() or 1,
                        help="players played at once (default: one per processor)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the population (default 1)")
    parser.add_argument("--start", type=start_time, default=start_time("2026-12-01"),
                        help="the first day, YYYY-MM-DD in UTC (default 2026-12-01)")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "tarvex"), help="the game (default build/tarvex)")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        parser.error(f"--binary: {args.binary} is not an executable game; build it first")
    if args.url and not (args.url.startswith("http://") or args.url.startswith("https://")):
        parser.error(f"--url: expected an http:// or https:// address, got {args.url}")

    players = [make_player(i, args.seed, args.days, args.start) for i in range(args.players)]
    total_sessions = sum(len(p["sessions"]) for p in players)
    print(f"population: {args.players} players, {total_sessions} sessions over {args.days} days, "
          f"{args.jobs} at once", file=sys.stderr)
    began = time.monotonic()
    done_players = done_sessions = 0
    lock = threading.Lock()
    last_report = 0.0
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, p, args) for p in players]
        for future in as_completed(futures):
            sessions = future.result()
            with lock:
                done_players += 1
                done_sessions += sessions
                now = time.monotonic()
                if now - last_report >= 2.0 or done_players == args.players:
                    last_report = now
                    print(f"population: {done_players}/{args.players} players, {done_sessions}/{total_sessions} "
                          f"sessions, {now - began:.0f} s", file=sys.stderr, flush=True)
    wall = time.monotonic() - began
    print(f"players {args.players} sessions {total_sessions} wall_seconds {wall:.1f}")


if __name__ == "__main__":
    main()
