#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <vector>

namespace quillory_testing {

// Takes the desktop's place for http, https and mailto links while it exists,
// and keeps the links it was asked to open.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    OpenedLinks();
    ~OpenedLinks() override;

    std::vector<QUrl> links;

public Q_SLOTS:
    void open(const QUrl& url) { links.push_back(url); }
};

} // namespace quillory_testing
