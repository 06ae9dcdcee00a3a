-- Every drawable kind in one report: texts, tables (portrait and landscape),
-- a histogram, a pie chart and a Kiviat diagram.
let format: string = param("format");
if (isundef(format)) { format = "ps"; }
let t = load(QueryDataFile("kinds.tsv"), "kinds");
let r = ReportCreate("All kinds (of drawables) \\ with universal-ctags", param("out"), format);
SectionStart(r, "Texts and tables");
Paragraph(r, "A paragraph of body text with hyphens: universal-ctags, well-known, x-y. It runs long enough to be set as more than one justified line in the body font of the report.");
TableReport(r, t, "Functions (portrait)", ["name", "module", "loc", "complexity", "coverage"], ["16", "6", "5", "4", "6.2"], 0);
TableReport(r, t, "Functions (landscape)", ["name", "module", "loc"], ["16", "6", "5"], 1);
SectionEnd(r);
SectionStart(r, "Charts");
HistoReport(r, t, "Lines of code and complexity per function, with a title far wider than the chart", "name", 40, ["loc", "complexity"], 20, "6", 0, 300, 50, 0);
PieReport(r, t, "Lines of code per function, a pie whose title is wider than the pie", "name", "loc", 120, 90, "14", 0);
KiviatReport(r, t, "Shape", "name", ["loc", "complexity", "coverage"], [[0, 150, 300], [0, 15, 30], [0, 0.5, 1]], 160, 160, "14", 0);
HistoReport(r, t, "Landscape histogram", "name", 40, ["loc"], 20, "6", 0, 400, 100, 1);
SectionEnd(r);
ReportEnd(r);
