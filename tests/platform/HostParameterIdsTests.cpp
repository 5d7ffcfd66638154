// The check of the host ids against the committed list, on the rows the list itself gives
// and the loader's rows after them, with one row added or renamed.
#include "HostParameterIds.h"

#include "CoreTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace
{
using namespace BundleTest;
using ::testing::HasSubstr;

// The list's rows numbered by their places, as the host numbers the description, the
// loader's rows after them.
std::vector<SHostRow> HostRowsOf(const std::vector<SListedRow>& listed)
{
    // mHeld becomes mAutomatable, so the flags agree with the list. The listed id is ignored here:
    // ids come from position, once the loader's titles have been appended.
    std::vector<SHostRow> rows;
    for (const SListedRow& row : listed)
        rows.push_back({0, row.mTitle, row.mHeld});
    // kFirstLoaderRow has to lead, because the comparison stops at that title.
    for (const char* loader : {kFirstLoaderRow, "MPE_PitchBend_0", "MIDI CC helper 0 [1]"})
        rows.push_back({0, loader, true});
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].mId = static_cast<uint32_t>(i);
    return rows;
}

// A title that is not found gives rows.size(), which callers must rule out before using the place
// as an index.
size_t PlaceOf(const std::vector<SHostRow>& rows, const std::string& title)
{
    return static_cast<size_t>(
        std::find_if(rows.begin(), rows.end(), [&](const SHostRow& row) { return row.mTitle == title; }) -
        rows.begin());
}

TEST(HostParameterIdsTest, TheCommittedListReadsAndALineItCannotReadIsNamed)
{
    std::string error;
    const std::vector<SListedRow> listed = ReadHostIdList(CoreTest::ReadFile(CommittedHostIdListPath()), error);
    EXPECT_EQ(error, "");
    ASSERT_FALSE(listed.empty());
    // Catches a committed id that does not match its row's place, as HostRowsOf numbers by place
    // alone.
    EXPECT_TRUE(HostIdChanges(HostRowsOf(listed), listed).empty());
    // The valid first line is dropped along with the bad second one.
    EXPECT_TRUE(ReadHostIdList("4 Cutoff\nCutoff\n", error).empty());
    EXPECT_EQ(error, "line 2 is neither \"<id> <title>\" nor \"- <title>\": Cutoff");
}

TEST(HostParameterIdsTest, ARowThatMovesAHeldIdFailsNamingIt)
{
    std::string error;
    const std::vector<SListedRow> listed = ReadHostIdList(CoreTest::ReadFile(CommittedHostIdListPath()), error);
    ASSERT_EQ(error, "");
    struct SCase
    {
        const char* mName;
        const char* mInsertedBefore; // null: nothing inserted
        // Used for the inserted row; a rename leaves the row's flag alone.
        bool mAutomatable;
        const char* mRenamed; // null: nothing renamed
        const char* mNewTitle;
        const char* mFirstChange; // null: the check passes
    };
    // Inserting Drive before Cutoff gives it id 4 and pushes Cutoff to 5, so id 4 is reported. An
    // automatable row before Meter passes, because no held row follows to be moved and new
    // automatable rows are not reported; a read-only one enters the ordered title list and shows
    // there.
    const SCase cases[] = {
        {"a row before Cutoff", "Cutoff", true, nullptr, nullptr, "id 4 was \"Cutoff\", now \"Drive\""},
        {"a row before Meter", "Meter", true, nullptr, nullptr, nullptr},
        {"a read-only row before Meter", "Meter", false, nullptr, nullptr, "\"Drive\", \"Meter\", \"GUI Size\""},
        {"a read-only row after GUI Size", kFirstLoaderRow, false, nullptr, nullptr,
         "\"Meter\", \"GUI Size\", \"Drive\""},
        {"Cutoff renamed", nullptr, false, "Cutoff", "Filter Cutoff", "id 4 was \"Cutoff\", now \"Filter Cutoff\""},
        {"Meter renamed", nullptr, false, "Meter", "Level", "\"Meter\", \"GUI Size\", now"},
        {"the description ends unseen", nullptr, false, kFirstLoaderRow, "VST_ProgramChange_1",
         "the loader's first row \"VST_ProgramChange_0\" is missing"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::vector<SHostRow> rows = HostRowsOf(listed);
        if (c.mInsertedBefore != nullptr)
        {
            const size_t place = PlaceOf(rows, c.mInsertedBefore);
            ASSERT_LT(place, rows.size());
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place), SHostRow{0, "Drive", c.mAutomatable});
            // Ids follow places, so the rows after the inserted one all move up by one.
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i].mId = static_cast<uint32_t>(i);
        }
        if (c.mRenamed != nullptr)
        {
            const size_t place = PlaceOf(rows, c.mRenamed);
            ASSERT_LT(place, rows.size());
            // The id stays, so a held row is still found by id and differs by title.
            rows[place].mTitle = c.mNewTitle;
        }
        const std::vector<std::string> changes = HostIdChanges(rows, listed);
        if (c.mFirstChange == nullptr)
            EXPECT_THAT(changes, ::testing::IsEmpty());
        else
        {
            ASSERT_FALSE(changes.empty());
            // Later changes are not checked: inserting before Cutoff also shifts any held rows
            // below it.
            EXPECT_THAT(changes.front(), HasSubstr(c.mFirstChange));
        }
    }
}
} // namespace
