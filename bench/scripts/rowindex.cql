-- One million row reads, t[i], of a 10,000-row table file (param "file").
let t = load(param("file"));
let n = length(t);
let r = t[1];
let i = 0;
let s = 0;
while (i < 1000000) { r = t[i % n + 1]; s = s + integer(r[1]) % 7; i = i + 1; }
print(s);
