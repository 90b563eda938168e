// SPDX-License-Identifier: Apache-2.0
// Orsel's access to GNOME Shell: GNOME Shell lets no client activate or type into other
// programs' windows, so this extension offers exactly that to the session bus, and nothing
// else. It is the permission boundary: every argument is checked before anything happens.
//
//   ListWindows()            a(sub)  the normal windows, oldest first: title, pid, focused
//   ActivateByTitle(title)   b       the window titled so, else the first whose title begins
//                                    so; true once it has the focus
//   ActivateByPid(pid)       b       the oldest window of the process; true once focused
//   InputSources()           as      the xkb layout of each input source ("" for others)
//   TypeKeys(keys)           ()      a(uuu): input source, keysym, held modifiers (1 Shift,
//                                    2 Ctrl, 4 Alt); fails with a message when a source or a
//                                    keysym is out of range
'use strict';

const {Clutter, Gio, GLib, Meta} = imports.gi;
const Main = imports.ui.main;
const Keyboard = imports.ui.status.keyboard;

const BUS_NAME = 'org.orsel.Desktop';
const OBJECT_PATH = '/org/orsel/Desktop';
const INTERFACE = `
<node>
  <interface name="org.orsel.Desktop1">
    <method name="ListWindows"><arg type="a(sub)" direction="out"/></method>
    <method name="ActivateByTitle">
      <arg type="s" direction="in"/><arg type="b" direction="out"/>
    </method>
    <method name="ActivateByPid">
      <arg type="u" direction="in"/><arg type="b" direction="out"/>
    </method>
    <method name="InputSources"><arg type="as" direction="out"/></method>
    <method name="TypeKeys"><arg type="a(uuu)" direction="in"/></method>
  </interface>
</node>`;

const ERROR = 'org.orsel.Desktop1.Error';
const MAX_TITLE = 4096;
const MAX_KEYS = 65536;
const MAX_KEYSYM = 0x1fffffff;
const FOCUS_LIMIT_MS = 2000;
const SWITCH_LIMIT_MS = 2000;
// A client applies a new group only once it has seen it: keys sent in the same moment still
// arrive in the old one.
const SWITCH_SETTLE_MS = 100;
const MODIFIERS = [[1, Clutter.KEY_Shift_L], [2, Clutter.KEY_Control_L], [4, Clutter.KEY_Alt_L]];

// Resolves once test() holds, false after the limit; checked every 10 ms on the main loop.
function waitFor(test, limitMs) {
    return new Promise(resolve => {
        if (test()) {
            resolve(true);
            return;
        }
        const start = GLib.get_monotonic_time();
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, 10, () => {
            if (test()) {
                resolve(true);
                return GLib.SOURCE_REMOVE;
            }
            if (GLib.get_monotonic_time() - start > limitMs * 1000) {
                resolve(false);
                return GLib.SOURCE_REMOVE;
            }
            return GLib.SOURCE_CONTINUE;
        });
    });
}

function sleep(ms) {
    return new Promise(resolve => GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
        resolve();
        return GLib.SOURCE_REMOVE;
    }));
}

// The windows a user could switch to, oldest first.
function normalWindows() {
    return global.display.list_all_windows()
        .filter(w => w.get_window_type() === Meta.WindowType.NORMAL && !w.is_skip_taskbar())
        .sort((a, b) => a.get_stable_sequence() - b.get_stable_sequence());
}

async function hideOverview() {
    if (!Main.overview.visible) return true;
    Main.overview.hide();
    return waitFor(() => !Main.overview.visible && !Main.overview.animationInProgress,
        FOCUS_LIMIT_MS);
}

async function activate(window) {
    if (!window) return false;
    await hideOverview();
    Main.activateWindow(window, global.get_current_time());
    return waitFor(() => window.has_focus(), FOCUS_LIMIT_MS);
}

class DesktopService {
    constructor(keyboard) {
        this._keyboard = keyboard;
        this._group = null;  // the keymap's group as last reported; at first, the source's
    }

    ListWindows() {
        return normalWindows().map(w => [w.get_title() ?? '', Math.max(w.get_pid(), 0),
            w.has_focus()]);
    }

    ActivateByTitleAsync([title], invocation) {
        if (typeof title !== 'string' || title.length === 0 || title.length > MAX_TITLE) {
            invocation.return_dbus_error(`${ERROR}.InvalidArgs`,
                'The title must be a text of 1 to 4096 characters.');
            return;
        }
        const windows = normalWindows();
        const window = windows.find(w => w.get_title() === title) ??
            windows.find(w => (w.get_title() ?? '').startsWith(title));
        this._answer(activate(window), invocation);
    }

    ActivateByPidAsync([pid], invocation) {
        if (!Number.isInteger(pid) || pid <= 0) {
            invocation.return_dbus_error(`${ERROR}.InvalidArgs`, 'The process id must be > 0.');
            return;
        }
        this._answer(activate(normalWindows().find(w => w.get_pid() === pid)), invocation);
    }

    InputSources() {
        const sources = Keyboard.getInputSourceManager().inputSources;
        const list = [];
        for (let i = 0; sources[i]; i++)
            list.push(sources[i].type === 'xkb' ? sources[i].id : '');
        return list;
    }

    TypeKeysAsync([keys], invocation) {
        const problem = this._check(keys);
        if (problem) {
            invocation.return_dbus_error(`${ERROR}.InvalidArgs`, problem);
            return;
        }
        this._type(keys).then(() => invocation.return_value(null)).catch(e =>
            invocation.return_dbus_error(`${ERROR}.Failed`, e.message));
    }

    _answer(promise, invocation) {
        promise.then(focused => invocation.return_value(new GLib.Variant('(b)', [focused])))
            .catch(e => invocation.return_dbus_error(`${ERROR}.Failed`, e.message));
    }

    _check(keys) {
        const sources = this.InputSources();
        if (!Array.isArray(keys) || keys.length > MAX_KEYS)
            return `At most ${MAX_KEYS} keys in one call.`;
        for (const [source, keysym, held] of keys) {
            if (!(source < sources.length) || sources[source] === '')
                return `Input source ${source} is not a keyboard layout of this session.`;
            if (keysym === 0 || keysym > MAX_KEYSYM) return `${keysym} is not a keysym.`;
            if (held > 7) return `${held} names no modifiers (1 Shift, 2 Ctrl, 4 Alt).`;
        }
        return null;
    }

    async _type(keys) {
        const manager = Keyboard.getInputSourceManager();
        const original = manager.currentSource?.index ?? 0;
        if (!await hideOverview()) throw new Error('The overview did not close.');
        // With no window focused the keys would go nowhere.
        if (!global.display.focus_window) throw new Error('No window has the keyboard focus.');
        try {
            for (const [source, keysym, held] of keys) {
                await this._switchTo(manager, source);
                this._press(keysym, held);
            }
        } finally {
            await this._switchTo(manager, original);
        }
    }

    // Called with the group the keymap has switched to.
    groupChanged(group) {
        this._group = group;
    }

    async _switchTo(manager, index) {
        const group = this._groupOf(manager, index);
        this._group ??= this._groupOf(manager, manager.currentSource?.index ?? 0);
        // Confirmed only by the keymap's own report: the source's index changes at once.
        const active = () => manager.currentSource?.index === index && this._group === group;
        if (active()) return;
        // The keys already sent are taken in the input thread: let them arrive in their group.
        await sleep(SWITCH_SETTLE_MS);
        manager.inputSources[index].activate(false);
        const switched = await waitFor(active, SWITCH_LIMIT_MS);
        if (!switched) throw new Error(`The input source ${index} did not become active.`);
        await sleep(SWITCH_SETTLE_MS);
    }

    // GNOME Shell loads the xkb sources into the keymap in their order, one group each, four
    // to a keymap.
    _groupOf(manager, index) {
        let group = 0;
        for (let i = 0; i < index; i++)
            if (manager.inputSources[i].type === 'xkb') group++;
        return group % 4;  // the keymap holds four groups at a time
    }

    _press(keysym, held) {
        const now = () => GLib.get_monotonic_time();
        const modifiers = MODIFIERS.filter(([bit]) => held & bit).map(([, key]) => key);
        for (const key of modifiers)
            this._keyboard.notify_keyval(now(), key, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(now(), keysym, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(now(), keysym, Clutter.KeyState.RELEASED);
        for (const key of modifiers.reverse())
            this._keyboard.notify_keyval(now(), key, Clutter.KeyState.RELEASED);
    }
}

class Extension {
    enable() {
        // Made here, not at the first call: a keyboard new to the seat loses its first keys.
        const seat = Clutter.get_default_backend().get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        const service = new DesktopService(this._keyboard);
        this._groupSignal = global.backend.connect('keymap-layout-group-changed',
            (backend, group) => service.groupChanged(group));
        this._service = Gio.DBusExportedObject.wrapJSObject(INTERFACE, service);
        this._service.export(Gio.DBus.session, OBJECT_PATH);
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        global.backend.disconnect(this._groupSignal);
        this._service.unexport();
        this._service = null;
        this._keyboard = null;
    }
}

function init() {
    return new Extension();
}
