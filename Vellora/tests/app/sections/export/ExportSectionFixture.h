#pragma once

#include "../../DocumentWindowFixture.h"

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
        QWidget* window = controller().window();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window) ? section : nullptr;
    }

    vellora::ExportView& form() { return *qobject_cast<vellora::ExportSection*>(content())->exportView(); }

    // Lets the coalesced reload that follows a model change run.
    void settle() { processEventsUntil([] { return false; }, 60); }

    // Opens the pop-up's list and clicks the item of that title, as a user does.
    static bool chooseItem(QComboBox& popUp, const QString& title)
    {
        const int index = popUp.findText(title);
        if (index < 0)
            return false;
        popUp.showPopup();
        QAbstractItemView* list = popUp.view();
        if (!processEventsUntil([&] { return list->isVisible(); }))
            return false;
        const QPoint item = list->visualRect(list->model()->index(index, 0)).center();
        QTest::mouseMove(list->viewport(), item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
        return processEventsUntil([&] { return !list->isVisible(); });
    }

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
