/*
 * Builds a controller for feedback tests in which nothing depends on a real server. Uploads go to
 * a scripted service that records the content and answers with a chosen outcome, either through
 * the event loop or when the test releases the answers; reachability questions wait in the same
 * way. The kit writes its own catalogue, sets up the controller and only then puts the scripted
 * parts in place. It clears the standard defaults at both ends of its life, because they are
 * shared with other tests.
 */
#include "Quillory/tests/support/FeedbackTestKit.h"

#include "Platform/foundation/UserDefaults.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/updates/DesktopUpdateManager.h"

#include <QtCore/QTimer>

#include <string>

using namespace quillory;

namespace quillory_testing {
namespace {

// Stands in for the web service's uploader.
class ScriptedUploader : public FeedbackUploader {
public:
    // The address only serves the base constructor, since the upload override below does not use
    // it. The service is kept by reference and must outlive the uploader.
    explicit ScriptedUploader(ScriptedService& scripted)
        : FeedbackUploader(QUrl(QStringLiteral("https://feedback.orvalent.example/api/1.0/voxtrel.php?apiKey=test")), {}), service(scripted)
    {
    }

    void upload(const FeedbackContent& content, Completion completion) override
    {
        service.received.push_back(content);
        // The outcome is copied at the moment of upload, so changing the script later does not
        // alter an answer that is already waiting.
        auto answer = [outcome = service.outcome, completion = std::move(completion)] { completion(outcome); };
        if (service.answersAtOnce)
            QTimer::singleShot(0, std::move(answer));
        else
            service.waiting.push_back(std::move(answer));
    }

private:
    ScriptedService& service;
};

std::string catalogue(const std::vector<QString>& productNames)
{
    std::string products;
    for (const QString& name : productNames) {
        // A comma goes before every product but the first, so an empty list still gives a valid,
        // empty array.
        if (!products.empty())
            products += ",";
        // Names go in unescaped, so they must be free of quotes and backslashes. "Vellora" gets a
        // page address ending in /vellora/.
        products += R"({"name": ")" + name.toStdString() + R"(", "website_page_url": "https://orvalent.example/)" + name.toLower().toStdString()
            + R"(/", "ios_free_version_url": null, "ios_paid_version_url": null, "mac_free_version_url": null, "mac_paid_version_url": null})";
    }
    return R"({"company": {"name": "Orvalent", "website_url": "https://orvalent.example/", "products_page_url": null,
        "youtube_page_url": null, "twitter_page_url": "https://social.orvalent.example/", "legal_page_url": null,
        "support_page_url": "https://orvalent.example/support/", "support_forum_url": null, "ios_appstore_url": null,
        "mac_appstore_url": null}, "products": [)"
        + products + "]}";
}

} // namespace

void ScriptedService::answerWaiting()
{
    // The list is moved out first, because an answer may start another upload that adds to it.
    // Such a new answer waits for the next call and does not disturb this loop.
    std::vector<std::function<void()>> answers = std::move(waiting);
    waiting.clear();
    for (const auto& answer : answers)
        answer();
}

void ScriptedReachability::check(const QString& host, std::function<void(bool)> completion)
{
    // Hosts stay on record after they are answered, while completions are held only until the next
    // answer.
    askedHosts.push_back(host);
    pending.push_back(std::move(completion));
}

void ScriptedReachability::answer(bool reachable)
{
    // Taken out before the calls, so a check started by a completion waits for its own answer. All
    // the checks pending now get the same result.
    std::vector<std::function<void(bool)>> answers = std::move(pending);
    pending.clear();
    for (const auto& completion : answers)
        completion(reachable);
}

FeedbackTestKit::FeedbackTestKit(std::optional<std::vector<QString>> productNames)
{
    // Runs before the controller is built, so settings left by an earlier test cannot reach its
    // services.
    platform::UserDefaults::standard().removePersistentDomain(platform::UserDefaults::standardSuiteName);
    // No list and an empty list differ: without a list no files are written, though the
    // configuration below still names them, while an empty list gives a catalogue without
    // products.
    if (productNames) {
        resources.write("Catalogue/Catalogue.json", catalogue(*productNames));
        std::string table = "{";
        for (const QString& name : *productNames) {
            // The text starts as a single brace, so a length above 1 means an entry is already
            // there and a comma is due.
            if (table.size() > 1)
                table += ",";
            const std::string product = name.toStdString();
            table.append("\"").append(product).append("Name\": \"").append(product).append("\", \"").append(product)
                .append("Motto\": \"Made by the makers of Vellora.\"");
        }
        resources.write("Catalogue.json", table + "}");
        resources.write("acknowledgements.html",
            R"(<h3>Acknowledgements</h3><p style="color:#0000ff">Built with <b>Qt</b>, libvips and FFmpeg.</p>)");
    }
    const QString resourcePath = QString::fromStdString(resources.path().string());
    controller = std::make_unique<ReleaseController>(ReleaseController::ServiceMakers{
        [](ReleaseController& owner) { return std::make_unique<DesktopUpdateManager>(owner); },
        [](ReleaseController& owner) { return std::make_unique<FeedbackReporter>(owner); },
        [resourcePath](ReleaseController& owner) {
            return std::make_unique<MarketingManager>(owner, platform::Bundle(QStringLiteral("test"), {}, resourcePath));
        },
    });
    ReleaseConfiguration configuration;
    configuration.feedbackServer = QStringLiteral("https://feedback.orvalent.example/api/1.0/voxtrel.php");
    configuration.feedbackKey = QStringLiteral("test");
    configuration.marketingFilename = QStringLiteral("Catalogue");
    configuration.marketingTableName = QStringLiteral("Catalogue");
    configuration.referencesFilename = QStringLiteral("acknowledgements");
    controller->setup(configuration);
    // Each uploader made here shares the kit's one service. The maker refers to the kit, which
    // must stay in place for as long as the maker can be called.
    windows().uploaderMaker = [this](const ReleaseConfiguration&) { return std::make_unique<ScriptedUploader>(service); };
    windows().hostReachability = reachability;
}

FeedbackTestKit::~FeedbackTestKit()
{
    platform::UserDefaults::standard().removePersistentDomain(platform::UserDefaults::standardSuiteName);
}

} // namespace quillory_testing
