-- A graph in a report, between two paragraphs: its shapes, labels, links
-- (one of them running back), a label cut to its tail.
let format: string = param("format");
if (isundef(format)) { format = "ps"; }
let g = load(QueryDataFile("graph.tsv"), "graph");
let r = ReportCreate("A graph", param("out"), format);
SectionStart(r, "Includes");
Paragraph(r, "Before the graph.");
GraphReport(r, g, "Includes (portrait)", 1, 0, 0);
Paragraph(r, "After the graph.");
SectionEnd(r);
ReportEnd(r);
