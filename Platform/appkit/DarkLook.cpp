/*
 * Builds a dark palette and installs it together with the Fusion style on the running application.
 * A colour set without a group goes to the active, inactive and disabled groups alike, so the
 * common colours are written first and a few disabled roles are overwritten afterwards.
 */
#include "Platform/appkit/DarkLook.h"

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

namespace platform {

QPalette DarkLook::palette()
{
    const QColor text(0xe8, 0xe8, 0xe8);
    const QColor disabledText(0x80, 0x80, 0x80);
    const QColor window(0x2b, 0x2b, 0x2d);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor button(0x3a, 0x3a, 0x3d);
    const QColor highlight(0x2f, 0x6f, 0xd6);

    QPalette colors;
    colors.setColor(QPalette::Window, window);
    colors.setColor(QPalette::WindowText, text);
    colors.setColor(QPalette::Base, base);
    // A step lighter than Base, 0x26 against 0x1e in red, so that alternating rows can be told
    // apart.
    colors.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x29));
    colors.setColor(QPalette::ToolTipBase, QColor(0x3f, 0x3f, 0x42));
    colors.setColor(QPalette::ToolTipText, text);
    colors.setColor(QPalette::PlaceholderText, QColor(0x8c, 0x8c, 0x90));
    colors.setColor(QPalette::Text, text);
    colors.setColor(QPalette::Button, button);
    colors.setColor(QPalette::ButtonText, text);
    colors.setColor(QPalette::BrightText, Qt::white);
    colors.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4e));
    colors.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x44));
    colors.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
    colors.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    colors.setColor(QPalette::Shadow, Qt::black);
    colors.setColor(QPalette::Highlight, highlight);
    colors.setColor(QPalette::HighlightedText, Qt::white);
    colors.setColor(QPalette::Link, QColor(0x5a, 0x9b, 0xff));
    colors.setColor(QPalette::LinkVisited, QColor(0xa0, 0x8b, 0xff));
    // Has to follow the calls above, which write the disabled group too and would undo it.
    // HighlightedText is not among these roles and stays white when disabled.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(QPalette::Disabled, role, disabledText);
    colors.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x54));
    // A disabled field takes the window colour, 0x2b2b2d instead of 0x1e1e20, and so blends into
    // its surroundings.
    colors.setColor(QPalette::Disabled, QPalette::Base, window);
    return colors;
}

void DarkLook::apply()
{
    // QApplication takes ownership of the created style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette());
}

} // namespace platform
