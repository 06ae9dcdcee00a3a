local function f(x) return x + 1 end
local i, s = 0, 0
while i < 10000000 do s = s + f(i) - i; i = i + 1 end
print(s)
