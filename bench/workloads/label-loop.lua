-- SPDX-License-Identifier: Apache-2.0
-- A loop by a label and a conditional goto: the sum of the first 200,000 numbers.
local s = 0
local i = 0
::top::
s = s + i
i = i + 1
if i < 200000 then goto top end
print(s)
