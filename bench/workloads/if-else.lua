-- SPDX-License-Identifier: Apache-2.0
-- IF and ELSE inside a loop: 200,000 numbers counted as even or odd; the evens printed.
local e = 0
local o = 0
local i = 0
while i < 200000 do
    local h = i // 2
    local d = h * 2
    if d == i then
        e = e + 1
    else
        o = o + 1
    end
    i = i + 1
end
print(e)
