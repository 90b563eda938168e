-- SPDX-License-Identifier: Apache-2.0
-- 200,000 calls of a built-in inside an expression.
local n = 0
local i = 0
while i < 200000 do
    n = n + string.len("abc")
    i = i + 1
end
print(n)
