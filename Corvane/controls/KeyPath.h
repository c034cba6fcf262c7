#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <utility>

namespace corvane {

// Dotted property paths over QObject properties ("profile.name"): each step but
// the last must hold a QObject. A path that breaks off reads as an invalid
// value and writes nothing (false).
QVariant valueForKeyPath(const QObject& object, const QString& keyPath);
bool setValueForKeyPath(QObject& object, const QString& keyPath, const QVariant& value);
// The object that holds the last step of the path, and that step's property
// name; a null object when the path breaks off.
std::pair<QObject*, QByteArray> resolveKeyPath(QObject& object, const QString& keyPath);

} // namespace corvane
