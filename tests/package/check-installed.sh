#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks one aspect of the unpacked Debian package:  check-installed.sh CHECK OUT_DIR
# (OUT_DIR as build-package.sh left it). Every program runs from OUT_DIR/root, with its own
# scratch folders for configuration and desktop data.
set -euo pipefail
# A reader that stops early (grep -q) would fail a pipeline under pipefail: outputs are taken
# whole first.
check=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$out/root
usr=$root/usr
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config XDG_STATE_HOME=$scratch/state LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_equal() {  # WHAT GOT EXPECTED
  [ "$2" == "$3" ] || fail "$1: got '$2', expected '$3'"
}

# The runner works from the packages and finds nothing of the build folder; apt takes both.
check_run() {
  expect_equal "orsel-run -e '=2+3'" "$("$usr/bin/orsel-run" -e '=2+3')" 5
  expect_equal "the installed example" \
    "$(cd "$scratch" && "$usr/bin/orsel-run" "$usr/share/doc/orsel-run/examples/hello.osl" | tr '\n' ' ')" \
    "Привет, Orsel! МИР 4 the name is long 10 ten "
  local build
  build=$(cd "$out/.." && pwd)
  if grep -l -F "$build/" "$usr/bin/orsel-run" "$usr/bin/orsel" "$usr/lib/orsel/"*.so 2>/dev/null; then
    fail "an installed program names the build folder $build"
  fi
  local depends
  depends=$(dpkg-deb -f "$out"/orsel_*.deb Depends)
  for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
    [[ $depends == *"$library"* ]] || fail "the window's Depends lacks $library: $depends"
  done
  depends=$(dpkg-deb -f "$out"/orsel-run_*.deb Depends)
  for library in libc6 libstdc++6 libedit2; do
    [[ $depends == *"$library"* ]] || fail "the runner's Depends lacks $library: $depends"
  done
  expect_equal "Package" "$(dpkg-deb -f "$out"/orsel_*.deb Package)" orsel
  expect_equal "Package" "$(dpkg-deb -f "$out"/orsel-run_*.deb Package)" orsel-run
  # apt can install them here: every dependency is a package it knows.
  local simulated
  simulated=$(apt-get -s install "$out"/orsel-run_*.deb "$out"/orsel_*.deb 2>&1)
  for package in orsel-run orsel; do
    grep -q "^Inst $package " <<<"$simulated" || fail "apt-get -s install $package: $(tail -3 <<<"$simulated")"
  done
}

# Every file a desktop, man, bash and the editors look for, and no stray program.
check_files() {
  local wanted=(
    bin/orsel bin/orsel-run
    share/man/man1/orsel.1.gz share/man/man1/orsel-run.1.gz
    share/applications/orsel.desktop share/applications/orsel-run.desktop
    share/icons/hicolor/scalable/apps/orsel.svg share/mime/packages/orsel.xml
    share/bash-completion/completions/orsel-run share/bash-completion/completions/orsel
    share/org.kde.syntax-highlighting/syntax/orsel.xml
    share/vim/vimfiles/syntax/orsel.vim share/vim/vimfiles/ftdetect/orsel.vim
    share/doc/orsel-run/README.md share/doc/orsel-run/language.md
    share/doc/orsel-run/examples/hello.osl
    share/doc/orsel-run/copyright share/doc/orsel-run/changelog.gz
    share/doc/orsel/copyright share/doc/orsel/changelog.gz
    lib/orsel/liborsel-desktop.so
  )
  # Documentation over 4 kB is compressed.
  for f in "${wanted[@]}"; do
    [ -f "$usr/$f" ] || { [[ $f == share/doc/* ]] && [ -f "$usr/$f.gz" ]; } || fail "missing /usr/$f"
  done
  expect_equal "programs in /usr/bin" "$(cd "$usr/bin" && echo *)" "orsel orsel-run"
  expect_equal "folders outside /usr" "$(cd "$root" && echo *)" "usr"
  expect_equal "the file type's files" "$(cd "$usr/share/mime" && find . -type f)" "./packages/orsel.xml"
  expect_equal "software-centre entries" "$(cd "$usr/share/metainfo" && echo *.metainfo.xml | wc -w)" 1
}

# What each package holds: the window's files only in orsel, which depends on the runner of
# its own version; the runner with no GUI toolkit; neither with maintainer scripts; each with
# its copyright, its changelog and no large documentation uncompressed.
check_packages() {
  local runner window version
  runner=$(echo "$out"/orsel-run_*.deb) window=$(echo "$out"/orsel_*.deb)
  version=$(dpkg-deb -f "$window" Version)
  expect_equal "runner's version" "$(dpkg-deb -f "$runner" Version)" "$version"
  local window_only=(
    usr/bin/orsel usr/share/man/man1/orsel.1.gz usr/share/applications/orsel.desktop
    usr/share/icons/hicolor/scalable/apps/orsel.svg usr/share/mime/packages/orsel.xml
    usr/share/bash-completion/completions/orsel
  )
  for f in "${window_only[@]}"; do
    [ -f "$out/orsel/$f" ] || fail "orsel lacks /$f"
    [ ! -e "$out/orsel-run/$f" ] || fail "orsel-run holds the window's /$f"
  done
  [ -n "$(find "$out/orsel/usr/share/metainfo" -name '*.metainfo.xml')" ] || fail "orsel lacks its metainfo"
  for f in usr/bin/orsel-run usr/lib/orsel/liborsel-desktop.so usr/share/man/man1/orsel-run.1.gz \
    usr/share/bash-completion/completions/orsel-run usr/share/applications/orsel-run.desktop \
    usr/share/vim/vimfiles/syntax/orsel.vim usr/share/org.kde.syntax-highlighting/syntax/orsel.xml \
    usr/share/gnome-shell/extensions/orsel-desktop@orsel.org/metadata.json \
    usr/share/gnome-shell/extensions/orsel-desktop@orsel.org/extension.js \
    usr/share/doc/orsel-run/README.md; do
    [ -f "$out/orsel-run/$f" ] || [ -f "$out/orsel-run/$f.gz" ] || fail "orsel-run lacks /$f"
  done
  local shared
  shared=$(comm -12 <(cd "$out/orsel-run" && find . -type f | sort) <(cd "$out/orsel" && find . -type f | sort))
  expect_equal "files in both packages" "$shared" ""
  local depends
  depends=$(dpkg-deb -f "$window" Depends)
  [[ $depends == "orsel-run (= $version),"* ]] || fail "orsel does not depend on orsel-run (= $version): $depends"
  depends=$(dpkg-deb -f "$runner" Depends)
  if grep -q -i -E 'qt|gtk|gdk|wx|fltk|libgl|libegl' <<<"$depends"; then
    fail "orsel-run depends on a GUI toolkit: $depends"
  fi
  local deb package
  for deb in "$runner" "$window"; do
    package=$(dpkg-deb -f "$deb" Package)
    expect_equal "$package's control files" "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep . | sort | tr '\n' ' ')" "control md5sums "
    for field in Maintainer Homepage; do
      [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "$package has no $field"
    done
    expect_equal "$package's source" "$(dpkg-deb -f "$deb" Source)" orsel
    local doc=$out/$package/usr/share/doc/$package
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$doc/copyright" ||
      fail "$package's copyright is not in the machine-readable format"
    grep -q -F '/usr/share/common-licenses/Apache-2.0' "$doc/copyright" ||
      fail "$package's copyright does not point at the licence"
    zcat "$doc/changelog.gz" > "$scratch/changelog"
    expect_equal "$package's changelog version" \
      "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" "$version"
    local large
    large=$(find "$out/$package/usr/share/doc" -type f ! -name '*.gz' -size +4096c)
    expect_equal "$package's uncompressed documentation over 4 kB" "$large" ""
  done
}

# Hardened like Debian's own builds, stripped, without the compiler's .comment.
check_hardening() {
  local elf
  for elf in "$usr/bin/orsel-run" "$usr/bin/orsel" "$usr/lib/orsel/liborsel-desktop.so"; do
    local dynamic headers sections symbols name=${elf#"$root"}
    dynamic=$(readelf -dW "$elf") headers=$(readelf -lW "$elf") sections=$(readelf -SW "$elf")
    symbols=$(readelf -sW --dyn-syms "$elf")
    grep -q 'BIND_NOW' <<<"$dynamic" || fail "$name: no BIND_NOW"
    grep -q 'GNU_RELRO' <<<"$headers" || fail "$name: no RELRO"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name: no stack protector"
    grep -q -E '__[a-z_]+_chk@' <<<"$symbols" || fail "$name: no fortified functions"
    grep -q -E '\.comment|\.symtab|\.debug_' <<<"$sections" && fail "$name: not stripped of .comment, symbols or debug information"
  done
  grep -q -E 'Type: +DYN' <<<"$(readelf -hW "$usr/bin/orsel-run")" || fail "orsel-run is no PIE"
}

# Read the way a Debian maintainer reads them: no error, no warning.
check_lintian() {
  local report
  report=$(lintian -EvIL +pedantic --fail-on error,warning "$out"/orsel-run_*.deb "$out"/orsel_*.deb 2>&1) ||
    fail "lintian"
  grep -v '^N: ' <<<"$report" || true
  grep -q -E '^[EW]: ' <<<"$report" && fail "lintian reports errors or warnings"
  return 0
}

# The software-centre entry is valid, names the menu entry and the package's release.
check_metainfo() {
  local metainfo version
  metainfo=$(find "$usr/share/metainfo" -name '*.metainfo.xml')
  version=$(dpkg-deb -f "$out"/orsel_*.deb Version)
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
  grep -q '<launchable type="desktop-id">orsel.desktop</launchable>' "$metainfo" || fail "no launchable"
  [ -f "$usr/share/applications/orsel.desktop" ] || fail "the launchable's entry is missing"
  grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "no release $version"
  grep -q -E '<image[^>]*>https://[^<]+\.png</image>' "$metainfo" || fail "no screenshot"
}

# Both menu entries are valid, name the installed programs and carry KWin's grant key.
check_desktop() {
  local apps=$usr/share/applications
  desktop-file-validate "$apps/orsel.desktop" "$apps/orsel-run.desktop" || fail "desktop-file-validate"
  local grant='X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management'
  for line in 'Exec=/usr/bin/orsel %f' 'Icon=orsel' 'MimeType=text/x-orsel;' "$grant" 'Comment[ru]='; do
    grep -q -F -- "$line" "$apps/orsel.desktop" || fail "orsel.desktop lacks $line"
  done
  for line in 'Exec=/usr/bin/orsel-run %f' 'NoDisplay=true' 'Terminal=true' "$grant"; do
    grep -q -F -- "$line" "$apps/orsel-run.desktop" || fail "orsel-run.desktop lacks $line"
  done
  rsvg-convert -w 48 -h 48 "$usr/share/icons/hicolor/scalable/apps/orsel.svg" -o "$scratch/icon.png" ||
    fail "the icon does not render"
}

# With the package's file type and menu entry registered, a .osl file is text/x-orsel and
# opens in Orsel.
check_mime() {
  local data=$scratch/data
  mkdir -p "$data/mime/packages" "$data/applications"
  cp "$usr/share/mime/packages/orsel.xml" "$data/mime/packages/"
  cp "$usr/share/applications/"*.desktop "$data/applications/"
  update-mime-database "$data/mime"
  update-desktop-database "$data/applications"
  printf '=2+3\n' > "$scratch/x.osl"
  printf 'x\n' > "$scratch/x.txt"
  # xdg-mime's own lookups, not a desktop's: no desktop session is seen.
  unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
    GNOME_DESKTOP_SESSION_ID DISPLAY WAYLAND_DISPLAY
  export XDG_DATA_HOME=$data XDG_DATA_DIRS=/usr/share
  expect_equal "type of x.osl" "$(cd "$scratch" && xdg-mime query filetype x.osl)" text/x-orsel
  expect_equal "type of x.txt" "$(cd "$scratch" && xdg-mime query filetype x.txt)" text/plain
  expect_equal "opens text/x-orsel" "$(xdg-mime query default text/x-orsel)" orsel.desktop
}

# Both pages format without a warning, have their sections, and man and lexgrog find them.
check_man() {
  for page in orsel orsel-run; do
    local file=$usr/share/man/man1/$page.1.gz warnings
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >"$scratch/$page.txt") || fail "man $page"
    [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES; do
      grep -q "^$section" "$scratch/$page.txt" || fail "$page(1) has no $section section"
    done
    grep -q -F "\"$page - " <<<"$(lexgrog "$file")" || fail "lexgrog $page: $(lexgrog "$file")"
    expect_equal "man -w $page" "$(MANPATH=$usr/share/man man -w "$page")" "$file"
  done
  # The help is made from the same page: every option it lists is in the page.
  local option
  for option in $("$usr/bin/orsel-run" --help | grep -o -E '^  -[^ ]+( |, --[a-z-]+)' | tr -d ','); do
    grep -q -F -- "$option" "$scratch/orsel-run.txt" || fail "orsel-run(1) lacks $option"
  done
  for variable in XDG_CONFIG_HOME XDG_STATE_HOME WAYLAND_DISPLAY DISPLAY ORSEL_DESKTOP; do
    grep -q -F "$variable" "$scratch/orsel-run.txt" || fail "orsel-run(1) does not name $variable"
  done
}

# bash-completion finds the completion where the package puts it; it offers the options,
# encodings after --encoding, and .osl files.
check_completion() {
  local loaded
  loaded=$(env -i PATH=/usr/bin:/bin HOME="$scratch" XDG_DATA_DIRS="$usr/share" bash -c '
    source /usr/share/bash-completion/bash_completion
    _completion_loader orsel-run  # 124: "completion loaded, try again"
    complete -p orsel-run' 2>&1)
  expect_equal "loaded by bash-completion" "$loaded" "complete -o filenames -F _orsel_run orsel-run"
  mkdir -p "$scratch/work/folder"
  touch "$scratch/work/one.osl" "$scratch/work/two.OSL" "$scratch/work/notes.txt"
  local results
  results=$(cd "$scratch/work" && PATH=$usr/bin:$PATH bash -c '
    source "$1"
    complete_words() {
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      _orsel_run "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[*]}"
    }
    complete -p orsel-run orsel
    complete_words orsel-run --enc
    complete_words orsel-run --encoding ""
    complete_words orsel-run --encoding u
    complete_words orsel-run -e ""
    complete_words orsel-run ""
    complete_words orsel-run -- -
    complete_words orsel-run --v
    complete_words orsel --
    complete_words orsel o' _ "$usr/share/bash-completion/completions/orsel-run")
  expect_equal "completion" "$results" "complete -o filenames -F _orsel_run orsel-run
complete -o filenames -F _orsel_run orsel
--encoding
auto utf-8 cp1251
utf-8

folder one.osl two.OSL

--vars --version
--help --version
one.osl"
}

check_kate() {
  local syntax=$usr/share/org.kde.syntax-highlighting/syntax/orsel.xml
  # Only the package's definition, even where Orsel is installed on the system as well.
  export XDG_DATA_HOME=$usr/share XDG_DATA_DIRS=$scratch/none
  grep -q '^Orsel$' <<<"$(kate-syntax-highlighter --list)" || fail "kate-syntax-highlighter does not list Orsel"
  python3 "$here/kate-spans.py" "$syntax" "$here/highlight.osl" "$here/highlight-expect.txt" ||
    fail "Kate formats"
}

check_vim() {
  iconv -f UTF-8 -t CP1251 "$here/highlight.osl" > "$scratch/cp1251.osl"
  for case in "$here/highlight.osl utf-8" "$scratch/cp1251.osl cp1251"; do
    set -- $case
    VIMFILES=$usr/share/vim/vimfiles SCRIPT=$1 ENCODING=$2 EXPECT=$here/highlight-expect.txt \
      OUT=$scratch/vim.txt timeout 60 vim -u NONE -i NONE -N -es -S "$here/vim-spans.vim" < /dev/null ||
      fail "vim on $1"
    cat "$scratch/vim.txt"
    expect_equal "Vim on $2" "$(tail -1 "$scratch/vim.txt")" "Vim: 0 wrong"
  done
}

# "orsel FILE", as a file manager starts it, opens the window and runs the file.
check_window_file() {
  mkdir -p "$scratch/work"
  printf '=@SAVE,"ran.txt","from the window"\n' > "$scratch/work/script.osl"
  (cd "$scratch/work" && QT_QPA_PLATFORM=offscreen exec "$usr/bin/orsel" script.osl) \
    > "$scratch/orsel.log" 2>&1 &
  local pid=$!
  for _ in $(seq 300); do
    [ -s "$scratch/work/ran.txt" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null || fail "orsel ended by itself: $(cat "$scratch/orsel.log")"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  expect_equal "what the script wrote" "$(tr -d '\r' < "$scratch/work/ran.txt" 2>/dev/null)" \
    "from the window"
}

case $check in
  run | files | packages | hardening | lintian | metainfo | desktop | mime | man | completion | kate | vim | window-file)
    "check_${check//-/_}" ;;
  *) echo "unknown check '$check'"; exit 2 ;;
esac
if [ "$failures" -gt 0 ]; then
  echo "$check: $failures failed"
  exit 1
fi
echo "$check: all passed"
