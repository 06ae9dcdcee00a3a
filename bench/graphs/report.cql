-- A graph table written into a PostScript report by GraphReport, with
-- labels (the drawing at natural size, within the 32,000-unit limit).
-- Run:  cql bench/graphs/report.cql table=FILE out=BASE
let file: string = param("table");
let out: string = param("out");
if (isundef(file) or isundef(out)) { error("usage: cql report.cql table=FILE out=BASE"); }
let rows = load(file, "graph");
let r = ReportCreate("Graph report", out, "ps");
if (r < 0) { error("The report could not be created."); }
if (not GraphReport(r, rows, "Graph of " + string(length(rows)) + " rows", 1, 0, 0)) {
  error("The graph could not be written.");
}
ReportEnd(r);
