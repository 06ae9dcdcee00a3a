-- One million row reads, t[i], of a 10,000-row table file (arg 1).
local t = dofile(arg[0]:match("^(.*)/") .. "/tsv.lua")(arg[1])
local n = #t
local i, s = 0, 0
while i < 1000000 do local r = t[i % n + 1]; s = s + r[1] % 7; i = i + 1 end
print(s)
