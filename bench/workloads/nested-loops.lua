-- SPDX-License-Identifier: Apache-2.0
-- Nested loops: 300 × 300 inner passes.
local s = 0
local i = 0
while i < 300 do
    local j = 0
    while j < 300 do
        s = s + j
        j = j + 1
    end
    i = i + 1
end
print(s)
