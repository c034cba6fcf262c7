/*
 * Connects the sliders and keyframe buttons of a panel to one Keyframed<Filter> inside the
 * time-lapse's colour adjustment. Reading goes from the keyframes through interpolate() to the
 * controls in reloadControls(). Writing goes through a copy of the whole ColorAdjustment, which is
 * altered and handed back with setColorAdjustment(). Rows and sliders are matched by index, so
 * their order is fixed at construction.
 */
#pragma once

#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/app/views/adjustments/AdjustmentSliderRow.h"
#include "Vellora/model/Keyframed.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"

#include <vector>

namespace vellora {

// The panel of one filter of the colour chain: its `ColorAdjustment` member
// and a slider for each value of its record, from the panel table.
template <typename Filter>
class KeyframedAdjustmentPanel final : public AdjustmentPanel {
public:
    // The loop reads the member `rows`, as filterRows has been moved from by then. Sliders are
    // added in row order, which makes a row's index valid for showSliderValue() and sliderValue()
    // too.
    KeyframedAdjustmentPanel(const QString& panelRole, const char* titleKey, Keyframed<Filter> ColorAdjustment::*filterField,
                             std::vector<AdjustmentSliderRow<Filter>> filterRows, std::shared_ptr<FramePlayer> framePlayer,
                             QWidget* parent = nullptr)
        : AdjustmentPanel(panelRole, TextLocalizer::localize(QString::fromLatin1(titleKey)), std::move(framePlayer), parent)
        , field(filterField)
        , rows(std::move(filterRows))
    {
        for (const auto& row : rows) {
            addSliderRow(QString::fromLatin1(row.role), TextLocalizer::localize(QString::fromLatin1(row.titleKey)),
                         row.minimum, row.maximum, row.tickMarks, row.readout);
        }
    }

protected:
    void reloadControls(Index index) override
    {
        // Hidden keyframes count here: they shape what the panel shows although they are not rendered.
        const auto shown = filter().interpolate(index);
        // The switch is on just at a keyframe itself, whereas the panel is expanded wherever
        // interpolation yields a filter, so also between keyframes.
        setKeyframeSwitchOn(shown.isKey);
        setExpanded(shown.filter.has_value());
        const Filter values = shown.filter.value_or(Filter());
        for (std::size_t row = 0; row < rows.size(); ++row)
            showSliderValue(row, values.*rows[row].member, shown.isKey);
    }

    void applyControls(Index index) override
    {
        // A disabled slider shows the keyframes' value; what else it holds is no one's.
        const Filter shown = filter().interpolate(index).filter.value_or(Filter());
        // The adjustment is copied after `shown` was read, so the fallback values below are those
        // in force before the key is switched.
        ColorAdjustment adjustment = colorAdjustment();
        Keyframed<Filter>& changed = adjustment.*field;
        // This must come before the lookup: it decides whether a filter stands at this index. If
        // none does, no slider value is written and the key change alone is stored.
        changed.setKey(isKeyframeSwitchOn(), index);
        // Every value is written, whichever slider moved; the keyframe keeps its hidden flag.
        if (const auto found = changed.filters.find(index); found != changed.filters.end()) {
            for (std::size_t row = 0; row < rows.size(); ++row)
                found->second.*rows[row].member = sliderValue(row).value_or(shown.*rows[row].member);
        }
        timelapse().setColorAdjustment(adjustment);
    }

    bool canRestoreKeyframe() const override { return filter().canRestoreFilter(currentIndex()); }
    // A keyframe that can be shown is one that is hidden now.
    bool isKeyframeHidden() const override { return filter().canShowFilter(currentIndex()); }
    bool canShowHideKeyframe() const override { return filter().canShowHideFilter(currentIndex()); }
    bool hasPreviousKeyframe() const override { return filter().previousKeyIndex(currentIndex()).has_value(); }
    bool hasNextKeyframe() const override { return filter().nextKeyIndex(currentIndex()).has_value(); }

    void restoreCurrentKeyframe() override
    {
        change([&](Keyframed<Filter>& keyframed) { keyframed.restoreFilter(currentIndex()); });
    }

    void toggleCurrentKeyframeVisibility() override
    {
        change([&](Keyframed<Filter>& keyframed) { keyframed.showHideFilter(currentIndex()); });
    }

    void goToPreviousKeyframe() override
    {
        // Without an earlier keyframe the player stays on its frame; goToNextKeyframe() does the
        // same at the other end.
        if (const auto index = filter().previousKeyIndex(currentIndex()))
            showFrame(*index);
    }

    void goToNextKeyframe() override
    {
        if (const auto index = filter().nextKeyIndex(currentIndex()))
            showFrame(*index);
    }

private:
    // Returns a reference into what colorAdjustment() gives, so that must itself be a reference to
    // a living object; from a temporary the result would dangle.
    const Keyframed<Filter>& filter() const { return colorAdjustment().*field; }

    // Runs one edit on this panel's filter in a copy of the adjustment and stores the copy, so
    // restoring and hiding share the same path. The callback gets the copy's filter, not the one
    // filter() returns.
    template <typename Change>
    void change(Change changeFilter)
    {
        ColorAdjustment adjustment = colorAdjustment();
        changeFilter(adjustment.*field);
        timelapse().setColorAdjustment(adjustment);
    }

    // Picks this panel's filter out of any ColorAdjustment, which lets the same pointer serve the
    // stored adjustment and the edited copies.
    Keyframed<Filter> ColorAdjustment::*field;
    std::vector<AdjustmentSliderRow<Filter>> rows;
};

} // namespace vellora
