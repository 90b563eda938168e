#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Hostile input, one row each: device files, FIFOs, 1 MB lines, data that must not run and must
# come back out as it went in, a data line over the text limit, deeply nested groups, long
# names, NUL bytes and a full disk. Every row runs a script through orsel-run; the hostile step
# gives its error line (or the failure result the language defines for it), nothing waits or
# aborts, and the last line the script prints shows the interpreter still running.
set -u
runner=$1
work=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount -l "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export XDG_CONFIG_HOME="$work/config"

# How deep the nested-group rows go and how many brackets the long name has (1 MB of "[1]").
deep_groups=100000
name_brackets=333333

fail=0
# row NAME EXPECTED_STDOUT [EXPECTED_STATUS [STDERR_PATTERN]]: runs row.osl, which the caller
# has written, and compares; a script that printed an error line ends with status 1. Every
# script ends with ="still running".
row() {
  local name=$1 expected=$2 status_expected=${3:-0} stderr_pattern=${4:-}
  timeout 60 "$runner" row.osl >out.txt 2>err.txt </dev/null
  local status=$?
  local actual
  actual=$(tr -d '\0' < out.txt)
  if [ "$status" != "$status_expected" ]; then
    echo "$name: exit status $status, expected $status_expected"; fail=1
  fi
  if [ "$actual" != "$expected" ]; then
    echo "$name: printed (expected < > actual):"; diff <(echo "$expected") <(echo "$actual") | head -20
    fail=1
  fi
  if [ -n "$stderr_pattern" ] && ! grep -q -- "$stderr_pattern" err.txt; then
    echo "$name: no '$stderr_pattern' on standard error:"; head -5 err.txt; fail=1
  fi
}
nested() {  # nested DEPTH OPEN INNER CLOSE
  local opens closes
  opens=$(printf "%${1}s" | sed "s/ /$2/g")
  closes=$(printf "%${1}s" | sed "s/ /$4/g")
  printf '%s%s%s' "$opens" "$3" "$closes"
}

# --- Device files: refused at once, never read to their (missing) end ----------------------
cat > row.osl <<'EOF'
:MODUL,"/dev/zero"
=LEN,(@OPEN,"/dev/zero")
=LEN,(UNCRIPT,"/dev/urandom")
=OPEN,"/dev/zero"
=LEN,(READ,)
="still running"
EOF
row device-files $'! Не удалось прочитать модуль: /dev/zero\n0\n0\n0\n0\nstill running' 1 \
  'row.osl:1: ! Не удалось прочитать модуль: /dev/zero'

# --- FIFOs nobody writes or reads: no built-in waits for the other end ---------------------
mkfifo fifo fifo.osl
cat > row.osl <<'EOF'
=OPEN,"fifo"
=LEN,(@OPEN,"fifo")
=LEN,(UNCRIPT,"fifo")
=SAVE,"fifo"
=@SAVE,"fifo","x"
:MODUL,"fifo"
="still running"
EOF
row fifos $'0\n0\n0\n0\n0\n! Не удалось прочитать модуль: fifo\nstill running' 1
# COPY from a FIFO (and from a device) is refused: nothing is copied, nothing waits.
cat > row.osl <<'EOF'
=COPY,"fifo","copy"
=FLEN,"copy"
=COPY,"/dev/zero","copy"
=FLEN,"copy"
="still running"
EOF
row fifo-copy $'0\n0\n0\n0\nstill running'
[ ! -e copy ] || { echo "fifo-copy: a copy of the FIFO was made"; fail=1; }
# As the script itself, a FIFO is refused before anything runs.
rm -f row.osl
mkfifo row.osl
row fifo-as-script "" 1 "cannot read 'row.osl': it is not a regular file"
rm -f row.osl

# A script longer than the text limit is refused, saying so and naming the limit.
head -c 67108865 /dev/zero | tr '\0' ' ' > row.osl
row too-long-script "" 1 "cannot read 'row.osl': it is too long: a script holds at most 64 MiB (67108864 bytes)"
rm -f row.osl

# --- 1 MB lines: in the script, as a data line, as too many operators -----------------------
mb=$(head -c 1048576 /dev/zero | tr '\0' 'x')
printf '%s\r\n' "$mb" > long.txt
{
  printf 'y="%s"\n=LEN,y\n' "$mb"
  printf 'OPEN,"long.txt"\n=LEN,(READ,)\nCLOSE,\n'
  printf '=%s1\n' "$(printf "%500000s" | sed 's/ /1+/g')"
  printf '="still running"\n'
} > row.osl
row 1mb-lines $'1048576\n1048576\n! Ошибка в строке выражения! Позиция: 2003\nstill running' 1 \
  'row.osl:6: ! Ошибка в строке выражения! Позиция: 2003'

# --- Data from outside never runs, and leaves as it came in ---------------------------------
# Each line would delete keep.txt, create a file 77, update q, compute or name 100 elements
# if a group gave it back as code; the routes are groups, selections, string built-ins, the
# cipher, a list and an index.
printf 'KILL,f\r\n@SAVE,77,1\r\nq+\r\n5+1\r\n1..100\r\nKILL,f,\r\n0SPTT3n1\r\nf(x) = "y" {z} $5 '"'"'<'"'"'\r\n' > in.txt
printf 'keep' > keep.txt
cat > row.osl <<'EOF2'
f="keep.txt"
OPEN,"in.txt"
n=0
done="(EOF,)"
:DO,done#"False"
n=n+1
l=(READ,)
line[(n)]=l
x=(l)
y=(l)+0
u=(IF,0,0,(UCASE,l))
v=(CASE,1,1:(l))
w=(SWITCH,1:l)
a;b;=(l);1;
c=(CRIPT,l)
d=(LEFT,(c),0)
e=("x"+(l))
done="(EOF,)"
.
CLOSE,
c=n
SAVE,"copied.txt"
n=0
:DO,n<c
n=n+1
WRITE,line[(n)]
.
CLOSE,
w=(@OPEN,"in.txt")
@SAVE,"whole.txt",(LEFT,w,(LEN,w)-2)
=q
=x[50]
="still running"
EOF2
row data-routes $'0\n0\nstill running'
for f in keep.txt; do [ -f "$f" ] || { echo "data-routes: $f was deleted"; fail=1; }; done
for f in 77 71; do [ -e "$f" ] && { echo "data-routes: a file $f was created"; fail=1; }; done
cmp -s in.txt copied.txt || { echo "data-routes: READ and WRITE changed the file"; fail=1; }
cmp -s in.txt whole.txt || { echo "data-routes: @OPEN and @SAVE changed the file"; fail=1; }

# --- Data inside raw statement text: IF's then-text prints it as printing always did, and the
# error report shows the statement with the data as a quoted text, the caret under the "*".
printf 'f(x) = "y" {z} $5\r\n' > in.txt
cat > row.osl <<'EOF2'
OPEN,"in.txt"
l=(READ,)
CLOSE,
=IF,1,(l)+1
=(l)+*3
="still running"
EOF2
row data-in-statement-text $'f(x) = "y" {z} $5+1 \n! Ошибка в строке выражения! Позиция: 22\nstill running' 1 \
  'as evaluated: ="f(x) = "y" {z} \$5"+\*3'
awk '/as evaluated:/ { want = index($0, "+*3") + 1; getline; if (index($0, "^") != want) bad = 1; seen = 1 }
     END { exit !(seen && !bad) }' err.txt || { echo "data-in-statement-text: the caret is not under the *"; fail=1; }
grep -q $'\xc2\x98' out.txt err.txt && { echo "data-in-statement-text: escape bytes shown"; fail=1; }

# --- A data line longer than the text limit: every piece READ gives can be used ------------
{
  head -c 67109864 /dev/zero | tr '\0' 'x'; printf '\r\n'
  head -c 12582912 /dev/zero | tr '\0' '('; printf '\r\n'
} > long.txt
cat > row.osl <<'EOF2'
OPEN,"long.txt"
l=(READ,)
=LEN,l
l=(READ,)
=LEN,l
l=(READ,)
=LEN,l
l=(READ,)
=LEN,l
=EOF,
CLOSE,
="still running"
EOF2
# 64 MiB + 1000 "x": 64 MiB less 1024, 1024 and 1000; 12 MiB of "(" whole, held as "'<'" each.
row long-data-line $'67107840\n1024\n1000\n37748736\nTrue\nstill running'
rm -f long.txt

# --- Deeply nested groups, plain and with an operation at every level -----------------------
{
  printf '=%s\n' "$(nested "$deep_groups" '(' 1 ')')"
  printf '=%s\n' "$(nested "$deep_groups" '(1+' 1 ')')"
  printf '=%s\n' "$(nested "$deep_groups" '(' 1 '')"  # never closed
  printf '="still running"\n'
} > row.osl
row deep-groups "1
$((deep_groups + 1))
! Ошибка в строке выражения! Позиция: 2
still running" 1

# --- Long names: a 1 MB plain name, and a name of many brackets -----------------------------
brackets=$(printf "%${name_brackets}s" | sed 's/ /[1]/g')
{
  printf '%s=1\n=%s+1\n' "$mb" "$mb"
  printf 'x%s=2\n=x%s\n' "$brackets" "$brackets"
  printf '="still running"\n'
} > row.osl
row long-names $'2\n2\nstill running'

# --- Out of memory: under an address-space limit, copies of a 32 MiB text run out of memory --
# Each statement that cannot get its memory ends with an error line; the script goes on and
# ends with the error status. The sanitizers' runtime reserves more address space than any
# such limit allows.
if ldd "$runner" 2>/dev/null | grep -q 'libasan'; then
  echo "out-of-memory: skipped under the address sanitizer"
else
  {
    printf 's="xxxxxxxx"\ni=0\n:DO,i<22\ns=s+s\ni=i+1\n.\n=LEN,s\n'
    for v in a b c d e f g h j k l m; do printf '%s=s+"%s"\n' "$v" "$v"; done
    printf '="still running"\n'
  } > row.osl
  (ulimit -v 400000; timeout 60 "$runner" row.osl >out.txt 2>err.txt </dev/null)
  status=$?
  if [ "$status" != 1 ] || [ "$(head -1 out.txt)" != 33554432 ] ||
     ! grep -q '^! Не хватает памяти!$' out.txt || [ "$(tail -1 out.txt)" != "still running" ] ||
     ! grep -q 'row.osl:[0-9]*: ! Не хватает памяти!' err.txt; then
    echo "out-of-memory: exit status $status, printed:"; head -20 out.txt; head -5 err.txt; fail=1
  fi
fi

# --- Memory: ten million stored lines, and a module that includes itself twice -----------------
# Under an address-space limit: a stored line costs a few tens of bytes beyond its text (the
# label keeps every line within reach of a jump), and a module that runs without end keeps its
# memory flat and stops at Ctrl+C (SIGINT) at once.
if ldd "$runner" 2>/dev/null | grep -q 'libasan'; then
  echo "memory rows: skipped under the address sanitizer"
else
  { echo '#top'; yes 'i+' | head -n 10000000; echo '=i'; echo '="still running"'; } > row.osl
  (ulimit -v 1000000; row ten-million-lines $'10000000\nstill running'; exit $fail) || fail=1
  rm -f row.osl
  printf ':MODUL,"w"\n:MODUL,"w"\nk+\n' > w.osl
  (ulimit -v 400000; exec timeout -k 20 30 "$runner" w.osl >out.txt 2>err.txt </dev/null) &
  pid=$!
  rss() { awk '/^VmRSS:/ {print $2}' "/proc/$(pgrep -P "$pid" | head -1)/status" 2>/dev/null; }
  sleep 1; early=$(rss)
  sleep 3; late=$(rss)
  pkill -INT -P "$pid"
  wait "$pid"
  status=$?
  # Flat: no more than 4 MiB more after three seconds more of module runs.
  if [ -z "$early" ] || [ -z "$late" ] || [ $((late - early)) -gt 4096 ]; then
    echo "module-twice: resident memory went from ${early:-?} KiB to ${late:-?} KiB"; fail=1
  fi
  if [ "$status" != 130 ] || grep -q 'Не хватает памяти' out.txt ||
     ! grep -q '^! Слишком глубокая вложенность модулей!$' out.txt ||
     [ "$(tail -1 out.txt)" != "! Выполнение прервано" ]; then
    echo "module-twice: exit status $status (130 expected), printed:"; sort out.txt | uniq -c | head
    fail=1
  fi
fi

# --- Killed writers: whole-or-old files, and no temporaries left behind ----------------------
# An @SAVE loop and a COPY loop (and a NAME loop across file systems, where there are two) are
# killed with SIGKILL at random moments. The file written is always whole, the old text or the
# new one; the folder holds no temporary afterwards, once the next writer has been there.
mkdir kill && cd kill
cat > save.osl <<'EOF'
a=(STR,"a",8192)
b=(STR,"b",8192)
i=0
:DO,i<5
a=a+a
b=b+b
i+
.
:DO,1
x=(@SAVE,"saved.txt",a)
x=(@SAVE,"saved.txt",b)
.
EOF
cat > copy.osl <<'EOF'
:DO,1
x=(COPY,"a.txt","copied.txt")
x=(COPY,"b.txt","copied.txt")
.
EOF
printf '%s\r\n' "$(head -c 262144 /dev/zero | tr '\0' a)" > a.txt
printf '%s\r\n' "$(head -c 262144 /dev/zero | tr '\0' b)" > b.txt
cp a.txt saved.txt
cp a.txt copied.txt
chmod 640 saved.txt
other=/dev/shm
[ -d "$other" ] && [ -w "$other" ] && [ "$(stat -c %d "$other")" != "$(stat -c %d .)" ] || other=""
if [ -n "$other" ]; then
  away=$(mktemp -d "$other/orsel-hostile-XXXXXX")
  cat > move.osl <<EOF
:DO,1
x=(NAME,"a.moving","$away/a.moving")
x=(NAME,"$away/a.moving","a.moving")
.
EOF
  cp a.txt a.moving
fi
torn=""
for i in $(seq 1 25); do
  for loop in save copy $( [ -n "$other" ] && echo move); do
    "$runner" "$loop.osl" >/dev/null 2>&1 </dev/null &
    pid=$!
    sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  cmp -s saved.txt a.txt || cmp -s saved.txt b.txt || torn="$torn saved.txt($i)"
  cmp -s copied.txt a.txt || cmp -s copied.txt b.txt || torn="$torn copied.txt($i)"
  if [ -n "$other" ]; then
    # Killed between copying and removing the original, a move leaves two whole copies.
    [ -e a.moving ] || [ -e "$away/a.moving" ] || torn="$torn a.moving($i: lost)"
    for f in a.moving "$away/a.moving"; do
      [ ! -e "$f" ] || cmp -s "$f" a.txt || torn="$torn $f($i)"
    done
    [ -e a.moving ] && [ -e "$away/a.moving" ] && rm "$away/a.moving"
  fi
done
[ -z "$torn" ] || { echo "killed-writers: left torn or lost files:$torn"; fail=1; }
[ "$(stat -c %a saved.txt)" = 640 ] || { echo "killed-writers: @SAVE changed the mode"; fail=1; }
# The next writer removes what a killed one may have left between linking and renaming.
printf 'x=(@SAVE,"saved.txt","done")\nx=(COPY,"a.txt","copied.txt")\n' > last.osl
"$runner" last.osl >/dev/null 2>&1 </dev/null
left=$(find . ${other:+"$away"} -name '.orsel-*' | wc -l)
[ "$left" = 0 ] || { echo "killed-writers: $left temporaries left behind"; find . -name '.orsel-*'; fail=1; }
[ -n "$other" ] && rm -rf "$away"
cd ..

# --- NUL bytes in texts, paths and command lines --------------------------------------------
printf '=LEN,"a\0b"\n=OPEN,"a\0b"\n=@SAVE,"c\0d","x"\n=KILL,"row\0*"\n=FLEN,"row.osl\0x"\n' > row.osl
printf 'r=(SHELL,"true\0 x")\n=r#"true"\n="still running"\n' >> row.osl
row nul-bytes $'3\n0\n0\n0\n0\n0\nstill running'
[ ! -e c ] || { echo "nul-bytes: a NUL cut a path short: c was written"; fail=1; }

# --- A full disk: a 64 KiB tmpfs (as root), else a file size limit of 64 KiB ----------------
mkdir full
limit=""
if mount -t tmpfs -o size=64k tmpfs full 2>/dev/null; then
  mounted=$work/full
else
  echo "disk-full: cannot mount a tmpfs here; a file size limit stands in for the full disk"
  limit=64
fi
cat > row.osl <<'EOF'
SAVE,"full/data.txt"
line=(STR,"x",998)
i=0
ok=0
:DO,i<100
ok=ok+(WRITE,line)
i+ 
.
t=ok*1000
=(LOF,)#t
=ok<100
=WRITE,"short"
=CLOSE,
="still running"
EOF
if [ -n "$limit" ]; then
  (ulimit -f "$limit"; row disk-full $'1\n1\n1\n1\nstill running'; exit $fail) || fail=1
else
  row disk-full $'1\n1\n1\n1\nstill running'
fi
exit $fail
