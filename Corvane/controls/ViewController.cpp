/*
 * Makes a view lazily and holds it through a guarded pointer, so a view deleted elsewhere counts
 * as not loaded and the next view() call builds another.
 */
#include "Corvane/controls/ViewController.h"

#include "Platform/appkit/ResponderChain.h"

#include <QtWidgets/QWidget>

namespace corvane {

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    if (loadedView) {
        platform::ResponderChain::setController(loadedView, nullptr);
        if (!loadedView->parent())
            delete loadedView.data();
    }
}

QWidget* ViewController::view()
{
    forceLoadIfNeeded();
    return loadedView;
}

void ViewController::forceLoadIfNeeded()
{
    if (isViewLoaded())
        return;
    loadView();
    viewDidLoad();
}

void ViewController::loadView()
{
    setView(new QWidget);
}

void ViewController::setView(QWidget* view)
{
    // The old view loses its link to this controller but is not deleted.
    if (loadedView)
        platform::ResponderChain::setController(loadedView, nullptr);
    loadedView = view;
    if (view)
        platform::ResponderChain::setController(view, this);
}

} // namespace corvane
