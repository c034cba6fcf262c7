/*
 * Runs a block and translates a standard exception into an error value named after the exception's
 * type.
 */
#include "Quillory/release/QYErrorCatcher.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace quillory {

namespace {

QString typeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. When it fails,
    // the raw type name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace

bool QYErrorCatcher::tryExecute(const std::function<void()>& block, std::optional<CaughtError>* error)
{
    try {
        // An empty block throws std::bad_function_call and is reported like any other failure. On
        // success `error` is left as it was, so an old value stays in it.
        block();
        return true;
    } catch (const std::exception& exception) {
        if (error) {
            // Caught by reference, typeid gives the thrown type: a std::runtime_error is reported
            // as such, not as std::exception.
            CaughtError caught{typeName(typeid(exception)), 0, {}};
            const QString reason = QString::fromUtf8(exception.what());
            if (!reason.isEmpty())
                caught.userInfo.emplace(QString::fromLatin1(failureReasonKey), reason);
            *error = std::move(caught);
        }
        return false;
    }
}

} // namespace quillory
