-- SPDX-License-Identifier: Apache-2.0
-- The sum of the first 1,000,000 numbers, counted up one by one.
local s = 0
local i = 0
while i < 1000000 do
    s = s + i
    i = i + 1
end
print(s)
