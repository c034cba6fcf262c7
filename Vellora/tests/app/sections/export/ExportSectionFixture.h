#pragma once

#include "../../DocumentWindowFixture.h"
#include "../../PopUpChoice.h"

#include "Vellora/app/sections/export/ExportSection.h"
#include "Vellora/app/sections/export/ExportView.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtTest/QTest>

namespace vellora_testing {

// A document window showing the export section.
class ExportSectionFixture : public DocumentWindowFixture {
protected:
    // Shows the export section of a window with `frames` frames (frame files
    // of the fixture unless given).
    vellora::ExportSection* showExportSection(std::optional<std::vector<vellora::TimelapseFrame>> frames = std::nullopt)
    {
        controller().showWindow();
        controller().setSection(vellora::DocumentContentSection::export_);
        timelapse().setFrames(frames ? *frames : makeFrames(3));
        if (!waitForContent(vellora::DocumentContentSection::export_))
            return nullptr;
        auto* section = qobject_cast<vellora::ExportSection*>(content());
        if (section && !processEventsUntil([&] { return section->isOnScreen() && section->exportView()->isVisible(); }))
            return nullptr;
        // The welcome view goes once the fade is over.
        if (!processEventsUntil([&] { return controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1; }))
            return nullptr;
        QWidget* window = controller().window();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window) ? section : nullptr;
    }

    void TearDown() override
    {
        // A render that ends after the application is gone could not hand its frame over.
        processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); });
    }

    vellora::ExportView& form() { return *qobject_cast<vellora::ExportSection*>(content())->exportView(); }

    // Lets the coalesced reload that follows a model change run.
    void settle() { processEventsUntil([] { return false; }, 60); }


    // Replaces the field's text by typing, and presses Return.
    static void typeText(QLineEdit& field, const QString& text)
    {
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
    }

    static void typeNumber(QSpinBox& field, const QString& text)
    {
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
    }
};

} // namespace vellora_testing
