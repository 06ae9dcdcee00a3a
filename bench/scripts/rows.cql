-- Loads a table file (param "file") and reads every row with for r in t.
let t = load(param("file"));
let s = 0;
for r in t { s = s + integer(r[1]) % 7; }
print(s);
