-- One million cells read by column name, cell(t, i, "node1"), of a
-- 10,000-row table file (param "file").
let t = load(param("file"));
let n = length(t);
let i = 0;
let s = 0;
while (i < 1000000) { s = s + integer(cell(t, i % n + 1, "node1")) % 7; i = i + 1; }
print(s);
