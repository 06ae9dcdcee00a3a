-- Ten million turns of integer additions and calls of a function of the text.
function f(x: integer): integer { return x + 1; }
let i = 0;
let s = 0;
while (i < 10000000) { s = s + f(i) - i; i = i + 1; }
print(s);
