#!/usr/bin/env bash
# `cmake --install` into a prefix of the user's choice: the program, its adapter resources, a desktop
# entry that starts the installed program, and the icon where desktops look for them. The installed
# program finds its resources in the installed tree: its now-playing stream runs the installed script.

source "$(dirname "$0")/lib.sh"

quorvel=${1:?usage: test_install.sh <path-to-quorvel>}
[ -x "$quorvel" ] || e2e_fail "$quorvel is not an executable"
build_dir=$(dirname "$quorvel")

e2e_make_home
prefix="$E2E_ROOT/prefix with space"
cmake --install "$build_dir" --prefix "$prefix" >"$E2E_ROOT/install.log" 2>&1 \
    || { cat "$E2E_ROOT/install.log" >&2; e2e_fail "cmake --install failed"; }

for file in bin/quorvel share/quorvel/mediaremote-adapter.pl share/quorvel/MediaRemoteAdapterLib.dat \
    share/applications/quorvel.desktop share/icons/hicolor/scalable/apps/quorvel.svg; do
    [ -s "$prefix/$file" ] || e2e_fail "$file was not installed"
done
[ -x "$prefix/bin/quorvel" ] || e2e_fail "the installed program is not executable"

entry="$prefix/share/applications/quorvel.desktop"
grep -qx "Exec=\"$prefix/bin/quorvel\"" "$entry" || { cat "$entry" >&2; e2e_fail "the desktop entry does not start the installed program"; }
grep -qx 'Icon=quorvel' "$entry" || e2e_fail "the desktop entry names no icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || e2e_fail "the desktop entry is not valid"
fi

e2e_start_xvfb
e2e_start_session_bus
e2e_returning_user
"$prefix/bin/quorvel" >"$E2E_ROOT/stdout" 2>"$E2E_ROOT/stderr" &
e2e_track $!
stream_runs() { pgrep -f -- "$prefix/share/quorvel/mediaremote-adapter.pl .* stream" >/dev/null; }
e2e_wait_for 30 stream_runs || { cat "$E2E_ROOT/stderr" >&2; e2e_fail "the installed program runs no adapter stream from its own resources"; }
[ -s "$XDG_DATA_HOME/Quorvel/MediaRemoteAdapter.framework/MediaRemoteAdapter" ] \
    || e2e_fail "the adapter library was not installed for the user"

echo "PASS: installed under a chosen prefix; the installed program uses its installed resources"
