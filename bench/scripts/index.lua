local l = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
local i, s = 0, 0
while i < 10000000 do s = s + l[i % 10 + 1]; i = i + 1 end
print(s)
