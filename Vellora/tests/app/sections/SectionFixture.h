#pragma once

#include "../DocumentWindowFixture.h"

#include "Vellora/output/LuminanceReader.h"
#include "Vellora/output/VideoPreviewer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <utility>
#include <vector>

namespace vellora_testing {

// A document window turned to one section, in the English locale the tests'
// numbers are written in. The section's background work (a luminance reading,
// a preview movie) ends before the test does: one that ended after the
// application was gone could not report.
template <typename Section>
class SectionFixture : public DocumentWindowFixture {
protected:
    explicit SectionFixture(vellora::DocumentContentSection section)
        : shownSection(section)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    ~SectionFixture() override
    {
        document->luminanceReader().cancelChart();
        document->videoPreviewer().cancelPreview();
        processEventsUntil([&] {
            return !document->luminanceReader().state().activity && !document->videoPreviewer().state().activity
                && !document->framePlayerQueue().isProcessing();
        });
        QLocale::setDefault(previous);
    }

    // The window turns to the stored section once frames arrive.
    Section* showSection(std::vector<vellora::TimelapseFrame> frames)
    {
        controller().showWindow();
        controller().setSection(shownSection);
        timelapse().setFrames(std::move(frames));
        EXPECT_TRUE(waitForContent(shownSection));
        auto* shown = qobject_cast<Section*>(content());
        EXPECT_NE(shown, nullptr);
        if (shown) {
            EXPECT_TRUE(processEventsUntil([&] { return shown->isOnScreen(); }));
        }
        return shown;
    }

    // Types into a field as a user does and presses return.
    static void type(QLineEdit& field, const QString& text)
    {
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

private:
    vellora::DocumentContentSection shownSection;
    QLocale previous;
};

} // namespace vellora_testing
