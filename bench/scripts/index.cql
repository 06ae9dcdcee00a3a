-- Ten million reads of a list element.
let l = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];
let i = 0;
let s = 0;
while (i < 10000000) { s = s + integer(l[i % 10 + 1]); i = i + 1; }
print(s);
