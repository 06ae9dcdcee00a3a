let l = [1, "a", [true, undef], 2.5];
for e in l { print(typename(e)); }
let p: FilePosition = FilePosition("a.c 1-2");
SetCurrentSelection(p); SetCurrentSelection(l[1]);
if (not isundef(p) and length(l) >= 2) { print(l[2]); } else if (1 < 2.5) { print(-2147483648 % 3); }
let t = sql("SELECT 1"); TableReport(0, t, "T", ["a"], ["5"], 0);
-- comment
function g(a: string, b: number): string { return a + string(b * 2 / 1e3); }
