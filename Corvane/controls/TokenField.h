#pragma once

#include <QtWidgets/QLineEdit>

#include <optional>

namespace corvane {

// A line edit holding tokens separated by any character of its tokenizing set.
class TokenField : public QLineEdit {
    Q_OBJECT

public:
    explicit TokenField(QWidget* parent = nullptr);

    // A comma.
    static QString defaultTokenizingCharacterSet();
    // None uses the default set.
    std::optional<QString> tokenizingCharacterSet;

    // The pieces of the text between separators, in order, without those that
    // are blank; the kept pieces keep their spaces.
    QStringList tokens() const;
    // While the field is being edited, the number of its finished tokens (each
    // ended by a separator; the text typed after the last one is not yet a
    // token); none otherwise.
    std::optional<int> countTokensInEditing() const;
};

} // namespace corvane
