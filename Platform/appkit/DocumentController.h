#pragma once

#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Document;

// Keeps the open documents and makes new ones of the application's document
// type. It owns the documents it holds. Main thread only.
class DocumentController : public QObject {
    Q_OBJECT

public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;

    explicit DocumentController(QObject* parent = nullptr);
    ~DocumentController() override;

    // The application's controller, made on first use and owned by the application object.
    static DocumentController& shared();

    // What makes a document of the application's type; without one, no
    // document can be made.
    void setDocumentFactory(DocumentFactory factory);
    bool hasDocumentFactory() const { return static_cast<bool>(factory); }

    // The open documents, in the order they were added.
    const std::vector<Document*>& documents() const { return openDocuments; }

    // A new document, neither added nor given windows; nullptr without a factory.
    std::unique_ptr<Document> makeUntitledDocument() const;
    // Makes an untitled document, adds it, has it make its window controllers
    // and, when `display` holds, shows its windows. nullptr without a factory.
    Document* openUntitledDocumentAndDisplay(bool display = true);

    // Takes ownership; nothing when the document is already held.
    void addDocument(std::unique_ptr<Document> document);
    // Removes the document and deletes it later; nothing for a document that is not held.
    void removeDocument(Document* document);

    // The open documents whose isProcessing holds.
    int processingDocumentsCount() const;

Q_SIGNALS:
    void documentAdded(platform::Document* document);
    // The document is still alive here; it is deleted later.
    void documentRemoved(platform::Document* document);

private:
    DocumentFactory factory;
    std::vector<Document*> openDocuments;
};

} // namespace platform
