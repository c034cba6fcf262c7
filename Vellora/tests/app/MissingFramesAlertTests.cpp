/*
 * Checks the wording of the alert built for frames that a restored window can no longer find. A
 * table pairs lists of file URLs with the localized message and informative text expected for
 * them, and one loop builds the alert from each list and compares. The rows go through what the
 * wording tells apart: one frame or several, and one, two or more folders. The two long lists show
 * that the text stays a count and a folder name whatever the number of frames.
 */
#include "Vellora/app/MissingFramesAlert.h"
#include "Vellora/model/TextLocalizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vellora::MissingFramesAlert;
using vellora::TextLocalizer;

namespace {

// Keeps the order of the paths, which matters below: the expected texts name the folder that comes
// first in the list.
QList<QUrl> frameFiles(const std::vector<std::string>& paths)
{
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    return urls;
}

// However many frames are missing, the alert names the count and the folders
// they were in, never the frames one by one.
TEST(MissingFramesAlertTest, SaysHowManyFramesAndWhereNotWhichOnes)
{
    QList<QUrl> card;
    for (int index = 1; index <= 300; ++index)
        card.append(QUrl::fromLocalFile(QStringLiteral("/media/ext/shoot/IMG_%1.jpg").arg(index)));
    QList<QUrl> scattered;
    for (int folder = 0; folder < 100'000; ++folder)
        scattered.append(QUrl::fromLocalFile(QStringLiteral("/media/ext/shoot-%1/IMG_1.jpg").arg(folder)));
    // The folder texts take the first folder and the number of other ones. In the row of two
    // folders, three frames lie in dawn, dusk and dawn again, so dawn is named with 1 other, not
    // 2.
    const struct {
        const char* missing;
        QList<QUrl> frames;
        QString message;
        QString information;
    } cases[] = {
        {"one frame", frameFiles({"/media/ext/shoot/IMG_1.jpg"}), TextLocalizer::localize("RestoredFrameMissingMessageText", {1}),
            TextLocalizer::localize("RestoredFramesMissingInFolderInformativeText", {QStringLiteral("/media/ext/shoot")})},
        {"a card of 300 frames", card, TextLocalizer::localize("RestoredFramesMissingMessageText", {300}),
            TextLocalizer::localize("RestoredFramesMissingInFolderInformativeText", {QStringLiteral("/media/ext/shoot")})},
        {"frames of two folders", frameFiles({"/media/ext/dawn/a.jpg", "/media/ext/dusk/b.jpg", "/media/ext/dawn/c.jpg"}),
            TextLocalizer::localize("RestoredFramesMissingMessageText", {3}),
            TextLocalizer::localize("RestoredFramesMissingInTwoFoldersInformativeText", {QStringLiteral("/media/ext/dawn"), 1})},
        {"frames of three folders", frameFiles({"/a/1.jpg", "/b/2.jpg", "/c/3.jpg"}), TextLocalizer::localize("RestoredFramesMissingMessageText", {3}),
            TextLocalizer::localize("RestoredFramesMissingInFoldersInformativeText", {QStringLiteral("/a"), 2})},
        {"100,000 frames, each in a folder of its own", scattered, TextLocalizer::localize("RestoredFramesMissingMessageText", {100'000}),
            TextLocalizer::localize("RestoredFramesMissingInFoldersInformativeText", {QStringLiteral("/media/ext/shoot-0"), 99'999})},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.missing);
        const platform::Alert alert = MissingFramesAlert::alert(example.frames);
        EXPECT_EQ(alert.messageText, example.message);
        EXPECT_EQ(alert.informativeText, example.information);
        // The test paths end in .jpg and their folders do not, so this text would show up only if
        // a frame's own name got in.
        EXPECT_FALSE(alert.informativeText.contains(QStringLiteral(".jpg")));
        EXPECT_EQ(alert.buttonTitles, QStringList{TextLocalizer::localize("RestoredFramesMissingOKButton")});
    }
}

} // namespace
