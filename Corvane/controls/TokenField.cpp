#include "Corvane/controls/TokenField.h"

namespace corvane {

TokenField::TokenField(QWidget* parent)
    : QLineEdit(parent)
{
}

QString TokenField::defaultTokenizingCharacterSet()
{
    return QStringLiteral(",");
}

QStringList TokenField::tokens() const
{
    const QString separators = tokenizingCharacterSet.value_or(defaultTokenizingCharacterSet());
    QStringList result;
    QString piece;
    const auto keep = [&] {
        if (!piece.trimmed().isEmpty())
            result.append(piece);
        piece.clear();
    };
    for (const QChar character : text()) {
        if (separators.contains(character))
            keep();
        else
            piece.append(character);
    }
    keep();
    return result;
}

std::optional<int> TokenField::countTokensInEditing() const
{
    if (!hasFocus())
        return std::nullopt;
    return static_cast<int>(tokens().size());
}

} // namespace corvane
