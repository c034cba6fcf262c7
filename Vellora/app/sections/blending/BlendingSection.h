#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

#include <QtCore/QPointF>
#include <QtCore/QTimer>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

class QLineEdit;

namespace vellora {

class BlendingView;
struct ProcessStateData;

// The blending section: the deflickering and blending settings in the
// sidebar, and the chart of the frames' measured and corrected luminances,
// read on request by the document's luminance reader through the round
// button over the chart (which then follows and cancels the reading). Every
// setting shows a field of the time-lapse's edition and writes it back as a
// changed copy; the section keeps no settings of its own. The chart follows
// the reader from curves made on the pool, while a reading runs at a bounded
// rate: a reload costs as much as the frames, and the reading announces
// every few frames.
class BlendingSection : public DocumentContentViewController {
    Q_OBJECT

public:
    explicit BlendingSection(DocumentWindowController& windowController);

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::blending; }

    BlendingView* blendingView() const { return shownView; }

    bool canGenerateChart() const;
    bool canCancelChart() const;
    // Whether the chart shows the reader's latest state, no reload of it waiting or under way.
    bool isChartUpToDate() const;
    // The round button's title: the reading's percentage while it runs.
    static QString previewText(bool isReading, double progress);

    static const ActionTable<BlendingSection>& actions();
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const override;

    Q_INVOKABLE void changeDeflickeringMethod(QObject* sender);
    Q_INVOKABLE void changeDeflickeringPasses(QObject* sender);
    Q_INVOKABLE void changeDeflickeringWindow(QObject* sender);
    Q_INVOKABLE void changeBlendingMethod(QObject* sender);
    Q_INVOKABLE void changeBlendingWindow(QObject* sender);
    Q_INVOKABLE void generateChart(QObject* sender);
    Q_INVOKABLE void cancelChart(QObject* sender);
    // Reads when a reading is needed, else cancels the one running: what
    // the round button does.
    Q_INVOKABLE void updateChart(QObject* sender);

protected:
    QWidget* makeView() override;
    void setUpViews() override;
    void reloadInterface() override;

private:
    bool alwaysEnabled() const { return true; }
    void writeDeflickeringMethod(QObject* sender);
    void writeDeflickeringPasses(QObject* sender);
    void writeDeflickeringWindow(QObject* sender);
    void writeBlendingMethod(QObject* sender);
    void writeBlendingWindow(QObject* sender);
    void startReading(QObject* sender);
    void cancelReading(QObject* sender);
    // The field's whole number when it lies in lower...upper; otherwise the
    // field shows the stored value again and nothing is written.
    std::optional<std::int64_t> acceptedNumber(QLineEdit& field, std::int64_t stored, std::int64_t lower, std::int64_t upper);
    // The chart's curves, from the reading's data: the measured one, the
    // corrected one, and the number of frames.
    using Curves = std::tuple<std::vector<QPointF>, std::vector<QPointF>, int>;
    static Curves curvesOf(const ProcessStateData& reading);

    // Reloads the chart now, as the view is set up.
    void reloadLuminanceChart();
    // Reloads the chart from curves made on the pool when the reader changed
    // since: at once when no reading runs, else once the wait after the last
    // reload is over.
    void followReader(bool isReading);
    void makeCurvesInBackground();
    void showCurves(Curves curves);

    BlendingView* shownView = nullptr;
    std::optional<bool> chartButtonHidden;
    // The reader's change count when the chart last read it.
    std::optional<std::uint64_t> chartedChange;
    QTimer chartReloadTimer;
    // Counts the chart's reloads asked for; curves made for an earlier one are dropped.
    std::uint64_t chartRequests = 0;
    bool curvesInBackground = false;
    qint64 lastChartReloadNanoseconds = 0;
};

} // namespace vellora
