" SPDX-License-Identifier: Apache-2.0
" Orsel scripts: *.osl. They are UTF-8 or the Cyrillic code page 1251, and are read as the
" interpreter reads them: UTF-8 when they are valid UTF-8, code page 1251 otherwise.
autocmd BufNewFile,BufRead *.osl setfiletype orsel
autocmd BufReadPre *.osl let s:orsel_encodings = &fileencodings
      \ | set fileencodings=ucs-bom,utf-8,cp1251
autocmd BufReadPost *.osl if exists("s:orsel_encodings")
      \ | let &fileencodings = s:orsel_encodings | unlet s:orsel_encodings | endif
