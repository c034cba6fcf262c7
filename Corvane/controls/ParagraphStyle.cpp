/*
 * Supplies the shared paragraph styles, each kept in a function-local static so that it is built
 * on first call, thread-safely, and the returned reference stays valid afterwards.
 */
#include "Corvane/controls/ParagraphStyle.h"

namespace corvane {

namespace {

ParagraphStyle aligned(Qt::Alignment alignment)
{
    ParagraphStyle style;
    style.alignment = alignment;
    return style;
}

ParagraphStyle truncating(Qt::TextElideMode mode)
{
    ParagraphStyle style;
    // Wrapping has to be turned off along with setting the elide mode, because a default style
    // wraps and elides nothing.
    style.wrapsWords = false;
    style.truncation = mode;
    return style;
}

} // namespace

const ParagraphStyle& ParagraphStyle::textLeftStyle()
{
    static const ParagraphStyle style = aligned(Qt::AlignLeft);
    return style;
}

const ParagraphStyle& ParagraphStyle::textRightStyle()
{
    static const ParagraphStyle style = aligned(Qt::AlignRight);
    return style;
}

const ParagraphStyle& ParagraphStyle::textCenterStyle()
{
    static const ParagraphStyle style = aligned(Qt::AlignHCenter);
    return style;
}

const ParagraphStyle& ParagraphStyle::truncatingHeadStyle()
{
    static const ParagraphStyle style = truncating(Qt::ElideLeft);
    return style;
}

const ParagraphStyle& ParagraphStyle::truncatingMiddleStyle()
{
    static const ParagraphStyle style = truncating(Qt::ElideMiddle);
    return style;
}

const ParagraphStyle& ParagraphStyle::truncatingTailStyle()
{
    static const ParagraphStyle style = truncating(Qt::ElideRight);
    return style;
}

const ParagraphStyle& ParagraphStyle::wordWrappingStyle()
{
    // The defaults already wrap at words and align left, so this style compares equal to
    // textLeftStyle() though it is a separate object.
    static const ParagraphStyle style;
    return style;
}

} // namespace corvane
