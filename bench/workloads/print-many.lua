-- SPDX-License-Identifier: Apache-2.0
-- 100,000 printed lines.
local i = 0
while i < 100000 do
    print(i)
    i = i + 1
end
