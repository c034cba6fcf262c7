#include "RoadFixture.h"

#include "Vellora/app/sections/DocumentContentViewController.h"

#include "testing/WindowGrab.h"

#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtGui/QFileSystemModel>

#include <cstdio>
#include <fstream>

namespace vellora_testing {

namespace {

constexpr int photoCount = 48;

// The corpus tool of the project's shared bench folder, named by
// VELLORA_MAKE_CORPUS or found beside the source tree.
std::optional<std::filesystem::path> corpusTool()
{
    if (const QByteArray named = qgetenv("VELLORA_MAKE_CORPUS"); !named.isEmpty())
        return std::filesystem::path(named.toStdString());
    const QByteArray source = qgetenv("VELLORA_SOURCE_DIR");
    if (source.isEmpty())
        return std::nullopt;
    for (const char* up : {"..", "../.."}) {
        const auto tool = std::filesystem::path(source.toStdString()) / up / "shared" / "bench" / "make-corpus";
        if (std::filesystem::exists(tool))
            return tool;
    }
    return std::nullopt;
}

// The name the accessibility bus gives the widget: its accessible name, else
// what the widget shows (a button's title, a label's text).
QString nameOnTheBus(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : widget->accessibleName();
}

} // namespace

std::filesystem::path RoadFixture::makeRoadFolder(const std::string& name)
{
    const auto folder = files.path() / name;
    std::filesystem::create_directories(folder);
    bool made = false;
    if (const auto tool = corpusTool()) {
        QProcess corpus;
        corpus.start(QString::fromStdString(tool->string()),
                     {QString::fromStdString(folder.string()), QString::number(photoCount), QStringLiteral("960"), QStringLiteral("640")});
        made = corpus.waitForFinished(120000) && corpus.exitStatus() == QProcess::NormalExit && corpus.exitCode() == 0;
        if (!made)
            std::fprintf(stderr, "the corpus tool failed; drawing the photos instead\n");
    }
    if (!made)
        drawPhotos(folder, photoCount);
    std::printf("photos: %s\n", made ? "made by the corpus tool" : "drawn by the test");
    readablePhotos.clear();
    for (int index = 1; index <= photoCount; ++index) {
        char fileName[32];
        std::snprintf(fileName, sizeof fileName, "IMG_%04d.jpg", index);
        readablePhotos.push_back(folder / fileName);
    }
    // Half of a photo, as a card pulled out too early leaves it.
    const auto whole = std::filesystem::file_size(readablePhotos[23]);
    std::ifstream source(readablePhotos[23], std::ios::binary);
    std::vector<char> bytes(whole / 2);
    source.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(folder / "IMG_0024a.jpg", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(folder / "IMG_0036 notes.jpg") << "Tripod moved after this one.\n";
    return folder;
}

void RoadFixture::drawPhotos(const std::filesystem::path& folder, int count)
{
    // A sky over a hill with a sun that crosses it, each photo a little
    // brighter or darker than its neighbours, as an automatic exposure gives.
    QRandomGenerator flicker(38);
    const QSize size(960, 640);
    for (int index = 0; index < count; ++index) {
        const double time = static_cast<double>(index) / (count - 1);
        const double gain = 1 + 0.08 * (flicker.generateDouble() - 0.5);
        const auto lit = [gain](int red, int green, int blue) {
            return QColor(std::min(255, int(red * gain)), std::min(255, int(green * gain)), std::min(255, int(blue * gain)));
        };
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0, lit(60, 110, 200));
        sky.setColorAt(1, lit(230, 180, 120));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit(250, 225, 140));
        painter.drawEllipse(QPointF(size.width() * (0.1 + 0.8 * time), size.height() * 0.3), 40, 40);
        painter.setBrush(lit(45, 80, 40));
        painter.drawEllipse(QPointF(size.width() * 0.4, size.height() * 1.3), size.width() * 0.8, size.height() * 0.7);
        painter.end();
        char fileName[32];
        std::snprintf(fileName, sizeof fileName, "IMG_%04d.jpg", index + 1);
        image.save(QString::fromStdString((folder / fileName).string()), "JPEG", 92);
    }
}

QWidget* RoadFixture::findControl(const QString& accessibleName, const QMetaObject* type, QWidget* scope) const
{
    QWidget* root = scope ? scope : documentWindow();
    std::vector<QWidget*> found;
    // A control may still be on its way in (a section fading in, a panel opening).
    processEventsUntil([&] {
        // A name given to the control wins over a text that reads the same (a field's title beside it).
        for (const bool given : {true, false}) {
            found.clear();
            for (QWidget* widget : root->findChildren<QWidget*>()) {
                if (widget->isVisible() && type->cast(widget) && (given ? widget->accessibleName() : nameOnTheBus(widget)) == accessibleName)
                    found.push_back(widget);
            }
            if (!found.empty())
                break;
        }
        return found.size() == 1;
    });
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " shown controls named \"" << accessibleName.toStdString() << "\"";
        return nullptr;
    }
    return found.front();
}

bool RoadFixture::click(const QString& accessibleName, QWidget* scope)
{
    auto* button = control<QAbstractButton>(accessibleName, scope);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool RoadFixture::typeText(QLineEdit* field, const QString& text)
{
    // A field opens for typing once the choice it depends on has reached it.
    if (!field || !processEventsUntil([&] { return field->isEnabled(); }))
        return false;
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    return processEventsUntil([&] { return field->text() == text; });
}

bool RoadFixture::chooseFolder(QFileDialog& panel, const std::filesystem::path& folder)
{
    // The panel opens where the folder lies, as after a user's walk there; the
    // folder is then clicked in its list and chosen.
    const QString parent = QString::fromStdString(folder.parent_path().string());
    panel.setDirectory(parent);
    auto* list = panel.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = panel.findChild<QFileSystemModel*>();
    auto* buttons = panel.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!list || !model || !buttons || buttons->buttons().isEmpty())
        return false;
    const QModelIndex item = model->index(QString::fromStdString(folder.string()));
    if (!processEventsUntil([&] { return item.isValid() && list->visualRect(item).isValid(); }))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QAbstractButton* choose = buttons->buttons().first();
    if (!processEventsUntil([&] { return choose->isEnabled(); }))
        return false;
    QWidget* window = panel.parentWidget();
    QTest::mouseClick(choose, Qt::LeftButton);
    if (!processEventsUntil([&] { return !panel.isVisible(); }))
        return false;
    // The window manager gives the window back its activation once its panel has gone.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void RoadFixture::grabStep(const QString& step, QWidget* window)
{
    EXPECT_FALSE(saveWindowGrab(window ? window : documentWindow(), QStringLiteral("road-") + step).isEmpty()) << step.toStdString();
}

bool RoadFixture::waitForSection(std::optional<vellora::DocumentContentSection> section)
{
    auto& window = document().documentWindowController();
    return processEventsUntil(
        [&] {
            auto* shown = window.documentContentViewController();
            // The view before goes once its fade is over.
            return shown && shown->contentSection() == section && shown->isOnScreen()
                && window.opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1;
        },
        20000);
}

void RoadFixture::quit()
{
    // Once the windows have drawn their frames: a quit while they work asks first.
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; }, 20000));
    QWidget* window = documentWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const int before = exits;
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return exits == before + 1; })) << "the quit key quits";
    endAfterQuit();
}

void RoadFixture::endAfterQuit()
{
    for (auto* open : documents()) {
        open->framePlayer().pause();
        processEventsUntil([&] { return !open->framePlayerQueue().isProcessing(); });
        documentController.removeDocument(open);
        delete open;
    }
    lifecycle.reset();
    controller.reset();
}

void RoadFixture::quitAndRelaunch()
{
    quit();
    if (!HasFatalFailure())
        launch();
}

} // namespace vellora_testing
