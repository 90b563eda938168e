" SPDX-License-Identifier: Apache-2.0
" Opens a script with the installed Vim files and checks the syntax group of the characters
" named in the expectations file (see highlight-expect.txt); writes what it found to $OUT.
"   vim -u NONE -i NONE -N -es -S vim-spans.vim   with VIMFILES, SCRIPT, EXPECT, ENCODING, OUT
set encoding=utf-8
let &runtimepath = $VIMFILES . ',' . &runtimepath
filetype on
syntax on
execute 'edit ' . fnameescape($SCRIPT)
let s:report = []
if &filetype !=# 'orsel'
  call add(s:report, 'filetype is "' . &filetype . '", expected "orsel"')
endif
if &fileencoding !=# $ENCODING
  call add(s:report, 'read as "' . &fileencoding . '", expected "' . $ENCODING . '"')
endif
for s:row in readfile($EXPECT)
  if s:row =~# '^#' || s:row =~# '^\s*$'
    continue
  endif
  let s:fields = map(split(s:row, '|', 1), 'trim(v:val)')
  let [s:lnum, s:text, s:group] = [str2nr(s:fields[0]), s:fields[1], s:fields[3]]
  let s:col = stridx(getline(s:lnum), s:text) + 1
  let s:got = synIDattr(synID(s:lnum, s:col, 1), 'name')
  if s:col == 0 || s:got !=# s:group
    call add(s:report, 'line ' . s:lnum . ": '" . s:text . "' is \"" . s:got . '", expected "' . s:group . '"')
  endif
endfor
call add(s:report, 'Vim: ' . (len(s:report)) . ' wrong')
call writefile(s:report, $OUT)
qall!
