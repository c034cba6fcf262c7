#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtWidgets/QWidgetAction>

namespace platform {

// One item of a Toolbar: a button with a label, an image and a tool tip that
// sends its action (to its target, or along the responder chain), or a view
// of its own. Removing the item from a toolbar keeps its view and the view's
// state for the next time it is inserted.
class ToolbarItem : public QWidgetAction {
    Q_OBJECT

public:
    explicit ToolbarItem(QString identifier);

    const QString& identifier() const { return itemIdentifier; }

    QString label() const { return text(); }
    void setLabel(const QString& label) { setText(label); }
    // The text a titled segment of a group shows.
    const QString& title() const { return itemTitle; }
    void setTitle(const QString& title) { itemTitle = title; }
    const QString& paletteLabel() const { return itemPaletteLabel; }
    void setPaletteLabel(const QString& label) { itemPaletteLabel = label; }
    QIcon image() const { return icon(); }
    void setImage(const QIcon& image) { setIcon(image); }

    // The item's own view, which it owns; nullptr for a button item.
    QWidget* view() const { return defaultWidget(); }
    void setView(QWidget* view) { setDefaultWidget(view); }

    bool isNavigational() const { return navigational; }
    void setNavigational(bool value) { navigational = value; }

    const QByteArray& action() const { return actionName; }
    void setAction(const QByteArray& action) { actionName = action; }
    QObject* target() const { return targetObject; }
    void setTarget(QObject* target) { targetObject = target; }

private:
    void send();

    const QString itemIdentifier;
    QString itemPaletteLabel;
    QString itemTitle;
    bool navigational = false;
    QByteArray actionName;
    QPointer<QObject> targetObject;
};

} // namespace platform
