#!/usr/bin/env bash
# scripts/run writes the demo's connection only over settings that are the demo's: none yet, or the
# ones naming the demo database of its RUN_DIR (on the port it had last; the demo takes a free port at
# each start, so they are written again). Settings written for any other database, by tallyhost-secret
# or the window "Koneksi", are left byte for byte and the demo is not started. scripts/run runs from a
# copy beside stubs of the packages, the build, the demo database and the service; every setting is
# written by the real tallyhost-secret.
set -uo pipefail
source_dir=${1:?usage: run_settings_test.sh SOURCE_DIR TALLYHOST_SECRET}
secret=${2:?usage: run_settings_test.sh SOURCE_DIR TALLYHOST_SECRET}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
unset TALLYHOST_KEY_FILE DEMODB_PORT DEMODB_PASSWORD

project=$work/project
mkdir -p "$project/scripts" "$project/build"
cp "$source_dir/scripts/run" "$project/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$project/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$project/scripts/build"
# The demo cluster as scripts/run relies on it: "env" says its settings as of its last start (before
# the first only the database's name, as scripts/demo-db does), "start" starts it on STUB_DEMO_PORT.
cat >"$project/scripts/demo-db" <<'STUB'
#!/usr/bin/env bash
set -eu
base=${DEMO_DIR:?}
mkdir -p "$base"
case $1 in
  start) echo "$STUB_DEMO_PORT" >"$base/port"; echo start >>"$base/starts" ;;
  env)
    port=$(cat "$base/port" 2>/dev/null || true)
    echo "DEMODB_HOST=${port:+127.0.0.1}"
    echo "DEMODB_PORT=$port"
    echo "DEMODB_USER=${port:+tallyhost}"
    echo "DEMODB_PASSWORD=${port:+tallyhost-demo}"
    echo "DEMODB_DATABASE=tallyhost_demo"
    ;;
esac
STUB
printf '#!/bin/sh\necho "$@" >"$STUB_SERVICE_RAN"\n' >"$project/build/tallyhost"
ln -s "$secret" "$project/build/tallyhost-secret"
chmod +x "$project/scripts/"* "$project/build/tallyhost"

run_dir=$work/run
ini=$run_dir/Setting.ini
starts() { wc -l <"$run_dir/demo-db/starts" 2>/dev/null || echo 0; }

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

failed_before=0
ok() { # WHAT: said when the case before it failed nothing
  [ $failures -eq $failed_before ] && echo "ok: $1"
  failed_before=$failures
}

run() { # DEMO_PORT: scripts/run as a user starts it; its output in LAST_OUTPUT
  rm -f "$work/service-ran"
  LAST_OUTPUT=$(RUN_DIR=$run_dir PORT=1 BUILD_DIR=$project/build STUB_DEMO_PORT=$1 STUB_SERVICE_RAN=$work/service-ran \
    "$project/scripts/run" 2>&1)
  local status=$?
  [ $status -eq 0 ] || fail "scripts/run exited with $status: $LAST_OUTPUT"
  [ -f "$work/service-ran" ] || fail "scripts/run did not start the service"
}

has() { # WHAT LINE: Setting.ini holds the line (its CR LF end aside)
  tr -d '\r' <"$ini" | grep -qxF -- "$2" || fail "$1: no line '$2' in Setting.ini: $(cat "$ini")"
}

koneksi() { # HOST PORT USER DATABASE: the settings a person writes
  printf 'sandi-rahasia\n' | "$secret" --program-dir "$run_dir" koneksi "$@" || fail "tallyhost-secret koneksi $*"
}

# A new RUN_DIR: the demo is started, its settings written.
run 56432
[ "$(starts)" = 1 ] || fail "a first run did not start the demo database"
for line in a=127.0.0.1~ b=56432~ c=tallyhost~ e=tallyhost_demo~ OdontoServer=127.0.0.1~ OdontoPort=56432~ '[Bridging]'; do
  has "a first run" "$line"
done
ok "a first run writes the demo's settings"

# The demo on another port the next time: its settings follow it.
run 56433
[ "$(starts)" = 2 ] || fail "a second run did not start the demo database"
has "a demo on another port" b=56433~
has "a demo on another port" OdontoPort=56433~
[ "$(grep -c '^\[Bridging\]' "$ini")" = 1 ] || fail "the archive's section was written twice"
ok "the demo's settings follow its port"

# The demo's settings as another hand may have written them: names in another case, blanks, CR LF.
printf '[ KONEKSI ]\r\nA = 127.0.0.1~\r\nb=56433~\r\nC=tallyhost~\r\nd=x~\r\nE = tallyhost_demo~\r\n' >"$ini"
run 56434
[ "$(starts)" = 3 ] || fail "the demo's settings written otherwise were not taken as the demo's"
has "the demo's settings written otherwise" b=56434~
ok "the demo's settings are known however they are written"

# Settings for the hospital's server over the demo's, the mark of an earlier version's demo run
# left beside them: they stay byte for byte, and the demo is not started.
touch "$run_dir/.demo-db"
koneksi db.rs.example 5432 simrs simrs_db
cp "$ini" "$work/kept"
run 56435
cmp -s "$ini" "$work/kept" || fail "settings for another server were changed: $(cat "$ini")"
[ "$(starts)" = 3 ] || fail "the demo database was started for settings that are not the demo's"
case $LAST_OUTPUT in
  *"names the database simrs_db on db.rs.example:5432; its settings are kept"*) ;;
  *) fail "scripts/run did not say whose settings it keeps: $LAST_OUTPUT" ;;
esac
ok "settings for another server are kept"

# A database of this workstation that is not the demo's: the demo's user and name, another port (the
# demo cluster of another RUN_DIR, or a server of its own).
koneksi 127.0.0.1 56500 tallyhost tallyhost_demo
cp "$ini" "$work/kept"
run 56435
cmp -s "$ini" "$work/kept" || fail "settings for another local database were changed"
[ "$(starts)" = 3 ] || fail "the demo database was started for another local database"
ok "settings for another local database are kept"

# The demo's connection (its port of the last start) beside a dental chart connection of someone's
# own: only the demo's is written.
koneksi 127.0.0.1 56434 tallyhost tallyhost_demo
printf 'sandi-rahasia\n' | "$secret" --program-dir "$run_dir" koneksi-odonto odonto.rs.example odonto simrs 5433
run 56436
has "the demo beside another dental connection" b=56436~
has "the demo beside another dental connection" OdontoServer=odonto.rs.example~
has "the demo beside another dental connection" OdontoPort=5433~
ok "a dental chart connection of someone's own is kept"

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
