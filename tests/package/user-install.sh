#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# An install without a package, as the README describes it, into a user's ~/.local:
#   user-install.sh BUILD_DIR OUT_DIR
# cmake --install --strip makes the prefix's MIME and desktop databases, so that .osl files
# are Orsel's at once; the uninstall target removes exactly what was installed and the file
# type with it. A DESTDIR install only prints the two database commands. The build folder's
# own install_manifest.txt is put back afterwards.
set -euo pipefail
build=$(cd "$1" && pwd) out=$2
rm -rf "$out"
mkdir -p "$out"
manifest=$build/install_manifest.txt
[ ! -f "$manifest" ] || cp -p "$manifest" "$out/manifest-before"
restore() {
  if [ -f "$out/manifest-before" ]; then cp -p "$out/manifest-before" "$manifest"; else rm -f "$manifest"; fi
}
trap restore EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_equal() {  # WHAT GOT EXPECTED
  [ "$2" == "$3" ] || fail "$1: got '$2', expected '$3'"
}
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
  GNOME_DESKTOP_SESSION_ID DISPLAY WAYLAND_DISPLAY
home=$out/home
prefix=$home/.local
export HOME=$home XDG_DATA_HOME=$prefix/share XDG_DATA_DIRS=/usr/share XDG_CONFIG_HOME=$home/.config
# What the user had before, which must stay.
mkdir -p "$prefix/share/applications" "$prefix/share/doc/other" "$prefix/bin"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=true\n' > "$prefix/share/applications/other.desktop"
echo notes > "$prefix/share/doc/other/notes.txt"
printf '=2+3\n' > "$out/x.osl"
files() { (cd "$prefix" && find . \( -type f -o -type l \) | sort); }
files > "$out/before.txt"

cmake --install "$build" --prefix "$prefix" --strip > "$out/install.log" 2>&1 || { cat "$out/install.log"; exit 1; }
grep -q 'Updating: update-mime-database' "$out/install.log" || fail "no MIME database update: $(tail -5 "$out/install.log")"
expect_equal "orsel-run from the prefix" "$("$prefix/bin/orsel-run" -e '=2+3')" 5
expect_equal "type of x.osl" "$(cd "$out" && xdg-mime query filetype x.osl)" text/x-orsel
expect_equal "opens text/x-orsel" "$(xdg-mime query default text/x-orsel)" orsel.desktop
grep -q -F "Exec=$prefix/bin/orsel %f" "$prefix/share/applications/orsel.desktop" ||
  fail "orsel.desktop does not name $prefix/bin/orsel"
for program in "$prefix/bin/orsel-run" "$prefix/bin/orsel" "$prefix/lib/orsel/liborsel-desktop.so"; do
  grep -q -E '\.symtab|\.comment|\.debug_' <<<"$(readelf -SW "$program")" && fail "--strip left symbols in $program"
done
mapfile -t installed < "$manifest"
[ "${#installed[@]}" -gt 20 ] || fail "the manifest lists only ${#installed[@]} files"

cmake --build "$build" --target uninstall > "$out/uninstall.log" 2>&1 || { cat "$out/uninstall.log"; exit 1; }
for f in "${installed[@]}"; do
  [ ! -e "$f" ] || fail "uninstall left $f"
done
expect_equal "type of x.osl after the uninstall" "$(cd "$out" && xdg-mime query filetype x.osl)" text/plain
# Left: what was there before, and the databases that the update tools keep.
files | grep -v -E '^\./share/(mime/|applications/mimeinfo\.cache$)' > "$out/after.txt" || true
expect_equal "files after the uninstall" "$(cat "$out/after.txt")" "$(cat "$out/before.txt")"
expect_equal "Orsel's folders after the uninstall" "$(cd "$prefix" && find . -name '*orsel*')" ""

# Into a staging folder nothing is run: the two commands are printed.
DESTDIR=$out/stage cmake --install "$build" --prefix /usr --component window > "$out/stage.log" 2>&1 ||
  { cat "$out/stage.log"; exit 1; }
grep -q 'update-mime-database "/usr/share/mime"' "$out/stage.log" || fail "DESTDIR: no command printed: $(tail -3 "$out/stage.log")"
[ ! -e "$out/stage/usr/share/mime/mime.cache" ] || fail "DESTDIR: the MIME database was made"

[ "$failures" -eq 0 ] || { echo "user install: $failures failed"; exit 1; }
echo "user install: all passed"
