// The values the audio side moved a host parameter to, told apart when a host hands them back:
// the last one moved (to tell the host once), an earlier one or the one held before the moves
// (stale, also when handed back twice), and a value of the host's own.
#include "wrapperlib/src/VST3/Parts/AudioMovedHostValues.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using WrapperLib::AudioMovedHostValues;
using EHandedBack = AudioMovedHostValues::EHandedBack;

struct SHandBackCase
{
    const char* mName;
    std::vector<float> mMoved;
    std::vector<double> mHandedBack;
    std::vector<EHandedBack> mExpected;
};

TEST(AudioMovedHostValuesTest, AValueHandedBackIsTheLatestAStaleOneOrTheHostsOwn)
{
    const std::vector<SHandBackCase> cases{
        {"the last move, told once", {0.25f}, {0.25, 0.25}, {EHandedBack::kLatest, EHandedBack::kNone}},
        {"an earlier move twice, then the last", {0.25f, 0.5f, 0.75f}, {0.25, 0.25, 0.75},
         {EHandedBack::kStale, EHandedBack::kStale, EHandedBack::kLatest}},
        {"a later move handed back takes the earlier ones with it", {0.25f, 0.5f, 0.75f}, {0.5, 0.25, 0.75},
         {EHandedBack::kStale, EHandedBack::kNone, EHandedBack::kLatest}},
        {"the host's own value", {0.25f}, {0.3, 0.25}, {EHandedBack::kNone, EHandedBack::kLatest}},
        {"a value moved twice is the latest", {0.25f, 0.5f, 0.25f}, {0.25, 0.5}, {EHandedBack::kLatest, EHandedBack::kNone}},
        {"the float as the host's double", {0.1f}, {0.1, static_cast<double>(0.1f)},
         {EHandedBack::kNone, EHandedBack::kLatest}},
    };
    for (const SHandBackCase& each : cases)
    {
        SCOPED_TRACE(each.mName);
        AudioMovedHostValues moves;
        for (const float value : each.mMoved)
            moves.Note(7, value);
        std::vector<EHandedBack> answers;
        for (const double value : each.mHandedBack)
            answers.push_back(moves.TakeHandedBack(7, value));
        EXPECT_EQ(answers, each.mExpected);
        EXPECT_EQ(moves.TakeHandedBack(8, 0.25), EHandedBack::kNone) << "another parameter";
    }
}

struct SBeforeCase
{
    const char* mName;
    // Each move from the value before it.
    std::vector<std::pair<float, float>> mMoves;
    // Each value handed back, and whether the host played it.
    std::vector<std::pair<double, bool>> mHandedBack;
    std::vector<EHandedBack> mExpected;
};

// The value a parameter held before the moves (a value the host set and played before a macro
// moved it), delivered late, is stale: the move follows. Played again, it is the host's own.
TEST(AudioMovedHostValuesTest, TheValueHeldBeforeTheMovesIsStaleUnlessPlayedAgain)
{
    const std::vector<SBeforeCase> cases{
        {"delivered late, then the move", {{0.5f, 0.25f}}, {{0.25, false}, {0.5, false}},
         {EHandedBack::kStale, EHandedBack::kLatest}},
        {"played again", {{0.5f, 0.25f}}, {{0.25, true}, {0.5, false}}, {EHandedBack::kNone, EHandedBack::kLatest}},
        {"a move played back is still the move", {{0.5f, 0.25f}}, {{0.5, true}}, {EHandedBack::kLatest}},
        {"one value before moves in a row", {{0.5f, 0.25f}, {0.75f, 0.5f}}, {{0.25, false}, {0.5, false}, {0.75, false}},
         {EHandedBack::kStale, EHandedBack::kStale, EHandedBack::kLatest}},
        {"gone once the move is handed back", {{0.5f, 0.25f}}, {{0.5, false}, {0.25, false}},
         {EHandedBack::kLatest, EHandedBack::kNone}},
        {"a move to the value it held moved nothing", {{0.25f, 0.25f}}, {{0.25, false}}, {EHandedBack::kLatest}},
    };
    for (const SBeforeCase& each : cases)
    {
        SCOPED_TRACE(each.mName);
        AudioMovedHostValues moves;
        for (const auto& [value, before] : each.mMoves)
            moves.Note(7, value, before);
        std::vector<EHandedBack> answers;
        for (const auto& [value, played] : each.mHandedBack)
            answers.push_back(moves.TakeHandedBack(7, value, played));
        EXPECT_EQ(answers, each.mExpected);
    }
}

TEST(AudioMovedHostValuesTest, AForgottenOrClearedParameterHandsBackNothing)
{
    AudioMovedHostValues moves;
    moves.Note(1, 0.5f);
    moves.Note(2, 0.5f);
    moves.Forget(1);
    EXPECT_EQ(moves.TakeHandedBack(1, 0.5), EHandedBack::kNone);
    moves.Note(1, 0.5f);
    moves.Clear();
    EXPECT_EQ(moves.TakeHandedBack(1, 0.5), EHandedBack::kNone);
    EXPECT_EQ(moves.TakeHandedBack(2, 0.5), EHandedBack::kNone);
}

// A host that never hands its moves back keeps the list short: the oldest go first.
TEST(AudioMovedHostValuesTest, OnlyTheLatestMovesAreKept)
{
    AudioMovedHostValues moves;
    for (int move = 0; move < 100; ++move)
        moves.Note(3, static_cast<float>(move) / 100.0f);
    EXPECT_EQ(moves.TakeHandedBack(3, static_cast<double>(0.0f)), EHandedBack::kNone);
    EXPECT_EQ(moves.TakeHandedBack(3, static_cast<double>(90.0f / 100.0f)), EHandedBack::kStale);
    EXPECT_EQ(moves.TakeHandedBack(3, static_cast<double>(99.0f / 100.0f)), EHandedBack::kLatest);
}
} // namespace
