#pragma once

#include "Quillory/feedback/FeedbackContent.h"
#include "Quillory/feedback/NetworkExchange.h"
#include "Quillory/release/ReleaseConfiguration.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quillory {

// Sends one feedback message to the web service and reports the outcome on
// the main thread. Only https addresses are reached.
class FeedbackUploader {
public:
    class UploadError {
    public:
        enum class Kind { dataEncodingFailed, dataSendingFailed, responseIsEmpty, responseDecodingFailed, serverHandlingFailed };

        UploadError(Kind kind, std::optional<QString> altDesc = std::nullopt) : errorKind(kind), alternative(std::move(altDesc)) {}

        Kind kind() const { return errorKind; }
        const std::optional<QString>& altDesc() const { return alternative; }
        // The alternative text when there is one, else the kit's text for the kind.
        QString errorDescription() const;

        bool operator==(const UploadError&) const = default;

    private:
        Kind errorKind;
        std::optional<QString> alternative;
    };

    using Completion = std::function<void(const std::optional<UploadError>&)>;

    // None without a server address or key (nothing printed), and when the
    // endpoint cannot be made or is not an https address (one line printed).
    static std::unique_ptr<FeedbackUploader> make(const ReleaseConfiguration& configuration, NetworkExchange::Rules rules = {});

    virtual ~FeedbackUploader() = default;

    // The server address with the key as the "apiKey" query item.
    const QUrl& serverURL() const { return endpoint; }

    // Returns at once; `completion` runs exactly once, later, on the main thread.
    virtual void upload(const FeedbackContent& content, Completion completion);

    // The outcome of an answer body.
    static std::optional<UploadError> outcome(const QByteArray& answer);

protected:
    FeedbackUploader(QUrl serverURL, NetworkExchange::Rules rules);

private:
    QUrl endpoint;
    NetworkExchange::Rules rules;
};

} // namespace quillory
