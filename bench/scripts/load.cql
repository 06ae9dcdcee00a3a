-- Loads a table file (param "file"), the yardstick of rows.cql.
let t = load(param("file"));
print(length(t));
