#!/usr/bin/env bash
# A Firebird server of the test suite's own, on 127.0.0.1 only.
#
#   firebird-test-server.sh start STATE_DIR EMBEDDED_ROOT
#   firebird-test-server.sh stop  STATE_DIR
#
# start lays out a private Firebird root in STATE_DIR/root (our firebird.conf,
# plugins.conf and the links of the program's embedded root EMBEDDED_ROOT), a
# fresh security database holding one login with a password made for this run
# (STATE_DIR/password, mode 0600), and runs /usr/sbin/firebird in the
# background. It writes STATE_DIR/port and STATE_DIR/pid, and fails (showing
# the server's log) unless the server takes a login within 20 seconds. Served
# databases belong in STATE_DIR/data.
#
# stop ends exactly the process recorded in STATE_DIR/pid: SIGTERM, then a
# bounded wait, then SIGKILL. Nothing under /etc/firebird or /var/lib/firebird
# is read or written.
set -euo pipefail

LOGIN=ZAPRA_CI
SERVER=/usr/sbin/firebird
READY_SECONDS=20

usage() {
  echo "usage: $0 start STATE_DIR EMBEDDED_ROOT | stop STATE_DIR" >&2
  exit 2
}

# The recorded server, if it is still a Firebird server process.
recorded_pid() {
  local pidfile="$1/pid" pid
  [ -f "$pidfile" ] || return 1
  pid=$(cat "$pidfile")
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$SERVER" ] || return 1
  echo "$pid"
}

stop_server() {
  local state="$1" pid i
  if pid=$(recorded_pid "$state"); then
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 100; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "Firebird test server (PID $pid) did not end within 10 s; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
      for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
    fi
    if kill -0 "$pid" 2>/dev/null; then
      echo "Firebird test server (PID $pid) is still running" >&2
      return 1
    fi
    echo "Firebird test server (PID $pid) stopped"
  fi
  rm -f "$state/pid"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Runs isql-fb with the private root; SQL on standard input.
private_isql() {
  local state="$1"
  shift
  FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" FIREBIRD_TMP="$state/tmp" isql-fb -q -b "$@"
}

start_server() {
  local state="$1" embedded="$2" root port password entry target pid
  [ -d "$embedded" ] || { echo "No embedded Firebird root at $embedded" >&2; exit 1; }
  [ -x "$SERVER" ] || { echo "$SERVER is missing (Debian package firebird3.0-server)" >&2; exit 1; }
  stop_server "$state" || exit 1
  rm -rf "$state/root" "$state/lock" "$state/tmp" "$state/data" "$state/server.log" "$state/port" "$state/login" "$state/password"
  mkdir -p "$state"
  root="$state/root"
  mkdir -m 0700 "$root" "$state/lock" "$state/tmp" "$state/data"

  port=$(free_port)
  # Binding the listener to 127.0.0.1 needs RemoteBindAddress: the command
  # line's -p alone leaves it listening on every address.
  cat > "$root/firebird.conf" <<EOF
ServerMode = SuperClassic
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $root/security.fdb
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
DatabaseAccess = Restrict $state/data
EOF
  cp "$embedded/plugins.conf" "$root/plugins.conf"
  for entry in plugins intl lib UDF firebird.msg; do
    if [ -e "$embedded/$entry" ]; then
      target=$(readlink -f "$embedded/$entry")
      ln -s "$target" "$root/$entry"
    fi
  done

  # A login for this run only; its password never appears on a command line.
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  (umask 077 && printf '%s' "$password" > "$state/password")
  # The administrator exists only in this embedded bootstrap of the security
  # database: the server itself knows no login but ours.
  private_isql "$state" -user SYSDBA <<EOF >/dev/null
CREATE DATABASE '$root/security.fdb' DEFAULT CHARACTER SET UTF8;
CREATE USER $LOGIN PASSWORD '$password' USING PLUGIN Srp;
GRANT CREATE DATABASE TO USER $LOGIN;
COMMIT;
EOF

  FIREBIRD="$root" FIREBIRD_LOCK="$state/lock" FIREBIRD_TMP="$state/tmp" \
    setsid "$SERVER" </dev/null >"$state/server.log" 2>&1 &
  pid=$!
  echo "$pid" > "$state/pid"
  echo "$port" > "$state/port"
  echo "$LOGIN" > "$state/login"

  # Ready when our login can create a database through the port.
  local deadline=$((SECONDS + READY_SECONDS))
  while ((SECONDS < deadline)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      if ISC_USER=$LOGIN ISC_PASSWORD="$password" FIREBIRD="$root" timeout 10 isql-fb -q -b >/dev/null 2>&1 <<EOF
CREATE DATABASE '127.0.0.1/$port:$state/data/ready-$RANDOM.fdb';
EOF
      then
        echo "Firebird test server (PID $pid) listening on 127.0.0.1:$port"
        return 0
      fi
    fi
    sleep 0.2
  done
  echo "Firebird test server did not take a login on 127.0.0.1:$port within $READY_SECONDS s. Its log:" >&2
  cat "$state/server.log" >&2 || true
  cat "$state/lock/firebird.log" >&2 2>/dev/null || true
  stop_server "$state" || true
  exit 1
}

case "${1:-}" in
  start) [ $# -eq 3 ] || usage; start_server "$2" "$3" ;;
  stop) [ $# -eq 2 ] || usage; stop_server "$2" ;;
  *) usage ;;
esac
