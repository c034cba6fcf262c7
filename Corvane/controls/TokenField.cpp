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

namespace {

// The non-blank pieces of `text` between separators; the piece after the last
// separator only when `withTrailingPiece`.
QStringList piecesOf(const QString& text, const QString& separators, bool withTrailingPiece)
{
    QStringList result;
    QString piece;
    const auto keep = [&] {
        if (!piece.trimmed().isEmpty())
            result.append(piece);
        piece.clear();
    };
    for (const QChar character : text) {
        if (separators.contains(character))
            keep();
        else
            piece.append(character);
    }
    if (withTrailingPiece)
        keep();
    return result;
}

} // namespace

QStringList TokenField::tokens() const
{
    return piecesOf(text(), tokenizingCharacterSet.value_or(defaultTokenizingCharacterSet()), true);
}

std::optional<int> TokenField::countTokensInEditing() const
{
    if (!hasFocus())
        return std::nullopt;
    // Typed text becomes a token once a separator follows it; until then it is not counted.
    return static_cast<int>(piecesOf(text(), tokenizingCharacterSet.value_or(defaultTokenizingCharacterSet()), false).size());
}

} // namespace corvane
