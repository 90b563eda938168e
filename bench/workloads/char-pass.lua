-- SPDX-License-Identifier: Apache-2.0
-- A pass over a 100,000-character text, one character at a time, to its length: the letters
-- "e" counted.
local t = string.rep("abcdefghij", 10000)
local n = #t
local c = 0
local i = 1
while i <= n do
    local k = string.sub(t, i, i)
    if k == "e" then
        c = c + 1
    end
    i = i + 1
end
print(c)
