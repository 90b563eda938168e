// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/kde/KdeLayouts.h"

#include <dbus/dbus.h>

#include "platform/desktop/wayland/SessionBus.h"

namespace platform {
namespace {

constexpr const char* kService = "org.kde.keyboard";
constexpr const char* kPath = "/Layouts";
constexpr const char* kInterface = "org.kde.KeyboardLayouts";
constexpr int kReplyLimitMs = 1000;

// Calls a method with at most one 32-bit unsigned argument; the reply, or nullptr.
DBusMessage* Call(DBusConnection* bus, const char* method, const dbus_uint32_t* argument) {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, method);
    if (!call) return nullptr;
    if (argument) dbus_message_append_args(call, DBUS_TYPE_UINT32, argument, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, kReplyLimitMs, &error);
    dbus_message_unref(call);
    dbus_error_free(&error);
    return reply;
}

}  // namespace

std::unique_ptr<KdeLayouts> KdeLayouts::Connect() {
    DBusConnection* bus = OpenSessionBus();
    if (!bus) return nullptr;
    return std::unique_ptr<KdeLayouts>(new KdeLayouts(bus));
}

KdeLayouts::~KdeLayouts() {
    CloseSessionBus(bus_);
}

std::optional<std::uint32_t> KdeLayouts::Active() {
    DBusMessage* reply = Call(bus_, "getLayout", nullptr);
    if (!reply) return std::nullopt;
    dbus_uint32_t index = 0;
    const bool read =
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &index, DBUS_TYPE_INVALID);
    dbus_message_unref(reply);
    return read ? std::optional<std::uint32_t>(index) : std::nullopt;
}

bool KdeLayouts::Activate(std::uint32_t index) {
    const dbus_uint32_t argument = index;
    DBusMessage* reply = Call(bus_, "setLayout", &argument);
    if (!reply) return false;
    dbus_bool_t done = false;
    const bool read =
        dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &done, DBUS_TYPE_INVALID);
    dbus_message_unref(reply);
    return read && done;
}

}  // namespace platform
