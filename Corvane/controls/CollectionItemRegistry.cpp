/*
 * Stores widget factories in a map keyed by kind and identifier, on an object parented to the list
 * view. The same parent link is how the registry is found again and how it is destroyed with the
 * view.
 */
#include "Corvane/controls/CollectionItemRegistry.h"

#include <QtWidgets/QListView>

namespace corvane {

CollectionItemRegistry::CollectionItemRegistry(QObject* parent)
    : QObject(parent)
{
}

CollectionItemRegistry& CollectionItemRegistry::of(QListView& view)
{
    if (auto* registry = view.findChild<CollectionItemRegistry*>(QString(), Qt::FindDirectChildrenOnly))
        return *registry;
    return *new CollectionItemRegistry(&view);
}

void CollectionItemRegistry::registerFrom(const CollectionItemBundle& bundle, Kind kind, const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) {
        // An empty factory is skipped as well, so make() never calls an empty std::function.
        if (const auto found = bundle.find(identifier); found != bundle.end() && found->second)
            factories[{kind, identifier}] = found->second;
    }
}

QWidget* CollectionItemRegistry::make(Kind kind, const QString& identifier, QWidget* parent) const
{
    const auto found = factories.find({kind, identifier});
    return found == factories.end() ? nullptr : found->second(parent);
}

} // namespace corvane
