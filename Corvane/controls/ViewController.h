#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

namespace corvane {

// Controls one view that it makes on first use: the first call of view()
// loads it (loadView(), then viewDidLoad()). The controller follows its view
// in the responder chain, and deletes the view when it goes unless the view
// has a parent by then.
class ViewController : public QObject {
    Q_OBJECT

public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, loaded when it is not loaded yet.
    QWidget* view();
    bool isViewLoaded() const { return !loadedView.isNull(); }
    // Loads the view now when it is not loaded.
    void forceLoadIfNeeded();

protected:
    // Makes the view and hands it to setView(); a plain empty widget unless overridden.
    virtual void loadView();
    // Runs once the view is loaded.
    virtual void viewDidLoad() {}
    void setView(QWidget* view);

private:
    QPointer<QWidget> loadedView;
};

} // namespace corvane
