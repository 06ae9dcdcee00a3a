-- The largest functions of the example code base as a table in the view;
-- each row carries the function's FilePosition (module and byte range), so picking a row
-- selects it for the menu entries that use %{selection}.
-- Parameter: limit (default 10).
let limit: integer = integer(param("limit"));
if (isundef(limit)) { limit = 10; }
let functions = load(QueryDataFile("functions.tsv"), "functions");
let big = sql("SELECT name, module, loc, complexity, module || ' ' || start || '-' || stop AS \"ref:FilePosition\" FROM functions ORDER BY loc DESC, name LIMIT " + string(limit));
TableCreate(big, "Largest " + string(length(big)) + " functions", ["name", "module", "loc", "complexity"], ["24", "16", "6", "4"], "ref");
