-- Largest functions of the example code base.
-- Run:  cql --data-dir examples/data examples/metrics.cql limit=15
let limit: integer = integer(param("limit"));
if (isundef(limit)) { limit = 10; }
let functions = load(QueryDataFile("functions.tsv"), "functions");
message("Functions in the example data: " + string(length(functions)));
let big = sql("SELECT name, module, loc, complexity FROM functions ORDER BY loc DESC LIMIT " + string(limit));
message("Largest " + string(length(big)) + " functions selected.");
