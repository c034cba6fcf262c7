/*
 * Checks that the item model behind the frame displays stays in step with its time-lapse. A change
 * to the time-lapse posts a notification, the fixture passes the edition in it to the model, and
 * the tests compare rows, numbers, selection and Qt signals with what the time-lapse holds. Tests
 * set their first frames before they create the model, so those frames do not reach it as an
 * edition. The last tests go the other way: drag data is decoded, and drops on the model move
 * frames in the time-lapse.
 */
#include "Vellora/app/sections/frames/DraggedFrames.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/model/Timelapse.h"

#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/NotificationCenter.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimeZone>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

using vellora::DraggedFrames;
using vellora::FramesItemModel;
using vellora::Timelapse;
using vellora::TimelapseFrame;

namespace {

// A time-lapse of frames named f00, f01, ... and a model that follows its editions.
class FramesItemModelTest : public ::testing::Test {
protected:
    // Forwards the editions of this time-lapse to the model. Notes that come before makeModel()
    // are skipped; the setFrames call at the start of a test is one.
    FramesItemModelTest()
    {
        token = platform::NotificationCenter::defaultCenter().addObserver(Timelapse::didChangeFramesNotification(), &timelapse,
            [this](const platform::Notification& note) {
                if (model)
                    model->applyEdition(*corvane::SelectableArrayEdition::edition(note));
            });
    }
    // The callback uses this object, so it is removed here, before the members it touches are
    // destroyed.
    ~FramesItemModelTest() override { platform::NotificationCenter::defaultCenter().removeObserver(token); }

    // Names are padded to two digits, so frames(20, 3) gives f20, f21 and f22. No files are
    // created for them.
    std::vector<TimelapseFrame> frames(int first, int count)
    {
        std::vector<TimelapseFrame> made;
        for (int index = first; index < first + count; ++index)
            made.emplace_back(QUrl::fromLocalFile(QStringLiteral("/frames/f%1.jpg").arg(index, 2, 10, QLatin1Char('0'))));
        return made;
    }

    // Call it after setFrames. The tester watches the model from then on and, in Fatal mode, ends
    // the program at the first breach of the item model contract. makeType gives a new type per
    // call even for the same prefix, which the foreign drop below relies on.
    void makeModel(bool dropsOnItems = false)
    {
        model = std::make_unique<FramesItemModel>(timelapse, DraggedFrames::makeType(QStringLiteral("Test.")), dropsOnItems);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 1).data().toString());
        return names;
    }
    QStringList modelNames() const
    {
        QStringList names;
        for (const auto& frame : timelapse.frames())
            names.append(frame.filename());
        return names;
    }
    QList<int> numbers() const
    {
        QList<int> shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->index(row, 0).data().toInt());
        return shown;
    }

    // Members are destroyed in reverse order: the tester goes before its model, and the model
    // before the time-lapse it was built on.
    Timelapse timelapse;
    std::unique_ptr<FramesItemModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    platform::NotificationCenter::ObserverToken token;
};

// Runs edits on one model in sequence and counts the signals of each. Three neighbouring frames
// are inserted with one signal. Removing rows 1, 3 and 4 takes two, because they form two runs.
// The move of rows 0, 1 and 6 is expected to give one signal per row.
TEST_F(FramesItemModelTest, EditionsBecomeRowEditsAndTheNumbersFollow)
{
    timelapse.setFrames(frames(0, 10));
    makeModel();
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy layouts(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);

    const struct {
        const char* edit;
        std::function<void()> change;
        int inserts, removals, moves;
    } steps[] = {
        {"insert", [&] { timelapse.insertFrames(frames(20, 3), 2); }, 1, 0, 0},
        {"remove", [&] { timelapse.removeFrames({1, 3, 4}); }, 0, 2, 0},
        {"move", [&] { timelapse.moveFrames({0, 1, 6}, 5); }, 0, 0, 3},
        {"select", [&] { timelapse.selectFrames({2, 3}); }, 0, 0, 0},
        {"undo of the move", [&] { timelapse.undoManager().undo(); }, -1, -1, -1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.edit);
        inserted.clear();
        removed.clear();
        moved.clear();
        step.change();
        EXPECT_EQ(shownNames(), modelNames());
        // -1: any number of that kind.
        for (const auto& [spy, expected] : {std::pair{&inserted, step.inserts}, std::pair{&removed, step.removals}, std::pair{&moved, step.moves}}) {
            if (expected >= 0) {
                EXPECT_EQ(spy->count(), expected);
            }
        }
        QList<int> expected;
        for (int number = 1; number <= model->rowCount(); ++number)
            expected.append(number);
        EXPECT_EQ(numbers(), expected);
    }
    // A reset or a layout change could also end in the right names, so their absence over all
    // steps is what proves that the edits went row by row.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(layouts.count(), 0);
}

// Many scattered rows go in one reordering (and one removal) instead of one
// edit per row; the rows, their numbers, the selected frames and the current
// frame come out as the row-by-row edits left them.
TEST_F(FramesItemModelTest, ManyScatteredRowsMoveOrGoInOneReordering)
{
    const auto names = [](std::initializer_list<int> indexes) {
        QStringList made;
        for (const int index : indexes)
            made.append(QStringLiteral("f%1").arg(index, 2, 10, QLatin1Char('0')));
        return made;
    };
    platform::IndexSet everyOther;
    for (int row = 0; row < 40; row += 2)
        everyOther.insert(row);
    // Selected at the start are f03, f04 and f07. Removing the even rows takes f04 with it, so f03
    // and f07 remain, while the moves keep all three. The last case removes rows 0 to 2 and 4,
    // which are just two runs, and is expected to stay with two plain removals and no layout
    // change.
    const struct {
        const char* edit;
        std::function<void()> change;
        QStringList firstRows;
        int layouts, removals, moves;
        QStringList selected;
        QString current;
    } cases[] = {
        {"remove of every other frame", [&] { timelapse.removeFrames(everyOther); }, names({1, 3, 5, 7}), 1, 1, 0, names({3, 7}), "f07"},
        {"move of every other frame to the middle", [&] { timelapse.moveFrames(everyOther, 21); }, names({1, 3, 5, 7}), 1, 0, 0,
            names({3, 4, 7}), "f07"},
        {"move of every other frame to the top", [&] { timelapse.moveFrames(everyOther, 0); }, names({0, 2, 4, 6}), 1, 0, 0, names({3, 4, 7}),
            "f07"},
        {"remove of a few runs", [&] { timelapse.removeFrames({0, 1, 2, 4}); }, names({3, 5, 6, 7}), 0, 2, 0, names({3, 7}), "f07"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.edit);
        timelapse.setFrames(frames(0, 40));
        makeModel();
        // Lives for one pass of the loop, so it is gone before the next makeModel() destroys the
        // model it refers to.
        QItemSelectionModel selection(model.get());
        for (const int row : {3, 4, 7})
            selection.select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection made above. Column 1
        // lets the last check see that the column survives the reordering too.
        selection.setCurrentIndex(model->index(7, 1), QItemSelectionModel::NoUpdate);
        QSignalSpy layouts(model.get(), &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);

        example.change();
        EXPECT_EQ(shownNames(), modelNames());
        EXPECT_EQ(shownNames().mid(0, 4), example.firstRows);
        EXPECT_EQ(layouts.count(), example.layouts);
        EXPECT_EQ(removed.count(), example.removals);
        EXPECT_EQ(moved.count(), example.moves);
        QList<int> expected;
        for (int number = 1; number <= model->rowCount(); ++number)
            expected.append(number);
        EXPECT_EQ(numbers(), expected);
        QStringList selectedNames;
        for (const QModelIndex& row : selection.selectedRows(1))
            selectedNames.append(row.data().toString());
        selectedNames.sort();
        EXPECT_EQ(selectedNames, example.selected);
        EXPECT_EQ(selection.currentIndex().data().toString(), example.current);
        EXPECT_EQ(selection.currentIndex().column(), 1);
    }
}

// Covers a reversal, a longer list of other frames and an empty list. Views drop their selection
// on a model reset, so even a full replacement has to come as row changes.
TEST_F(FramesItemModelTest, AReloadChangesRowsWithoutAReset)
{
    timelapse.setFrames(frames(0, 4));
    makeModel();
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    timelapse.reverseFramesOrder();
    EXPECT_EQ(shownNames(), modelNames());
    timelapse.setFrames(frames(10, 6));
    EXPECT_EQ(shownNames(), modelNames());
    timelapse.setFrames({});
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(FramesItemModelTest, ListCellsShowNumberNameWithoutLastExtensionAndDates)
{
    // Dates show in local time: here an hour east of UTC, in winter time.
    const QByteArray zone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so it must be told to read TZ again after a
    // change.
    tzset();
    // Restores the zone also when an ASSERT leaves the test early, since other tests in the
    // process share it. A zone that was unset is unset again, not set to an empty string.
    const auto restoreZone = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    });

    vellora_testing::TemporaryFolder folder;
    // The file system may keep its times at a coarser step than the clock.
    const QDateTime beforeWriting = QDateTime::currentDateTime().addSecs(-1);
    const auto path = folder.write("night.sky.2024.jpg", "x");
    const QDateTime afterWriting = QDateTime::currentDateTime().addSecs(1);
    const QString file = QString::fromStdString(path.string());
    {
        // The block closes the file before the model reads its times. 06:08:09.123 UTC is
        // 07:08:09.123 in Berlin on 5 March, which is the text expected below.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(6, 8, 9, 123), QTimeZone::utc()), QFileDevice::FileModificationTime));
    }
    timelapse.setFrames({TimelapseFrame(QUrl::fromLocalFile(file))});
    makeModel();
    EXPECT_EQ(model->index(0, 0).data().toInt(), 1);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("night.sky.2024"));
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("2024/03/05 07:08:09.123"));

    // The creation is the file's birth where the file system records one (the
    // moment written above), else its modification.
    const QString created = model->index(0, 2).data().toString();
    if (!QFileInfo(file).birthTime().isValid()) {
        EXPECT_EQ(created, QStringLiteral("2024/03/05 07:08:09.123"));
    } else {
        const auto parts = QRegularExpression(QStringLiteral("^(\\d{4})/(\\d{2})/(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{3})$")).match(created);
        ASSERT_TRUE(parts.hasMatch()) << created.toStdString();
        const auto number = [&](int part) { return parts.captured(part).toInt(); };
        // Built without a zone, so it is local time like the shown text and can be compared with
        // the two moments taken around the write.
        const QDateTime shown(QDate(number(1), number(2), number(3)), QTime(number(4), number(5), number(6), number(7)));
        EXPECT_TRUE(beforeWriting <= shown && shown <= afterWriting) << created.toStdString();
    }
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty(), false);
}

// Decodes payloads against five frames, so positions 0 to 4 exist: {1, 3} passes and {2, 5} fails.
// An encoded empty list is a valid payload, while one with no bytes at all is not.
TEST_F(FramesItemModelTest, DroppedPayloadsAreCheckedAgainstTheFramesOfNow)
{
    const struct {
        const char* payload;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"positions of frames", DraggedFrames::encode({1, 3}), true},
        {"nothing", DraggedFrames::encode({}), true},
        {"a position past the frames", DraggedFrames::encode({2, 5}), false},
        {"a repeated position", [] {
             QByteArray bytes;
             QDataStream stream(&bytes, QIODevice::WriteOnly);
             // Written by hand as a count followed by positions. The count of 2 is right and
             // position 1 exists, so the repeat alone must cause the refusal.
             stream << quint32(2) << qint32(1) << qint32(1);
             return bytes;
         }(),
            false},
        {"a negative position", [] {
             QByteArray bytes;
             QDataStream stream(&bytes, QIODevice::WriteOnly);
             stream << quint32(1) << qint32(-1);
             return bytes;
         }(),
            false},
        {"a count the payload does not hold", DraggedFrames::encode({1, 2}).left(8), false},
        {"a count beyond the frames", [] {
             QByteArray bytes;
             QDataStream stream(&bytes, QIODevice::WriteOnly);
             stream << quint32(0xFFFFFFFF);
             return bytes;
         }(),
            false},
        {"no payload", QByteArray(), false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.payload);
        EXPECT_EQ(DraggedFrames::decode(example.bytes, 5).has_value(), example.accepted);
    }
}

TEST_F(FramesItemModelTest, ADropMovesFramesAsOneUndoStepAndRefusesWhatIsNotOurs)
{
    timelapse.setFrames(frames(0, 6));
    makeModel(false);
    // Leaves the undo stack empty, so the single undo further down can take back nothing but the
    // drop.
    timelapse.undoManager().removeAllActions();
    // Two cells of row 0 and one of row 1 stand for two frames, so f00 must be dragged once and
    // not twice.
    QMimeData* dragged = model->mimeData({model->index(0, 0), model->index(0, 2), model->index(1, 1)});
    std::unique_ptr<QMimeData> draggedLast(model->mimeData({model->index(5, 0)}));

    EXPECT_FALSE(model->canDropMimeData(dragged, Qt::MoveAction, -1, -1, model->index(4, 0))) << "the list takes no drop on a row";
    QMimeData foreign;
    foreign.setData(DraggedFrames::makeType(QStringLiteral("Test.")), DraggedFrames::encode({0}));
    EXPECT_FALSE(model->canDropMimeData(&foreign, Qt::MoveAction, 4, 0, {})) << "another display's type";
    EXPECT_FALSE(model->dropMimeData(&foreign, Qt::MoveAction, 4, 0, {}));

    // The target is row 4 as counted before the move: f00 and f01 leave the top and land between
    // f03 and f04.
    ASSERT_TRUE(model->canDropMimeData(dragged, Qt::MoveAction, 4, 0, {}));
    EXPECT_TRUE(model->dropMimeData(dragged, Qt::MoveAction, 4, 0, {}));
    EXPECT_EQ(modelNames(), (QStringList{"f02", "f03", "f00", "f01", "f04", "f05"}));
    EXPECT_EQ(shownNames(), modelNames());

    timelapse.undoManager().undo();
    EXPECT_EQ(modelNames(), (QStringList{"f00", "f01", "f02", "f03", "f04", "f05"}));

    // Three frames remain, so position 5 in the older drag no longer exists.
    timelapse.removeFrames({0, 1, 2});
    EXPECT_FALSE(model->dropMimeData(draggedLast.get(), Qt::MoveAction, 0, 0, {})) << "a drag that outlived a change that took its frames";
    delete dragged;
}

// Row and column -1 with a valid parent is how Qt reports a drop on an item. With drops on items
// enabled, f04 dropped on row 1 must land before f01.
TEST_F(FramesItemModelTest, TheGridTakesADropOnAnItemAsADropBeforeIt)
{
    timelapse.setFrames(frames(0, 5));
    makeModel(true);
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(4, 0)}));
    ASSERT_TRUE(model->canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model->index(1, 0)));
    EXPECT_TRUE(model->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model->index(1, 0)));
    EXPECT_EQ(modelNames(), (QStringList{"f00", "f04", "f01", "f02", "f03"}));
}

} // namespace
