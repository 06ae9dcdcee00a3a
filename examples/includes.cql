-- The #include graph of the libquery sources, one graph per folder and the
-- whole project, written by a batch run into a report.
-- The graph table comes from a script:  sh examples/include-graph.sh
-- Run:  cql --data-dir examples/data examples/includes.cql format=ps
-- format is ps (the default: out/includes.ps), pdf (out/includes.pdf: the
-- PostScript made into a PDF by Ghostscript, landscape pages upright), html
-- (out/includes.html and its pages, with the graphs as pictures), rtf
-- (out/includes.rtf, the graphs as drawings a word processor edits) or mif
-- (out/includes.mif, the graphs as anchored frames).
let format: string = param("format");
if (isundef(format)) { format = "ps"; }
let includes = load(QueryDataFile("includes.tsv"), "includes");
message("Include rows: " + string(length(includes)));

let r = ReportCreate("Include graph of the libquery sources", "out/includes", format);
if (r < 0) { error("The report could not be created (format " + format + ": ps, pdf, html, rtf or mif)."); }
SectionStart(r, "How to read the graphs");
Paragraph(r, "Every node is a file: a box with a band for a source file, a folded page for a header. A link goes from a file to a file it includes; files further right are included by those on their left. Labels keep the last 15 characters of a path.");
SectionEnd(r);

-- One graph per folder: its files, their links, and the files they include
-- from other folders (as plain nodes without their own links).
let folders = ["core", "drawables", "graph", "platform", "report", "tools", "values"];
let i: integer = 1;
while (i <= length(folders)) {
  let folder = string(folders[i]);
  let part = sql("SELECT node1, name, type, node2 FROM includes WHERE folder = '" + folder + "' UNION SELECT DISTINCT t.node1, t.name, t.type, 0 FROM includes i JOIN includes t ON t.node1 = i.node2 WHERE i.folder = '" + folder + "' AND t.folder <> '" + folder + "'");
  SectionStart(r, "Folder " + folder);
  Paragraph(r, string(length(part)) + " rows.");
  if (not GraphReport(r, part, "Includes of " + folder + "/", 1, 0, 1)) {
    error("The graph of " + folder + " could not be written.");
  }
  SectionEnd(r);
  i = i + 1;
}

SectionStart(r, "The whole project");
if (not GraphReport(r, includes, "Includes of the whole project", 1, 0, 0)) {
  error("The whole graph could not be written.");
}
SectionEnd(r);
ReportEnd(r);
