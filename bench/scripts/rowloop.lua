-- One million rows read by ipairs: 100 passes over a 10,000-row table file (arg 1).
local t = dofile(arg[0]:match("^(.*)/") .. "/tsv.lua")(arg[1])
local s = 0
for k = 1, 100 do for _, r in ipairs(t) do s = s + r[1] % 7 end end
print(s)
