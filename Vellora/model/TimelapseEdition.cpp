/*
 * Carries out each operation on the edit settings by passing it to the parts concerned and joining
 * what they return, steps by union and rows by appending.
 */
#include "Vellora/model/TimelapseEdition.h"

namespace vellora {

TimelapseEdition::TimelapseEdition()
{
    // Decoding starts from the other constructor, so remembered values do not enter a decoded
    // edition.
    contentEncoding.restoreRestorableData();
    metadataInfo.restoreRestorableData();
}

RenderingSteps TimelapseEdition::stepDiff(const TimelapseEdition& other) const
{
    return imageTransform.stepDiff(other.imageTransform) | colorAdjustment.stepDiff(other.colorAdjustment)
        | imageDeflickering.stepDiff(other.imageDeflickering) | imageBlending.stepDiff(other.imageBlending)
        | contentEncoding.stepDiff(other.contentEncoding) | metadataInfo.stepDiff(other.metadataInfo);
}

std::vector<KeyValueEntry> TimelapseEdition::keyValueEntries() const
{
    std::vector<KeyValueEntry> rows;
    for (auto&& part : {imageTransform.keyValueEntries(), imageDeflickering.keyValueEntries(), imageBlending.keyValueEntries(),
                        colorAdjustment.keyValueEntries(), contentEncoding.keyValueEntries(), metadataInfo.keyValueEntries()})
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

void TimelapseEdition::saveRestorableData() const
{
    imageDeflickering.saveRestorableData();
    imageBlending.saveRestorableData();
    contentEncoding.saveRestorableData();
    metadataInfo.saveRestorableData();
}

void TimelapseEdition::restoreRestorableData()
{
    // Changes the parts in place, with no undo or notification; a time-lapse restores the same
    // four parts on a copy and assigns that through its setter.
    imageDeflickering.restoreRestorableData();
    imageBlending.restoreRestorableData();
    contentEncoding.restoreRestorableData();
    metadataInfo.restoreRestorableData();
}

} // namespace vellora
