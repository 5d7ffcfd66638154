/*
 * Covers finding instruments by name, counting and placing the entries of an instrument list, and
 * building product links. Lists hold indices as text. An instrument listed separately by variation
 * takes one entry per variation, and the counts and positions both have to follow that.
 */
#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace JuceKelvoraLib;

// Case and trailing spaces matter, and 0 means no match. "Quodeck" belongs to both 1 and 60, and
// the lower index is returned.
TEST(InstrumentLookups, NamesAreMatchedExactly)
{
    const struct
    {
        const char* mText;
        InstrumentId mByName;
        InstrumentId mByFullName;
    } cases[] = {
        {"Vexo", 51, 0},
        {"vexo", 0, 0},
        {"Vexo V", 0, 51},
        {"Vexo V ", 0, 0},
        {"Quodeck", 1, 0},
        {"Quodeck V", 0, 60},
        {"Quodeck 4", 0, 1},
        {"", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(FindInstrumentIdByName(c.mText), c.mByName);
        EXPECT_EQ(FindInstrumentIdByFullName(c.mText), c.mByFullName);
    }
}

// The count starts at 1 and a repeated index adds nothing: {"16", "51"} gives 1 + 2 + 1 = 4. A
// leading space is accepted, text without a number throws.
TEST(InstrumentLookups, CountsSeparatelyListedVariations)
{
    EXPECT_EQ(CountInstrumentEntries({}), 1);
    EXPECT_EQ(CountInstrumentEntries({"51"}), 2);
    EXPECT_EQ(CountInstrumentEntries({"51", "51"}), 2);
    EXPECT_EQ(CountInstrumentEntries({"0"}), 1);
    EXPECT_EQ(CountInstrumentEntries({"16", "51"}), 4); // 16: upright and grand
    EXPECT_EQ(CountInstrumentEntries({" 20"}), 2);      // 20 is listed once
    EXPECT_THROW(CountInstrumentEntries({"abc"}), std::invalid_argument);
}

namespace
{
struct SPositionCase
{
    InstrumentId mId;
    int32_t mVariation;
    int32_t mPosition;
    const char* mLabel;
};

void ExpectPositions(const std::vector<std::string>& list, const std::vector<SPositionCase>& cases)
{
    for (const SPositionCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mId << "/" << c.mVariation);
        const SInstrumentListPosition position = GetInstrumentEntryPosition(list, c.mId, c.mVariation);
        EXPECT_EQ(position.mPosition, c.mPosition);
        EXPECT_EQ(position.mLabel, c.mLabel);
    }
}
} // namespace

// Positions start at 1 and follow ascending index, not list order: 51 comes before 60 although it
// is listed second. An instrument not in the list gets position 0 and an empty label.
TEST(InstrumentLookups, PositionAndLabelInAList)
{
    ExpectPositions({"60", "51"}, {{60, 0, 2, "Quodeck"}, {51, 0, 1, "Vexo"}, {7, 0, 0, ""}, {0, 0, 0, ""}});
}

// In index order 16 takes positions 1 and 2, 28 takes 3 and 4, and 51 follows at 5.
TEST(InstrumentLookups, SeparatelyListedInstrumentTakesOnePositionPerVariation)
{
    ExpectPositions({"51", "16", "28"}, {
                                            {16, 0, 1, "Piano Upright"},
                                            {16, 1, 2, "Piano Grand"},
                                            {16, 2, 1, "Pellan"}, // out of range: base name, first position
                                            {16, -1, 1, "Pellan"},
                                            {28, 1, 4, "Piano Grand"},
                                            {51, 0, 5, "Vexo"},
                                        });
}

TEST(InstrumentLookups, LinksAndQueryInstrument)
{
    EXPECT_EQ(GetInstrumentResourcesUrl(51), std::string(kProductPagesAddress) + "vexo-v/resources");
    EXPECT_EQ(GetInstrumentFaqUrl(51), std::string(kProductPagesAddress) + "vexo-v/faq");
    // Index 99 has no entry and so an empty link name, which leaves "/faq" directly after the
    // address.
    EXPECT_EQ(GetInstrumentFaqUrl(99), std::string(kProductPagesAddress) + "/faq");
    EXPECT_EQ(std::string(kProductPagesAddress).substr(std::strlen(kProductPagesAddress) - 10), "/products/");
    // These host other instruments, so a query gets kInstrumentCount, which is no entry's index,
    // in place of their own.
    for (InstrumentId container : {1u, 50u, 60u})
        EXPECT_EQ(ToQueryInstrument(container), kInstrumentCount);
    EXPECT_EQ(ToQueryInstrument(51), 51u);
    EXPECT_EQ(GetProductDisplayName(), "Vexo V");
}
