#pragma once

#include "testing/EventLoop.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

namespace vellora_testing {

// Opens the pop-up's list and clicks the item of that title, as a user does.
// A missing title fails the test and names the items that were offered.
inline bool choosePopUpItem(QComboBox& popUp, const QString& title)
{
    const int index = popUp.findText(title);
    if (index < 0) {
        QStringList offered;
        for (int item = 0; item < popUp.count(); ++item)
            offered << popUp.itemText(item);
        ADD_FAILURE() << "no \"" << title.toStdString() << "\" among " << offered.join(QStringLiteral(", ")).toStdString();
        return false;
    }
    popUp.showPopup();
    QAbstractItemView* list = popUp.view();
    if (!processEventsUntil([&] { return list->isVisible(); }))
        return false;
    const QPoint item = list->visualRect(list->model()->index(index, 0)).center();
    QTest::mouseMove(list->viewport(), item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    return processEventsUntil([&] { return !list->isVisible(); });
}

} // namespace vellora_testing
