#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# CR LF, LF and a lone CR are each one line end: the same script written with CR-only,
# CR CR LF and mixed line ends prints what its LF form prints, run as a file, as a module and
# from standard input, and READ takes the lines of a data file written the same way.
set -u
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A loop, a guarded jump back to a label, a module and a data file read line by line: a stray
# CR left in a line would change what they do.
cat > script.lf <<'SCRIPT'
=1
i=0
#top
i+ 
t=(IF,(i<3),"top",0)
:GO,t
=i
:DO,i<6
i+ 
.
=i
OPEN,"data.txt"
n=0
:DO,n<4
=(READ,)
n+ 
.
CLOSE,
:MODUL,"module"
SCRIPT
printf '=5\n=6\n' > module.lf
# Standard input runs typed lines, which drive no replay of their own: straight lines only.
printf '=1\nx=2\n=x+1\n\n=x*3\n' > typed.lf
printf 'one\ntwo\n\nfour\n' > data.lf

# Rewrites LF line ends: cr (CR only), crcrlf (CR CR LF) or mixed (CR, CR LF and LF in turn).
convert() {
  case $1 in
    lf) cat ;;
    cr) tr '\n' '\r' ;;
    crcrlf) sed 's/$/\r\r/' ;;
    mixed) awk '{ printf "%s%s", $0, (NR % 3 == 1 ? "\r" : NR % 3 == 2 ? "\r\n" : "\n") }' ;;
  esac
}

run() {  # run STYLE: the script as a file, as a module and on standard input
  local style=$1
  convert "$style" < script.lf > script.osl
  convert "$style" < module.lf > module.osl
  convert "$style" < typed.lf > typed.txt
  # CR CR LF in a data file is two line ends: compare its data with the LF form's own twin.
  if [ "$style" = crcrlf ]; then convert cr < data.lf > data.txt; else convert "$style" < data.lf > data.txt; fi
  "$runner" script.osl
  echo "-- module"
  printf ':MODUL,"script"\n' > main.osl
  "$runner" main.osl
  echo "-- standard input"
  "$runner" < typed.txt
}

fail=0
run lf > expected.txt 2>&1
grep -q '^four$' expected.txt && grep -q '^6$' expected.txt || { echo "the LF run itself failed:"; cat expected.txt; fail=1; }
for style in cr crcrlf mixed; do
  run "$style" > actual.txt 2>&1
  if ! cmp -s expected.txt actual.txt; then
    echo "$style line ends run differently from LF (expected < > actual):"
    diff expected.txt actual.txt
    fail=1
  fi
done
exit $fail
