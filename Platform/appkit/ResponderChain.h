#pragma once

#include <QtCore/QObject>

#include <vector>

class QWidget;

namespace platform {

// The chain of objects that an action without a target travels. Any QObject
// can be a responder. Unless a next responder has been set or inserted
// explicitly, a widget's next responder is its controller when it has one,
// else its parent widget (a window's chain ends there); a controller's next
// responder is the parent widget of the widget it controls. After the key
// window's chain (and the main window's, when that is another window), or
// the chain of the window an action comes from, comes the application
// delegate. Main thread only.
class ResponderChain {
public:
    // The object that receives actions and validation on behalf of `widget`
    // (a window's or a view's controller); nullptr removes it. Not owned.
    static void setController(QWidget* widget, QObject* controller);
    static QObject* controller(const QWidget* widget);

    static void setApplicationDelegate(QObject* delegate);
    static QObject* applicationDelegate();

    static QObject* nextResponder(const QObject* responder);
    static void setNextResponder(QObject* responder, QObject* next);
    // Splices `inserted` between `responder` and its current next responder,
    // unless it already is the next one.
    static void insertNextResponder(QObject* responder, QObject* inserted);
    // Only when `removed` is the next responder: it is taken out of the chain.
    static void removeNextResponder(QObject* responder, QObject* removed);

    // The focused widget of the key window, or the key window itself; nullptr
    // without a key window.
    static QObject* firstResponder();
    // `responder` and every next responder after it, each once.
    static std::vector<QObject*> chain(QObject* responder);
    // The responders an action without a target visits, in order: the key
    // window's chain, the main window's chain, the application delegate. An
    // action sent from another `window` (through the accessibility bus, say)
    // visits that window's chain, then the application delegate.
    static std::vector<QObject*> actionChain(QWidget* window = nullptr);

    // Prints "Responder chain :" and then "- <responder>" for each responder
    // from `responder` on, to standard output.
    static void inspect(QObject* responder);
};

} // namespace platform
