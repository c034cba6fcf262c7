#include "Quillory/tests/support/OpenedLinks.h"

#include <QtGui/QDesktopServices>

namespace quillory_testing {

namespace {
const char* const schemes[] = {"http", "https", "mailto", "file"};
}

OpenedLinks::OpenedLinks()
{
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

OpenedLinks::~OpenedLinks()
{
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace quillory_testing
