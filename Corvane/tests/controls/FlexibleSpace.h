#pragma once

#include "Platform/appkit/Toolbar.h"

#include <QtCore/QString>

// The identifier of a toolbar's flexible space, as toolbars list it.
inline const QString flexibleSpace = QString::fromLatin1(platform::Toolbar::flexibleSpaceIdentifier);
