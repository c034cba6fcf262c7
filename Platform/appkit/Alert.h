#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>

namespace platform {

// What an alert says: its texts, its buttons in order (the first is the
// default button; the n-th answers ModalResponse::alertFirstButton + n - 1)
// an optional view shown under the texts, and the button Escape answers as
// (its index in buttonTitles; none: the button titled Cancel, or the only one).
struct Alert {
    enum class Style { warning, informational, critical };

    Style style = Style::warning;
    QString messageText;
    QString informativeText;
    QStringList buttonTitles;
    QPointer<QWidget> accessoryView;
    std::optional<qsizetype> escapeButton = std::nullopt;
};

} // namespace platform
