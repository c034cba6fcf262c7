/*
 * Checks the controller's list of open documents: how documents from the factory enter it with
 * their windows, and how closing either the window or the document takes them out. The test
 * document makes one window controller, and tests set its refusal and the document's processing
 * flag directly. A closed document is deleted later through the event queue, so tests watch it
 * with a QPointer and let events run before they expect it gone.
 */
#include "Platform/appkit/Document.h"
#include "Platform/appkit/DocumentController.h"
#include "Platform/appkit/WindowController.h"
#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include <memory>

using platform::Document;
using platform::DocumentController;
using platform::WindowController;
using vellora_testing::processEventsUntil;

namespace {

class RefusingWindowController : public WindowController {
public:
    using WindowController::WindowController;
    // Consulted when the window is closed, but not when the document itself is closed.
    bool refusesClose = false;

protected:
    bool windowShouldClose() override { return !refusesClose; }
};

class TestDocument : public Document {
public:
    bool processing = false;
    // Null until makeWindowControllers() has run; opening a document runs it even when the window
    // stays hidden.
    RefusingWindowController* windowController = nullptr;

    void makeWindowControllers() override
    {
        windowController = new RefusingWindowController(new QLabel(QStringLiteral("A document")));
        addWindowController(windowController);
    }
    bool isProcessing() const override { return processing; }
};

class DocumentControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        controller.setDocumentFactory([] { return std::make_unique<TestDocument>(); });
        QObject::connect(&controller, &DocumentController::documentRemoved, [this](Document*) { ++removals; });
    }

    // The cast holds because the factory set in SetUp() makes only TestDocument objects.
    TestDocument* openDocument() { return static_cast<TestDocument*>(controller.openUntitledDocumentAndDisplay()); }

    DocumentController controller;
    int removals = 0;
};

} // namespace

TEST_F(DocumentControllerTest, UntitledDocumentsAreMadeFromTheFactoryAndOpenedWithTheirWindowShown)
{
    // Without a factory there is nothing to make: both calls give null and the list stays empty.
    DocumentController withoutType;
    EXPECT_EQ(withoutType.makeUntitledDocument(), nullptr);
    EXPECT_EQ(withoutType.openUntitledDocumentAndDisplay(), nullptr);
    EXPECT_TRUE(withoutType.documents().empty());

    // Making a document neither gives it a window nor lists it; the caller owns it through the
    // returned pointer.
    const auto loose = controller.makeUntitledDocument();
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->windowControllers().empty());
    EXPECT_TRUE(controller.documents().empty());

    auto* shown = openDocument();
    auto* hidden = static_cast<TestDocument*>(controller.openUntitledDocumentAndDisplay(false));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(controller.documents(), (std::vector<Document*>{shown, hidden}));
    EXPECT_EQ(shown->documentController(), &controller);
    EXPECT_EQ(shown->windowControllers(), std::vector<WindowController*>{shown->windowController});
    EXPECT_TRUE(shown->windowController->window()->isVisible());
    EXPECT_FALSE(hidden->windowController->window()->isVisible());
}

TEST_F(DocumentControllerTest, OnlyProcessingDocumentsAreCounted)
{
    for (const bool processing : {true, false, true, false})
        openDocument()->processing = processing;
    EXPECT_EQ(controller.processingDocumentsCount(), 2);
}

TEST_F(DocumentControllerTest, ClosingTheWindowClosesTheDocumentUnlessItsControllerRefuses)
{
    auto* refusing = openDocument();
    auto* closing = openDocument();
    refusing->windowController->refusesClose = true;
    // Becomes null when the document is deleted, so it can be checked afterwards, which a plain
    // pointer could not.
    QPointer<Document> closed(closing);
    int willClose = 0;
    QObject::connect(closing, &Document::documentWillClose, [&] { ++willClose; });

    refusing->windowController->window()->close();
    closing->windowController->window()->close();

    ASSERT_TRUE(processEventsUntil([&] { return closed.isNull(); }));
    EXPECT_EQ(willClose, 1);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(controller.documents(), std::vector<Document*>{refusing});
    EXPECT_TRUE(refusing->windowController->window()->isVisible());
}

TEST_F(DocumentControllerTest, ClosingADocumentClosesItsWindowsWithoutAskingAndRemovesItOnce)
{
    auto* document = openDocument();
    // Set to show that closing the document does not ask the window controller, which would
    // refuse.
    document->windowController->refusesClose = true;
    QPointer<QWidget> window(document->windowController->window());
    QPointer<Document> closed(document);

    document->close();
    // The document is closed but still alive, as its deletion is deferred. The second call must
    // not report a second removal.
    document->close();

    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(controller.documents().empty());
    // Called outside any event loop here, so the deferred deletion is run by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(removals, 1);
}
