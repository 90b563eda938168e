#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Highlights a script with the installed KSyntaxHighlighting definition and checks the format
of the characters named in an expectations file (see highlight-expect.txt).

    kate-spans.py SYNTAX_XML SCRIPT EXPECTATIONS

kate-syntax-highlighter must find SYNTAX_XML through XDG_DATA_HOME. Its format trace prints,
under each line, rows of "|" marks at the columns where a format starts and rows of format
names placed at those columns; a name can cover marks that later rows name.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ANSI = re.compile(r"\x1b\[[0-9;]*[A-Za-z]")


def read_trace(script, line_count, names):
    out = subprocess.run(
        ["kate-syntax-highlighter", "-s", "Orsel", "-f", "ansi", "--syntax-trace", "format", script],
        check=True, capture_output=True, text=True, timeout=60).stdout
    rows = [ANSI.sub("", row) for row in out.split("\n")]
    formats = []  # per script line: {column: format name}
    i = 0
    for _ in range(line_count):
        i += 1  # the script line itself
        starts = {}
        pending = [c for c, ch in enumerate(rows[i]) if ch == "|"]
        while pending:
            labels = rows[i + 1]
            i += 2
            still, end = [], 0
            for c in pending:
                if c < end or c >= len(labels) or labels[c] == "|":
                    still.append(c)
                    continue
                name = max((n for n in names if labels.startswith(n, c)), key=len, default=None)
                if name is None:
                    raise SystemExit(f"unknown format name at {labels[c:]!r}")
                starts[c] = name
                end = c + len(name)
            pending = still
        formats.append(starts)
    return formats


def format_at(starts, column):
    before = [c for c in starts if c <= column]
    return starts[max(before)] if before else "Normal Text"


def main():
    syntax, script, expectations = sys.argv[1:4]
    names = [d.get("name") for d in ET.parse(syntax).getroot().iter("itemData")]
    lines = open(script, encoding="utf-8").read().splitlines()
    formats = read_trace(script, len(lines), names)
    failures = 0
    for row in open(expectations, encoding="utf-8"):
        if row.startswith("#") or not row.strip():
            continue
        number, text, kate = [f.strip() for f in row.split("|")[:3]]
        line = lines[int(number) - 1]
        column = line.index(text)
        got = format_at(formats[int(number) - 1], column)
        if got != kate:
            failures += 1
            print(f"line {number}: '{text}' in {line!r} is {got}, expected {kate}")
    print(f"Kate: {failures} of the expected formats wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
