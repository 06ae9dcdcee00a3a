function f(x: integer): integer { return x + 1; }
let i = 0; let s = 0;
while (i < 10) { s = s + f(i); i = i + 1; }
print(string(s) + "x");
