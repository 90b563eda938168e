-- SPDX-License-Identifier: Apache-2.0
-- A two-variable update: the sum of the first 300,000 odd numbers.
local a = 1
local b = 0
local i = 0
while i < 300000 do
    b = b + a
    a = a + 2
    i = i + 1
end
print(b)
