-- SPDX-License-Identifier: Apache-2.0
-- A pandoc filter that collects the rows of the keyword tables in the documentation pages into
-- a C++ header, so that the language server's hover and completion say what the pages say:
-- one text, no copy. A keyword table is one whose header starts "English | Russian | ..." or
-- "Keyword | ..." (each first cell `ENGLISH` / `RUSSIAN`) or "Control line | Russian | ...";
-- a row's other columns become "Header: text" lines, its Arguments column the arguments.
--
-- Run as: pandoc -f markdown-smart -t plain --lua-filter keyword-help.lua \
--           -M pages=PAGE.md,PAGE.md,... -M header=NAME FIRST-PAGE.md -o HEADER
-- The pages are read by the filter itself, so that each row knows its page.

-- The text of a list of inlines as Markdown: code keeps its backticks.
local function Text(inlines, plain)
  local parts = {}
  local function walk(list)
    for _, el in ipairs(list) do
      local t = el.t
      if t == 'Str' or t == 'RawInline' then
        parts[#parts + 1] = el.text
      elseif t == 'Code' then
        local code = el.text:gsub('\\|', '|')
        parts[#parts + 1] = plain and code or ('`' .. code .. '`')
      elseif t == 'Space' or t == 'SoftBreak' or t == 'LineBreak' then
        parts[#parts + 1] = ' '
      elseif t == 'Quoted' then
        local mark = el.quotetype == 'SingleQuote' and "'" or '"'
        parts[#parts + 1] = mark
        walk(el.content)
        parts[#parts + 1] = mark
      elseif el.content then
        walk(el.content)
      end
    end
  end
  walk(inlines)
  return table.concat(parts)
end

local function CellText(cell, plain)
  local parts = {}
  for _, b in ipairs(cell.contents or cell) do
    if b.content then parts[#parts + 1] = Text(b.content, plain) end
  end
  return table.concat(parts, ' ')
end

-- The code spans of a cell, in order.
local function Codes(cell)
  local codes = {}
  for _, b in ipairs(cell.contents or cell) do
    if b.content then
      for _, el in ipairs(b.content) do
        if el.t == 'Code' then codes[#codes + 1] = el.text end
      end
    end
  end
  return codes
end

local function Rows(tbl)
  local rows = {}
  for _, body in ipairs(tbl.bodies) do
    for _, row in ipairs(body.body) do rows[#rows + 1] = row.cells end
  end
  return rows
end

local function HeaderCells(tbl)
  local cells = {}
  for _, row in ipairs(tbl.head.rows) do
    for _, cell in ipairs(row.cells) do cells[#cells + 1] = CellText(cell, true) end
  end
  return cells
end

-- "IF,condition" -> "IF", "condition"; ":IF" -> "IF".
local function Split(code)
  code = code:gsub('^:', '')
  local word, rest = code:match('^([^,]+),(.*)$')
  if word then return word, rest end
  return code, ''
end

local entries = {}

local function Collect(doc, page)
  doc:walk({
    Table = function(tbl)
      local head = HeaderCells(tbl)
      local layout
      if head[1] == 'English' and head[2] == 'Russian' then
        layout = 'columns'
      elseif head[1] == 'Keyword' then
        layout = 'slash'
      elseif head[1] == 'Control line' and head[2] == 'Russian' then
        layout = 'control'
      else
        return nil
      end
      for _, cells in ipairs(Rows(tbl)) do
        local first = Codes(cells[1])
        local english, russian, arguments, from
        if layout == 'slash' then
          english, russian, from = first[1], first[2], 2
        else
          english, russian, from = first[1], Codes(cells[2])[1], 3
        end
        if english and russian then
          english, arguments = Split(english)
          russian = Split(russian)
          local lines = {}
          for i = from, #cells do
            local name, value = head[i], CellText(cells[i], false)
            if name == 'Arguments' then
              arguments = value
            elseif name == 'Function of x' then
              arguments = 'x'
              lines[#lines + 1] = value
            elseif value ~= '' then
              lines[#lines + 1] = name .. ': ' .. value
            end
          end
          entries[#entries + 1] = {
            kind = layout == 'control' and 'Control' or 'Builtin',
            english = english, russian = russian, arguments = arguments or '',
            text = table.concat(lines, '\n'), page = page}
        end
      end
      return nil
    end,
  })
end

local function Literal(s)
  return 'R"orsel-help(' .. s .. ')orsel-help"'
end

function Pandoc(doc)
  for page in pandoc.utils.stringify(doc.meta.pages):gmatch('[^,]+') do
    local file = assert(io.open(page, 'r'))
    local source = file:read('a')
    file:close()
    Collect(pandoc.read(source, 'markdown-smart'), page:match('([^/]+)$'))
  end
  local lines = {
    '// Generated from the documentation pages by cmake/keyword-help.lua: edit the pages instead.',
    '#pragma once',
    '',
    '#include <string_view>',
    '',
    'namespace lsp {',
    '',
    '// One keyword as the pages describe it; every text in UTF-8 Markdown.',
    'struct KeywordHelp {',
    '    enum Kind { Control, Builtin } kind;',
    '    std::string_view English, Russian, Arguments, Text, Page;',
    '};',
    '',
    'inline constexpr KeywordHelp kKeywordHelp[] = {',
  }
  for _, e in ipairs(entries) do
    lines[#lines + 1] = '    {KeywordHelp::' .. e.kind .. ', ' .. Literal(e.english) .. ', ' ..
                        Literal(e.russian) .. ', ' .. Literal(e.arguments) .. ',\n     ' ..
                        Literal(e.text) .. ', ' .. Literal(e.page) .. '},'
  end
  lines[#lines + 1] = '};'
  lines[#lines + 1] = ''
  lines[#lines + 1] = '}  // namespace lsp'
  lines[#lines + 1] = ''
  return pandoc.Pandoc({pandoc.RawBlock('plain', table.concat(lines, '\n'))})
end
