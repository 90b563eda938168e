-- SPDX-License-Identifier: Apache-2.0
-- Text comparisons: two a pass, 200,000 passes.
local w = "apple"
local c = 0
local i = 0
while i < 200000 do
    local e = (w == "apple") and 1 or 0
    local d = (w ~= "pear") and 1 or 0
    c = c + e + d
    i = i + 1
end
print(c)
