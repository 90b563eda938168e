REM The sum of the first 1,000,000 numbers, counted up one by one.
S = 0
FOR I = 0 TO 999999
S = S + I
NEXT I
PRINT S
SYSTEM
