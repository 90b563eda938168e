#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
# A GTK 3 window for the desktop tests (Debian's Python, where python3-gi lives). It reports on
# standard output "ready PID" once shown, "# focus in" and "# focus out", each shortcut its
# application accelerators run ("action save" for Ctrl+S, "action select-all" for Ctrl+A), and
# every key it receives as the other recorders do: the combination, a tab, the character.
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gio, Gtk  # noqa: E402


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def on_activate(app):
    window = Gtk.ApplicationWindow(application=app, title=sys.argv[1])
    window.set_default_size(300, 200)
    for name, accel in (("save", "<Control>s"), ("select-all", "<Control>a")):
        action = Gio.SimpleAction.new(name, None)
        action.connect("activate", lambda _a, _p, n=name: say("action " + n))
        app.add_action(action)
        app.set_accels_for_action("app." + name, [accel])

    def on_key(_widget, event):
        name = Gdk.keyval_name(event.keyval) or "?"
        mods = ""
        if event.state & Gdk.ModifierType.CONTROL_MASK:
            mods += "ctrl+"
        if event.state & Gdk.ModifierType.MOD1_MASK:
            mods += "alt+"
        if event.state & Gdk.ModifierType.SHIFT_MASK:
            mods += "shift+"
        char = chr(Gdk.keyval_to_unicode(event.keyval) or 0)
        say(mods + name + "\t" + (char if char.isprintable() and char != "\0" else ""))
        return False

    # "ready" comes first, whenever the focus arrives.
    state = {"ready": False, "focused": False}

    def on_focus(focused):
        state["focused"] = focused
        if state["ready"]:
            say("# focus in" if focused else "# focus out")

    def on_map(*_):
        state["ready"] = True
        say("ready %d" % os.getpid())
        if state["focused"]:
            say("# focus in")

    window.connect("key-press-event", on_key)
    window.connect("focus-in-event", lambda *_: on_focus(True))
    window.connect("focus-out-event", lambda *_: on_focus(False))
    window.connect("map-event", on_map)
    window.show_all()


app = Gtk.Application(application_id=None, flags=Gio.ApplicationFlags.NON_UNIQUE)
app.connect("activate", on_activate)
app.run([])
