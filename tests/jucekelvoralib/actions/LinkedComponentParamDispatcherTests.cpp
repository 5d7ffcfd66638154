/*
 * Tests how a dispatcher carries the movement of one master parameter over to the linked members
 * of a numbered family. Each test builds a dispatcher from a short XML element, assigns roles by
 * sending a status per index, then reports a parameter move and compares what reached the model's
 * journal or the connected target. Status 3 makes an index the master, 1 links it and 0 unlinks
 * it. The roles have to be sent before the move, since the expected values depend on where master
 * and members stood at linking.
 */
#include "FakeParamModel.h"

#include "jucekelvoralib/src/actions/dispatchers/LinkedComponentParamDispatcher.h"

namespace DispatchersTest
{
namespace LinkedDispatcherFile
{
using Writes = std::vector<std::string>;
using WriteSet = std::multiset<std::string>;

// Model ids of Gain1_L, Gain2_L and Gain3_L. Statuses use zero-based indices instead, so index 0
// is id 31 although its name carries the number 1.
constexpr uint32_t kGain1 = 31, kGain2 = 32, kGain3 = 33;

class LinkedDispatcherTest : public ParamActionTest
{
protected:
    std::unique_ptr<LinkedComponentParamDispatcher> Make(const std::string& attributes, int count = 3)
    {
        UITest::Xml xml("<linkedcompparamdispatcher param_prefix=\"Gain\" param_suffix=\"_L\" params_count=\"" +
                        std::to_string(count) + "\" " + attributes + "/>");
        // Create hands over a raw pointer that the caller owns. The XML element dies when Make
        // returns, so the dispatcher cannot rely on it later.
        std::unique_ptr<LinkedComponentParamDispatcher> dispatcher(
            LinkedComponentParamDispatcher::Create(xml.Root(), "l", Shared()));
        // Starting state for the expected numbers: the master stands 0.2 above both members. Each
        // call sets it again, so a test that builds several dispatchers starts each from the same
        // values.
        mModel.Param(kGain1).mValue = 0.5f;
        mModel.Param(kGain2).mValue = 0.3f;
        mModel.Param(kGain3).mValue = 0.3f;
        return dispatcher;
    }

    static void Status(LinkedComponentParamDispatcher& dispatcher, int index, int status)
    {
        Invoke<e_void_int_int>(dispatcher, "LinkedComponentParamDispatcherStatus", index, status);
    }
    // Sends only the notification and does not store the value in the model itself, so the new
    // master position reaches the dispatcher through the argument.
    static void MasterMoved(LinkedComponentParamDispatcher& dispatcher, uint32_t id, float value)
    {
        Invoke<e_void_int_float>(dispatcher, "lcpdParamChanged", static_cast<int>(id), value);
    }

    std::string Write(uint32_t id, float value) const { return "set " + std::to_string(id) + " " + Number(value); }

    // For tests with several linked members: the order of the writes is left open, but a duplicate
    // write would still fail the comparison.
    WriteSet TakeWriteSet()
    {
        const Writes writes = mModel.TakeWrites();
        return WriteSet(writes.begin(), writes.end());
    }
};

TEST_F(LinkedDispatcherTest, RelativeMembersMoveByTheMastersStep)
{
    auto dispatcher = Make("");
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 1, 1);
    MasterMoved(*dispatcher, kGain1, 0.6f);
    // Without attributes a member moves by the master's step: 0.6 - 0.5 = 0.1, so 0.3 becomes 0.4.
    EXPECT_EQ(mModel.TakeWrites(), (Writes{Write(kGain2, 0.3f + (0.6f - 0.5f))}));
    EXPECT_NEAR(mModel.Param(kGain2).mValue, 0.4f, 1e-6);
    EXPECT_EQ(mModel.Param(kGain3).mValue, 0.3f) << "not linked";
}

TEST_F(LinkedDispatcherTest, KeepDifferenceHoldsTheDistanceToTheMasterWithinZeroToOne)
{
    auto dispatcher = Make("keep_diff=\"1\"");
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 1, 1);
    MasterMoved(*dispatcher, kGain1, 0.9f);
    MasterMoved(*dispatcher, kGain1, 0.1f);
    // The distance is 0.5 - 0.3 = 0.2. The master at 0.9 puts the member at 0.7; at 0.1 it would
    // be -0.1, which is held at 0.
    EXPECT_EQ(mModel.TakeWrites(), (Writes{Write(kGain2, 0.9f - (0.5f - 0.3f)), Write(kGain2, 0.0f)}));
}

TEST_F(LinkedDispatcherTest, AbsoluteMembersTakeTheMastersValue)
{
    // The second set of attributes shows that absolute_link takes precedence over keep_diff: both
    // members land on 0.8 instead of 0.6.
    for (const std::string attributes : {"absolute_link=\"1\"", "absolute_link=\"1\" keep_diff=\"1\""})
    {
        auto dispatcher = Make(attributes);
        Status(*dispatcher, 0, 3);
        Status(*dispatcher, 1, 1);
        Status(*dispatcher, 2, 1);
        MasterMoved(*dispatcher, kGain1, 0.8f);
        EXPECT_EQ(TakeWriteSet(), (WriteSet{Write(kGain2, 0.8f), Write(kGain3, 0.8f)})) << attributes;
    }
}

TEST_F(LinkedDispatcherTest, AnotherParameterChangesNothingNotEvenTheReference)
{
    auto dispatcher = Make("");
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 1, 1);
    // Id 32 is a linked member, not the master, so its move must neither spread nor shift the
    // reference of 0.5.
    MasterMoved(*dispatcher, kGain2, 0.9f);
    EXPECT_TRUE(mModel.TakeWrites().empty());
    EXPECT_EQ(dispatcher->GetReferenceValue(), 0.5f);
}

TEST_F(LinkedDispatcherTest, SignalModeSendsOneUpdatePerChangedMemberAndWritesNothing)
{
    auto dispatcher = Make("update-mode=\"signal\"");
    RecordingTarget& out = Target("out");
    ASSERT_TRUE(SignalConnector(dispatcher.get(), &out).Connect("lcpd_updateparam", "int_float"));
    // Placed at the upper limit before linking: the step of 0.2 cannot raise it, so only id 32 is
    // signalled, with 0.5.
    mModel.Param(kGain3).mValue = 1.0f;
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 1, 1);
    Status(*dispatcher, 2, 1);
    MasterMoved(*dispatcher, kGain1, 0.7f);
    EXPECT_TRUE(mModel.TakeWrites().empty());
    EXPECT_EQ(TakeCalls(), (Calls{"out.int_float(32," + Number(0.3f + (0.7f - 0.5f)) + ")"}))
        << "the member at 1 stays at 1";
}

TEST_F(LinkedDispatcherTest, OtherStatusesDoNothingAndRelinkingKeepsTheOldDifference)
{
    auto dispatcher = Make("keep_diff=\"1\"");
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 2, 2);
    Status(*dispatcher, 1, 1);
    // A bare assignment, followed by a repeated status 1. The distance of 0.2 from the first
    // linking still applies, giving 0.7 rather than the 0.5 that a newly measured distance of 0.4
    // would give.
    mModel.Param(kGain2).mValue = 0.1f;
    Status(*dispatcher, 1, 1);
    MasterMoved(*dispatcher, kGain1, 0.9f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{Write(kGain2, 0.9f - (0.5f - 0.3f))}));
    Status(*dispatcher, 1, 0);
    MasterMoved(*dispatcher, kGain1, 0.2f);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "unlinked";
}

TEST_F(LinkedDispatcherTest, AMemberMovedByItselfKeepsItsNewDistance)
{
    auto dispatcher = Make("keep_diff=\"1\"");
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 1, 1);
    // Going through Change, unlike assigning mValue, updates the distance to 0.5 - 0.1 = 0.4, so
    // the master at 0.9 gives 0.5.
    mModel.Change(kGain2, 0.1f);
    MasterMoved(*dispatcher, kGain1, 0.9f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{Write(kGain2, 0.9f - (0.5f - 0.1f))}));
}

TEST_F(LinkedDispatcherTest, TheFamilyIsBoundInNumberOrder)
{
    auto dispatcher = Make("");
    EXPECT_EQ(dispatcher->GetParamIdFromIdx(0), kGain1);
    EXPECT_EQ(dispatcher->GetParamIdFromIdx(1), kGain2);
    EXPECT_EQ(dispatcher->GetParamIdFromIdx(2), kGain3);
}

TEST_F(LinkedDispatcherTest, AStatusOutsideTheFamilyChangesNothing)
{
    auto dispatcher = Make("");
    Status(*dispatcher, 5, 3);
    EXPECT_EQ(dispatcher->GetMaster(), LinkedComponentParamDispatcher::kNoParam);
    Status(*dispatcher, 1, 3);
    Status(*dispatcher, 5, 1);
    Status(*dispatcher, -1, 1);
    MasterMoved(*dispatcher, kGain2, 0.9f);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "the first member was not linked in place of index 5";
    // Index 5 was sent twice, once as master and once as member, hence two entries; the text does
    // not match index -1.
    EXPECT_EQ(CountLogged("gui", "error", "Cannot find index 5 on the parameter controller list (size:3)"), 2);
}

TEST_F(LinkedDispatcherTest, AnUnknownMemberIsLoggedAndLeftOutWhileTheOthersKeepTheirIndices)
{
    // The model has no Gain4_L, so index 3 stays empty: it can become neither master nor member,
    // while index 2 still means id 33.
    auto dispatcher = Make("absolute_link=\"1\"", 4);
    EXPECT_EQ(CountLogged("gui", "error",
                          "[LINKED COMPONENT PARAM DISPATCHER] l: parameter Gain4_L not found, the member is left out"),
              1);
    Status(*dispatcher, 3, 3);
    EXPECT_EQ(dispatcher->GetMaster(), LinkedComponentParamDispatcher::kNoParam);
    Status(*dispatcher, 2, 3);
    Status(*dispatcher, 3, 1);
    Status(*dispatcher, 0, 1);
    MasterMoved(*dispatcher, kGain3, 0.9f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{Write(kGain1, 0.9f)}));
}

TEST_F(LinkedDispatcherTest, MalformedElementsFailTheBuild)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"(<linkedcompparamdispatcher params_count="3"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix"},
        {R"(<linkedcompparamdispatcher param_prefix="Gain"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute params_count"},
        {R"(<linkedcompparamdispatcher param_prefix="Gain" params_count="4097"/>)",
         "[LINKED COMPONENT PARAM DISPATCHER] l: \"params_count\" 4097 is above 4096"},
    };
    // The init-capture copies the element because a lambda cannot capture a structured binding by
    // name before C++20.
    for (const auto& [element, error] : cases)
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&, element = element] {
                      UITest::Xml xml(element);
                      delete LinkedComponentParamDispatcher::Create(xml.Root(), "l", Shared());
                  })),
                  error)
            << element;
}
} // namespace LinkedDispatcherFile
} // namespace DispatchersTest
