-- One million cells read by column name, t[i][col], of a 10,000-row table
-- file (arg 1) whose rows are keyed by their column names.
local t = dofile(arg[0]:match("^(.*)/") .. "/tsv.lua")(arg[1], true)
local n = #t
local col = "node1"
local i, s = 0, 0
while i < 1000000 do s = s + t[i % n + 1][col] % 7; i = i + 1 end
print(s)
