-- One million rows read by for r in t: 100 passes over a 10,000-row table
-- file (param "file").
let t = load(param("file"));
let k = 0;
let s = 0;
while (k < 100) { for r in t { s = s + integer(r[1]) % 7; } k = k + 1; }
print(s);
