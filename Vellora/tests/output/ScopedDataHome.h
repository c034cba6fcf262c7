#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <filesystem>

namespace output_test {

// Points the user's data folder, and with it the user's trash, at `folder`
// for as long as it lives.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::filesystem::path& folder) : previous(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.string()));
    }
    ~ScopedDataHome() { qputenv("XDG_DATA_HOME", previous); }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    const QByteArray previous;
};

} // namespace output_test
