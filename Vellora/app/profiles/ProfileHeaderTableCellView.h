#pragma once

#include <QtCore/QVariant>
#include <QtWidgets/QLabel>

#include <optional>

namespace vellora {

// A header row of the profiles window's settings pane: the title of one part of the settings.
class ProfileHeaderTableCellView : public QLabel {
    Q_OBJECT

public:
    static constexpr const char* columnIdentifier = "ProfileHeaderTableColumn";
    static constexpr const char* cellIdentifier = "ProfileHeaderTableCellView";

    explicit ProfileHeaderTableCellView(QWidget* parent = nullptr);

    // A string shows as the title; anything else keeps the text shown.
    void setObjectValue(const QVariant& value);
    const QVariant& objectValue() const { return value; }
    std::optional<QString> title() const;
    void prepareForReuse() { setObjectValue(QVariant()); }

private:
    QVariant value;
};

} // namespace vellora
