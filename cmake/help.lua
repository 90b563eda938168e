-- SPDX-License-Identifier: Apache-2.0
-- A pandoc filter that turns a program's manual page source (docs/man/*.1.md) into a C++
-- header holding its --help text, so that the help and the manual page come from one text:
--
--   Usage: <each line of SYNOPSIS>
--   <the first paragraph of DESCRIPTION>
--
--     <each term of OPTIONS>  <the first paragraph of its definition>
--
--   See <name>(1) for ...
--
-- Run as: pandoc -f markdown-smart -t plain --lua-filter help.lua PAGE.md -o HEADER
-- The header defines kUsage; it is one raw block of the "plain" format, written as it stands.

local kWidth = 79       -- the help fits an 80-column terminal
local kTermColumn = 21  -- where the descriptions of the options start

-- The plain text of a list of inlines; emphasis and code marks are dropped.
local function Text(inlines)
  local parts = {}
  local function walk(list)
    for _, el in ipairs(list) do
      local t = el.t
      if t == 'Str' or t == 'Code' or t == 'RawInline' then
        parts[#parts + 1] = el.text
      elseif t == 'Space' or t == 'SoftBreak' then
        parts[#parts + 1] = ' '
      elseif t == 'LineBreak' then
        parts[#parts + 1] = '\n'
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

-- Words of text laid out in lines of at most kWidth columns; every line starts with indent
-- blanks except the first, which starts with first (already placed by the caller).
local function Wrap(text, first, indent)
  local lines, line = {}, first
  local fresh = true
  for word in text:gmatch('%S+') do
    if not fresh and #line + 1 + #word > kWidth then
      lines[#lines + 1] = line
      line, fresh = string.rep(' ', indent), true
    end
    line = line .. (fresh and '' or ' ') .. word
    fresh = false
  end
  lines[#lines + 1] = line
  return table.concat(lines, '\n')
end

local function FirstParagraph(blocks)
  for _, b in ipairs(blocks) do
    if b.t == 'Para' or b.t == 'Plain' then return Text(b.content) end
  end
  return ''
end

-- The blocks of each level-1 section, by its title.
local function Sections(doc)
  local sections, current = {}, nil
  for _, b in ipairs(doc.blocks) do
    if b.t == 'Header' and b.level == 1 then
      current = {}
      sections[Text(b.content)] = current
    elseif current then
      current[#current + 1] = b
    end
  end
  return sections
end

local function Usage(synopsis)
  local out = {}
  for line in (FirstParagraph(synopsis) .. '\n'):gmatch('([^\n]*)\n') do
    line = line:gsub('^%s+', ''):gsub('%s+$', '')
    if line ~= '' then
      out[#out + 1] = (#out == 0 and 'Usage: ' or '       ') .. line
    end
  end
  return table.concat(out, '\n')
end

local function Options(blocks)
  local out = {}
  for _, b in ipairs(blocks) do
    if b.t == 'DefinitionList' then
      for _, item in ipairs(b.content) do
        local term = '  ' .. Text(item[1])
        local text = FirstParagraph(item[2][1] or {})
        if #term + 2 > kTermColumn then
          out[#out + 1] = term
          term = ''
        end
        out[#out + 1] = Wrap(text, term .. string.rep(' ', kTermColumn - #term), kTermColumn)
      end
    end
  end
  return table.concat(out, '\n')
end

function Pandoc(doc)
  local sections = Sections(doc)
  local name = Text(doc.meta.title or {}):lower()
  local help = Usage(sections['SYNOPSIS'] or {}) .. '\n' ..
               Wrap(FirstParagraph(sections['DESCRIPTION'] or {}), '', 0) .. '\n\n' ..
               Options(sections['OPTIONS'] or {}) .. '\n\n' ..
               Wrap('See ' .. name .. '(1) for exit statuses, environment variables, files ' ..
                    'and examples.', '', 0) .. '\n'
  local header = table.concat({
    '// Generated from docs/man/' .. name .. '.1.md by cmake/help.lua: edit that file instead.',
    '#pragma once',
    '',
    'inline constexpr const char* kUsage = R"orsel-help(' .. help .. ')orsel-help";',
    ''}, '\n')
  return pandoc.Pandoc({pandoc.RawBlock('plain', header)})
end
