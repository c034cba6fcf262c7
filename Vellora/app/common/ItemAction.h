#pragma once

#include <QtCore/QByteArray>

class QObject;

namespace vellora {

// The action a user-interface item sends: a routed menu action, a toolbar
// item, or an object carrying an "action" property; empty for anything else.
QByteArray itemAction(const QObject* item);

} // namespace vellora
