#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <memory>

namespace platform {

// One item of a TouchBar: an identifier and the view it would show. Nothing
// displays a touch bar here, so the view is made and kept but never shown.
class TouchBarItem {
public:
    TouchBarItem(QString identifier, std::unique_ptr<QWidget> view) : itemIdentifier(std::move(identifier)), itemView(std::move(view)) {}

    const QString& identifier() const { return itemIdentifier; }
    QWidget* view() const { return itemView.get(); }

private:
    QString itemIdentifier;
    std::unique_ptr<QWidget> itemView;
};

} // namespace platform
