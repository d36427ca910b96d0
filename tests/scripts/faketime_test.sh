#!/usr/bin/env bash
# The shifted run's clock (scripts/test --at): libfaketime, with tests/support/faketime/own_clock.c
# preloaded before it. Every program reads the shifted clock, makes none of libfaketime's shared
# semaphores and names none to the programs it starts, so a program of another user started from
# one (the database server as "postgres", the print server's filters as "lp") never meets a
# semaphore it may not open, and none is left over in /dev/shm for a later program of the same
# process number to trip on. Where the test may make a private /dev/shm and process numbering
# (root with unshare), it plants such left-over semaphores of another user for every process number
# the run can take, and a program started as that user must still run on the shifted clock.
set -uo pipefail
own_clock=${1:?usage: faketime_test.sh OWN_CLOCK_LIBRARY}
libfaketime=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketimeMT\.so\.1$' | head -n1)
[ -n "$libfaketime" ] || { echo "FAIL: libfaketime is not installed (scripts/install-deps)"; exit 1; }
[ -f "$own_clock" ] || { echo "FAIL: no $own_clock"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

days=1000
shifted() { env -u FAKETIME_SHARED FAKETIME="+${days}d" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$own_clock:$libfaketime" "$@"; }
# A shifted clock reads the real one plus the offset, to the second or so (the real one read without
# the library, which the shifted run preloads into this script too).
on_shifted_clock() { # SECONDS_SINCE_EPOCH
  local difference=$(( $1 - $(env -u LD_PRELOAD date +%s) - days * 86400 ))
  [ "${difference#-}" -le 60 ]
}

# libfaketime names a semaphore to the programs a program starts exactly when it made one.
read -r now shared < <(shifted bash -c 'echo "$(date +%s) ${FAKETIME_SHARED:-none}"')
on_shifted_clock "$now" || fail "the clock reads $(date -d "@$now") rather than $days days ahead"
[ "$shared" = none ] || fail "a shifted program made a shared semaphore and names it to the programs it starts: $shared"
[ $failures -eq 0 ] && echo "ok: a shifted program reads the shifted clock and shares no semaphore"

if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && unshare --mount --pid --fork --mount-proc true 2>/dev/null; then
  scenario=$(mktemp)
  trap 'rm -f "$scenario"' EXIT
  # The program that starts the other user's own is the first of the run, as scripts/test's are;
  # the left-over semaphores stand for every process number after it.
  cat >"$scenario" <<'SCENARIO'
mount -t tmpfs tmpfs /dev/shm || exit 3
shifted bash -c '
  left=()
  for n in $(seq $(($$ + 1)) $(($$ + 3000))); do left+=("/dev/shm/sem.faketime_sem_$n"); done
  touch "${left[@]}" && chown nobody "${left[@]}" && chmod 600 "${left[@]}" || exit 3
  su nobody -s /bin/sh -c "date +%s"'
SCENARIO
  output=$(export own_clock libfaketime days; unshare --mount --pid --fork --mount-proc bash -c \
    "$(declare -f shifted); . '$scenario'" 2>&1)
  status=$?
  last=$(printf '%s\n' "$output" | tail -n1)
  if [ $status -ne 0 ] || ! [[ $last =~ ^[0-9]+$ ]] || ! on_shifted_clock "$last"; then
    fail "a program of another user beside left-over semaphores: exit status $status"
    printf '%s\n' "$output" | tail -n 5 | sed 's/^/    /'
  else
    echo "ok: a program of another user runs on the shifted clock beside left-over semaphores of its process number"
  fi
else
  echo "note: left-over semaphores of another user not planted (needs root and unshare)"
fi

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
