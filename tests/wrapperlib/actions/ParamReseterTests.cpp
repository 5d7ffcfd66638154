/*
 * Checks an action that resets parameters when a discrete source parameter changes its item. A
 * description holds one group of resets for each item and a common group, and a change runs the
 * item's group first, then the common one. The action remembers the last item: repeating it does
 * nothing, and changes from loading, restoring or the host are remembered without any reset. The
 * tests move Mode through the controller and read the values or the recorded events. Other tests
 * cover undo, the forms a reset value can take and descriptions that are refused.
 */
#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamReseter.h"

#include "wrapperlib/src/Undo/UndoSystem.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
class ParamReseterTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        mMode = mController->AddList("Mode", {"A", "B", "C"});
        mLevel = mController->AddFloat("Level", 0.9f);
        WrapperLib::ParamDescriptor cutoff = DescTest::Named("Cutoff");
        cutoff.mMapping = MappingTools::PotardMapping(1, -1, 0.0f, 200.0f, 1.0f, 0.5f);
        // This is the value used when a reset names Cutoff without giving one. The tests set
        // Cutoff to 0.1 beforehand, so 0.75 shows that a reset ran.
        cutoff.mResetValueNorm = 0.75f;
        mCutoff = mController->AddParam(cutoff);
        // Wave and Single start at 1.0, so a reset to a lower item is visible, even in a list of
        // one item.
        mWave = mController->AddList("Wave", {"w0", "w1", "w2", "w3"}, 1.0f);
        mSingle = mController->AddList("Single", {"only"}, 1.0f);
        mData6 = AddData("Data6", 6);
        mData8 = AddData("Data8", 8);
        mRun0 = mController->AddFloat("Run0", 0.9f);
        mController->AddFloat("Run1", 0.9f);
        mController->AddFloat("Run2", 0.9f);
    }

    uint32_t AddData(const std::string& name, size_t size)
    {
        WrapperLib::ParamDescriptor descriptor = DescTest::Named(name);
        // Each byte is 7 despite the vector's name, so a fill with zeros, with 255 or with floats
        // can be told from the starting data.
        const std::vector<uint8_t> zeros(size, 7);
        descriptor.mDefaultValue = ParamValue(zeros.data(), zeros.size());
        return mController->AddParam(descriptor);
    }

    // The pointer is borrowed: mKept owns the action and keeps it subscribed until it is cleared.
    WrapperLib::IParamAction* MakeReseter(const std::string& body, const std::string& extra = "")
    {
        mKept.push_back(Make(&WrapperLib::ParamReseter::Create,
                             "<param_reseter src=\"Mode\"" + extra + ">" + body + "</param_reseter>"));
        return mKept.back().get();
    }

    std::vector<uint8_t> Bytes(uint32_t id)
    {
        const void* data = nullptr;
        uint64_t size = 0;
        mController->Param(id).GetValue().GetDataPointer(data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    // One child for each item of Mode. The unknown node inside "B" is ignored there, whereas
    // directly under the root it is an error. Cutoff gives no value and falls back on its
    // descriptor's 0.75.
    static constexpr const char* kGroups =
        "<child name=\"A\"/>"
        "<child name=\"B\"><param name=\"Level\" defaultvalnorm=\"0.2\"/><other/></child>"
        "<child name=\"C\"/>"
        "<all><param name=\"Cutoff\"/></all>";

    uint32_t mMode = 0, mLevel = 0, mCutoff = 0, mWave = 0, mSingle = 0, mData6 = 0, mData8 = 0, mRun0 = 0;
};

TEST_F(ParamReseterTest, ItemResetsThenCommonResetsUnderTheUsersSource)
{
    MakeReseter(kGroups);
    mController->TakeEvents();
    mController->SetParamValue(WrapperLib::kFirstControllerSource + 2, mMode, 0.5f); // int(2 * 0.5) = item "B"

    const std::string level = std::to_string(mLevel), cutoff = std::to_string(mCutoff);
    // Each reset leaves two events: a "special" one with the user's source 12, then the set itself
    // with source 2. Level from group "B" comes before Cutoff from the common group.
    EXPECT_THAT(mController->TakeEvents(),
                ElementsAre(StartsWith("set 12 "), "special 12 " + level + " 0.2 0", "set 2 " + level + " 0.2",
                            "special 12 " + cutoff + " 0.75 0", "set 2 " + cutoff + " 0.75"));

    // Item "C" has no resets of its own: only the common ones.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mLevel, 0.9f);
    // int(2 * 1.0) = 2 selects "C", so Level keeps the 0.9 set just before.
    mController->SetParamValue(WrapperLib::kFirstControllerSource + 2, mMode, 1.0f);
    EXPECT_FLOAT_EQ(mController->Value(mLevel), 0.9f);
}

TEST_F(ParamReseterTest, RepeatedValueResetsNothingButTheFirstChangeAlwaysActs)
{
    MakeReseter(kGroups);
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mMode, 0.0f); // the value it already had: acts (last is -1)
    EXPECT_FLOAT_EQ(mController->Value(mCutoff), 0.75f);

    mController->SetParamValue(WrapperLib::kFirstControllerSource, mCutoff, 0.1f);
    // Item 0 is now the remembered one, so Cutoff keeps its 0.1.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mMode, 0.0f);
    EXPECT_FLOAT_EQ(mController->Value(mCutoff), 0.1f);
}

TEST_F(ParamReseterTest, PassiveChangesOnlyRememberTheValue)
{
    MakeReseter(kGroups);
    struct SCase
    {
        std::string mWhat;
        std::function<void()> mOn;
        std::function<void()> mOff;
        int32_t mSource;
    };
    FakeBaseController& controller = *mController;
    // Three cases put the controller in a passive state around a change with source 10, which
    // would otherwise reset. The other three leave the state alone and rely on the source number.
    const SCase cases[] = {
        {"preset load", [&] { controller.mPresetLoading = true; }, [&] { controller.mPresetLoading = false; }, 10},
        {"state restore", [&] { controller.mRestoringState = true; }, [&] { controller.mRestoringState = false; }, 10},
        {"interface build", [&] { controller.mBuildingSlot = 2; }, [&] { controller.mBuildingSlot = 99; }, 10},
        {"the host's own change", [] {}, [] {}, WrapperLib::kSourceHost},
        {"source 1", [] {}, [] {}, 1},
        {"source 4", [] {}, [] {}, 4},
    };
    float value = 0.0f;
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mWhat);
        // Alternates between items 1 and 2, so each case is a real change of item. With a repeated
        // value the check for repeats alone would prevent the reset, and the case would prove
        // nothing.
        value = value == 0.5f ? 1.0f : 0.5f;
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mCutoff, 0.1f);
        entry.mOn();
        mController->SetParamValue(entry.mSource, mMode, value);
        entry.mOff();
        EXPECT_FLOAT_EQ(mController->Value(mCutoff), 0.1f);
        // A user change back to the value just loaded is not acted upon either.
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mMode, value);
        EXPECT_FLOAT_EQ(mController->Value(mCutoff), 0.1f);
    }
}

TEST_F(ParamReseterTest, BypassOnUndoRedoLeavesTheResetsToTheHistory)
{
    int64_t now = 10'000'000'000;
    // The first function is the clock, which the test moves on by hand through now. The second
    // runs a call handed to it at once, so undo needs no message loop here.
    WrapperLib::UndoSystem undo([&] { return now; }, [](std::function<void()> call) {
        call();
        return true;
    });
    mController->mUndo = &undo;
    for (const bool bypass : {true, false})
    {
        SCOPED_TRACE(bypass);
        // Removes the action of the first pass. Left alive, it would go on answering Mode next to
        // the new one.
        mKept.clear();
        MakeReseter(kGroups, bypass ? " bypass-on-undo-redo=\"1\"" : "");
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mMode, 0.0f);
        // Undo runs the second function, which moves Mode from item 0 to item 2. The change of
        // item is real and its source is not a passive one, so the bypass is what decides whether
        // Cutoff goes from 0.1 to 0.75.
        undo.AddLambdaChange([] { return true; },
                             [&] {
                                 mController->SetParamValue(WrapperLib::kSourceProgrammatic, mMode, 1.0f);
                                 return true;
                             },
                             "mode");
        now += 10'000'000'000;
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mCutoff, 0.1f);
        undo.Undo();
        now += 10'000'000'000;
        EXPECT_FLOAT_EQ(mController->Value(mMode), 1.0f);
        EXPECT_FLOAT_EQ(mController->Value(mCutoff), bypass ? 0.1f : 0.75f);
    }
}

// A plain reset value is placed on the range this instance gave the parameter.
TEST_F(ParamReseterTest, APlainResetValueFollowsTheInstancesMappingOverride)
{
    // The override has to be in place before the action is made; this order is the one the test
    // covers.
    ASSERT_TRUE(mController->GetDescProxy().SetMappingOverride(
        mCutoff, MappingTools::PotardMapping(1, -1, 0.0f, 100.0f, 1.0f, 0.5f)));
    MakeReseter("<child name=\"A\"/><child name=\"B\"/><child name=\"C\"/><all>"
                "<param name=\"Cutoff\" defaultvalmapped=\"50\"/></all>");
    mController->SetParamValue(10, mMode, 0.0f);
    EXPECT_FLOAT_EQ(mController->Value(mCutoff), 0.5f); // 50 on 0..100, not on the description's 0..200
}

TEST_F(ParamReseterTest, ResetValuesOfEachForm)
{
    // Registered before creation so that the expression half*0.5 can use it; it gives 0.25.
    mShared.mConstants["half"] = 0.5;
    MakeReseter("<child name=\"A\"/><child name=\"B\"/><child name=\"C\"/><all>"
                "<param name=\"Level\" defaultvalnorm=\"half*0.5\"/>"
                "<param name=\"Cutoff\" defaultvalmapped=\"50\"/>"
                "<param name=\"Wave\" default_item=\"2\"/>"
                "<param name=\"Single\" default_item=\"0\"/>"
                "<param name=\"Data6\" datainitval=\"255\" datainitype=\"byte\"/>"
                "<param name=\"Data8\" datainitval=\"1.5\"/>"
                "<param first=\"Run0\" nb=\"2\" defaultvalnorm=\"0.3\"/>"
                "<param first=\"Run0\" nb=\"0\" defaultvalnorm=\"0.6\"/>"
                "</all>");
    // Item "A" has no resets of its own, so the values below come from the common group alone.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mMode, 0.0f);

    EXPECT_FLOAT_EQ(mController->Value(mLevel), 0.25f);
    EXPECT_FLOAT_EQ(mController->Value(mCutoff), 0.25f); // 50 on 0..200
    // Item 2 of 4 lies at 2 / (4 - 1). The same formula would divide by zero for Single, which has
    // one item, so that case must give 0.
    EXPECT_FLOAT_EQ(mController->Value(mWave), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(mController->Value(mSingle), 0.0f);
    EXPECT_EQ(Bytes(mData6), std::vector<uint8_t>(6, 255));
    // Without datainitype the number is repeated as a float of four bytes, so eight bytes hold it
    // twice.
    const float fill = 1.5f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &fill, 4);
    std::memcpy(floats.data() + 4, &fill, 4);
    EXPECT_EQ(Bytes(mData8), floats);
    // The run of two covers Run0 and Run1 and stops before Run2. The run of zero covers nothing;
    // had it touched Run0, 0.6 would stand here.
    EXPECT_FLOAT_EQ(mController->Value(mRun0), 0.3f);
    EXPECT_FLOAT_EQ(mController->Value(mRun0 + 1), 0.3f);
    EXPECT_FLOAT_EQ(mController->Value(mRun0 + 2), 0.9f);
}

TEST_F(ParamReseterTest, UnknownFillTypeGivesZeros)
{
    MakeReseter("<child name=\"A\"/><child name=\"B\"/><child name=\"C\"/>"
                "<all><param name=\"Data6\" datainitval=\"9\" datainitype=\"int\"/></all>");
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mMode, 0.0f);
    // Neither the 9 nor the old 7 remains. Six bytes are accepted here, although a fill with
    // floats refuses that size.
    EXPECT_EQ(Bytes(mData6), std::vector<uint8_t>(6, 0));
}

TEST_F(ParamReseterTest, DuplicatedChildUsesTheFirstGroup)
{
    // Three children for three items satisfy the count, even though "A" comes twice and "C" has
    // none.
    MakeReseter("<child name=\"A\"><param name=\"Level\" defaultvalnorm=\"0.1\"/></child>"
                "<child name=\"A\"><param name=\"Level\" defaultvalnorm=\"0.2\"/></child>"
                "<child name=\"B\"/>");
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mMode, 0.0f);
    EXPECT_FLOAT_EQ(mController->Value(mLevel), 0.1f);
}

TEST_F(ParamReseterTest, DescriptionErrors)
{
    // A complete set of groups, so that cases built on it fail for their own reason and not for
    // the number of children.
    const std::string groups = "<child name=\"A\"/><child name=\"B\"/><child name=\"C\"/>";
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    // The child named "D" is reported for its name, although one child for three items is also too
    // few. Item 4 of Wave is just past the end, as its four items count from 0.
    const SCase cases[] = {
        {"<param_reseter src=\"Level\"/>", "[ParamReseter] SrcParam must be discrete: Level [param_reseter]"},
        {"<param_reseter src=\"Mode\"><child name=\"A\"/><child name=\"B\"/></param_reseter>",
         "[ParamReseter] Number of child:  2 != Numbers of param values: 3"},
        {"<param_reseter src=\"Mode\"><child name=\"D\"/></param_reseter>",
         "[ParamReseter] Child name:  D not in params names."},
        {"<param_reseter src=\"Mode\"><other/></param_reseter>", "[ParamReseter] Unknown node other"},
        {"<param_reseter src=\"Mode\">" + groups + "<all><param name=\"Level\" nb=\"2\"/></all></param_reseter>",
         "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and \"nb\" attributes."},
        {"<param_reseter src=\"Mode\">" + groups + "<all><param first=\"Run0\"/></all></param_reseter>",
         "[ParamReseter] param must either have a \"name\" attribute"},
        {"<param_reseter src=\"Mode\">" + groups + "<all><param name=\"Data6\"/></all></param_reseter>",
         "[ParamReseter] When using data, you must provide a data reset value."},
        {"<param_reseter src=\"Mode\">" + groups +
             "<all><param name=\"Data6\" datainitval=\"1\"/></all></param_reseter>",
         "[ParamReseter] When using datainitval, the datasize should be a multiple of 4"},
        {"<param_reseter src=\"Mode\">" + groups +
             "<all><param name=\"Data6\" datainitval=\"-1\" datainitype=\"byte\"/></all></param_reseter>",
         "[ParamReseter] byte datainitval must be between 0 and 255."},
        {"<param_reseter src=\"Mode\">" + groups +
             "<all><param name=\"Level\" defaultvalnorm=\"1\" default_item=\"0\"/></all></param_reseter>",
         "[ParamReseter] param Level: \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive."},
        {"<param_reseter src=\"Mode\">" + groups +
             "<all><param name=\"Level\" defaultvalmapped=\"1\" default_item=\"0\"/></all></param_reseter>",
         "[ParamReseter] param Level: \"defaultvalnorm\""},
        {"<param_reseter src=\"Mode\">" + groups +
             "<all><param name=\"Wave\" default_item=\"4\"/></all></param_reseter>",
         "[ParamReseter] Wave: default_item 4 invalid. Parameter has 4 discrete values."},
        {"<param_reseter src=\"Mode\" bypass-on-undo-redo=\"yes\">" + groups + "</param_reseter>",
         "Invalid argument for attribute bypass-on-undo-redo"},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mXml);
        EXPECT_THAT(CreateError(&WrapperLib::ParamReseter::Create, entry.mXml), StartsWith(entry.mMessage));
    }
}
// Without a controller there is nothing to reset: the action is made and never acts.
TEST_F(ParamReseterTest, WithoutAControllerTheActionIsMadeAndNeverActs)
{
    // One child for three items would be refused with a controller. Here it passes, because the
    // item names cannot be looked up.
    Xml parsed("<param_reseter src=\"Mode\"><child name=\"A\"><param name=\"Level\"/></child></param_reseter>");
    std::unique_ptr<WrapperLib::IParamAction> action;
    ASSERT_NO_THROW(action = WrapperLib::ParamReseter::Create(parsed.Root(), "param_reseter",
                                                               mController->GetFunParamNameToId(0), nullptr, mShared));
    ASSERT_NE(action, nullptr);
    const float before = mController->Param(mLevel).GetValue().GetFloat();
    // Called directly, because without a controller the action has nothing to subscribe to. Item 1
    // would be a first change, which otherwise acts.
    EXPECT_NO_THROW(action->ParamChangedNotification(mMode, ParamValue(0.5f), 10));
    EXPECT_FLOAT_EQ(mController->Param(mLevel).GetValue().GetFloat(), before);
}
} // namespace
} // namespace ActionTest
