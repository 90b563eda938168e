-- SPDX-License-Identifier: Apache-2.0
-- An array of 20,000 elements filled and read back by a computed index.
local a = {}
local i = 0
while i < 20000 do
    a[i * 2 + 1] = i
    i = i + 1
end
local s = 0
i = 0
while i < 20000 do
    s = s + a[i * 2 + 1]
    i = i + 1
end
print(s)
