/*
 * Tracks open documents as raw pointers, while Qt's parent-child tree holds the ownership. A
 * document comes in as a unique_ptr, is released to this object as its parent, and leaves through
 * deleteLater. The list and the document's back pointer change around the signals, so the order of
 * those steps decides what listeners see.
 */
#include "Platform/appkit/DocumentController.h"

#include "Platform/appkit/Document.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace platform {

DocumentController::DocumentController(QObject* parent) : QObject(parent) {}

DocumentController::~DocumentController()
{
    // Children are deleted by QObject; only forget them here.
    openDocuments.clear();
}

DocumentController& DocumentController::shared()
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr)
        qFatal("DocumentController requires a QCoreApplication");
    static auto* controller = new DocumentController(application);
    return *controller;
}

void DocumentController::setDocumentFactory(DocumentFactory documentFactory)
{
    factory = std::move(documentFactory);
}

std::unique_ptr<Document> DocumentController::makeUntitledDocument() const
{
    return factory ? factory() : nullptr;
}

Document* DocumentController::openUntitledDocumentAndDisplay(bool display)
{
    auto made = makeUntitledDocument();
    if (!made)
        return nullptr;
    auto* document = made.get();
    // The raw pointer is taken before the move because addDocument empties `made`. documentAdded
    // is emitted in here, before the window controllers are made.
    addDocument(std::move(made));
    document->makeWindowControllers();
    if (display)
        document->showWindows();
    return document;
}

void DocumentController::addDocument(std::unique_ptr<Document> document)
{
    if (!document)
        return;
    if (std::find(openDocuments.begin(), openDocuments.end(), document.get()) != openDocuments.end()) {
        // Already ours: the caller's pointer must not delete it.
        static_cast<void>(document.release());
        return;
    }
    auto* added = document.release();
    added->setParent(this);
    added->controller = this;
    openDocuments.push_back(added);
    Q_EMIT documentAdded(added);
}

void DocumentController::removeDocument(Document* document)
{
    const auto found = std::find(openDocuments.begin(), openDocuments.end(), document);
    if (found == openDocuments.end())
        return;
    // Erased before the signal, so listeners already see a list and a processing count without it;
    // its controller pointer is still set then and is cleared only afterwards. deleteLater leaves
    // the object usable until control returns to the event loop.
    openDocuments.erase(found);
    Q_EMIT documentRemoved(document);
    document->controller = nullptr;
    document->deleteLater();
}

int DocumentController::processingDocumentsCount() const
{
    return static_cast<int>(std::count_if(openDocuments.begin(), openDocuments.end(), [](const Document* document) { return document->isProcessing(); }));
}

} // namespace platform
