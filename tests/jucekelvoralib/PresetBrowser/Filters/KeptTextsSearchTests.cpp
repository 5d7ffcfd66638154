// The search answered from the texts kept with the kept rows, against the index's statements
// as they stand (FillSearchFound, and the filter query's own text) on the same library: the
// same keys and ranks for every kind of pattern (one run, runs with wildcards, fewer than
// three characters, the paused index's pass, LIKE's case rules, malformed bytes), and the same
// result rows while the library changes between searches.

#include "BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchTexts.h"

#include <sstream>

namespace
{
using namespace BrowserTest;

std::string Printable(const std::string& text)
{
    std::ostringstream out;
    for (const unsigned char c : text)
        if (c >= 0x20 && c < 0x7F)
            out << c;
        else
            out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    return out.str();
}

class KeptTextsSearchTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields pad;
        pad.mType = "Pad";
        pad.mComment = "a soft pad";
        pad.mTags = {"Dark", "Warm"};
        WritePreset("Pack", "Warm Pad 1", pad);
        WritePreset("Pack", "PAD warm", pad);
        SPresetFields comment;
        comment.mComment = "pad warm  and wide";
        comment.mSoundDesigner = "Bo Kay";
        WritePreset("Other", "Commented", comment);
        SPresetFields tagged;
        tagged.mTags = {"Pad", "Pad Warm", "\xC3\x89volving"};
        WritePreset("Other", "Tagged", tagged);
        SPresetFields golden;
        golden.mComment = "Golden hour";
        golden.mTags = {"Gold"};
        WritePreset("Other", "Golden Bell", golden);
        WritePreset("Pack", "Pod's", {});
        WritePreset("Pack", "100% Bass_1", {});
        WritePreset("Pack", "\"Quoted\" lead", {});
        WritePreset("Pack", "\xC3\xA9" "cho", {});
        WritePreset("Pack", "\xC3\x89" "cho", {});
        mController = Make();
        mController->Initialize(true, false, false);
        ASSERT_TRUE(mController->GetModel().mSearchIndexReady);
    }

    // The keys and ranks the index's statements write, in key order.
    LeanRows::SFoundKeys IndexAnswer(const std::string& pattern)
    {
        EXPECT_EQ(FillSearchFound(Db(), pattern), 0) << Printable(pattern);
        Database::Rows rows;
        EXPECT_EQ(Db().ExecuteRows("SELECT key_id, rank FROM temp.search_found ORDER BY key_id", {}, rows), 0);
        LeanRows::SFoundKeys found;
        for (const auto& row : rows)
            found.emplace_back(std::stoll(*row[0]), std::stoi(*row[1]));
        return found;
    }

    // The result rows of a search as the list holds them, and whether it wrote nothing (the
    // kept texts answered it).
    std::vector<std::string> Search(const std::string& text, int32_t sort, int32_t secondary, bool* wroteNothing)
    {
        Database& database = mController->GetModel().mDatabase;
        const uint64_t changes = database.ExecuteCount("SELECT total_changes()");
        mController->Query().BuildFilterQuery(text, false, false, false, false, false, sort, false, secondary, false);
        if (wroteNothing != nullptr)
            *wroteNothing = database.ExecuteCount("SELECT total_changes()") == changes;
        std::vector<std::string> rows;
        for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
            rows.push_back(std::to_string(entry.key) + " " + entry.id.mName + " " + entry.filePath);
        return rows;
    }
    // The filter query's own text run again: its keys in its order.
    std::vector<int64_t> KeysOfTheLastQuery()
    {
        const SSqlFragment& query = mController->Query().GetLastFilterQuery();
        Database::Rows rows;
        EXPECT_EQ(mController->GetModel().mDatabase.ExecuteRows(query.mText, query.mValues, rows), 0);
        std::vector<int64_t> keys;
        for (const auto& row : rows)
            keys.push_back(std::stoll(*row[4]));
        return keys;
    }
    std::vector<int64_t> KeysOfTheList()
    {
        std::vector<int64_t> keys;
        for (const PresetBrowserEntry& entry : mController->GetModel().mEntries)
            keys.push_back(entry.key);
        return keys;
    }

    std::unique_ptr<TestController> mController;
};

// Patterns as the browser makes them (ASCII lowered, blanks out, "%" around), and a few it
// passes on as typed.
const std::vector<std::string> kPatterns = {
    "%pad%", "%warmpad%", "%padwarm%", "%golden%", "%gold%", "%a%", "%ab%", "%%", "%_%", "%p_d%", "%pad%warm%",
    "%100%bass_1%", "%bass\\_1%", "%'%", "%d's%", "%\"quoted\"%", "%\"%", "%\xC3\xA9%", "%\xC3\xA9" "c%",
    "%\xC3\xA9" "cho%", "%\xC3\x89" "cho%", "%\xC3\x89volving%", "%dark%", "%zzz%", "pad%", "%pad", "warmpad1",
    "%_a_%", "%o%d%", "_cho", "%\xC3\xA9_ho", "%" + std::string(200, 'a') + "%"};
// A lead byte alone, a continuation byte alone.
const std::vector<std::string> kMalformedPatterns = {"%\xC3%", "%\xA9%", "%a\xC3%"};

TEST_F(KeptTextsSearchTest, TheKeptTextsFindTheKeysAndRanksOfTheIndexForEveryKindOfPattern)
{
    const auto check = [&](const char* state, bool malformedText) {
        LeanRows::SearchTexts texts;
        ASSERT_TRUE(texts.Read(Db(), 1));
        const bool paused = SearchIndexPaused(Db());
        for (const std::string& pattern : kPatterns)
        {
            // Trigram phrases over malformed texts are the index's to answer.
            const bool declined = malformedText && !paused && !SearchIndexQuery(pattern).mPhrases.empty();
            LeanRows::SFoundKeys found;
            ASSERT_EQ(texts.Find(Db(), pattern, found), !declined) << state << " " << Printable(pattern);
            if (!declined)
                EXPECT_EQ(found, IndexAnswer(pattern)) << state << " " << Printable(pattern);
        }
        for (const std::string& pattern : kMalformedPatterns)
        {
            LeanRows::SFoundKeys found;
            EXPECT_FALSE(texts.Find(Db(), pattern, found)) << state << " " << Printable(pattern);
        }
    };
    check("as made", false);
    ASSERT_EQ(PauseSearchIndex(Db()), 0);
    check("paused", false);
    // A text SQLite reads as malformed UTF-8 (a lead byte with two continuation bytes), in
    // the presets' rows while paused, then in both indexes.
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET comment = CAST(X'61C3A9A9626F6C64' AS TEXT) WHERE name = 'Pod''s'",
                           nullptr, nullptr),
              0);
    check("paused, malformed", true);
    ASSERT_TRUE(ResumeSearchIndex(Db()));
    check("malformed", true);
}

TEST_F(KeptTextsSearchTest, TheListOfASearchInMemoryIsThatOfTheIndexAndFollowsTheLibrary)
{
    const std::vector<std::string> texts = {"pad", "Pad warm", "golden", "gold", "a", "%", "_", "'", "\xC3\xA9" "cho",
                                            "\xC3\x89" "cho", "dark", "pad%warm", "zzz", "bass_1", "moved", "fresh",
                                            "brand new", "sparkle"};
    const auto compare = [&](const char* step) {
        // A refilter without a search keeps the rows the searches are then answered from.
        Search("", 1, 3, nullptr);
        for (const auto& [sort, secondary] : {std::pair<int32_t, int32_t>{1, 3}, {3, 1}, {5, 0}, {1, 0}})
            for (const std::string& text : texts)
            {
                const std::string what = std::string(step) + " '" + Printable(text) + "' sort " +
                                         std::to_string(sort) + "/" + std::to_string(secondary);
                bool inMemory = false;
                const std::vector<std::string> rows = Search(text, sort, secondary, &inMemory);
                EXPECT_TRUE(inMemory) << what;
                // The text names the found keys' table: run again it gives the list's rows.
                EXPECT_EQ(KeysOfTheLastQuery(), KeysOfTheList()) << what;
                mController->Query().SetFilterFastPaths(false);
                EXPECT_EQ(Search(text, sort, secondary, nullptr), rows) << what;
                mController->Query().SetFilterFastPaths(true);
            }
    };
    compare("as made");
    EXPECT_EQ(Search("golden", 1, 3, nullptr).size(), 1u);

    // Renamed: found under its new name, no more under the old one, right after the change
    // (the kept rows then serve nothing) and once they are read again.
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET name = 'Moved Away' WHERE name = 'Golden Bell'", nullptr, nullptr), 0);
    const std::vector<std::string> moved = Search("moved", 1, 3, nullptr);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(moved[0].find("Moved Away"), std::string::npos);
    compare("renamed");
    const std::vector<std::string> byComment = Search("golden", 1, 3, nullptr);
    ASSERT_EQ(byComment.size(), 1u);
    EXPECT_NE(byComment[0].find("Moved Away"), std::string::npos);

    // Added.
    SPresetFields fields;
    fields.mComment = "fresh";
    const std::string path = WritePreset("Pack", "Brand New", fields);
    PresetDataId id;
    id.mName = "Brand New";
    id.mPack = "Pack";
    id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    id.mType = "Bass";
    id.mSubtype = "Sub Bass";
    id.mSoundDesigner = "Ann";
    id.mComment = "fresh";
    ASSERT_TRUE(mController->AddOrUpdatePresetFile(id, path, 7, false));
    compare("added");
    EXPECT_EQ(Search("fresh", 1, 3, nullptr).size(), 1u);
    EXPECT_EQ(Search("brand new", 1, 3, nullptr).size(), 1u);

    // A tag linked to two presets: they are found by it, after those found by name.
    ASSERT_EQ(Db().execute("INSERT INTO Tags (name) VALUES ('Sparkle')", nullptr, nullptr), 0);
    ASSERT_EQ(Db().execute("INSERT INTO Preset_Tags (preset_key, tag_key) SELECT key_id, (SELECT key_id FROM Tags "
                           "WHERE name = 'Sparkle') FROM Preset_Id WHERE name IN ('Commented', 'Tagged')",
                           nullptr, nullptr),
              0);
    compare("tag linked");
    EXPECT_EQ(Search("sparkle", 1, 3, nullptr).size(), 2u);
}
} // namespace
