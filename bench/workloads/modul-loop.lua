-- SPDX-License-Identifier: Apache-2.0
-- A file of two lines read and run 20,000 times.
m = 0
s = 0
local i = 0
while i < 20000 do
    dofile("modul-body.lua")
    i = i + 1
end
print(s)
