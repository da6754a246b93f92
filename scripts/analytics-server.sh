#!/usr/bin/env bash
# A ClickHouse server (Debian's clickhouse-server) for the analytics events, on loopback only,
# with its data, configuration, log and process id in a folder of your choice:
#
#   bash scripts/analytics-server.sh start DIR [HTTP_PORT [TCP_PORT]]   # default 8123, HTTP_PORT+1
#   bash scripts/analytics-server.sh stop DIR
#
# `start` installs the packages when missing, starts the server in the background (or finds
# it running), applies tools/analytics/schema.sql (safe to apply again) and prints the upload
# address for the game's --analytics-url on standard output. `stop` ends the server of DIR
# by its process id. The server takes Debian's users.xml: the user `default`, no password,
# reachable from this machine only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  echo "usage: $0 start DIR [HTTP_PORT [TCP_PORT]] | stop DIR" >&2
  exit 2
}
port_ok() { [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -ge 1 ] && [ "$1" -le 65535 ]; }

# True when the server answers GET /ping on the HTTP port (bash's own /dev/tcp, no curl).
answers() {
  local reply=""
  { exec 3<>"/dev/tcp/127.0.0.1/$1"; } 2>/dev/null || return 1
  printf 'GET /ping HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
  reply="$(timeout 2 cat <&3 || true)"
  exec 3<&- 3>&-
  [[ "$reply" == *"Ok."* ]]
}

running_pid() {
  local pid
  [ -f "$1/server.pid" ] || return 1
  pid="$(cat "$1/server.pid")"
  [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null && echo "$pid"
}

[ $# -ge 2 ] || usage
cmd="$1"
dir="$2"

case "$cmd" in
start)
  http_port="${3:-8123}"
  tcp_port="${4:-$((http_port + 1))}"
  port_ok "$http_port" || { echo "analytics-server: HTTP port '$http_port' is not 1 to 65535" >&2; exit 2; }
  port_ok "$tcp_port" || { echo "analytics-server: TCP port '$tcp_port' is not 1 to 65535" >&2; exit 2; }
  [ -x /usr/sbin/clickhouse-server ] && [ -x /usr/bin/clickhouse-client ] ||
    bash "$root/scripts/install_packages.sh" "$root/scripts/packages-clickhouse.txt" >&2
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  if running_pid "$dir" >/dev/null && [ -f "$dir/ports" ]; then
    read -r http_port tcp_port < "$dir/ports"  # already running: its own ports
  else
    mkdir -p "$dir/data" "$dir/tmp"
    cat > "$dir/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
  <logger><level>warning</level><log>$dir/server.log</log><errorlog>$dir/server.err.log</errorlog></logger>
  <http_port>$http_port</http_port>
  <tcp_port>$tcp_port</tcp_port>
  <listen_host>127.0.0.1</listen_host>
  <path>$dir/data/</path>
  <tmp_path>$dir/tmp/</tmp_path>
  <users_config>/etc/clickhouse-server/users.xml</users_config>
  <default_profile>default</default_profile>
  <default_database>default</default_database>
  <mark_cache_size>536870912</mark_cache_size>
  <max_concurrent_queries>100</max_concurrent_queries>
</yandex>
XML
    setsid /usr/sbin/clickhouse-server --config-file="$dir/config.xml" >"$dir/console.log" 2>&1 < /dev/null &
    echo $! > "$dir/server.pid"
    echo "$http_port $tcp_port" > "$dir/ports"
  fi
  for _ in $(seq 1 300); do
    answers "$http_port" && break
    if ! running_pid "$dir" >/dev/null; then
      echo "analytics-server: the server stopped; see $dir/console.log and $dir/server.err.log:" >&2
      tail -5 "$dir/console.log" "$dir/server.err.log" >&2 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
  done
  answers "$http_port" || { echo "analytics-server: no answer on port $http_port after 30 s" >&2; exit 1; }
  /usr/bin/clickhouse-client --host 127.0.0.1 --port "$tcp_port" --multiquery < "$root/tools/analytics/schema.sql"
  echo "http://127.0.0.1:$http_port/?query=INSERT%20INTO%20tarvex.events%20FORMAT%20JSONEachRow"
  ;;
stop)
  [ -d "$dir" ] || { echo "analytics-server: no folder $dir" >&2; exit 2; }
  if pid="$(running_pid "$dir")"; then
    kill -TERM "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    echo "analytics-server: stopped $pid" >&2
  fi
  rm -f "$dir/server.pid"
  ;;
*) usage ;;
esac
