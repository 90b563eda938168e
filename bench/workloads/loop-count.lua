-- SPDX-License-Identifier: Apache-2.0
-- loop-arith as loop-count.osl counts: the sum of the first 1,000,000 numbers.
local s = 0
local i = 0
while i < 1000000 do
    s = s + i
    i = i + 1
end
print(s)
