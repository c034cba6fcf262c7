/*
 * Pins down the JSON form of the document sections and the order in which they are stepped
 * through. Encoding and decoding go by raw values, some of which differ from the enumerator names,
 * so renaming an enumerator must leave its string alone.
 */
#include "Vellora/model/DocumentContentSection.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

using vellora::DocumentContentSection;

TEST(DocumentContentSection, CodesAsItsRawValue)
{
    // The quotes inside the raw literals belong to the JSON text. Two strings differ from their
    // enumerators: frames is coded as "importer" and preview as "speed".
    const struct {
        DocumentContentSection section;
        const char* json;
    } cases[] = {
        {DocumentContentSection::frames, R"("importer")"},     {DocumentContentSection::transforms, R"("transforms")"},
        {DocumentContentSection::adjustments, R"("adjustments")"}, {DocumentContentSection::blending, R"("blending")"},
        {DocumentContentSection::preview, R"("speed")"},       {DocumentContentSection::export_, R"("export")"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(corvane::JSONEncoder().encode(test.section), QByteArray(test.json));
        EXPECT_EQ(corvane::JSONDecoder().decode<DocumentContentSection>(QByteArray(test.json)), test.section);
    }
    const auto all = DocumentContentSection::allCases();
    // A set drops repeats, so a list of six with one section entered twice would give 5 here.
    const std::unordered_set<DocumentContentSection> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 6u);
}

TEST(DocumentContentSection, AnythingButARawValueFailsToDecode)
{
    // The first two are enumerator names, not raw values, and "Speed" differs from a valid value
    // just in its capital letter.
    for (const char* json : {R"("preview")", R"("frames")", R"("Speed")", R"("")"}) {
        SCOPED_TRACE(json);
        try {
            corvane::JSONDecoder().decode<DocumentContentSection>(QByteArray(json));
            ADD_FAILURE() << "decoded";
        } catch (const corvane::DecodingError& error) {
            EXPECT_EQ(error.kind(), corvane::DecodingError::Kind::dataCorrupted);
            EXPECT_EQ(error.debugDescription(), "Raw value mismatch");
        }
    }
    // A number fails earlier than a wrong string: the JSON type is already unfit, hence a
    // different error kind.
    try {
        corvane::JSONDecoder().decode<DocumentContentSection>(QByteArray("3"));
        ADD_FAILURE() << "decoded";
    } catch (const corvane::DecodingError& error) {
        EXPECT_EQ(error.kind(), corvane::DecodingError::Kind::typeMismatch);
    }
}

TEST(DocumentContentSection, StepsThroughTheSectionsInOrder)
{
    std::vector<DocumentContentSection::Case> forward;
    // The loop ends when next() has no section to give after export_; a next() that wrapped round
    // to the start would keep it running for ever.
    for (std::optional<DocumentContentSection> section = DocumentContentSection::frames; section; section = section->next())
        forward.push_back(*section);
    EXPECT_EQ(forward, (std::vector<DocumentContentSection::Case>{DocumentContentSection::frames, DocumentContentSection::transforms,
                                                                  DocumentContentSection::adjustments, DocumentContentSection::blending,
                                                                  DocumentContentSection::preview, DocumentContentSection::export_}));
    std::vector<DocumentContentSection::Case> backward;
    // Inserting at the front turns the backward walk round, so it can be compared with the forward
    // list directly.
    for (std::optional<DocumentContentSection> section = DocumentContentSection::export_; section; section = section->previous())
        backward.insert(backward.begin(), *section);
    EXPECT_EQ(backward, forward);
}
