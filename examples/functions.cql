-- The example code base in the view, tied to its source: a table of the
-- largest functions and the graph of two modules with their functions. Each
-- row and each node carries its function's FilePosition (module, first and
-- last byte in examples/src/), so picking one shows its source.
-- The sources and the positions come from:  sh examples/make-sources.sh
-- Run:  cql --interactive --data-dir examples/data examples/functions.cql limit=20
let limit: integer = integer(param("limit"));
if (isundef(limit)) { limit = 20; }
let functions = load(QueryDataFile("functions.tsv"), "functions");
let big = sql("SELECT name, module, loc, complexity, module || ' ' || start || '-' || stop AS \"ref:FilePosition\" FROM functions ORDER BY loc DESC, name LIMIT " + string(limit));
TableCreate(big, "Largest " + string(length(big)) + " functions", ["name", "module", "loc", "complexity"], ["24", "16", "6", "4"], "ref");
let structure = load(QueryDataFile("structure.tsv"), "structure");
-- The graph keeps the functions of 70 lines or more, under their modules.
let parts = sql("SELECT s.node1, s.name, s.type, s.node2, s.module || ' ' || s.start || '-' || s.stop AS \"ref:FilePosition\" FROM structure s WHERE s.node1 IN (SELECT t.node1 FROM structure t JOIN functions f ON f.module = t.module AND f.start = t.start WHERE t.type = 1 AND f.loc >= 70) OR s.node2 IN (SELECT t.node1 FROM structure t JOIN functions f ON f.module = t.module AND f.start = t.start WHERE t.type = 1 AND f.loc >= 70)");
GraphCreate(parts, "Modules and their functions of 70 lines or more");
