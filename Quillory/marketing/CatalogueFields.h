#pragma once

#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"

namespace quillory {

// Coding and comparison of a catalogue record from its one field table,
//     template <typename Self, typename Visit>
//     static void forEachField(Self& record, Visit&& visit); // visit(key, field)
// Every field is required when read; only the table's fields are compared.
struct CatalogueFields {
    template <typename Record>
    static Record decode(const corvane::KeyedDecoder& container)
    {
        Record record;
        Record::forEachField(record, [&](const char* key, auto& field) { container.implicitDecode(key, field); });
        return record;
    }

    template <typename Record>
    static void encode(const Record& record, corvane::KeyedEncoder& container)
    {
        Record::forEachField(record, [&](const char* key, const auto& field) { container.encode(key, field); });
    }

    template <typename Record>
    static bool equal(const Record& first, const Record& second)
    {
        corvane::KeyedEncoder firstFields;
        corvane::KeyedEncoder secondFields;
        encode(first, firstFields);
        encode(second, secondFields);
        return firstFields.json() == secondFields.json();
    }
};

} // namespace quillory
