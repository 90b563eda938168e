REM 30,000 array elements written, then read back and summed.
DIM A(30000)
FOR I = 0 TO 29999
A(I) = I
NEXT I
S = 0
FOR I = 0 TO 29999
S = S + A(I)
NEXT I
PRINT S
SYSTEM
