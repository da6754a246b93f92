#!/usr/bin/env python3
"""Groups the call stacks that TARVEX_ALLOC_TRACE wrote (see bench/alloc_counter.cpp) and names
their frames with addr2line, most frequent first.

    bench/alloc_stacks.py TRACE [--thread TID] [--depth N] [--top N] [--skip WORD,...]

Only stacks inside Engine::Frame count unless --all is given. --marks groups the stacks by the "mark" lines before them as well. --skip drops leading frames whose function contains one of the words (the allocator's own,
std::vector growth and such), so that stacks group by the game code that allocated.
"""
import argparse
import collections
import subprocess


def read_trace(path):
    maps, stacks, part, mark = [], [], None, ""
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line in ("maps", "stacks"):
                part = line
                continue
            if part == "maps":
                cols = line.split()
                if len(cols) >= 6 and "x" in cols[1]:
                    lo, hi = (int(x, 16) for x in cols[0].split("-"))
                    maps.append((lo, hi, int(cols[2], 16), cols[5]))
            elif part == "stacks" and line.startswith("mark "):
                mark = line[5:]
            elif part == "stacks":
                cols = line.split()
                if len(cols) >= 2:
                    stacks.append((int(cols[0]), int(cols[1]), [int(a, 16) for a in cols[2:]], mark))
    return maps, stacks


def locate(maps, addr):
    for lo, hi, off, path in maps:
        if lo <= addr < hi:
            return path, addr - lo + off - 1  # the call, not the return address
    return None, addr


def name_all(maps, addrs):
    """Names every address: a list of (function, file:line), innermost inlined call first."""
    by_file = collections.defaultdict(set)
    for a in addrs:
        path, off = locate(maps, a)
        if path:
            by_file[path].add(off)
    names = {}
    for path, offs in by_file.items():
        offs = sorted(offs)
        # -a prints each address before its (inlined) frames, so the answer splits by address.
        out = subprocess.run(["addr2line", "-a", "-i", "-f", "-C", "-e", path] + [hex(o) for o in offs],
                             capture_output=True, text=True).stdout.splitlines()
        cur, frames = None, []
        for line in out + ["0x0"]:
            if line.startswith("0x") and (len(frames) % 2 == 0):
                if cur is not None:
                    names[(path, cur)] = [(frames[i], frames[i + 1].split("/")[-1]) for i in range(0, len(frames), 2)]
                cur, frames = int(line, 16), []
            else:
                frames.append(line)
    result = {}
    for a in addrs:
        path, off = locate(maps, a)
        result[a] = names.get((path, off), [("?", path or hex(a))])
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("trace")
    ap.add_argument("--thread", type=int)
    ap.add_argument("--depth", type=int, default=8)
    ap.add_argument("--top", type=int, default=40)
    ap.add_argument("--marks", action="store_true", help="group by the trace's marks too")
    ap.add_argument("--all", action="store_true", help="keep stacks outside Engine::Frame too")
    ap.add_argument("--skip", default="operator new,std::,__gnu_cxx,allocat,fmt::")
    args = ap.parse_args()
    maps, stacks = read_trace(args.trace)
    if args.thread is not None:
        stacks = [s for s in stacks if s[0] == args.thread]
    names = name_all(maps, {a for _, _, st, _ in stacks for a in st})
    skip = [w for w in args.skip.split(",") if w]
    groups = collections.Counter()
    for _, _, st, mark in stacks:
        frames = [f for a in st for f in names[a]]
        if not args.all and not any("Engine::Frame" in fn for fn, _ in frames):
            continue  # outside the frames (start-up, shut-down)
        while len(frames) > 1 and any(w in frames[0][0].split("(")[0] for w in skip):
            frames.pop(0)
        key = tuple(f"{fn[:110]}  [{loc}]" for fn, loc in frames[:args.depth])
        groups[((mark,) if args.marks else ()) + key] += 1
    threads = collections.Counter(t for t, _, _, _ in stacks)
    print(f"{len(stacks)} allocations; by thread: {dict(threads)}")
    for frames, n in groups.most_common(args.top):
        print(f"\n{n}x")
        for f in frames:
            print("    " + f)


if __name__ == "__main__":
    main()
