/*
 * Ties the three parts of a stored profile to their coding keys in one table, fields(), and takes
 * comparison, encoding and decoding from it. A decoded record starts as a default one and is
 * filled through the table, and two records are equal when diff finds no key whose members differ.
 */
#pragma once

#include "Vellora/model/TimelapseEdition.h"

#include "Corvane/foundation/coding/RecordFields.h"
#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <set>
#include <tuple>

namespace vellora {

// What a profile holds: a name, a free description and a copy of a
// time-lapse's edit settings. All three members are required when decoding.
struct ProfileRecord {
    struct CodingKeyCases {
        enum Case { name, description, edition };
        static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{
            {{name, "name"}, {description, "description"}, {edition, "edition"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    QString name;
    QString description;
    TimelapseEdition edition;

    // A member left out of this tuple would be neither compared, written nor read, so a new one
    // needs a key case, a raw value and a line here.
    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::name), &ProfileRecord::name),
            field(CodingKeys(CodingKeys::description), &ProfileRecord::description),
            field(CodingKeys(CodingKeys::edition), &ProfileRecord::edition),
        };
    }

    std::set<CodingKeys> diff(const ProfileRecord& other) const { return corvane::recordFields::diff(*this, other); }
    friend bool operator==(const ProfileRecord& left, const ProfileRecord& right) { return left.diff(right).empty(); }

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    static ProfileRecord decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, ProfileRecord()); }
};

} // namespace vellora
