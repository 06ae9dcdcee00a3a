-- Five million turns of four number operations.
let x = 0.5;
let y = 1.25;
let i = 0;
while (i < 5000000) { x = (x + y) * 0.5 - y / 3.0; i = i + 1; }
print(x);
