#!/bin/sh
# The service's HTTP path against a reference server in the same run, as ratios: nginx (Debian's
# nginx-light, installed when missing: one worker, access log off, answering the same 30-byte body from
# its configuration, `return 200`, so it reads no file per request) or, with REFERENCE=epoll, the
# bench's own least epoll server (bench_http_reference). Each server is pinned to a core of its own
# and the load to a third; ROUNDS interleaved rounds (the servers take turns, first one then the other)
# of keep-alive load (wrk) and of one new connection per request (bench_http_connections: wrk would
# write a second request on a connection the service closes after its reply, as its replies do not say
# "Connection: close"), CONNECTIONS connections each. Prints the
# medians over the rounds: requests per second, 99th-percentile latency and CPU time per request (user
# and kernel, from /proc), and the service's figure as a ratio of the reference's.
#
# BUILD_DIR (default ./build), DURATION (5s), CONNECTIONS (16), ROUNDS (5), REFERENCE (nginx | epoll,
# default nginx), SERVICE_CORE (2), REFERENCE_CORE (3), LOAD_CORE (4). Loopback only; every server it
# starts ends with it.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
DURATION=${DURATION:-5s}
CONNECTIONS=${CONNECTIONS:-16}
ROUNDS=${ROUNDS:-5}
REFERENCE=${REFERENCE:-nginx}
SERVICE_CORE=${SERVICE_CORE:-2}
REFERENCE_CORE=${REFERENCE_CORE:-3}
LOAD_CORE=${LOAD_CORE:-4}
NGINX=${NGINX:-/usr/sbin/nginx}

if ! command -v wrk >/dev/null 2>&1; then
    apt-get install -y wrk
fi
if [ "$REFERENCE" = nginx ] && [ ! -x "$NGINX" ]; then
    apt-get install -y --no-install-recommends nginx-light
fi
if [ "$REFERENCE" = nginx ] && [ ! -x "$NGINX" ]; then
    echo "nginx could not be installed: apt-get install nginx-light, or REFERENCE=epoll" >&2
    exit 1
fi
programs="bench_http_host bench_http_reference bench_http_connections"
for program in $programs; do
    if [ ! -x "$BUILD_DIR/bench/$program" ]; then
        [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build "$BUILD_DIR" --target $programs
        break
    fi
done

WORK=$(mktemp -d)
SERVICE_PID=
REFERENCE_PID=
cleanup() {
    for pid in $SERVICE_PID $REFERENCE_PID; do kill "$pid" 2>/dev/null || true; done
    for pid in $SERVICE_PID $REFERENCE_PID; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

wait_for_line() { # file: the port a server printed as "listening on PORT"
    port=
    for _ in $(seq 1 100); do
        port=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$1")
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "a server did not start:" >&2; cat "$1" >&2; exit 1; }
    echo "$port"
}


taskset -c "$SERVICE_CORE" "$BUILD_DIR/bench/bench_http_host" --port 0 --log "$WORK/log.txt" >"$WORK/service.out" 2>&1 &
SERVICE_PID=$!
SERVICE_PORT=$(wait_for_line "$WORK/service.out")

if [ "$REFERENCE" = nginx ]; then
    mkdir -p "$WORK/nginx/logs"
    # The same bytes the service answers (a UTF-8 byte order mark and the status), kept in the
    # configuration: nginx answers them from memory.
    body=$(printf '\357\273\277{"Status":"Sukses Dicetak"}')
    # nginx takes the port it is given: a few are tried until one is free.
    for attempt in 1 2 3 4 5 6 7 8; do
        REFERENCE_PORT=$((20000 + ($$ * 7 + attempt * 7919) % 30000))
        cat >"$WORK/nginx/nginx.conf" <<EOF
worker_processes 1;
master_process off;
daemon off;
error_log $WORK/nginx/logs/error.log warn;
pid $WORK/nginx/logs/nginx.pid;
events { worker_connections 1024; }
http {
    access_log off;
    default_type application/json;
    server {
        listen 127.0.0.1:$REFERENCE_PORT;
        location / { return 200 '$body'; }
    }
}
EOF
        taskset -c "$REFERENCE_CORE" "$NGINX" -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" >"$WORK/reference.out" 2>&1 &
        REFERENCE_PID=$!
        up=
        for _ in $(seq 1 50); do
            if curl -s -o /dev/null "http://127.0.0.1:$REFERENCE_PORT/" 2>/dev/null; then up=1; break; fi
            kill -0 "$REFERENCE_PID" 2>/dev/null || break
            sleep 0.1
        done
        [ -n "$up" ] && break
        kill "$REFERENCE_PID" 2>/dev/null || true
        wait "$REFERENCE_PID" 2>/dev/null || true
        REFERENCE_PID=
    done
    [ -n "$REFERENCE_PID" ] || { echo "nginx did not start:" >&2; cat "$WORK/nginx/logs/error.log" >&2; exit 1; }
    REFERENCE_NAME="nginx $("$NGINX" -v 2>&1 | sed 's/.*nginx\///')"
else
    taskset -c "$REFERENCE_CORE" "$BUILD_DIR/bench/bench_http_reference" 0 >"$WORK/reference.out" 2>&1 &
    REFERENCE_PID=$!
    REFERENCE_PORT=$(wait_for_line "$WORK/reference.out")
    REFERENCE_NAME="the bench's epoll server"
fi

PATH_QUERY="/printvb/query?cetak"
for port in "$SERVICE_PORT" "$REFERENCE_PORT"; do
    curl -s -o /dev/null -w "check :$port: %{http_code} %{size_download} bytes\n" "http://127.0.0.1:$port$PATH_QUERY"
done

TICK=$(getconf CLK_TCK)
cpu_ticks() { # pid: "user system" clock ticks so far
    awk '{ sub(/^.*\) /, ""); print $12, $13 }' "/proc/$1/stat"
}

# One run against one server: "requests_per_second p99_microseconds user_us_per_request kernel_us_per_request".
measure() { # pid port mode
    pid=$1 port=$2 mode=$3
    set -- $(cpu_ticks "$pid")
    u0=$1 s0=$2
    if [ "$mode" = close ]; then
        taskset -c "$LOAD_CORE" "$BUILD_DIR/bench/bench_http_connections" "$port" "$PATH_QUERY" "$CONNECTIONS" \
            "${DURATION%s}" >"$WORK/load.out"
    else
        taskset -c "$LOAD_CORE" wrk -t1 -c"$CONNECTIONS" -d"$DURATION" --latency "http://127.0.0.1:$port$PATH_QUERY" >"$WORK/load.out"
    fi
    set -- $(cpu_ticks "$pid")
    awk -v u="$(($1 - u0))" -v s="$(($2 - s0))" -v tick="$TICK" '
        function us(v) { if (v ~ /us$/) return v + 0; if (v ~ /ms$/) return v * 1000; if (v ~ /s$/) return v * 1e6; return v }
        / 99% / { p99 = us($2) }
        /requests in/ { n = $1 }
        /Requests\/sec:/ { rps = $2 }
        /^requests / { n = $2; rps = $6; p99 = $8; if ($10 > 0) bad = bad " " $10 " failed requests" }
        /Non-2xx|Socket errors/ { bad = bad " " $0 }
        END {
            if (bad != "") print "load:" bad > "/dev/stderr"
            printf "%.0f %.0f %.2f %.2f\n", rps, p99, u * 1e6 / tick / n, s * 1e6 / tick / n
        }' "$WORK/load.out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "service on core $SERVICE_CORE, $REFERENCE_NAME on core $REFERENCE_CORE, load ($CONNECTIONS connections, $DURATION) on core $LOAD_CORE, $ROUNDS rounds"
for round in $(seq 1 "$ROUNDS"); do
    for mode in keepalive close; do
        if [ $((round % 2)) -eq 1 ]; then order="service reference"; else order="reference service"; fi
        for who in $order; do
            if [ "$who" = service ]; then result=$(measure "$SERVICE_PID" "$SERVICE_PORT" "$mode")
            else result=$(measure "$REFERENCE_PID" "$REFERENCE_PORT" "$mode"); fi
            echo "$who $mode $result" >>"$WORK/results"
            echo "  round $round $mode $who: $result" | awk '{ printf "  round %s %-9s %-9s %8s req/s  p99 %6s us  cpu %s + %s us/req\n", $2, $3, $4, $5, $6, $7, $8 }'
        done
    done
done

figure() { # who mode column
    awk -v w="$1" -v m="$2" -v c="$3" '$1 == w && $2 == m { print $c }' "$WORK/results" | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo
printf '%-44s %13s %13s %6s  %s\n' "median of $ROUNDS rounds" service reference ratio target
for mode in keepalive close; do
    if [ "$mode" = keepalive ]; then label="keep-alive"; else label="new connection each"; fi
    rps_s=$(figure service $mode 3) rps_r=$(figure reference $mode 3)
    p99_s=$(figure service $mode 4) p99_r=$(figure reference $mode 4)
    cu_s=$(figure service $mode 5) cu_r=$(figure reference $mode 5)
    ck_s=$(figure service $mode 6) ck_r=$(figure reference $mode 6)
    cpu_s=$(awk -v a="$cu_s" -v b="$ck_s" 'BEGIN { print a + b }')
    cpu_r=$(awk -v a="$cu_r" -v b="$ck_r" 'BEGIN { print a + b }')
    printf '%-44s %13s %13s %6s  %s\n' "$label: requests/s" "$rps_s" "$rps_r" "$(ratio "$rps_s" "$rps_r")" ">= 0.9"
    printf '%-44s %13s %13s %6s  %s\n' "$label: p99 latency (us)" "$p99_s" "$p99_r" "$(ratio "$p99_s" "$p99_r")" "<= 1.5"
    printf '%-44s %13s %13s %6s  %s\n' "$label: CPU per request (us)" "$cpu_s" "$cpu_r" "$(ratio "$cpu_s" "$cpu_r")" "<= 1.5"
    printf '%-44s %13s %13s\n' "$label: of it user space / kernel (us)" "$cu_s / $ck_s" "$cu_r / $ck_r"
done
echo "log lines the service wrote: $(wc -l <"$WORK/log.txt") (one per request)"
