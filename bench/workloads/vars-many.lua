-- SPDX-License-Identifier: Apache-2.0
-- 30,000 array elements written, then read back and summed.
local a = {}
local i = 0
while i < 30000 do
    a[i] = i
    i = i + 1
end
local s = 0
i = 0
while i < 30000 do
    s = s + a[i]
    i = i + 1
end
print(s)
