-- A list of one million integers built with append, then read back.
let l = [];
let i = 0;
while (i < 1000000) { append(l, i); i = i + 1; }
let s = 0;
i = 1;
while (i <= 1000000) { s = s + integer(l[i]) % 7; i = i + 1; }
print(s);
