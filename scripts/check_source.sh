#!/usr/bin/env bash
# Checks the source tree's two standing rules; exits 1 naming every file that breaks one.
#  - layers: game code (src/core ... src/util) includes only the game's own headers and the
#    platform's faces (platform/*.h, never platform/engine_host.h or platform/engine/...), and
#    no library the platform keeps private (JSON, SQLite, HTTP) or the window's (SDL, GL);
#    nothing in src/platform includes a game header. Quoted and angle-bracket includes alike.
#    The build refuses most of this by itself (cmake/layers.cmake); this check also sees what
#    the build cannot: a game file naming an engine header that the faces happen to include.
#  - tooling: game code never includes the developer tooling (src/autopilot: the autopilot,
#    the simulated player, the screen pilot, the level solver); the tooling includes only the
#    game's headers, its own, and the platform's faces, the host's face (engine_host.h) among them.
#  - format: every C++ file reads as .clang-format writes it.
# Usage: bash scripts/check_source.sh [layers|format]   (both when no argument is given)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
what="${1:-all}"
failed=0

game_dirs=(src/core src/screens src/economy src/feedback src/ads src/services src/util)
game_re='^(core|screens|economy|feedback|ads|services|util)/'

check_layers() {
    local bad
    # Both include forms: a header of the tree named in angle brackets is found on the same
    # include path as a quoted one.
    bad=$(grep -rnE '^\s*#\s*include\s*[<"]' "${game_dirs[@]}" 2>/dev/null | while IFS= read -r hit; do
        inc=$(sed -E 's/.*#\s*include\s*[<"]([^>"]+)[>"].*/\1/' <<<"$hit")
        [[ "$inc" =~ $game_re ]] && continue
        [[ "$inc" =~ ^platform/[a-z_]+\.h$ && "$inc" != platform/engine_host.h ]] && continue
        if [[ "$inc" =~ ^(platform|app|autopilot|bench|tools|tests)/ ]]; then
            echo "$hit   (game code includes $inc: use platform/engine.h or another platform/*.h face)"
        elif [[ "$inc" =~ ^(nlohmann/|sqlite3|httplib|SDL|GL/|GLES|EGL/|epoxy/|CLI/) ]]; then
            echo "$hit   (game code includes $inc, a library the platform keeps to itself)"
        fi
    done)
    local up
    up=$(grep -rnE '^\s*#\s*include\s*[<"](core|screens|economy|feedback|ads|services|util|app|autopilot)/' src/platform 2>/dev/null)
    [ -n "$up" ] && bad+=$'\n'"$up   (the platform includes a game header)"
    local tool
    tool=$(grep -rnE '^\s*#\s*include\s*[<"](platform|app|bench|tools|tests)/' src/autopilot 2>/dev/null | while IFS= read -r hit; do
        inc=$(sed -E 's/.*#\s*include\s*[<"]([^>"]+)[>"].*/\1/' <<<"$hit")
        [[ "$inc" =~ $game_re || "$inc" =~ ^autopilot/ || "$inc" =~ ^platform/[a-z_]+\.h$ ]] && continue
        echo "$hit   (the tooling includes \"$inc\": only game headers and the platform's faces)"
    done)
    [ -n "$tool" ] && bad+=$'\n'"$tool"
    bad=$(sed '/^$/d' <<<"$bad")
    if [ -n "$bad" ]; then
        echo "check_source: layer rule broken:"
        echo "$bad"
        failed=1
    fi
}

check_format() {
    if ! command -v clang-format >/dev/null; then
        echo "check_source: clang-format is not installed (bash scripts/setup.sh installs it)"
        failed=1
        return
    fi
    local bad
    bad=$(git ls-files '*.cpp' '*.h' | xargs -P "$(nproc)" -n 20 clang-format --dry-run -Werror 2>&1 |
          grep -oE '^[^:]+\.(cpp|h)' | sort -u)
    if [ -n "$bad" ]; then
        echo "check_source: not formatted as .clang-format says (run clang-format -i on them):"
        echo "$bad"
        failed=1
    fi
}

case "$what" in
    layers) check_layers ;;
    format) check_format ;;
    all) check_layers; check_format ;;
    *) echo "usage: $0 [layers|format]"; exit 2 ;;
esac
[ "$failed" -eq 0 ] && echo "check_source: $what ok"
exit "$failed"
