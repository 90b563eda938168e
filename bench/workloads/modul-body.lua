-- SPDX-License-Identifier: Apache-2.0
-- The file that modul-loop.lua reads and runs on every pass.
m = m + 1
s = s + m
