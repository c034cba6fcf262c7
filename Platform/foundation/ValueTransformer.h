#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace platform {

// A two-way conversion of values that bindings and settings name by a fixed
// text, kept in one process-wide registry.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    virtual QVariant transformedValue(const QVariant& value) const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    // Only meaningful when reverse transformation is allowed.
    virtual QVariant reverseTransformedValue(const QVariant& value) const { return value; }

    // The transformer registered under `name`, or null.
    static std::shared_ptr<ValueTransformer> forName(const QString& name);
    // Registers `transformer` under `name`, replacing any other; a null one removes it.
    static void setForName(std::shared_ptr<ValueTransformer> transformer, const QString& name);
    // Registers the transformer that `make` gives unless one is registered
    // under `name` already; gives the registered one. Atomic under racing calls.
    static std::shared_ptr<ValueTransformer> registerIfAbsent(const QString& name,
        const std::function<std::shared_ptr<ValueTransformer>()>& make);
};

} // namespace platform
