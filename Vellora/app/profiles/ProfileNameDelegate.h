#pragma once

#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <memory>

namespace vellora {

class Profile;
class ProfileWindowController;

// Edits a profile's name in place with a ProfileNameTableCellView, which
// stores and saves the name itself when editing ends, unless by Escape.
class ProfileNameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    ProfileNameDelegate(ProfileWindowController* controller, std::function<std::shared_ptr<Profile>(int row)> profileAt,
        QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ProfileWindowController* controller;
    std::function<std::shared_ptr<Profile>(int row)> profileAt;
};

} // namespace vellora
