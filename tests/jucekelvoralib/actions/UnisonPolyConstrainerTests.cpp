/*
 * Checks how the constrainer lowers polyphony when unison uses several voices per note, and which
 * polyphony items it disables. A test changes parameters in the fake model, which tells the
 * constrainer; its answers are read from two places, the model's journal of writes and the
 * DisableItem calls recorded by a connected target. The controllers used here send the
 * constrainer's own writes back to it, so a write that it mistook for a user's choice would show
 * up. Both records pile up until taken, so setup steps are cleared before the step under test.
 */
#include "FakeParamModel.h"

#include "jucekelvoralib/src/actions/links/UnisonPolyConstrainer.h"

namespace DispatchersTest
{
namespace UnisonPolyFile
{
using Writes = std::vector<std::string>;
// Make builds the ids as 50 + i, so they have to stay consecutive and in this order; the expected
// writes also spell polyphony out as 52.
constexpr uint32_t kMode = 50, kUnison = 51, kPoly = 52, kHold = 53, kLimit = 54;

// A parameter model that tells every bound view of each write, the writer's own view included,
// as the editor's parameter model does.
class EchoController : public FakeController
{
public:
    EchoController(FakeParamModel& model, uint32_t id, IViewControlled* view) : FakeController(model, id, view), mModel(model) {}
    // The base class handles the write first, then the bound views hear of it while this call is
    // still running. The constrainer's writes appear in the journal without "notify", so they take
    // the branch below and reach the constrainer again before its own call returns.
    void SetValue(float value, bool notify) override
    {
        FakeController::SetValue(value, notify);
        if (!notify)
            mModel.Change(mParamId, value);
    }

private:
    FakeParamModel& mModel;
};

class EchoBuilder : public FakeModelBuilder
{
public:
    explicit EchoBuilder(FakeParamModel& model) : FakeModelBuilder(model), mModel(model) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        return new EchoController(mModel, id, view);
    }

private:
    FakeParamModel& mModel;
};

class UnisonPolyTest : public ActionTest
{
protected:
    UnisonPolyTest()
    {
        mModel.mParams[kMode] = {"Mode", {}, 0.0f, false, {}};
        Unison({"1", "3", "4", "64"});
        // Ten items put item i at i / 9: "8" is item 7 at 0.777778 and "16" is item 8 at 0.888889,
        // the numbers in the expected writes.
        mModel.mParams[kPoly] = {"Poly", {"1", "2", "3", "4", "5", "6", "7", "8", "16", "32"}, 0.0f, false, {}};
        mModel.mParams[kHold] = {"Hold", {}, 0.0f, false, {}};
        mModel.mParams[kLimit] = {"Limit", {}, 1.0f, false, {}};
    }
    // Replaces the whole parameter, so call it before Make, which reads the item texts.
    void Unison(const std::vector<std::string>& items) { mModel.mParams[kUnison] = {"Unison", items, 0.0f, false, {}}; }

    // The first id is an attribute and the others are child elements, so params = 4 stops at 53
    // and leaves out the limit.
    std::unique_ptr<UnisonPolyConstrainer> Make(const std::string& attributes = "", int params = 5)
    {
        std::string element = R"(<unisonpolyconstrainer param="50" )" + attributes + ">";
        for (int i = 1; i < params; ++i)
            element += "<multiple_params param=\"" + std::to_string(50 + i) + "\"/>";
        UITest::Xml xml(element + "</unisonpolyconstrainer>");
        std::unique_ptr<UnisonPolyConstrainer> constrainer(
            UnisonPolyConstrainer::Create(xml.Root(), "upc", mBuilder.GetShared()));
        EXPECT_TRUE(SignalConnector(constrainer.get(), &mOut).Connect("DisableItem", "int_int"));
        return constrainer;
    }

    std::string Refusal(const std::string& attributes = "", int params = 5)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(attributes, params); }));
    }

    // Poly mode and limit on, polyphony 16, then that unison item.
    std::unique_ptr<UnisonPolyConstrainer> ReducedBy(int unisonItem)
    {
        auto constrainer = Make();
        mModel.Change(kMode, 1.0f);
        // Unison is still on its first item, one voice, so 16 is allowed and becomes the value to
        // restore later.
        mModel.ChangeItem(kPoly, 8);
        mModel.TakeWrites();
        TakeCalls();
        mModel.ChangeItem(kUnison, unisonItem);
        return constrainer;
    }

    // The last "DisableItem" of each polyphony item since the last look: "1" disabled, "0" enabled.
    std::string Disabled()
    {
        // An item without a call keeps its '?', so a match with ten digits also proves that the
        // constrainer reported each item.
        std::string bits(10, '?');
        for (const std::string& call : TakeCalls())
        {
            int item = 0, disabled = 0;
            if (std::sscanf(call.c_str(), "out.int_int(%d,%d)", &item, &disabled) == 2 && item >= 0 && item < 10)
                bits[static_cast<size_t>(item)] = disabled != 0 ? '1' : '0';
        }
        return bits;
    }

    // Declared before the builder, which keeps a reference to it, so that it is created first and
    // destroyed last.
    FakeParamModel mModel;
    EchoBuilder mBuilder{mModel};
    RecordingTarget& mOut = Target("out");
};

TEST_F(UnisonPolyTest, UnisonFourLowersPolyphonySixteenToEight)
{
    auto constrainer = ReducedBy(2);
    // Unison item 2 is "4": 32 / 4 = 8 notes, which is item 7, and the items for 16 and 32 are
    // disabled.
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 52 0.777778"}));
    EXPECT_EQ(Disabled(), "0000000011");
}

TEST_F(UnisonPolyTest, AllowedPolyphonyByUnison)
{
    struct SCase
    {
        int mUnisonItem;
        Writes mWrites;
        std::string mDisabled;
    };
    // Three voices give 32 / 3 = 10 notes, and the largest listed count within that is 8. One
    // voice leaves the full 32. With 64 voices not even one note fits, yet the first item stays
    // enabled and is chosen.
    for (const SCase& c : {SCase{1, {"set 52 0.777778"}, "0000000011"}, SCase{0, {}, "0000000000"},
                           SCase{3, {"set 52 0"}, "0111111111"}})
    {
        auto constrainer = ReducedBy(c.mUnisonItem);
        EXPECT_EQ(mModel.TakeWrites(), c.mWrites) << c.mUnisonItem;
        EXPECT_EQ(Disabled(), c.mDisabled) << c.mUnisonItem;
    }
}

TEST_F(UnisonPolyTest, LimitOffRestoresThePolyphonyBeforeTheReduction)
{
    auto constrainer = ReducedBy(2);
    mModel.TakeWrites();
    mModel.Change(kLimit, 0.0f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 52 0.888889"})) << "16 again, not the 8 of the constrainer's own write";
    EXPECT_EQ(Disabled(), "0000000000");
}

TEST_F(UnisonPolyTest, HoldDefersTheReductionToTheNextLimitChange)
{
    auto constrainer = Make();
    mModel.Change(kMode, 1.0f);
    mModel.ChangeItem(kPoly, 8);
    mModel.Change(kHold, 1.0f);
    mModel.TakeWrites();
    mModel.ChangeItem(kUnison, 2);
    EXPECT_TRUE(mModel.TakeWrites().empty());
    // The limit is already 1 and hold is still on; the notification alone brings the postponed
    // reduction.
    mModel.Change(kLimit, 1.0f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 52 0.777778"}));
}

TEST_F(UnisonPolyTest, AnEditorOpenedOnAConstrainedStateDisablesWithoutWriting)
{
    // Set directly and before Make, so no view hears of a change. 2/3 is unison "4" and 7/9 is
    // polyphony "8", a pair that is already allowed and needs no write.
    mModel.Param(kMode).mValue = 1.0f;
    mModel.Param(kUnison).mValue = 2.0f / 3.0f;
    mModel.Param(kPoly).mValue = 7.0f / 9.0f;
    auto constrainer = Make();
    constrainer->onAllGUILoaded();
    EXPECT_EQ(Disabled(), "0000000011");
    EXPECT_TRUE(mModel.TakeWrites().empty());
}

TEST_F(UnisonPolyTest, UnisonCountsFromItemTexts)
{
    struct SCase
    {
        std::vector<std::string> mItems;
        std::vector<int32_t> mVoices;
    };
    // A leading number is enough, and a blank or plus sign before it is accepted. A count of 0 is
    // raised to 1, which is the one case that logs a warning.
    for (const SCase& c : {SCase{{"1", "2", "4", "8"}, {1, 2, 4, 8}}, SCase{{"2 voices"}, {2}},
                           SCase{{" +3", "0"}, {3, 1}}})
    {
        Unison(c.mItems);
        EXPECT_EQ(Make()->GetUnisonVoices(), c.mVoices) << c.mItems.front();
    }
    EXPECT_EQ(LoggedTexts("gui", "warning"), (std::vector<std::string>{"[UnisonPolyConstrainer] upc: unison item \"0\" counts as 1 voice"}));
    Unison({"two"});
    EXPECT_EQ(Refusal(), "[UnisonPolyConstrainer] Error converting unison voices parameter list to number, ensure "
                         "strings can be cast to integers.");
    Unison({});
    EXPECT_EQ(Refusal(), "[UnisonPolyConstrainer] Unison voices parameter must be discrete.");
}

TEST_F(UnisonPolyTest, PolyVoicesAttribute)
{
    // An entry that is no number becomes 0, and the list is sorted upwards whatever its order in
    // the attribute.
    EXPECT_EQ(Make(R"(poly-voices="8,abc,4")")->GetPolyVoices(), (std::vector<int32_t>{0, 4, 8}));
    EXPECT_EQ(Refusal(R"(poly-voices="8,2000")"), "[UnisonPolyConstrainer] voice counts lie between 0 and 1024: 8,2000");
    std::string many = "1";
    // One entry plus 64 more makes 65, just past the limit.
    for (int i = 0; i < 64; ++i)
        many += ",1";
    EXPECT_EQ(Refusal("poly-voices=\"" + many + "\""), "[UnisonPolyConstrainer] poly-voices has 65 entries, at most 64");
    EXPECT_EQ(Refusal("", 4), "[UnisonPolyConstrainer] five parameters expected, got 4");
}

TEST_F(UnisonPolyTest, APolyphonyItemBeyondTheListCountsAsItsLastEntry)
{
    auto constrainer = Make(R"(poly-voices="1,2,4")");
    mModel.Change(kMode, 1.0f);
    // Item 9 has no entry in a list of three and is taken as 4, the last one. The largest entry
    // also sets the voices to share out: 4 / 4 = 1 note, which is item 0.
    mModel.ChangeItem(kPoly, 9);
    mModel.TakeWrites();
    mModel.ChangeItem(kUnison, 2);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 52 0"})) << "4 voices allow one note: the first of 1, 2, 4";
    EXPECT_FALSE(LoggedTexts("gui", "warning").empty());
}
} // namespace UnisonPolyFile
} // namespace DispatchersTest
