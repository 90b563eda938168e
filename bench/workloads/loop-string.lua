-- SPDX-License-Identifier: Apache-2.0
-- A text grown by 100,000 one-character appends (a new value each time, as s=s+"x").
local s = "x"
local i = 0
while i < 100000 do
    s = s .. "x"
    i = i + 1
end
print(#s)
