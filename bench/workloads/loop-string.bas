REM A text grown by 100,000 one-character appends. bwBASIC keeps at most 5,000 characters.
S$ = "x"
FOR I = 1 TO 100000
S$ = S$ + "x"
NEXT I
PRINT LEN(S$)
SYSTEM
