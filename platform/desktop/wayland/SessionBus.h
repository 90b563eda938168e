// SPDX-License-Identifier: Apache-2.0
// A private connection to the user's session bus, for the backends whose compositor answers
// there (KDE's layouts, Orsel's GNOME Shell extension). Private, so that closing it touches no
// connection another library of the process shares.
#pragma once

#include <dbus/dbus.h>

namespace platform {

// The connection, or nullptr when there is no session bus; a lost bus never ends the process.
DBusConnection* OpenSessionBus();
void CloseSessionBus(DBusConnection* bus);

}  // namespace platform
