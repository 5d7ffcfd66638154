/*
 * Drives a PolyConstrainer through controller parameters and checks how it keeps the poly voice
 * count from falling below the unison count. The fixture adds three float parameters and builds
 * the action from an XML element naming them; the tests write normalized values and look at the
 * other parameter, the voice counts or the recorded events. The parameter just written wins:
 * unison pushes poly up, poly pulls unison down. The first unison change only records its count,
 * so several tests spend it on a write of 0.
 */
#include "../../wrapperlib/actions/ActionTestSupport.h"

#include "src/controller/PolyConstrainer.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
class PolyConstrainerTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        mUnison = mController->AddFloat("Unison");
        mPoly = mController->AddFloat("Poly");
        mSwitch = mController->AddFloat("Switch");
    }

    Vexo::PolyConstrainer& MakeConstrainer(const std::string& attributes = "")
    {
        // The attributes go straight after the tag name, so a non-empty string must start with a
        // space. The other element and the nameless param must be skipped for Poly to count as the
        // second parameter and Switch as the third.
        Xml parsed("<polyconstrainer" + attributes +
                   "><param name=\"Unison\"/><other/><param/><param name=\"Poly\"/>"
                   "<param name=\"Switch\"/></polyconstrainer>");
        // mKept holds the action past this call, so the returned reference stays usable in the
        // test.
        mKept.push_back(Vexo::PolyConstrainer::Create(parsed.Root(), "polyconstrainer",
                                                      mController->GetFunParamNameToId(0), mController.get(),
                                                      mShared));
        return dynamic_cast<Vexo::PolyConstrainer&>(*mKept.back());
    }

    void Set(uint32_t id, float value) { mController->SetParamValue(WrapperLib::kFirstControllerSource, id, value); }

    uint32_t mUnison = 0, mPoly = 0, mSwitch = 0;
};

TEST_F(PolyConstrainerTest, UnisonAbovePolyRaisesPoly)
{
    auto& constrainer = MakeConstrainer();
    Set(mPoly, 3.0f / 9.0f); // 4 voices
    Set(mUnison, 0.0f);      // the first unison change only updates the count
    mController->TakeEvents();
    Set(mUnison, 1.0f); // 8 voices
    // Eight voices sit at index 7 of 0 to 9, hence 7 / 9 = 0.777778.
    EXPECT_THAT(mController->TakeEvents(),
                ElementsAre(StartsWith("set 10 " + std::to_string(mUnison)),
                            StartsWith("set 10 " + std::to_string(mPoly) + " 0.777778")));
    EXPECT_EQ(constrainer.GetUnisonVoices(), 8);
    EXPECT_EQ(constrainer.GetPolyVoices(), 8);
}

TEST_F(PolyConstrainerTest, PolyBelowUnisonLowersUnison)
{
    auto& constrainer = MakeConstrainer();
    Set(mPoly, 1.0f); // 16 voices
    Set(mUnison, 0.0f);
    Set(mUnison, 5.0f / 7.0f); // 6 voices
    Set(mPoly, 2.0f / 9.0f);   // 3 voices
    // Three voices are unison index 2 of 0 to 7, so 2 / 7 is written back.
    EXPECT_FLOAT_EQ(mController->Value(mUnison), 2.0f / 7.0f);
    EXPECT_EQ(constrainer.GetUnisonVoices(), 3);
    EXPECT_EQ(constrainer.GetPolyVoices(), 3);
}

TEST_F(PolyConstrainerTest, FirstUnisonChangeNeverRaisesPoly)
{
    auto& constrainer = MakeConstrainer();
    Set(mUnison, 1.0f);
    EXPECT_FLOAT_EQ(mController->Value(mPoly), 0.0f);
    EXPECT_EQ(constrainer.GetUnisonVoices(), 8);
    EXPECT_EQ(constrainer.GetPolyVoices(), 1);
}

TEST_F(PolyConstrainerTest, SwitchSuspendsTheRuleAndReleasingItRaisesPolyAtOnce)
{
    auto& constrainer = MakeConstrainer();
    Set(mUnison, 0.0f);
    Set(mSwitch, 0.6f);
    Set(mUnison, 1.0f);
    EXPECT_FLOAT_EQ(mController->Value(mPoly), 0.0f);
    // With the rule active, one poly voice would pull unison down to 1; here it stays at 8.
    Set(mPoly, 0.0f);
    Set(mUnison, 1.0f);
    EXPECT_EQ(constrainer.GetUnisonVoices(), 8);
    EXPECT_EQ(constrainer.GetPolyVoices(), 1);

    // Exactly 0.5 already releases the rule, and no unison write is needed for poly to follow.
    Set(mSwitch, 0.5f);
    EXPECT_FLOAT_EQ(mController->Value(mPoly), 7.0f / 9.0f);
    EXPECT_EQ(constrainer.GetPolyVoices(), 8);
}

TEST_F(PolyConstrainerTest, CustomListSendsTheIndexOfTheCount)
{
    // "16,4,,8" gives 4, 8, 16. Unison 8 must select 8 voices on the poly parameter, not the
    // position (8 - 1) / (3 - 1) that a list of 1, 2, 3 ... would give.
    auto& constrainer = MakeConstrainer(" max-unison-voices=\"3\" poly-voices=\"16,4,,8\"");
    Set(mUnison, 0.0f);
    Set(mUnison, 0.5f); // index 1: 8 voices
    EXPECT_FLOAT_EQ(mController->Value(mPoly), 0.5f);
    EXPECT_EQ(constrainer.GetPolyVoices(), 8);

    Set(mUnison, 1.0f); // 16 voices
    EXPECT_FLOAT_EQ(mController->Value(mPoly), 1.0f);
    Set(mPoly, 0.0f); // 4 voices: unison follows to index 0
    EXPECT_FLOAT_EQ(mController->Value(mUnison), 0.0f);
    EXPECT_EQ(constrainer.GetUnisonVoices(), 4);
}

TEST_F(PolyConstrainerTest, SingleUnisonStepSendsZero)
{
    MakeConstrainer(" max-unison-voices=\"1\" poly-voices=\"0,2\"");
    mController->TakeEvents();
    Set(mPoly, 0.0f); // 0 voices, below the unison count of 1
    // The plain string must match whole: with a single step, index / (steps - 1) would be 0 / 0,
    // yet the value sent has to be 0.
    EXPECT_THAT(mController->TakeEvents(),
                ElementsAre(StartsWith("set 10 " + std::to_string(mPoly)),
                            "set 10 " + std::to_string(mUnison) + " 0"));
}
} // namespace
} // namespace ActionTest
