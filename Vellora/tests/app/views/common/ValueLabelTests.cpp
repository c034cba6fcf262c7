#include "../../DocumentWindowFixture.h"
#include "../../PhotoFrames.h"

#include "Vellora/app/sections/DocumentContentViewController.h"
#include "Vellora/model/TextLocalizer.h"

#include "testing/WindowGrab.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <utility>
#include <vector>

using vellora::DocumentContentSection;
using vellora::TextLocalizer;
using vellora_testing::processEventsUntil;

namespace {

QAccessibleInterface* onTheBus(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The shown labels under `view` that are named by a title while they show
// something else, a value, by accessible name; each checked to give its
// value to assistive technology as its description and as its text.
QStringList titledValuesReadOnTheBus(QWidget* view)
{
    QStringList titles;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        const QString title = label->accessibleName();
        if (!label->isVisible() || title.isEmpty() || label->text().isEmpty() || label->text() == title)
            continue;
        QAccessibleInterface* bus = onTheBus(label);
        EXPECT_EQ(bus->text(QAccessible::Name), title);
        EXPECT_EQ(bus->text(QAccessible::Description), label->text()) << title.toStdString();
        QAccessibleTextInterface* text = bus->textInterface();
        EXPECT_TRUE(text) << title.toStdString() << " has no text on the bus";
        if (text) {
            EXPECT_EQ(text->text(0, text->characterCount()), label->text()) << title.toStdString();
        }
        titles << title;
    }
    return titles;
}

class ValueLabelTest : public vellora_testing::DocumentWindowFixture {
protected:
    QWidget* showSection(DocumentContentSection section)
    {
        controller().showSection(section);
        EXPECT_TRUE(waitForContent(section));
        // Once the section has faded in over the one before.
        EXPECT_TRUE(processEventsUntil([&] {
            return content()->isOnScreen() && controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1;
        }));
        return controller().window();
    }
};

// Every section's title and value pairs: the title finds the value label, and
// the value is read from it, as it stands when it is asked for.
TEST_F(ValueLabelTest, EverySectionsValueLabelsGiveTheirValuesToAssistiveTechnology)
{
    controller().showWindow();
    timelapse().setFrames(vellora_testing::writePhotoFrames(files, 3));
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));

    // The values each section must show at least, by title (the blending section shows none, only fields).
    const std::vector<std::pair<DocumentContentSection, QStringList>> expected{
        {DocumentContentSection::frames, {TextLocalizer::localize("FramesContentFrameCountTitle"), TextLocalizer::localize("FramesContentResolutionTitle")}},
        {DocumentContentSection::transforms, {TextLocalizer::localize("FramePlayerFramesToolTip")}},
        {DocumentContentSection::adjustments, {TextLocalizer::localize("ProfileKeyEV"), TextLocalizer::localize("FramePlayerFramesToolTip")}},
        {DocumentContentSection::blending, {}},
        {DocumentContentSection::preview, {TextLocalizer::localize("RateContentFramesPerSecondTitle"), TextLocalizer::localize("RateContentDurationTitle")}},
        {DocumentContentSection::export_, {TextLocalizer::localize("ExportContentStatusTitle")}},
    };
    for (const auto& [section, titles] : expected) {
        QWidget* window = showSection(section);
        // Values arrive from the model and the player after the section shows.
        QStringList read;
        processEventsUntil([&] {
            read = titledValuesReadOnTheBus(window);
            return std::all_of(titles.begin(), titles.end(), [&](const QString& title) { return read.contains(title); });
        });
        for (const QString& title : titles)
            EXPECT_TRUE(read.contains(title)) << title.toStdString() << " not read in " << section.rawValue().toStdString() << "; read: "
                                              << read.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(vellora_testing::saveWindowGrab(window, QStringLiteral("values-") + section.rawValue()).isEmpty());
    }

    // A value read again after it changed is the new one.
    showSection(DocumentContentSection::frames);
    auto* frameCount = controller().window()->findChild<QLabel*>(QStringLiteral("frames.count"));
    ASSERT_TRUE(frameCount);
    timelapse().setFrames(vellora_testing::writePhotoFrames(files, 2));
    EXPECT_TRUE(processEventsUntil([&] { return onTheBus(frameCount)->text(QAccessible::Description) == QStringLiteral("2"); }))
        << onTheBus(frameCount)->text(QAccessible::Description).toStdString();
}

// The status under the export's progress is named, and its lines are read as they stand.
TEST_F(ValueLabelTest, TheExportStatusIsNamedAndReadAsItStands)
{
    controller().showWindow();
    timelapse().setFrames(makeFrames(2));
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    QWidget* window = showSection(DocumentContentSection::export_);
    auto* step = window->findChild<QLabel*>(QStringLiteral("export.headline"));
    auto* status = window->findChild<QLabel*>(QStringLiteral("export.subline"));
    ASSERT_TRUE(step && status);
    EXPECT_EQ(onTheBus(step)->text(QAccessible::Name), TextLocalizer::localize("ExportContentStepTitle"));
    EXPECT_EQ(onTheBus(status)->text(QAccessible::Name), TextLocalizer::localize("ExportContentStatusTitle"));
    EXPECT_TRUE(processEventsUntil([&] { return onTheBus(status)->text(QAccessible::Description) == TextLocalizer::localize("ExportContentConfiguringSubline"); }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window, QStringLiteral("export-status-configuring")).isEmpty());
}

} // namespace
