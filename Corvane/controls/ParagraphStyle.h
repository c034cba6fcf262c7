#pragma once

#include <QtCore/Qt>

namespace corvane {

// How a paragraph is aligned and how it breaks: wrapped at words, or kept on
// one line and cut with an ellipsis at the head, middle or tail. The seven
// shared styles are made once and always returned as the same object.
struct ParagraphStyle {
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wrapsWords = true;
    Qt::TextElideMode truncation = Qt::ElideNone;

    bool operator==(const ParagraphStyle&) const = default;

    static const ParagraphStyle& textLeftStyle();
    static const ParagraphStyle& textRightStyle();
    static const ParagraphStyle& textCenterStyle();
    static const ParagraphStyle& truncatingHeadStyle();
    static const ParagraphStyle& truncatingMiddleStyle();
    static const ParagraphStyle& truncatingTailStyle();
    static const ParagraphStyle& wordWrappingStyle();
};

} // namespace corvane
