#pragma once

#include <QtCore/QObject>

#include <vector>

namespace corvane {

// What a document adopts to say that it is busy; quitting asks first while any
// open document is.
class ProcessingDocument {
public:
    virtual ~ProcessingDocument() = default;
    virtual bool isProcessing() const = 0;

    // The number of `documents` that adopt this and are processing; the others never count.
    static int processingDocumentsCount(const std::vector<QObject*>& documents);
};

} // namespace corvane
