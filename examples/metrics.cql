-- Largest functions of the example code base, as tables and charts.
-- Run:  cql --data-dir examples/data examples/metrics.cql limit=15 format=html
-- format is ps (the default: out/metrics.ps), html (out/metrics.html and
-- its pages, with the charts as pictures), rtf (out/metrics.rtf, with the
-- charts as drawing objects), mif (out/metrics.mif, for a desktop
-- publishing program to import) or pdf (out/metrics.pdf, with an outline).
let limit: integer = integer(param("limit"));
if (isundef(limit)) { limit = 10; }
let format: string = param("format");
if (isundef(format)) { format = "ps"; }
-- format=pdf writes out/metrics.pdf: the PostScript form made into a PDF by
-- Ghostscript, with an outline of the sections.
let functions = load(QueryDataFile("functions.tsv"), "functions");
message("Functions in the example data: " + string(length(functions)));
let big = sql("SELECT name, module, loc, complexity FROM functions ORDER BY loc DESC LIMIT " + string(limit));
message("Largest " + string(length(big)) + " functions selected.");

let r = ReportCreate("Functions of the example code base", "out/metrics", format);
if (r < 0) { error("The report could not be created (format " + format + ": ps, html, rtf, mif or pdf)."); }
SectionStart(r, "Overview");
Paragraph(r, "The example data describe " + string(length(functions)) + " functions with their module, their size in lines of code, their complexity and their test coverage. ");
ParagraphCont(r, "This report was written by a batch run of the query text examples/metrics.cql; the selection below takes the " + string(length(big)) + " largest functions by lines of code.");
SectionStart(r, "How to read it");
Paragraph(r, "Sections are numbered, paragraphs are set justified in the body font, and a paragraph that does not fit on a page continues on the next one.");
SectionEnd(r);
SectionEnd(r);
SectionStart(r, "Selection");
Paragraph(r, "Run the text again with limit=N to select another number of functions.");
if (not TableReport(r, big, "Largest " + string(length(big)) + " functions", ["name", "module", "loc", "complexity"], ["24", "16", "6", "4"], 0)) {
  error("The selection could not be written as a table.");
}
SectionEnd(r);

-- The same selection as charts.
let modules = sql("SELECT module, SUM(loc) AS loc, COUNT(*) AS functions FROM functions GROUP BY module ORDER BY module");
let top = sql("SELECT name, loc, complexity, coverage FROM functions ORDER BY loc DESC LIMIT 5");
SectionStart(r, "Charts");
Paragraph(r, "Size and complexity of the selection, lines of code per module, and the shape of the five largest functions.");
HistoReport(r, big, "Lines of code and complexity", "name", 40, ["loc", "complexity"], 20, "6", 0, 300, 50, 0);
PieReport(r, modules, "Lines of code per module", "module", "loc", 220, 160, "14", 0);
KiviatReport(r, top, "Shape of the five largest functions", "name", ["loc", "complexity", "coverage"], [[0, 150, 300], [0, 15, 30], [0, 0.5, 1]], 260, 260, "14", 0);
SectionEnd(r);

-- A table of real size: every function of a larger code base, by module and
-- size, split across pages (the header is repeated on every page).
let library = load(QueryDataFile("library.tsv"), "library");
let all = sql("SELECT name, module, loc, complexity, coverage FROM library ORDER BY module, loc DESC, name");
SectionStart(r, "The library code base");
Paragraph(r, "The library code base has " + string(length(all)) + " functions. The table lists them by module, largest first; an undefined coverage was not measured.");
if (not TableReport(r, all, "Functions of the library code base", ["module", "name", "loc", "complexity", "coverage"], ["14", "24", "6", "4", "6.2"], 0)) {
  error("The library table could not be written.");
}
SectionEnd(r);
ReportEnd(r);
message("Report written: out/metrics." + format);

-- The same results in the result view of an interactive run
-- (cql --interactive --data-dir examples/data examples/metrics.cql);
-- a batch run has no view and passes over them.
Text("Results of examples/metrics.cql");
TableCreate(big, "Largest " + string(length(big)) + " functions", ["name", "module", "loc", "complexity"], ["24", "16", "6", "4"], "name");
HistoCreate(big, "Lines of code and complexity", "name", 40, ["loc", "complexity"], 20, "6", 0, 300, 50);
PieCreate(modules, "Lines of code per module", "module", "loc", 220, 160, "14");
KiviatCreate(top, "Shape of the five largest functions", "name", ["loc", "complexity", "coverage"], [[0, 150, 300], [0, 15, 30], [0, 0.5, 1]], 260, 260, "14");
TableCreate(all, "Functions of the library code base", ["module", "name", "loc", "complexity", "coverage"], ["14", "24", "6", "4", "6.2"], "name");
