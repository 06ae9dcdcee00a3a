-- Lines of code per module of the example code base, as a pie chart and a
-- histogram in the view.
let functions = load(QueryDataFile("functions.tsv"), "functions");
let modules = sql("SELECT module, SUM(loc) AS loc, COUNT(*) AS functions FROM functions GROUP BY module ORDER BY module");
PieCreate(modules, "Lines of code per module", "module", "loc", 220, 160, "14");
HistoCreate(modules, "Functions per module", "module", 40, ["functions"], 20, "6", 0, 100, 20);
