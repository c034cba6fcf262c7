#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

namespace platform {

// What an alert says: its texts, its buttons in order (the first is the
// default button; the n-th answers ModalResponse::alertFirstButton + n - 1)
// and an optional view shown under the texts.
struct Alert {
    enum class Style { warning, informational, critical };

    Style style = Style::warning;
    QString messageText;
    QString informativeText;
    QStringList buttonTitles;
    QPointer<QWidget> accessoryView;
};

} // namespace platform
