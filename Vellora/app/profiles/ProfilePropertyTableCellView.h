#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <optional>
#include <utility>

namespace vellora {

// A key and value row of the profiles window's settings pane.
class ProfilePropertyTableCellView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* columnIdentifier = "ProfilePropertyTableColumn";
    static constexpr const char* cellIdentifier = "ProfilePropertyTableCellView";

    explicit ProfilePropertyTableCellView(QWidget* parent = nullptr);

    QPointer<QLabel> keyTextField;
    QPointer<QLabel> valueTextField;

    // A pair (key, value) of texts to show; nothing keeps the texts shown.
    void setObjectValue(const std::optional<std::pair<QString, QString>>& property);
    const std::optional<std::pair<QString, QString>>& property() const { return value; }
    void prepareForReuse() { setObjectValue(std::nullopt); }

private:
    std::optional<std::pair<QString, QString>> value;
};

} // namespace vellora
