-- The example code base in the view, tied to its source: a table of the
-- largest functions and the graph of two modules with their functions. Each
-- row and each node carries its function's FilePosition (module, first and
-- last byte in src/ of the example code base), so picking one shows its
-- source. The build writes the code base into BUILD/examples/src with
-- examples/make-sources.sh, which computed the positions too. Run (in the
-- source folder, after cmake --preset dev && cmake --build --preset dev):
--   build/dev/cql --interactive --data-dir examples/data --source-dir build/dev/examples examples/functions.cql limit=20
let limit: integer = integer(param("limit"));
if (isundef(limit)) { limit = 20; }
let functions = load(QueryDataFile("functions.tsv"), "functions");
let big = sql("SELECT name, module, loc, complexity, module || ' ' || start || '-' || stop AS \"ref:FilePosition\" FROM functions ORDER BY loc DESC, name LIMIT " + string(limit));
TableCreate(big, "Largest " + string(length(big)) + " functions", ["name", "module", "loc", "complexity"], ["24", "16", "6", "4"], "ref");
let structure = load(QueryDataFile("structure.tsv"), "structure");
-- The graph keeps the functions of 70 lines or more, under their modules.
let parts = sql("SELECT s.node1, s.name, s.type, s.node2, s.module || ' ' || s.start || '-' || s.stop AS \"ref:FilePosition\" FROM structure s WHERE s.node1 IN (SELECT t.node1 FROM structure t JOIN functions f ON f.module = t.module AND f.start = t.start WHERE t.type = 1 AND f.loc >= 70) OR s.node2 IN (SELECT t.node1 FROM structure t JOIN functions f ON f.module = t.module AND f.start = t.start WHERE t.type = 1 AND f.loc >= 70)");
GraphCreate(parts, "Modules and their functions of 70 lines or more");
