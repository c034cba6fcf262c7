#pragma once

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtWidgets/QWidget>

namespace platform {

// What assistive technology reaches a control or menu item through: the
// toolkit's own interface, whose actions, values and texts are refused where a
// click is, while the control is disabled or its window shows a sheet. A
// routed menu item shows disabled whenever it may not act, its menu open or
// not. Every
// interface made for a widget, and every menu item its menus hand out, comes
// wrapped in one.
class GatedAccessible : public QAccessibleInterface,
                        public QAccessibleActionInterface,
                        public QAccessibleValueInterface,
                        public QAccessibleEditableTextInterface {
public:
    // Puts the gate before every interface factory: once at application start.
    static void install();
    // Installs a factory of our own controls' interfaces, whose interfaces the
    // gate then wraps too.
    static void installFactory(QAccessible::InterfaceFactory factory);

    // `control` is the widget whose state decides: the wrapped one's, or the
    // menu or menu bar of a menu item.
    GatedAccessible(QAccessibleInterface* wrapped, QWidget* control);
    ~GatedAccessible() override;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // Whether a click on the control would reach it now.
    bool takesUserInput() const;
    // A menu item as the gate hands it out: wrapped, and known by the wrapper.
    QAccessibleInterface* gatedItem(QAccessibleInterface* item) const;

    QAccessibleInterface* wrapped;
    // Kept apart from the wrapped interface: the cache of interfaces asks a
    // gate for its object as it deletes it, after the wrapped one may have gone.
    QPointer<QObject> wrappedObject;
    QPointer<QWidget> control;
};

} // namespace platform
