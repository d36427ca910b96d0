#!/bin/sh
# Keep-alive load on "/printvb/query?cetak": requests per second and latency percentiles.
# The server runs pinned to one core, wrk on another. BUILD_DIR (default ./build), DURATION (10s),
# CONNECTIONS (16).
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
DURATION=${DURATION:-10s}
CONNECTIONS=${CONNECTIONS:-16}

if ! command -v wrk >/dev/null 2>&1; then
    apt-get install -y wrk
fi
if [ ! -x "$BUILD_DIR/bench/bench_http_host" ]; then
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$BUILD_DIR" --target bench_http_host
fi

WORK=$(mktemp -d)
OUT="$WORK/host.out"
taskset -c 0 "$BUILD_DIR/bench/bench_http_host" --port 0 --log "$WORK/log.txt" >"$OUT" 2>&1 &
HOST=$!
trap 'kill $HOST 2>/dev/null; wait $HOST 2>/dev/null; rm -rf "$WORK"' EXIT INT TERM

PORT=
for _ in $(seq 1 100); do
    PORT=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$OUT")
    [ -n "$PORT" ] && break
    sleep 0.1
done
[ -n "$PORT" ] || { echo "the server did not start:"; cat "$OUT"; exit 1; }

URL="http://127.0.0.1:$PORT/printvb/query?cetak"
curl -s -o /dev/null -w 'check: %{http_code} %{size_download} bytes\n' "$URL" 2>/dev/null || true
echo "wrk -t1 -c$CONNECTIONS -d$DURATION --latency $URL (server on core 0)"
taskset -c 1 wrk -t1 -c"$CONNECTIONS" -d"$DURATION" --latency "$URL"
echo "log lines written: $(wc -l <"$WORK/log.txt")"
