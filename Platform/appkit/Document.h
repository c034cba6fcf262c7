#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <vector>

namespace platform {

class DocumentController;
class WindowController;

// The base of a document: something the user works on in its own windows.
// A document owns its window controllers (and through them its windows) and
// closes when the last of its windows has closed; its controller then
// removes it and deletes it. Main thread only.
class Document : public QObject {
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // Makes the document's window controllers with addWindowController; the
    // controller calls it once, when it opens the document for display.
    virtual void makeWindowControllers() {}
    // Whether work of this document is running that quitting would stop.
    virtual bool isProcessing() const { return false; }

    // Takes ownership of `controller`.
    void addWindowController(WindowController* controller);
    // In the order they were added; controllers already gone are left out.
    std::vector<WindowController*> windowControllers() const;
    // Shows every window, brings it to the front and makes it key.
    void showWindows();

    // The controller that holds the document; nullptr before it is added.
    DocumentController* documentController() const { return controller; }

    // Closes the windows without asking and has the controller remove the
    // document (deleted later, so it may be called from the document's own
    // handlers). Nothing the second time.
    void close();
    bool isClosed() const { return closed; }

Q_SIGNALS:
    // Before the windows close and the document leaves its controller.
    void documentWillClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DocumentController;
    void closeWhenNoWindowIsOpen();

    std::vector<QPointer<WindowController>> controllers;
    QPointer<DocumentController> controller;
    bool closed = false;
};

} // namespace platform
