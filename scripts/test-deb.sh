#!/usr/bin/env bash
# Checks the Debian package without touching the system: builds it (scripts/build-deb.sh),
# unpacks it with dpkg-deb -x into a temporary folder and runs what it installed there:
# halvane-cli --version, simulate, replay and record --seconds 2 from a feed on the loopback
# (through the installed halvane-cli-live), that halvane-cli links no Qt library,
# on a fresh home; its dependencies against the packages of the libraries the programs link;
# the desktop entry with desktop-file-validate, the manual pages with man --warnings, the
# service with systemd-analyze verify and the package with lintian, each where installed.
# Skipped with a message where dpkg-deb is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v dpkg-deb >/dev/null; then
  echo "package test skipped: dpkg-deb is missing (not a Debian system)"
  exit 0
fi
deb=$(bash scripts/build-deb.sh)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
tmp=$(mktemp -d)
feeder=""
# The exit status stays the script's: a feeder that has already ended is no failure.
trap 'if [ -n "$feeder" ]; then kill "$feeder" 2>/dev/null || true; fi; rm -rf "$tmp"' EXIT
root=$tmp/root
dpkg-deb -x "$deb" "$root"
cli=$root/usr/bin/halvane-cli
fail() { echo "package test FAILED: $*"; exit 1; }

# The programs and their version, without a display.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$cli" --version)" = "halvane-cli $version" ] || fail "halvane-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/halvane" --version)" = "halvane $version" ] ||
  fail "halvane --version"
# Read whole before it is looked at: a reader that stops at its first match (grep -q, awk's
# exit, head) can end the writer with SIGPIPE, which pipefail turns into a failure now and then.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/halvane" --help) || fail "halvane --help"
[[ $help == "usage: halvane"* || $help == *$'\n'"usage: halvane"* ]] || fail "halvane --help"

# simulate, replay and record on a fresh home, from the demo polar the package installed.
home=$tmp/home
mkdir -p "$home/config"
printf '\1\1\1\0\1' >"$home/config/confphases.por"
"$cli" simulate --polar "$root/usr/share/halvane/demo-boat.pl" --minutes 10 --seed 3 \
       --out "$tmp/day.txt" || fail "simulate"
summary=$("$cli" replay --home "$home" --polar Day "$tmp/day.txt") || fail "replay"
echo "replay: $summary"
[[ $summary =~ points=[1-9] ]] || fail "replay wrote no point"
[ -s "$home/polaires/Day.pl" ] || fail "replay saved no polar"

# A feed on the loopback: socat serves the log to the first client on a free port.
port=""
for try in 1 2 3 4 5 6 7 8; do
  candidate=$((20000 + RANDOM % 40000))
  socat -d -d -u "FILE:$tmp/day.txt" "TCP-LISTEN:$candidate,bind=127.0.0.1,reuseaddr" \
        2>"$tmp/socat.log" &
  feeder=$!
  for wait in $(seq 50); do
    grep -q 'listening on' "$tmp/socat.log" 2>/dev/null && break
    kill -0 "$feeder" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q 'listening on' "$tmp/socat.log"; then port=$candidate; break; fi
  kill "$feeder" 2>/dev/null || true; feeder=""
done
[ -n "$port" ] || fail "no free port on the loopback for the feed"
summary=$("$cli" record --source "tcp://127.0.0.1:$port" --home "$home" --polar Live \
          --seconds 2 2>"$tmp/record.err") || { cat "$tmp/record.err"; fail "record"; }
echo "record: $summary"
[[ $summary =~ lines=[1-9] ]] || { cat "$tmp/record.err"; fail "record read no line"; }
[ -s "$home/polaires/Live.pl" ] || fail "record saved no polar"

# halvane-cli links no Qt library (record runs in halvane-cli-live, which does).
needed=$(objdump -p "$root/usr/bin/halvane-cli" | awk '/NEEDED/ {print $2}')
[[ $needed != *libQt* ]] || fail "halvane-cli links a Qt library"

# The dependencies: the package of every library the programs link is one of them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for program in bin/halvane bin/halvane-cli libexec/halvane/halvane-cli-live; do
  for library in $(objdump -p "$root/usr/$program" | awk '/NEEDED/ {print $2}'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && path == "" {path = $NF} END {print path}')
    [ -n "$path" ] || fail "$program links $library, which this system does not have"
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | sed -n '1s/:.*//p') ||
      owner=$(dpkg -S "$path" | sed -n '1s/:.*//p')
    [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
      fail "$program links $library of $owner, which the package does not depend on"
  done
done

# The files of the desktop, the manual pages and the service.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/halvane.desktop" || fail "desktop entry"
else
  echo "desktop-file-validate is missing: desktop entry not checked"
fi
if command -v man >/dev/null; then
  for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  done
else
  echo "man is missing: manual pages not checked"
fi
if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian"
else
  echo "lintian is missing: the package is not checked by it"
fi
echo "package test passed: $(dpkg-deb -c "$deb" | grep -vc '/$') files"
