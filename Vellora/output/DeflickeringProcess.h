#pragma once

#include "Vellora/model/GenericProcess.h"

#include <QtCore/QUrl>

#include <functional>

namespace vellora {

// The first step of every job that needs frame luminances (a deflicker
// method, a forced reading or a table export): measures each frame (reusing
// values an earlier job measured, by URL) into the original luminances, then
// smooths them into the expected luminances the deflicker correction aims at.
// A frame that cannot be measured only lacks its value.
class DeflickeringProcess : public GenericProcess {
public:
    // Measures one frame file; throws when it cannot.
    using Measurer = std::function<double(const QUrl&)>;
    // Frames measured together: one status check and one write per chunk.
    static constexpr long long chunkSize = 5;

    explicit DeflickeringProcess(std::shared_ptr<ProcessState> state);
    DeflickeringProcess(std::shared_ptr<ProcessState> state, Measurer measurer);

    void perform() override;

    // The smoothed target of each frame, by URL (the later of two frames with
    // the same URL wins): `passes` moving averages over `window` frames, done
    // in place, a missing measurement counting as 0.5.
    static ProcessStateData::Luminances computeExpectedLuminances(const ProcessStateData& data);

private:
    void readLuminances();
    void updateExpectedLuminances();

    Measurer measurer;
};

} // namespace vellora
