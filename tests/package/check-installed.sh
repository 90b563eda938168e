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

# The runner works from the package and finds nothing of the build folder.
check_run() {
  expect_equal "orsel-run -e '=2+3'" "$("$usr/bin/orsel-run" -e '=2+3')" 5
  expect_equal "the installed example" \
    "$(cd "$scratch" && "$usr/bin/orsel-run" "$usr/share/doc/orsel/examples/hello.osl" | tr '\n' ' ')" \
    "Привет, Orsel! МИР 4 the name is long 10 ten "
  local build
  build=$(cd "$out/.." && pwd)
  if grep -l -F "$build/" "$usr/bin/orsel-run" "$usr/bin/orsel" 2>/dev/null; then
    fail "an installed program names the build folder $build"
  fi
  local depends
  depends=$(dpkg-deb -f "$out"/orsel_*.deb Depends)
  for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
  done
  expect_equal "Package" "$(dpkg-deb -f "$out"/orsel_*.deb Package)" orsel
  # apt can install it here: every dependency is a package it knows.
  local deb
  deb=$(echo "$out"/orsel_*.deb)
  grep -q '^Inst orsel ' <<<"$(apt-get -s install "$deb" 2>&1)" || fail "apt-get -s install: $(apt-get -s install "$deb" 2>&1 | tail -3)"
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
    share/doc/orsel/README.md share/doc/orsel/language.md share/doc/orsel/examples/hello.osl
  )
  for f in "${wanted[@]}"; do [ -f "$usr/$f" ] || fail "missing /usr/$f"; done
  expect_equal "programs in /usr/bin" "$(cd "$usr/bin" && echo *)" "orsel orsel-run"
  expect_equal "folders outside /usr" "$(cd "$root" && echo *)" "usr"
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
  run | files | desktop | mime | man | completion | kate | vim | window-file)
    "check_${check//-/_}" ;;
  *) echo "unknown check '$check'"; exit 2 ;;
esac
if [ "$failures" -gt 0 ]; then
  echo "$check: $failures failed"
  exit 1
fi
echo "$check: all passed"
