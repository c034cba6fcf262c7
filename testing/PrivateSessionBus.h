#pragma once

#include <string>

namespace vellora_testing {

// A D-Bus session bus of the test process's own, with nothing to activate
// and, once a call asks for one, a Secret Service (gnome-keyring) whose
// default keyring is unlocked. The first call points this process's DBUS_SESSION_BUS_ADDRESS at
// it, so it must come before the process's first session-bus call; later calls
// give the same bus. The keyring keeps its files in a temporary folder that
// goes with the process, as do the daemons. Gives an empty text when the bus
// is ready, else what failed.
std::string startPrivateSessionBus(bool withSecretService);

} // namespace vellora_testing
