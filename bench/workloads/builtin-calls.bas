REM 200,000 calls of a built-in inside an expression.
N = 0
FOR I = 1 TO 200000
N = N + LEN("abc")
NEXT I
PRINT N
SYSTEM
