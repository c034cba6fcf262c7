/*
 * Counts the busy documents in a list; dynamic_cast crosses from QObject to this interface and
 * gives null for null entries.
 */
#include "Corvane/controls/ProcessingDocument.h"

namespace corvane {

int ProcessingDocument::processingDocumentsCount(const std::vector<QObject*>& documents)
{
    int count = 0;
    for (QObject* document : documents) {
        if (const auto* processing = dynamic_cast<const ProcessingDocument*>(document); processing && processing->isProcessing())
            ++count;
    }
    return count;
}

} // namespace corvane
