/*
 * Checks what an application takes from its resources and settings: symbol and bundle images, a
 * library's facts and strings, recorded window frames and the dark palette. The image tests share
 * visiblePixels(), since an icon can exist and still draw nothing. The bundle tests need a library
 * named TestKit in reach at run time. The frame test writes to the standard user defaults, and the
 * look test changes the palette and style of the whole application, so both leave state behind in
 * the process.
 */
#include "Platform/appkit/DarkLook.h"
#include "Platform/appkit/FrameAutosave.h"
#include "Platform/appkit/NamedImages.h"
#include "Platform/appkit/SymbolImages.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "testing/WindowGrab.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <gtest/gtest.h>

namespace {

// Whether an icon draws anything at 19 x 19 (an empty square draws nothing).
int visiblePixels(const QIcon& icon)
{
    // One fixed format makes the alpha test mean the same for every icon. A pixel counts from
    // alpha 65 of 255 upward, which leaves out faint edges; at a device pixel ratio of 1 the count
    // can reach 19 x 19 = 361.
    const QImage image = icon.pixmap(19, 19).toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    }
    return count;
}

TEST(SymbolImages, EverySymbolOfTheTableDrawsAndOtherNamesHaveNone)
{
    QWidget sheet;
    sheet.setObjectName(QStringLiteral("SymbolImages"));
    auto* grid = new QGridLayout(&sheet);
    const QStringList names = platform::SymbolImages::names();
    ASSERT_FALSE(names.isEmpty());
    for (int index = 0; index < names.size(); ++index) {
        const auto icon = platform::SymbolImages::icon(names[index]);
        // A missing icon has to end the test here, because the lines below dereference the
        // optional.
        ASSERT_TRUE(icon.has_value()) << names[index].toStdString();
        EXPECT_GT(visiblePixels(*icon), 10) << names[index].toStdString();
        auto* image = new QLabel;
        image->setPixmap(icon->pixmap(24, 24));
        grid->addWidget(image, index, 0);
        grid->addWidget(new QLabel(names[index]), index, 1);
    }
    EXPECT_FALSE(platform::SymbolImages::icon(QStringLiteral("no.such.symbol")).has_value());
    EXPECT_FALSE(platform::SymbolImages::icon(QString()).has_value());
    vellora_testing::saveWindowGrab(&sheet, QStringLiteral("all"));
}

TEST(NamedImages, ABundleImageIsFoundAsSvgOrPngAndABrokenOneIsNot)
{
    const auto& kit = platform::Bundle::library(QStringLiteral("TestKit"));
    const auto badge = platform::NamedImages::icon(QStringLiteral("Badge"), kit);
    ASSERT_TRUE(badge.has_value());
    EXPECT_GT(visiblePixels(*badge), 100);
    const auto dot = platform::NamedImages::icon(QStringLiteral("Dot"), kit);
    ASSERT_TRUE(dot.has_value());
    EXPECT_GT(visiblePixels(*dot), 10);
    EXPECT_FALSE(platform::NamedImages::icon(QStringLiteral("Broken"), kit).has_value());
    EXPECT_FALSE(platform::NamedImages::icon(QStringLiteral("Missing"), kit).has_value());
}

TEST(LibraryBundle, ALibraryHasItsOwnFactsAndStrings)
{
    const auto& kit = platform::Bundle::library(QStringLiteral("TestKit"));
    // The addresses are compared: two requests for one name must give the same object, not two
    // equal ones.
    EXPECT_EQ(&kit, &platform::Bundle::library(QStringLiteral("TestKit")));
    EXPECT_EQ(kit.bundleIdentifier(), QStringLiteral("com.orvalent.testkit"));
    EXPECT_EQ(*kit.objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"))->string(), QStringLiteral("2.1"));
    EXPECT_EQ(kit.localizedString(QStringLiteral("WindowTitle")), QStringLiteral("Test Kit"));
    EXPECT_EQ(kit.localizedString(QStringLiteral("Unknown")), QStringLiteral("Unknown"));
    // An unknown key gives the fallback when there is one, and otherwise the key itself. A table
    // that does not exist behaves like an unknown key, so "WindowTitle" comes back untranslated.
    EXPECT_EQ(kit.localizedString(QStringLiteral("Unknown"), QStringLiteral("Fallback")), QStringLiteral("Fallback"));
    EXPECT_EQ(kit.localizedString(QStringLiteral("WindowTitle"), {}, QStringLiteral("NoSuchTable")), QStringLiteral("WindowTitle"));

    // A library that cannot be found still yields a usable object: it has no identifier, and its
    // strings are their own keys.
    const auto& missing = platform::Bundle::library(QStringLiteral("NoSuchLibrary"));
    EXPECT_FALSE(missing.bundleIdentifier().has_value());
    EXPECT_EQ(missing.localizedString(QStringLiteral("WindowTitle")), QStringLiteral("WindowTitle"));
}

TEST(FrameAutosave, AWindowGetsBackTheGeometryRecordedUnderItsName)
{
    {
        // The inner scope destroys this window before the second one is named, so the second can
        // get its geometry only from what was recorded.
        QWidget first;
        platform::FrameAutosave::setName(&first, QStringLiteral("TestWindow"));
        first.show();
        first.setGeometry(40, 60, 320, 240);
    }
    QWidget second;
    platform::FrameAutosave::setName(&second, QStringLiteral("TestWindow"));
    EXPECT_EQ(second.geometry(), QRect(40, 60, 320, 240));
    EXPECT_EQ(platform::FrameAutosave::name(&second), QStringLiteral("TestWindow"));

    // Recorded values that are not a sane rectangle are ignored.
    for (const char* recorded : {"1 2 3", "a b c d", "0 0 0 100", "0 0 100 99999", "999999 0 10 10"}) {
        // Each value breaks one rule: too few numbers, no numbers, a width of 0, a height of
        // 99999, and an x of 999999. The key is the prefix "Window Frame " followed by the name
        // that recordedFrame() is given.
        platform::UserDefaults::standard().setObject("Window Frame Damaged", QString::fromLatin1(recorded));
        EXPECT_FALSE(platform::FrameAutosave::recordedFrame(QStringLiteral("Damaged")).has_value()) << recorded;
    }
}

TEST(DarkLook, TheApplicationIsDarkWithLightText)
{
    platform::DarkLook::apply();
    const QPalette colors = QApplication::palette();
    EXPECT_LT(colors.color(QPalette::Window).lightness(), 64);
    EXPECT_LT(colors.color(QPalette::Base).lightness(), 64);
    EXPECT_GT(colors.color(QPalette::WindowText).lightness(), 192);
    EXPECT_GT(colors.color(QPalette::Text).lightness(), 192);
    EXPECT_LT(colors.color(QPalette::Disabled, QPalette::Text).lightness(), colors.color(QPalette::Text).lightness());
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
}

} // namespace
