// The metadata checks of one preset: flags, mode, type and subtype, designer, the template
// preset, pack membership, styles, the comment and the writing of pack and preset names.

#include "jucekelvoralib/src/sounddesign/PresetMetadataChecks.h"

#include "RuleTestSupport.h"

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace RuleTest
{
namespace
{
using Finding = std::pair<int32_t, std::string>;
using Findings = std::vector<Finding>;

// "Template" is accepted with an empty subtype list, which lets the cases tell a type without
// subtypes from "Bass", which needs one of its two.
const AcceptedValues kTypes = {{"Bass", {"Sub", "Acid"}}, {"Template", {}}};
const AcceptedValues kStyles = {{"Characteristics", {"Analog", "Dark"}}};
// Names are matched by case: "tester" is refused in the table below.
const std::set<std::string> kDesigners = {"Tester"};

// Flattens the container into pairs of kind and message, kind by kind and in filing order within a
// kind. Expected lists must follow the same order, since the vectors are compared element by
// element.
Findings FindingsOf(const PresetCheckResultContainer& container)
{
    Findings findings;
    for (const auto& [kind, results] : container.mResults)
        for (const PresetCheckResult& result : results)
            findings.emplace_back(kind, result.mMessage);
    return findings;
}

// A factory preset that meets every convention.
PresetData Conforming()
{
    // Each case changes this preset in a few fields, so a finding can be traced to that change.
    // Instrument 51 has none of the exceptions tested for 17, 22, 26 and 60.
    PresetData preset;
    preset.mId.mName = "Warm Pad";
    preset.mId.mPack = "Night Drive";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mFactory = true;
    preset.mId.mSoundDesigner = "Tester";
    preset.mId.mType = "Bass";
    preset.mId.mSubtype = "Sub";
    preset.mId.mComment = "A warm pad for evening songs.";
    preset.mId.mCharacteristics["Characteristics"] = {"Analog"};
    return preset;
}

// full name / Factory or User / pack / name, as the messages write it.
std::string PathOf(const PresetDataId& id)
{
    std::string path = GetInstrumentFullName(static_cast<InstrumentId>(id.mInstrumentIndex)) + "/" +
                       (id.mFactory ? "Factory" : "User");
    // Empty parts are left out together with their slash, so a preset with neither pack nor name
    // ends in "/Factory" or "/User".
    if (!id.mPack.empty())
        path += "/" + id.mPack;
    if (!id.mName.empty())
        path += "/" + id.mName;
    return path;
}

// One row of the table: a change to the conforming preset and the findings it must cause. Both
// lists are compared in full, so an extra finding fails the case too.
struct SMetadataCase
{
    const char* mInput;
    std::function<void(PresetDataId&)> mChange;
    // Messages are completed with the preset's path: a text ending in "file " gets it added,
    // an empty text stands for the path alone.
    Findings mErrors;
    Findings mWarnings;
    bool mRepaired = false;
};

// "Invalid Type Nope for file " receives the path, while "22characters max" and "Night_Drive" stay
// as they are. The size test comes first because size() - 5 would wrap around for shorter texts.
Findings Completed(Findings findings, const std::string& path)
{
    for (Finding& finding : findings)
        if (finding.second.empty() ||
            (finding.second.size() >= 5 && finding.second.compare(finding.second.size() - 5, 5, "file ") == 0))
            finding.second += path;
    return findings;
}
} // namespace

class MetadataTest : public RulesTest
{
protected:
    // The checks on a fresh pair of containers, the preset's own pack being the run's.
    void Check(PresetData& preset, const std::vector<std::string>& validPacks)
    {
        // Cleared on each call, so a test may call Check several times and see only the findings
        // of the last one.
        mErrors.Clear();
        mWarnings.Clear();
        mRepaired = false;
        CheckPresetMetadata(mErrors, mWarnings, preset, kTypes, kStyles, validPacks, 7, &mRepaired, kDesigners);
    }
};

TEST_F(MetadataTest, Table)
{
    // The limits sit between neighbouring cases: a pack of 22 bytes passes and one of 23 does not;
    // a comment of 19 characters is kind 11, while 21 pass. A comment that is one letter after
    // trimming is kind 12 alone. In names, "wBass" and "d'Or" pass, but "wbass" and "dOr" do not,
    // and two bad words still give one finding.
    const std::vector<SMetadataCase> cases = {
        {"conforming", [](PresetDataId&) {}, {}, {}},
        {"instrument 17",
         [](PresetDataId& id) {
             // Resets the whole record, so type, designer and styles are gone as well. Instrument
             // 17 is exempt from all of these checks, or the case would list findings.
             id = PresetDataId();
             id.mInstrumentIndex = 17;
             id.mFavorite = true;
             id.mName = "bad_( name )";
         },
         {},
         {}},
        {"a user favourite",
         [](PresetDataId& id) {
             // Both flags are filed separately, as kinds 7 and 8, and this is the one row that
             // sets the repaired flag.
             id.mFactory = false;
             id.mFavorite = true;
         },
         {{7, ""}, {8, ""}},
         {},
         true},
        {"60 single", [](PresetDataId& id) { id.mInstrumentIndex = 60; }, {{23, ""}}, {}},
        {"60 multi",
         [](PresetDataId& id) {
             // The same instrument without mode 1 is filed as kind 23 in the row above.
             id.mInstrumentIndex = 60;
             id.mMode = 1;
         },
         {},
         {}},
        {"Template with an empty subtype",
         [](PresetDataId& id) {
             id.mType = "Template";
             id.mSubtype.clear();
         },
         {},
         {}},
        {"Bass with an empty subtype",
         [](PresetDataId& id) { id.mSubtype.clear(); },
         {{15, "Invalid SubType  [Type:Bass] for file "}},
         {}},
        {"unknown subtype", [](PresetDataId& id) { id.mSubtype = "Pad"; }, {{15, "Invalid SubType Pad [Type:Bass] for file "}}, {}},
        {"unknown type: no subtype check",
         [](PresetDataId& id) { id.mType = "Nope"; },
         {{14, "Invalid Type Nope for file "}},
         {}},
        {"26 single, subtype outside",
         [](PresetDataId& id) {
             // "Pad" is not a subtype of "Bass" and is refused for instrument 51, but a single of
             // 26 may use subtypes outside the table.
             id.mInstrumentIndex = 26;
             id.mSubtype = "Pad";
         },
         {},
         {}},
        {"unknown designer", [](PresetDataId& id) { id.mSoundDesigner = "tester"; },
         {{16, "Invalid Sound Designer tester for file "}}, {}},
        {"empty designer", [](PresetDataId& id) { id.mSoundDesigner.clear(); },
         {{16, "Invalid Sound Designer  for file "}}, {}},
        {"Default of another type",
         [](PresetDataId& id) {
             // A preset named "Default" must be a Template without a subtype. "Bass" and "Sub" are
             // valid in themselves, so both findings come from the name. The styles are cleared to
             // keep kind 18 out of this case.
             id.mName = "Default";
             id.mCharacteristics.clear();
         },
         {{14, "Expected Type:Template for file "}, {15, "Expected empty Subtype for file "}},
         {}},
        {"Default template with styles",
         [](PresetDataId& id) {
             id.mName = "Default";
             id.mType = "Template";
             id.mSubtype.clear();
             // Now there are two categories, one with a value and one empty, yet a single finding
             // covers them. For other presets each refused value is filed, as the next two rows
             // show.
             id.mCharacteristics["Genres"] = {};
         },
         {{18, "Expected empty characs for file "}},
         {}},
        {"one value not accepted",
         [](PresetDataId& id) { id.mCharacteristics["Characteristics"] = {"Analog", "Shiny"}; },
         {{18, "Characteristics|Shiny for file "}},
         {}},
        {"unknown category",
         [](PresetDataId& id) { id.mCharacteristics["Moods"] = {"Calm", "Dark"}; },
         {{18, "Moods|Calm for file "}, {18, "Moods|Dark for file "}},
         {}},
        {"comment of one letter between spaces", [](PresetDataId& id) { id.mComment = " a "; }, {}, {{12, ""}}},
        {"26 characters, lower-case start, letter end",
         [](PresetDataId& id) { id.mComment = "a warm pad for quiet songs"; },
         {},
         {{0, ""}, {1, ""}}},
        {"21 characters, digit start", [](PresetDataId& id) { id.mComment = "80s pad for songs ok."; }, {}, {}},
        {"19 characters", [](PresetDataId& id) { id.mComment = "Warm pad for songs."; }, {}, {{11, ""}}},
        {"first byte of 128 or more", [](PresetDataId& id) { id.mComment = "\xC3\x89lan for a warm pad here."; }, {},
         {{0, ""}}},
        {"pack with a lower-case word",
         [](PresetDataId& id) { id.mPack = "Deep of night"; },
         {{10, "Pack Deep of night for file "}},
         {}},
        {"pack with small words only", [](PresetDataId& id) { id.mPack = "Sound of the Sea"; }, {}, {}},
        {"pack of 22 bytes", [](PresetDataId& id) { id.mPack = "Twenty Two Bytes Packs"; }, {}, {}},
        {"pack of 23 bytes", [](PresetDataId& id) { id.mPack = "Twenty Three Bytes Pack"; }, {{13, "22characters max"}}, {}},
        {"pack with an underscore", [](PresetDataId& id) { id.mPack = "Night_Drive"; }, {{6, "Night_Drive"}}, {}},
        {"spaces inside parentheses", [](PresetDataId& id) { id.mName = "Pad ( One )"; }, {{2, ""}, {3, ""}}, {}},
        {"name with an underscore", [](PresetDataId& id) { id.mName = "Warm_Pad"; }, {{4, ""}}, {}},
        {"words that pass", [](PresetDataId& id) { id.mName = "wBass d'Or '80s (Dark) of \"Q\""; }, {}, {}},
        {"a lower-case first word", [](PresetDataId& id) { id.mName = "warm Pad"; }, {{5, ""}}, {}},
        {"w and d without their second letter", [](PresetDataId& id) { id.mName = "Pad wbass dOr"; }, {{5, ""}}, {}},
        {"empty name and pack",
         [](PresetDataId& id) {
             // The rules for writing names do not apply to empty ones.
             id.mName.clear();
             id.mPack.clear();
         },
         {},
         {}},
    };
    for (const SMetadataCase& metadata : cases)
    {
        SCOPED_TRACE(metadata.mInput);
        PresetData preset = Conforming();
        metadata.mChange(preset.mId);
        // The run's list holds the preset's own pack, so the membership check passes and does not
        // disturb the other rules.
        Check(preset, {preset.mId.mPack});
        // Built after the check, so it describes the record as the check left it.
        const std::string path = PathOf(preset.mId);
        EXPECT_EQ(FindingsOf(mErrors), Completed(metadata.mErrors, path));
        EXPECT_EQ(FindingsOf(mWarnings), Completed(metadata.mWarnings, path));
        EXPECT_EQ(mRepaired, metadata.mRepaired);
    }
}

TEST_F(MetadataTest, PackOutsideTheRunIsFiledAndMarksRepaired)
{
    PresetData preset = Conforming();
    // For an ordinary instrument a pack missing from the run's list is filed as kind 17 and also
    // sets the repaired flag, which the test for 22 and 26 expects to stay false.
    Check(preset, {"Other"});
    EXPECT_EQ(FindingsOf(mErrors), (Findings{{17, "Night Drive for file " + PathOf(preset.mId)}}));
    EXPECT_TRUE(mRepaired);
}

TEST_F(MetadataTest, EmptyTypeTableSkipsTheTypeChecks)
{
    PresetData preset = Conforming();
    preset.mId.mType = "Nope";
    mErrors.Clear();
    // Called directly, since Check would pass kTypes. With an empty table even the type "Nope" is
    // accepted.
    CheckPresetMetadata(mErrors, mWarnings, preset, {}, kStyles, {"Night Drive"}, 0, &mRepaired, kDesigners);
    EXPECT_TRUE(mErrors.mResults.empty());
}

// The comment is trimmed in the preset itself, partway through the checks. Findings copy the
// preset when they are filed, so kind 7 still has the old text and kind 11 the trimmed one. Moving
// the trimming earlier would change what the first findings show.
TEST_F(MetadataTest, EarlierFindingsKeepTheUntrimmedComment)
{
    PresetData preset = Conforming();
    preset.mId.mFactory = false;
    // Holds all six characters that isspace accepts in the "C" locale. Trimmed, the text has 19
    // characters and falls under the minimum length.
    const std::string untrimmed = " \t\n\v\f\rWarm pad for songs.\r\n ";
    preset.mId.mComment = untrimmed;
    Check(preset, {"Night Drive"});
    EXPECT_EQ(mErrors.mResults.at(7).at(0).mPreset.mId.mComment, untrimmed);
    EXPECT_EQ(mWarnings.mResults.at(11).at(0).mPreset.mId.mComment, "Warm pad for songs.");
    EXPECT_EQ(preset.mId.mComment, "Warm pad for songs.");
    // A byte of 128 or more is no space, whatever char's sign.
    preset.mId.mComment = "\xA0Warm pad for quiet songs.\xA0 ";
    // Only the plain space at the end goes. The bytes that remain are neither a valid start nor a
    // valid end, hence kinds 0 and 1.
    Check(preset, {"Night Drive"});
    EXPECT_EQ(preset.mId.mComment, "\xA0Warm pad for quiet songs.\xA0");
    EXPECT_EQ(FindingsOf(mWarnings), (Findings{{0, PathOf(preset.mId)}, {1, PathOf(preset.mId)}}));
}

TEST_F(MetadataTest, CommentOfInstrument26MayBeginWithTheIndexMark)
{
    PresetData preset = Conforming();
    preset.mId.mInstrumentIndex = 26;
    // After ".IN " the text goes on in lower case, and for 26 that is accepted as well. The same
    // comment is a bad start for instrument 51.
    preset.mId.mComment = ".IN a warm pad for the evening.";
    Check(preset, {"Night Drive"});
    EXPECT_TRUE(mWarnings.mResults.empty());
    preset.mId.mInstrumentIndex = 51;
    Check(preset, {"Night Drive"});
    EXPECT_EQ(FindingsOf(mWarnings), (Findings{{0, PathOf(preset.mId)}}));
}

TEST_F(MetadataTest, PacksOfEarlierRunsStayAcceptedFor22And26)
{
    for (const int32_t instrument : {22, 26})
    {
        SCOPED_TRACE(instrument);
        // The accepted packs outlive a call, and other tests run in the same process. Putting the
        // instrument into the name, as in "Run A22", keeps the two rounds of this loop apart.
        const std::string first = "Run A" + std::to_string(instrument);
        PresetData preset = Conforming();
        preset.mId.mInstrumentIndex = instrument;
        preset.mId.mPack = first;
        Check(preset, {first});
        EXPECT_TRUE(mErrors.mResults.empty());
        // This run lists only its own pack, yet the one from the call before is still accepted.
        Check(preset, {"Run B" + std::to_string(instrument)});
        EXPECT_TRUE(mErrors.mResults.empty());
        EXPECT_FALSE(mRepaired);
        // This pack was in no run, so it is filed, but for these two instruments the repaired flag
        // stays false.
        preset.mId.mPack = "Never Run" + std::to_string(instrument);
        Check(preset, {"Run B" + std::to_string(instrument)});
        EXPECT_EQ(FindingsOf(mErrors), (Findings{{17, preset.mId.mPack + " for file " + PathOf(preset.mId)}}));
        EXPECT_FALSE(mRepaired);
    }
    PresetData bells = Conforming();
    bells.mId.mInstrumentIndex = 26;
    // Accepted for a single of 26 although the run's list does not contain it.
    bells.mId.mPack = "BELLS";
    Check(bells, {"Night Drive"});
    EXPECT_TRUE(mErrors.mResults.empty());
    // A multi of 26 takes the run's packs only.
    PresetData multi = Conforming();
    multi.mId.mInstrumentIndex = 26;
    multi.mId.mMode = 1;
    multi.mId.mPack = "BELLS";
    Check(multi, {"Night Drive"});
    EXPECT_EQ(FindingsOf(mErrors), (Findings{{17, "BELLS for file " + PathOf(multi.mId)}}));
}

// The sets of accepted packs are shared between calls. Without synchronisation, two threads that
// add to them and search them at once would be a data race, which could lose a pack or crash.
TEST_F(MetadataTest, TwoValidationsAtOnceShareThePackSets)
{
    // Two plug-in instances validating packs of both instruments, each its own packs.
    auto validate = [](const std::string& instance, bool* allAccepted) {
        for (int run = 0; run < 200; ++run)
        {
            // Even runs use 22 and odd runs 26, so both instruments' sets are in use by both
            // threads.
            const int32_t instrument = run % 2 == 0 ? 22 : 26;
            // Each name is new, such as "First Run 0", so the shared sets keep growing while the
            // other thread uses them.
            const std::string pack = instance + " Run " + std::to_string(run);
            PresetData preset = Conforming();
            preset.mId.mInstrumentIndex = instrument;
            preset.mId.mPack = pack;
            // Containers, preset and flag are local to the run, which leaves the state inside the
            // check as what the threads share.
            PresetCheckResultContainer errors("");
            PresetCheckResultContainer warnings("");
            bool repaired = false;
            CheckPresetMetadata(errors, warnings, preset, kTypes, kStyles, {pack}, run, &repaired, kDesigners);
            *allAccepted = *allAccepted && errors.mResults.empty();
        }
    };
    bool first = true;
    bool second = true;
    // Each thread writes to its own flag through the pointer. The flags live in this function, so
    // both threads must be joined before it ends.
    std::thread one(validate, "First", &first);
    std::thread other(validate, "Second", &second);
    // Joining also orders the threads' writes before the reads below, so the flags need no lock.
    one.join();
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}
} // namespace RuleTest
