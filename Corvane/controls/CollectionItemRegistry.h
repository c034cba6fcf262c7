#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>

class QListView;
class QWidget;

namespace corvane {

// The interface code of one kind of collection item: makes its widget.
using CollectionItemFactory = std::function<QWidget*(QWidget* parent)>;
// A library's collection items by identifier, as its interface code offers them.
using CollectionItemBundle = std::map<QString, CollectionItemFactory>;

// The items, section headers and section footers registered on a collection
// view, by identifier; it lives as a child of the view.
class CollectionItemRegistry : public QObject {
    Q_OBJECT

public:
    enum class Kind { item, header, footer };

    // The view's registry, made on first use.
    static CollectionItemRegistry& of(QListView& view);

    // Registers, for each identifier in order, the factory of the same name in
    // `bundle`; an identifier the bundle lacks is skipped. A later registration
    // of an identifier replaces the earlier one.
    void registerFrom(const CollectionItemBundle& bundle, Kind kind, const QStringList& identifiers);
    // A new widget of the registered kind and identifier; nullptr when none is registered.
    QWidget* make(Kind kind, const QString& identifier, QWidget* parent = nullptr) const;

private:
    explicit CollectionItemRegistry(QObject* parent);

    std::map<std::pair<Kind, QString>, CollectionItemFactory> factories;
};

} // namespace corvane
