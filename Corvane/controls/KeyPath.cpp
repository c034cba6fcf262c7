/*
 * Walks a dotted path to the object holding its last property, then reads or writes that property
 * there.
 */
#include "Corvane/controls/KeyPath.h"

#include <QtCore/QStringList>

namespace corvane {

std::pair<QObject*, QByteArray> resolveKeyPath(QObject& object, const QString& keyPath)
{
    const QStringList steps = keyPath.split(u'.');
    QObject* holder = &object;
    // A step that holds no QObject makes holder null, which ends the walk.
    for (qsizetype i = 0; holder && i + 1 < steps.size(); ++i)
        holder = holder->property(steps[i].toUtf8().constData()).value<QObject*>();
    return {holder, steps.last().toUtf8()};
}

QVariant valueForKeyPath(const QObject& object, const QString& keyPath)
{
    const auto [holder, name] = resolveKeyPath(const_cast<QObject&>(object), keyPath);
    return holder ? holder->property(name.constData()) : QVariant();
}

bool setValueForKeyPath(QObject& object, const QString& keyPath, const QVariant& value)
{
    const auto [holder, name] = resolveKeyPath(object, keyPath);
    // An undeclared property name also gives false, though Qt then stores the value as a dynamic
    // property.
    return holder && holder->setProperty(name.constData(), value);
}

} // namespace corvane
