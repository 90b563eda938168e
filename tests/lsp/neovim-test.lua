-- SPDX-License-Identifier: Apache-2.0
-- Neovim's own language server client against orsel-run --lsp: opens a script, waits for the
-- diagnostics, and asks for hover, completion and a label's definition. Every wait is
-- bounded; the result is the exit status (0 when every check held).
-- Run by neovim-test.sh: nvim --headless -u NONE -i NONE -n -c "luafile neovim-test.lua"
local program = os.getenv('ORSEL_RUN')
local script = os.getenv('ORSEL_SCRIPT')
local wait_ms = 15000
local failures = {}

local function expect(ok, what)
  if not ok then
    failures[#failures + 1] = what
    io.stderr:write('FAIL: ' .. what .. '\n')
  end
end

local function finish()
  vim.lsp.stop_client(vim.lsp.get_active_clients())
  vim.cmd((#failures == 0) and 'qall!' or 'cquit! 1')
end

local ok, err = pcall(function()
  vim.cmd('edit ' .. vim.fn.fnameescape(script))
  local buf = vim.api.nvim_get_current_buf()
  local client = vim.lsp.start_client({
    name = 'orsel',
    cmd = {program, '--lsp'},
    root_dir = vim.fn.fnamemodify(script, ':h'),
  })
  expect(client ~= nil, 'the client starts orsel-run --lsp')
  vim.lsp.buf_attach_client(buf, client)

  -- Diagnostics come after didOpen, unasked.
  local got = vim.wait(wait_ms, function() return #vim.diagnostic.get(buf) > 0 end, 50)
  expect(got, 'diagnostics arrive')
  local diagnostics = vim.diagnostic.get(buf)
  table.sort(diagnostics, function(a, b) return a.lnum < b.lnum end)
  -- The server counts UTF-16 units (4 before the blank), Neovim turns them into bytes (8).
  expect(#diagnostics == 1 and diagnostics[1].lnum == 0 and diagnostics[1].col == 8,
         'one warning, on line 1 at byte 8: ' .. vim.inspect(diagnostics))
  expect(diagnostics[1] and diagnostics[1].message:find('write счёт=5', 1, true) ~= nil,
         'the warning names the fix')

  local function request(method, line, character)
    local params = {textDocument = vim.lsp.util.make_text_document_params(buf),
                    position = {line = line, character = character}}
    local answers = vim.lsp.buf_request_sync(buf, method, params, wait_ms)
    expect(answers ~= nil, method .. ' is answered in time')
    for _, answer in pairs(answers or {}) do return answer.result end
  end

  local hover = request('textDocument/hover', 2, 4)
  local text = hover and hover.contents and hover.contents.value or ''
  expect(text:find('LEN', 1, true) and text:find('ДЛ', 1, true)
         and text:find('number of characters', 1, true),
         'hover describes LEN: ' .. vim.inspect(hover))

  local completion = request('textDocument/completion', 4, 0)
  local labels = {}
  for _, item in ipairs(completion and completion.items or {}) do labels[item.label] = true end
  for _, word in ipairs({'MSG', 'ИНФО', 'DO', 'ЦИКЛ', 'n', 'top'}) do
    expect(labels[word], 'completion offers ' .. word)
  end

  local definition = request('textDocument/definition', 3, 6)
  local range = definition and (definition.range or (definition[1] and definition[1].range))
  expect(range and range.start.line == 1, 'the definition of top is line 2: ' ..
         vim.inspect(definition))
end)
expect(ok, 'no Lua error: ' .. tostring(err))
finish()
