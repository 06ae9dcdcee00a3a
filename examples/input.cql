-- Asks its user which functions of the example code base to show, then shows
-- them in the result view as a table and, when asked for, a histogram.
-- Run:  cql --interactive --data-dir examples/data examples/input.cql
-- The answers of input() replace the second element of each line's list.
let functions = load(QueryDataFile("functions.tsv"), "functions");
let howMany = ["How many functions", 10, 10];
let orderBy = ["Order by", "lines of code", "lines of code", ["lines of code", "complexity", "coverage", "name"]];
let withModule = ["Module column", true, true, "CHECK"];
let withCoverage = ["Coverage column", false, false, "CHECK"];
let title = ["Title", "Largest functions"];
let histogram = ["Histogram", true];
let report = ["Also save as PostScript", "", "", "FILE", "*.ps"];
input("Functions to show", [["Selection"], howMany, orderBy, withModule, withCoverage,
                             ["Presentation"], title, histogram, report]);

let n: integer = integer(howMany[2]);
if (isundef(n) or n < 1) { n = 10; }
-- The menu answers one of its choices; each names a fixed ORDER BY clause,
-- and n is an integer: no answer text reaches the SQL.
let order = "loc DESC";
if (string(orderBy[2]) == "complexity") { order = "complexity DESC"; }
if (string(orderBy[2]) == "coverage") { order = "coverage ASC"; }
if (string(orderBy[2]) == "name") { order = "name ASC"; }
let big = sql("SELECT name, module, loc, complexity, coverage FROM functions ORDER BY " + order + " LIMIT " + string(n));

let columns = ["name", "loc", "complexity"];
let widths = ["24", "6", "4"];
let m: boolean = boolean(withModule[2]);
let c: boolean = boolean(withCoverage[2]);
if (m and c) { columns = ["name", "module", "loc", "complexity", "coverage"]; widths = ["24", "16", "6", "4", "6.2"]; }
if (m and not c) { columns = ["name", "module", "loc", "complexity"]; widths = ["24", "16", "6", "4"]; }
if (c and not m) { columns = ["name", "loc", "complexity", "coverage"]; widths = ["24", "6", "4", "6.2"]; }
TableCreate(big, string(title[2]), columns, widths);
if (boolean(histogram[2])) {
  HistoCreate(big, "Lines of code and complexity", "name", 40, ["loc", "complexity"], 20, "6", 0, 300, 50);
}
let file: string = string(report[2]);
if (file != "") {
  let r = ReportCreate(string(title[2]), file, "ps");
  TableReport(r, big, string(title[2]), columns, widths, 0);
  ReportEnd(r);
}
