let t = load("t.tsv", "small");
let who = "o'brien";
let q = sql("SELECT name, loc FROM small WHERE name <> ? AND loc > ?", [who, 1]);
let d = sql("code.db", "SELECT name FROM functions WHERE loc > ? OR loc IS ?", [5, undef]);
for r in q { print(r[1]); print(integer(r[2]) + 1); }
print(t[1]); print(t[0]); print(t[-1]); print(t[99]);
print(cell(t, 1, "loc")); print(cell(t, 2, "nosuch")); print(columns(d));
let l = [];
let i = 0;
while (i < 20) { append(l, i); append(l, [i, "x"]); i = i + 1; }
print(integer(l[3]) + integer(l[2147483647])); print(l[40]); print(length(l));
print(integer(-2147483648.0));
