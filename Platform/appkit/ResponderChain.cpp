/*
 * Works out which object gets an action next, from links set by hand, controllers and the widget
 * tree. The shared Links tables hold what callers set; nextResponder reads them to find one step,
 * and chain and actionChain repeat that step into a list built anew on each call. The tables hold
 * guarded pointers and own nothing, and entries go when the object they are keyed by is destroyed.
 */
#include "Platform/appkit/ResponderChain.h"

#include "Platform/appkit/Application.h"

#include <QtCore/QDebug>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// The links set by hand, keyed by the object they start from. Each key is
// dropped when its object is destroyed, so a new object at the same address
// never inherits a link.
struct Links {
    // A null value is a link too: it ends the chain at its key.
    QHash<const QObject*, QPointer<QObject>> nextResponders;
    QHash<const QObject*, QPointer<QObject>> controllers;
    QHash<const QObject*, QPointer<QWidget>> controlledWidgets;
    QPointer<QObject> applicationDelegate;
    QHash<const QObject*, QMetaObject::Connection> watched;
};

Links& links()
{
    static Links shared;
    return shared;
}

void forgetWhenDestroyed(const QObject* object)
{
    auto& all = links();
    if (all.watched.contains(object))
        return;
    // The pointer is captured as a key and not dereferenced, as the object is already being
    // destroyed. Removing it from watched lets a later object at that address be connected afresh.
    all.watched.insert(object, QObject::connect(object, &QObject::destroyed, [object] {
        auto& current = links();
        current.nextResponders.remove(object);
        current.controllers.remove(object);
        current.controlledWidgets.remove(object);
        current.watched.remove(object);
    }));
}

bool contains(const std::vector<QObject*>& responders, const QObject* responder)
{
    return std::find(responders.begin(), responders.end(), responder) != responders.end();
}

void appendChain(std::vector<QObject*>& responders, QObject* responder)
{
    // Stopping at a responder already listed ends loops: A to B to A gives A, B. A second chain
    // that meets the first stops there too.
    for (QObject* current = responder; current && !contains(responders, current); current = ResponderChain::nextResponder(current))
        responders.push_back(current);
}

} // namespace

void ResponderChain::setController(QWidget* widget, QObject* controller)
{
    auto& all = links();
    // The previous controller must lose its way back to the widget, or nextResponder would still
    // lead from it to the widget's parent.
    if (const auto old = all.controllers.value(widget))
        all.controlledWidgets.remove(old);
    if (!controller) {
        all.controllers.remove(widget);
        return;
    }
    forgetWhenDestroyed(widget);
    forgetWhenDestroyed(controller);
    all.controllers.insert(widget, controller);
    all.controlledWidgets.insert(controller, widget);
}

QObject* ResponderChain::controller(const QWidget* widget)
{
    return links().controllers.value(widget);
}

void ResponderChain::setApplicationDelegate(QObject* delegate)
{
    links().applicationDelegate = delegate;
}

QObject* ResponderChain::applicationDelegate()
{
    return links().applicationDelegate;
}

QObject* ResponderChain::nextResponder(const QObject* responder)
{
    if (!responder)
        return nullptr;
    const auto& all = links();
    // find tells a stored null, which ends the chain, from no entry. A next responder that has
    // been destroyed reads as null as well.
    if (const auto explicitNext = all.nextResponders.find(responder); explicitNext != all.nextResponders.end())
        return explicitNext->data();
    // With view V in P and controller C, the chain is V, C, P; going back to V would loop.
    if (const auto controlled = all.controlledWidgets.value(responder))
        return controlled->isWindow() ? nullptr : controlled->parentWidget();
    if (!responder->isWidgetType())
        return nullptr;
    const auto* widget = static_cast<const QWidget*>(responder);
    if (QObject* owner = controller(widget))
        return owner;
    return widget->isWindow() ? nullptr : widget->parentWidget();
}

void ResponderChain::setNextResponder(QObject* responder, QObject* next)
{
    if (!responder)
        return;
    forgetWhenDestroyed(responder);
    links().nextResponders.insert(responder, next);
}

void ResponderChain::insertNextResponder(QObject* responder, QObject* inserted)
{
    if (!responder || !inserted || nextResponder(responder) == inserted)
        return;
    // The order matters: for A to B, X is linked to B before A is linked to X. The other way
    // round, X would be linked to itself.
    setNextResponder(inserted, nextResponder(responder));
    setNextResponder(responder, inserted);
}

void ResponderChain::removeNextResponder(QObject* responder, QObject* removed)
{
    if (!responder || !removed || nextResponder(responder) != removed)
        return;
    // This stores a fixed link even where it matches the default, so later changes of parent or
    // controller no longer affect this responder's next step.
    setNextResponder(responder, nextResponder(removed));
}

QObject* ResponderChain::firstResponder()
{
    QWidget* window = Application::keyWindow();
    if (!window)
        return nullptr;
    if (QWidget* focused = window->focusWidget())
        return focused;
    return window;
}

std::vector<QObject*> ResponderChain::chain(QObject* responder)
{
    std::vector<QObject*> responders;
    appendChain(responders, responder);
    return responders;
}

std::vector<QObject*> ResponderChain::actionChain(QWidget* window)
{
    std::vector<QObject*> responders;
    if (window && window != Application::keyWindow()) {
        appendChain(responders, window->focusWidget() ? static_cast<QObject*>(window->focusWidget()) : window);
    } else {
        appendChain(responders, firstResponder());
        if (QWidget* main = Application::mainWindow(); main && main != Application::keyWindow())
            appendChain(responders, main->focusWidget() ? static_cast<QObject*>(main->focusWidget()) : main);
    }
    // If not met earlier, the delegate comes last; its own next responder is not followed.
    if (QObject* delegate = applicationDelegate(); delegate && !contains(responders, delegate))
        responders.push_back(delegate);
    return responders;
}

void ResponderChain::inspect(QObject* responder)
{
    std::fputs("Responder chain :\n", stdout);
    for (QObject* current : chain(responder)) {
        QString description;
        QDebug(&description).nospace() << current;
        std::fputs(qPrintable(QStringLiteral("- ") + description + QLatin1Char('\n')), stdout);
    }
    std::fflush(stdout);
}

} // namespace platform
