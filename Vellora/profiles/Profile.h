#pragma once

#include "Vellora/profiles/ProfileRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace vellora {

// A named copy of a time-lapse's edit settings that the user keeps and
// applies to other time-lapses. One instance is shared (std::shared_ptr) by
// the profile manager's list, the profiles window and the cell that shows it,
// so a rename through one holder is seen by all. Every write posts its change
// notification on the default centre, with the profile as sender, also when
// the value is unchanged. Main thread only.
class Profile {
public:
    static const std::string& didChangeNameNotification();
    static const std::string& didChangeDescriptionNotification();
    static const std::string& didChangeEditionNotification();

    // An empty name and description and the default edit settings.
    Profile() = default;
    explicit Profile(ProfileRecord record) : values(std::move(record)) {}

    const ProfileRecord& record() const { return values; }

    const QString& name() const { return values.name; }
    void setName(const QString& name);
    const QString& description() const { return values.description; }
    void setDescription(const QString& description);
    const TimelapseEdition& edition() const { return values.edition; }
    void setEdition(const TimelapseEdition& edition);

    // The six parts of the edition; writing one replaces only that part.
    const ImageTransform& imageTransform() const { return values.edition.imageTransform; }
    void setImageTransform(const ImageTransform& part) { setPart(&TimelapseEdition::imageTransform, part); }
    const ColorAdjustment& colorAdjustment() const { return values.edition.colorAdjustment; }
    void setColorAdjustment(const ColorAdjustment& part) { setPart(&TimelapseEdition::colorAdjustment, part); }
    const ImageDeflickering& imageDeflickering() const { return values.edition.imageDeflickering; }
    void setImageDeflickering(const ImageDeflickering& part) { setPart(&TimelapseEdition::imageDeflickering, part); }
    const ImageBlending& imageBlending() const { return values.edition.imageBlending; }
    void setImageBlending(const ImageBlending& part) { setPart(&TimelapseEdition::imageBlending, part); }
    const ContentEncoding& contentEncoding() const { return values.edition.contentEncoding; }
    void setContentEncoding(const ContentEncoding& part) { setPart(&TimelapseEdition::contentEncoding, part); }
    const MetadataInfo& metadataInfo() const { return values.edition.metadataInfo; }
    void setMetadataInfo(const MetadataInfo& part) { setPart(&TimelapseEdition::metadataInfo, part); }

    // The rows the profiles window lists: the edition's parts, without the name and description.
    std::vector<KeyValueEntry> keyValueEntries() const { return values.edition.keyValueEntries(); }

    // Same name, same description and no difference between the editions; identity is not compared.
    friend bool operator==(const Profile& left, const Profile& right) { return left.values == right.values; }

private:
    template <typename Part>
    void setPart(Part TimelapseEdition::*part, const Part& value)
    {
        values.edition.*part = value;
        postChange(didChangeEditionNotification());
    }
    void postChange(const std::string& name);

    ProfileRecord values;
};

// The values of `profiles`, in their order: what is encoded of a list.
std::vector<ProfileRecord> records(const std::vector<std::shared_ptr<Profile>>& profiles);

} // namespace vellora
