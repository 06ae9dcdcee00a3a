-- Five million turns of four number operations.
local x, y = 0.5, 1.25
local i = 0
while i < 5000000 do x = (x + y) * 0.5 - y / 3.0; i = i + 1 end
print(x)
