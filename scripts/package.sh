#!/usr/bin/env bash
# Builds the Debian package from build/ (cpack -G DEB) and proves it the way a player gets it:
# unpacks it into a scratch root, checks its desktop entry, AppStream data and manual page,
# and plays a level headless and opens the window (under Xvfb) with the unpacked game.
#   bash scripts/package.sh            the package is left in build/tarvex_<version>_<arch>.deb
#   bash scripts/package.sh --system   also installs it on this machine with apt-get, plays a
#                                      level with /usr/bin/tarvex and removes it again (root)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
system=0
[ "${1:-}" = "--system" ] && system=1
bash scripts/install_packages.sh scripts/packages.txt scripts/packages-package.txt
[ -f build/build.ninja ] || bash scripts/setup.sh
cmake --build build -j "$(nproc)"

rm -f build/tarvex_*.deb
(cd build && cpack -G DEB >"$root/build/cpack.log") || { cat build/cpack.log; exit 1; }
deb="$(ls build/tarvex_*.deb)"
echo "package: $deb ($(du -k "$deb" | cut -f1) kB)"
dpkg-deb -f "$deb" Depends | sed 's/^/package: depends on /'

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
usr="$scratch/root/usr"

desktop-file-validate "$usr"/share/applications/*.desktop
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml
man -l "$usr/share/man/man6/tarvex.6.gz" 2>/dev/null | grep -q '^NAME' ||
  { echo "package: the manual page does not render"; exit 1; }
echo "package: desktop entry, AppStream data and manual page check out"

# Plays level 1 to a result with the given binary; prints the trace's result line.
play() {
  local bin="$1" data="$scratch/data-$2"
  "$bin" --headless --play-now --bot --seconds 30 --data-dir "$data" --trace "$scratch/trace-$2.jsonl" \
    >/dev/null 2>"$scratch/log-$2.txt" || { cat "$scratch/log-$2.txt"; echo "package: the $2 game failed"; exit 1; }
  grep '"kind":"result"' "$scratch/trace-$2.jsonl" | sed "s/^/package: $2 game: /" ||
    { echo "package: the $2 game played to no result"; exit 1; }
}
play "$usr/bin/tarvex" unpacked
if command -v xvfb-run >/dev/null; then
  SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24' "$usr/bin/tarvex" --window 540x960 \
    --data-dir "$scratch/data-window" --screenshot build/package-window.png --screenshot-at 5 \
    >/dev/null 2>"$scratch/log-window.txt" || { cat "$scratch/log-window.txt"; echo "package: no window"; exit 1; }
  [ -s build/package-window.png ] || { echo "package: the unpacked game's window took no screenshot"; exit 1; }
  echo "package: the unpacked game's window: build/package-window.png"
fi

if [ "$system" -eq 1 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "./$deb" >/dev/null
  play /usr/bin/tarvex installed
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get purge -y -qq tarvex >/dev/null
  left=$(ls -d /usr/bin/tarvex /usr/share/tarvex /usr/share/applications/*tarvex* /usr/share/metainfo/*tarvex* \
              /usr/share/icons/hicolor/*/apps/*tarvex* /usr/share/man/man6/tarvex.6.gz 2>/dev/null || true)
  [ -z "$left" ] || { echo "package: removing it left $left"; exit 1; }
  echo "package: installed with apt-get, played, removed; nothing of it is left"
fi
