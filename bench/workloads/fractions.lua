-- SPDX-License-Identifier: Apache-2.0
-- Fractions: 200,000 passes adding a quotient and a fraction to a float.
local s = 0.0
local i = 0
while i < 200000 do
    s = s + i / 8
    s = s + 1.5
    i = i + 1
end
print(s)
