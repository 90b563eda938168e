// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/wayland/SessionBus.h"

namespace platform {

DBusConnection* OpenSessionBus() {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (bus) dbus_connection_set_exit_on_disconnect(bus, false);
    return bus;
}

void CloseSessionBus(DBusConnection* bus) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

}  // namespace platform
