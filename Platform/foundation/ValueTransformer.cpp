/*
 * Maps names to shared transformers in one process-wide hash, built on first use. One mutex is
 * held across each lookup, insertion and removal. Callers get their own shared_ptr, so a
 * transformer they hold outlives its replacement or removal here.
 */
#include "Platform/foundation/ValueTransformer.h"

#include <QtCore/QHash>

#include <mutex>

namespace platform {

namespace {

struct Registry {
    std::mutex lock;
    QHash<QString, std::shared_ptr<ValueTransformer>> byName;
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

} // namespace

std::shared_ptr<ValueTransformer> ValueTransformer::forName(const QString& name)
{
    auto& shared = registry();
    const std::lock_guard guard(shared.lock);
    return shared.byName.value(name);
}

void ValueTransformer::setForName(std::shared_ptr<ValueTransformer> transformer, const QString& name)
{
    auto& shared = registry();
    const std::lock_guard guard(shared.lock);
    if (transformer)
        shared.byName.insert(name, std::move(transformer));
    else
        shared.byName.remove(name);
}

std::shared_ptr<ValueTransformer> ValueTransformer::registerIfAbsent(const QString& name,
    const std::function<std::shared_ptr<ValueTransformer>()>& make)
{
    auto& shared = registry();
    const std::lock_guard guard(shared.lock);
    auto& registered = shared.byName[name];
    // `make` runs with the lock held, so it must not call back into this registry: std::mutex is
    // not recursive.
    if (!registered)
        registered = make();
    return registered;
}

} // namespace platform
