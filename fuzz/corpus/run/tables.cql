let t = load("t.tsv", "small");
let s = sql("SELECT name, loc FROM small WHERE loc > 1");
let d = sql("code.db", "SELECT * FROM functions");
let l = [1, 2.5, "x", true, undef, [t, s]];
for e in l { print(typename(e)); }
print(l[2]); print(length(t) + length(d)); print(l == [1]); print(l < [2]);
function r(n: integer): integer { if (n < 1) { return 0; } return 1 + r(n - 1); }
print(r(50));
