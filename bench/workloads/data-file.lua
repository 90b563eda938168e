-- SPDX-License-Identifier: Apache-2.0
-- A data file of 50,000 lines written, then read back and summed.
local f = io.open("data-file.tmp", "w")
local i = 0
while i < 50000 do
    f:write(i, "\r\n")
    i = i + 1
end
f:close()
f = io.open("data-file.tmp", "r")
local s = 0
i = 0
while i < 50000 do
    s = s + tonumber(f:read("l"))
    i = i + 1
end
f:close()
os.remove("data-file.tmp")
print(s)
