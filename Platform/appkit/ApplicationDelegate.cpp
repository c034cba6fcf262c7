/*
 * Defines the delegate's constructor and destructor, handing the parent to QObject.
 */
#include "Platform/appkit/ApplicationDelegate.h"

namespace platform {

ApplicationDelegate::ApplicationDelegate(QObject* parent) : QObject(parent) {}

ApplicationDelegate::~ApplicationDelegate() = default;

} // namespace platform
