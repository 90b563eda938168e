#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Drives orsel-run --lsp as an editor would, through a protocol client of its own: framing,
# the lifecycle, diagnostics on open and change (UTF-16 columns past Cyrillic letters and a
# character outside the Basic Multilingual Plane), hover in both languages, completion,
# definition, symbols, and the answers to what is not a valid request.
# Usage: protocol-test.py ORSEL-RUN
import json
import os
import subprocess
import sys
import tempfile
import threading
import urllib.parse

TIMEOUT = 20  # seconds for every answer: a server that hangs fails the test


class Client:
    def __init__(self, program):
        self.proc = subprocess.Popen([program, "--lsp"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.next_id = 0
        self.pending = []  # messages read but not yet asked for

    def send(self, message):
        body = json.dumps(message).encode("utf-8")
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def _read_one(self):
        result = {}

        def read():
            length = None
            while True:
                line = self.proc.stdout.readline()
                if not line:
                    return
                line = line.strip()
                if not line:
                    break
                name, _, value = line.partition(b":")
                if name.lower() == b"content-length":
                    length = int(value)
            result["message"] = json.loads(self.proc.stdout.read(length).decode("utf-8"))

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        reader.join(TIMEOUT)
        if "message" not in result:
            raise AssertionError("no message from the server within %d s" % TIMEOUT)
        return result["message"]

    def wait_for(self, matches):
        for i, m in enumerate(self.pending):
            if matches(m):
                return self.pending.pop(i)
        while True:
            m = self._read_one()
            if matches(m):
                return m
            self.pending.append(m)

    def request(self, method, params):
        self.next_id += 1
        rid = self.next_id
        self.send({"jsonrpc": "2.0", "id": rid, "method": method, "params": params})
        return self.wait_for(lambda m: m.get("id") == rid and "method" not in m)

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def diagnostics(self, uri):
        return self.wait_for(lambda m: m.get("method") == "textDocument/publishDiagnostics"
                             and m["params"]["uri"] == uri)["params"]


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


URI = "file:///tmp/example.osl"
SCRIPT = "\n".join([
    "счёт = 5",          # 0: the blank ends the expression, at UTF-16 column 4
    "=\"\U0001F600\" +1",  # 1: at UTF-16 column 5 (the emoji is two units)
    "#top",              # 2
    "n=(LEN,\"abc\")",    # 3
    "=ДЛ,\"abc\"",        # 4
    ":GO,\"top\"",        # 5
    "",
])


def main():
    client = Client(sys.argv[1])
    try:
        init = client.request("initialize", {"processId": None, "rootUri": None,
                                             "capabilities": {}})
        caps = init["result"]["capabilities"]
        expect(caps.get("hoverProvider") and caps.get("definitionProvider")
               and caps.get("documentSymbolProvider") and "completionProvider" in caps,
               "initialize announces hover, completion, definition and symbols: %s" % caps)
        client.notify("initialized", {})

        client.notify("textDocument/didOpen", {"textDocument": {
            "uri": URI, "languageId": "orsel", "version": 1, "text": SCRIPT}})
        diags = client.diagnostics(URI)
        found = sorted((d["range"]["start"]["line"], d["range"]["start"]["character"])
                       for d in diags["diagnostics"])
        expect(found == [(0, 4), (1, 5)], "diagnostics at UTF-16 positions: %s" % found)
        expect(all(d["severity"] == 2 and d["source"] == "orsel" for d in diags["diagnostics"]),
               "diagnostics are warnings from orsel")
        expect(any("write счёт=5" in d["message"] for d in diags["diagnostics"]),
               "the message names the fix")

        # The fix a warning carries comes back as a quick fix that writes the line anew; a
        # line with a character the code page cannot hold gets none (it would be lost).
        fixes = {d["range"]["start"]["line"]: d.get("data", {}).get("fix")
                 for d in diags["diagnostics"]}
        expect(fixes == {0: "счёт=5", 1: None}, "the fixes the warnings carry: %s" % fixes)
        fixable = [d for d in diags["diagnostics"] if d.get("data", {}).get("fix")]
        actions = client.request("textDocument/codeAction", {
            "textDocument": {"uri": URI}, "range": fixable[0]["range"] if fixable else {},
            "context": {"diagnostics": fixable[:1]}})["result"]
        edits = actions[0]["edit"]["changes"][URI] if actions else []
        expect(len(edits) == 1 and edits[0]["newText"] == "счёт=5"
               and edits[0]["range"] == {"start": {"line": 0, "character": 0},
                                         "end": {"line": 0, "character": 8}},
               "the quick fix replaces line 1 with its fix: %s" % actions)

        # A change that removes the trap clears its warning.
        client.notify("textDocument/didChange", {
            "textDocument": {"uri": URI, "version": 2},
            "contentChanges": [{"text": SCRIPT.replace("счёт = 5", "счёт=5")}]})
        diags = client.diagnostics(URI)
        expect([d["range"]["start"]["line"] for d in diags["diagnostics"]] == [1],
               "after the change only line 2 warns: %s" % diags["diagnostics"])
        expect(diags.get("version") == 2, "diagnostics name the version they belong to")

        doc = {"uri": URI}

        hover = client.request("textDocument/hover",
                               {"textDocument": doc, "position": {"line": 3, "character": 4}})
        text = hover["result"]["contents"]["value"]
        expect("LEN" in text and "ДЛ" in text and "number of characters" in text,
               "hover over LEN gives both keywords and the description: %r" % text)
        hover = client.request("textDocument/hover",
                               {"textDocument": doc, "position": {"line": 4, "character": 2}})
        expect(hover["result"] and "LEN" in hover["result"]["contents"]["value"],
               "hover over the Russian keyword ДЛ describes LEN")
        hover = client.request("textDocument/hover",
                               {"textDocument": doc, "position": {"line": 5, "character": 2}})
        expect(hover["result"] and "ИДИ" in hover["result"]["contents"]["value"],
               "hover over :GO describes the control statement")
        hover = client.request("textDocument/hover",
                               {"textDocument": doc, "position": {"line": 3, "character": 0}})
        expect(hover["result"] is None, "hover over a variable gives nothing")

        completion = client.request("textDocument/completion",
                                    {"textDocument": doc, "position": {"line": 6, "character": 0}})
        labels = {item["label"]: item for item in completion["result"]["items"]}
        for word in ["IF", "ЕСЛИ", "DOUNTIL", "ЦИКЛДО", "LEN", "ДЛ", "@OPEN", "n", "счёт", "top"]:
            expect(word in labels, "completion offers %s" % word)
        # Every keyword's help comes from a documentation page: a keyword the pages' tables
        # miss has none.
        undocumented = [item["label"] for item in completion["result"]["items"]
                        if item["kind"] in (3, 14)
                        and "See docs/" not in item["documentation"]["value"]]
        expect(not undocumented, "keywords no page describes: %s" % undocumented)
        expect(labels.get("MID", {}).get("detail", "").startswith("MID,text"),
               "a built-in's completion shows its arguments: %s" % labels.get("MID"))

        definition = client.request("textDocument/definition",
                                    {"textDocument": doc, "position": {"line": 5, "character": 6}})
        expect(definition["result"] and definition["result"]["uri"] == URI
               and definition["result"]["range"]["start"] == {"line": 2, "character": 1},
               "the label top is defined on line 3: %s" % definition["result"])

        symbols = client.request("textDocument/documentSymbol", {"textDocument": doc})
        expect([s["name"] for s in symbols["result"]] == ["#top"],
               "the labels are the symbols: %s" % symbols["result"])

        unknown = client.request("textDocument/formatting", {"textDocument": doc})
        expect(unknown.get("error", {}).get("code") == -32601, "an unknown method is an error")
        bad = client.request("textDocument/hover", {"textDocument": doc})
        expect("error" in bad, "a request without its position is an error, not a crash")
        client.send_raw(b"Content-Length: 7\r\n\r\n{broken")
        broken = client.wait_for(lambda m: m.get("error", {}).get("code") == -32700)
        expect(broken["id"] is None, "a message that is no JSON gets a parse error")

        # A module beside the file is looked into: its loop loses its later lines.
        with tempfile.TemporaryDirectory() as top:
            folder = os.path.join(top, "с пробелом")  # the URI spells it in %-escapes
            os.mkdir(folder)
            with open(os.path.join(folder, "count.osl"), "w", encoding="utf-8") as module:
                module.write(":DO,i<2\ni''\n.\ndone=1\n")
            main_uri = "file://" + urllib.parse.quote(os.path.join(folder, "main.osl"))
            client.notify("textDocument/didOpen", {"textDocument": {
                "uri": main_uri, "languageId": "orsel", "version": 1,
                "text": ":MODUL,\"count\"\n=done\n"}})
            found = client.diagnostics(main_uri)["diagnostics"]
            expect(len(found) == 1 and "the module count holds a loop" in found[0]["message"],
                   "the module's loop is found: %s" % found)

        client.notify("textDocument/didClose", {"textDocument": doc})
        expect(client.diagnostics(URI)["diagnostics"] == [], "closing clears the diagnostics")

        expect(client.request("shutdown", None).get("result", 1) is None, "shutdown answers null")
        client.notify("exit", None)
        status = client.proc.wait(TIMEOUT)
        expect(status == 0, "exit after shutdown ends with status 0, not %s" % status)
    finally:
        if client.proc.poll() is None:
            client.proc.kill()
            client.proc.wait()

    # Without a shutdown, the end of the input ends the server with status 1.
    proc = subprocess.run([sys.argv[1], "--lsp"], input=b"", capture_output=True,
                          timeout=TIMEOUT)
    expect(proc.returncode == 1, "the input's end without shutdown gives 1: %d" % proc.returncode)

    if failures:
        sys.exit(1)
    print("the language server answered every request")


main()
