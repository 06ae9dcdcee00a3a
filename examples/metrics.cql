-- Largest functions of the example code base.
-- Run:  cql --data-dir examples/data examples/metrics.cql limit=15
let limit: integer = integer(param("limit"));
if (isundef(limit)) { limit = 10; }
let functions = load(QueryDataFile("functions.tsv"), "functions");
message("Functions in the example data: " + string(length(functions)));
let big = sql("SELECT name, module, loc, complexity FROM functions ORDER BY loc DESC LIMIT " + string(limit));
message("Largest " + string(length(big)) + " functions selected.");

-- The report: out/metrics.ps (PostScript, A4).
let r = ReportCreate("Functions of the example code base", "out/metrics");
SectionStart(r, "Overview");
Paragraph(r, "The example data describe " + string(length(functions)) + " functions with their module, their size in lines of code, their complexity and their test coverage. ");
ParagraphCont(r, "This report was written by a batch run of the query text examples/metrics.cql; the selection below takes the " + string(length(big)) + " largest functions by lines of code.");
SectionStart(r, "How to read it");
Paragraph(r, "Sections are numbered, paragraphs are set justified in the body font, and a paragraph that does not fit on a page continues on the next one.");
SectionEnd(r);
SectionEnd(r);
SectionStart(r, "Selection");
Paragraph(r, "Run the text again with limit=N to select another number of functions.");
SectionEnd(r);
ReportEnd(r);
message("Report written: out/metrics.ps");
