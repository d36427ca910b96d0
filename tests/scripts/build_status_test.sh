#!/usr/bin/env bash
# scripts/build and scripts/test fail when the build fails, at the compile or at the link, and pass
# when it succeeds. Each runs on a copy of the scripts beside a small project of its own, so the
# project's own build is never touched. The packages and the test database are stubs that succeed,
# so a build taken as done goes on to its (empty) tests and passes: only the build can fail a run.
set -uo pipefail
source_dir=${1:?usage: build_status_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

project() { # NAME MAIN_SOURCE [LIBRARY_SOURCE]
  local dir=$work/$1
  mkdir -p "$dir/scripts"
  cp "$source_dir/scripts/build" "$source_dir/scripts/test" "$dir/scripts/"
  printf '#!/bin/sh\nexit 0\n' >"$dir/scripts/install-deps"
  printf '#!/bin/sh\nexit 0\n' >"$dir/scripts/test-db"
  chmod +x "$dir/scripts/"*
  cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(probe CXX)
add_executable(probe main.cpp)
CMAKE
  printf '%s\n' "$2" >"$dir/main.cpp"
  echo "$dir"
}

expect() { # WHAT WANTED_STATUS(0|nonzero) COMMAND...
  local what=$1 wanted=$2
  shift 2
  local out status
  out=$("$@" 2>&1)
  status=$?
  if { [ "$wanted" = 0 ] && [ $status -ne 0 ]; } || { [ "$wanted" != 0 ] && [ $status -eq 0 ]; }; then
    echo "FAIL: $what: exit status $status"
    printf '%s\n' "$out" | tail -n 20 | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: $what (exit status $status)"
  fi
  LAST_OUTPUT=$out
}

good=$(project good 'int main() { return 0; }')
expect "scripts/build of a project that builds" 0 env -u BUILD_DIR "$good/scripts/build"
[ -x "$good/build/probe" ] || { echo "FAIL: the good project's program was not built"; failures=$((failures + 1)); }
expect "scripts/test of a project that builds" 0 env -u BUILD_DIR "$good/scripts/test"

compile=$(project compile 'int main() { return undeclared_name; }')
expect "scripts/build of a project that does not compile" nonzero env -u BUILD_DIR "$compile/scripts/build"
case $LAST_OUTPUT in
  *undeclared_name*) ;;
  *) echo "FAIL: the compiler's message was not shown"; failures=$((failures + 1)) ;;
esac
expect "scripts/test of a project that does not compile" nonzero env -u BUILD_DIR "$compile/scripts/test"

link=$(project link 'int missing_function(); int main() { return missing_function(); }')
expect "scripts/build of a project that does not link" nonzero env -u BUILD_DIR "$link/scripts/build"
expect "scripts/test of a project that does not link" nonzero env -u BUILD_DIR "$link/scripts/test"

# A second build of a project whose source broke after a good build: the old program is there, and
# the build must still fail rather than let the earlier one stand.
printf 'int main() { return undeclared_name; }\n' >"$good/main.cpp"
expect "scripts/build after the source broke" nonzero env -u BUILD_DIR "$good/scripts/build"

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
