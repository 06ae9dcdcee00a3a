-- Reads the benchmark's table file (a title line, a header of five columns,
-- then rows) into a Lua table of rows: arrays of the five cells, or records
-- keyed by the column names when `named` is set. Typed columns become numbers.
return function(path, named)
  local t, header = {}, true
  for line in io.lines(path) do
    if line:sub(1, 2) ~= "#@" then
      if header then
        header = false
      else
        local a, b, c, d, e = line:match("^([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)$")
        if named then
          t[#t + 1] = {node1 = tonumber(a), name = b, size = tonumber(c), module = d, node2 = tonumber(e)}
        else
          t[#t + 1] = {tonumber(a), b, tonumber(c), d, tonumber(e)}
        end
      end
    end
  end
  return t
end
