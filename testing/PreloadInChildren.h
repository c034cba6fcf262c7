#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace vellora_testing {

// While it lives, the processes this one starts (a death test's child among
// them) have `library` preloaded.
class PreloadInChildren {
public:
    explicit PreloadInChildren(const char* library) : preload(qgetenv("LD_PRELOAD")), sanitizerOptions(qgetenv("ASAN_OPTIONS"))
    {
        qputenv("LD_PRELOAD", library);
        // A sanitized build's runtime would refuse to come after the library.
        qputenv("ASAN_OPTIONS", sanitizerOptions + ":verify_asan_link_order=0");
    }
    ~PreloadInChildren()
    {
        restore("LD_PRELOAD", preload);
        restore("ASAN_OPTIONS", sanitizerOptions);
    }
    PreloadInChildren(const PreloadInChildren&) = delete;
    PreloadInChildren& operator=(const PreloadInChildren&) = delete;

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    const QByteArray preload;
    const QByteArray sanitizerOptions;
};

} // namespace vellora_testing
