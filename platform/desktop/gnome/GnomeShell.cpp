// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/gnome/GnomeShell.h"

#include <dbus/dbus.h>

#include <functional>
#include <optional>

#include "platform/desktop/wayland/SessionBus.h"
#include "platform/desktop/wayland/WaylandLayoutKeys.h"

namespace platform {
namespace {

constexpr const char* kService = "org.orsel.Desktop";
constexpr const char* kPath = "/org/orsel/Desktop";
constexpr const char* kInterface = "org.orsel.Desktop1";
// The extension waits up to 2 s for a focus and for each switch of the input source.
constexpr int kActivationLimitMs = 5000;
constexpr int kTypingLimitMs = 10000;
constexpr int kSwitchLimitMs = 2500;

// The reply to a method call, or the error's message.
struct Reply {
    DBusMessage* message = nullptr;
    std::string error;

    Reply() = default;
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply() {
        if (message) dbus_message_unref(message);
    }
};

void CallMethod(DBusConnection* bus, const char* method,
                const std::function<void(DBusMessageIter&)>& append, int limitMs, Reply& reply) {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, method);
    if (!call) {
        reply.error = "out of memory";
        return;
    }
    DBusMessageIter arguments;
    dbus_message_iter_init_append(call, &arguments);
    if (append) append(arguments);
    DBusError error;
    dbus_error_init(&error);
    reply.message = dbus_connection_send_with_reply_and_block(bus, call, limitMs, &error);
    if (!reply.message) reply.error = error.message ? error.message : "no answer";
    dbus_message_unref(call);
    dbus_error_free(&error);
}

std::optional<bool> BooleanOf(const Reply& reply) {
    dbus_bool_t value = false;
    if (!reply.message || !dbus_message_get_args(reply.message, nullptr, DBUS_TYPE_BOOLEAN, &value,
                                                 DBUS_TYPE_INVALID))
        return std::nullopt;
    return value != 0;
}

std::string CharacterOf(xkb_keysym_t keysym) {
    char utf8[16];
    if (xkb_keysym_to_utf8(keysym, utf8, sizeof utf8) > 1) return utf8;
    if (xkb_keysym_get_name(keysym, utf8, sizeof utf8) > 0) return utf8;
    return "?";
}

// GNOME's xkb input sources as one keymap ("us", "de+nodeadkeys"): the layout index of each
// is the source it came from. xkb holds four layouts at most.
struct Sources {
    std::unique_ptr<LayoutKeys> keys;
    std::vector<std::uint32_t> sourceOfLayout;
};

Sources KeymapOf(const std::vector<std::string>& ids) {
    Sources sources;
    std::string layouts, variants;
    for (std::uint32_t i = 0; i < ids.size() && sources.sourceOfLayout.size() < 4; ++i) {
        if (ids[i].empty()) continue;
        const std::size_t plus = ids[i].find('+');
        if (!sources.sourceOfLayout.empty()) {
            layouts += ',';
            variants += ',';
        }
        layouts += ids[i].substr(0, plus);
        if (plus != std::string::npos) variants += ids[i].substr(plus + 1);
        sources.sourceOfLayout.push_back(i);
    }
    if (!sources.sourceOfLayout.empty()) sources.keys = LayoutKeys::FromNames(layouts, variants);
    return sources;
}

}  // namespace

std::unique_ptr<GnomeShell> GnomeShell::Connect() {
    DBusConnection* bus = OpenSessionBus();
    if (!bus) return nullptr;
    return std::unique_ptr<GnomeShell>(new GnomeShell(bus));
}

GnomeShell::~GnomeShell() {
    CloseSessionBus(bus_);
}

std::string GnomeShell::MissingNotice() {
    return std::string(
               "ACTIVE and KEY on GNOME need Orsel's GNOME Shell extension, which does not "
               "answer: enable it with `gnome-extensions enable ") +
           kGnomeExtensionUuid +
           "` (it is installed with Orsel). On Wayland GNOME Shell loads a newly installed "
           "extension only at the next login: log out and in again first.";
}

// Asked at every call: the user may enable or disable the extension at any time.
bool GnomeShell::ExtensionAnswers() {
    DBusError error;
    dbus_error_init(&error);
    const bool owned = dbus_bus_name_has_owner(bus_, kService, &error);
    dbus_error_free(&error);
    return owned;
}

DesktopOutcome GnomeShell::ActivateByTitle(std::string_view title) {
    if (!ExtensionAnswers()) return DesktopOutcome::CannotServe(MissingNotice());
    const std::string text(title);
    Reply reply;
    CallMethod(
        bus_, "ActivateByTitle",
        [&](DBusMessageIter& arguments) {
            const char* value = text.c_str();
            dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &value);
        },
        kActivationLimitMs, reply);
    // A title that is not valid UTF-8 never reaches the bus: it names no window either.
    return BooleanOf(reply).value_or(false) ? DesktopOutcome::Done() : DesktopOutcome::Failed();
}

DesktopOutcome GnomeShell::ActivateByProcess(std::int64_t pid) {
    if (pid <= 0 || pid > UINT32_MAX) return DesktopOutcome::Failed();
    if (!ExtensionAnswers()) return DesktopOutcome::CannotServe(MissingNotice());
    Reply reply;
    CallMethod(
        bus_, "ActivateByPid",
        [&](DBusMessageIter& arguments) {
            const dbus_uint32_t value = static_cast<dbus_uint32_t>(pid);
            dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &value);
        },
        kActivationLimitMs, reply);
    return BooleanOf(reply).value_or(false) ? DesktopOutcome::Done() : DesktopOutcome::Failed();
}

DesktopOutcome GnomeShell::Type(const std::vector<Keystroke>& strokes) {
    if (!ExtensionAnswers()) return DesktopOutcome::CannotServe(MissingNotice());
    Reply listed;
    CallMethod(bus_, "InputSources", nullptr, kActivationLimitMs, listed);
    std::vector<std::string> ids;
    DBusMessageIter reply, array;
    if (listed.message && dbus_message_iter_init(listed.message, &reply) &&
        dbus_message_iter_get_arg_type(&reply) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&reply, &array);
        while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRING) {
            const char* id = nullptr;
            dbus_message_iter_get_basic(&array, &id);
            ids.emplace_back(id ? id : "");
            dbus_message_iter_next(&array);
        }
    }
    const Sources sources = KeymapOf(ids);
    if (!sources.keys)
        return DesktopOutcome::Failed(
            "KEY cannot read GNOME's input sources: it has no keyboard layout that xkb knows.");

    // Each keystroke on the source in use if it holds it, else on the first that does.
    struct Key {
        dbus_uint32_t source, keysym, held;
    };
    std::vector<Key> keys;
    std::uint32_t layout = 0;
    int switches = 0;
    for (const Keystroke& stroke : strokes) {
        const auto place = sources.keys->Find(stroke.keysym, stroke.held, layout);
        if (!place)
            return DesktopOutcome::Failed("KEY cannot type \"" + CharacterOf(stroke.keysym) +
                                          "\" on this GNOME desktop: none of its input sources (" +
                                          sources.keys->LayoutNames() +
                                          ") has it. Add one that has it in Settings "
                                          "(Keyboard, Input Sources).");
        if (place->layout != layout) ++switches;
        layout = place->layout;
        keys.push_back({sources.sourceOfLayout[layout], stroke.keysym, stroke.held});
    }

    Reply typed;
    CallMethod(
        bus_, "TypeKeys",
        [&](DBusMessageIter& arguments) {
            DBusMessageIter list, entry;
            dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "(uuu)", &list);
            for (const Key& key : keys) {
                dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &entry);
                dbus_message_iter_append_basic(&entry, DBUS_TYPE_UINT32, &key.source);
                dbus_message_iter_append_basic(&entry, DBUS_TYPE_UINT32, &key.keysym);
                dbus_message_iter_append_basic(&entry, DBUS_TYPE_UINT32, &key.held);
                dbus_message_iter_close_container(&list, &entry);
            }
            dbus_message_iter_close_container(&arguments, &list);
        },
        kTypingLimitMs + kSwitchLimitMs * (switches + 1), typed);
    if (!typed.message)
        return DesktopOutcome::Failed(
            typed.error.find("No window has the keyboard focus") != std::string::npos
                ? std::string()  // an ordinary failure, like a title no window has
                : "KEY: Orsel's GNOME Shell extension refused the keys: " + typed.error);
    return DesktopOutcome::Done();
}

}  // namespace platform
