/*
 * Checks an action that keeps a group of parameters at the same value, or at the complement for
 * those marked as reversed. A test links some of the fixture's parameters, changes one through the
 * controller and reads the others or the recorded events. An optional link parameter switches the
 * linking on and off, and a preset load limits what is passed on. The last tests cover the
 * conditions a reversed part parameter must meet, descriptions that are refused and a creation
 * that fails halfway.
 */
#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamLinked.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
class ParamLinkedTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // A starts at 0.6 and the others at 0, so a copy in either direction can be told from no
        // copy.
        mA = mController->AddFloat("A", 0.6f);
        mB = mController->AddFloat("B");
        mC = mController->AddFloat("C");
        mLink = mController->AddFloat("Link");
    }

    // The text in extra goes straight after the element's name, so it has to begin with a space.
    void MakeLinked(const std::string& params, const std::string& extra = "")
    {
        mKept.push_back(Make(&WrapperLib::ParamLinked::Create,
                             "<param_linked" + extra + ">" + params + "</param_linked>"));
    }

    std::string Id(uint32_t id) const { return std::to_string(id); }

    uint32_t mA = 0, mB = 0, mC = 0, mLink = 0;
};

TEST_F(ParamLinkedTest, OneChangeGivesOnePassOfFramedUpdates)
{
    MakeLinked("<param name=\"A\"/><param name=\"B\"/>");
    mController->TakeEvents();
    mController->SetParamValue(WrapperLib::kFirstControllerSource + 2, mA, 0.3f);
    // B takes over the source of the change, 12, and its set is framed by begin and end. A is not
    // set a second time: B's update must not come back as another pass.
    EXPECT_THAT(mController->TakeEvents(),
                ElementsAre("set 12 " + Id(mA) + " 0.3", "begin " + Id(mB), "set 12 " + Id(mB) + " 0.3",
                            "end " + Id(mB)));
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.3f);
}

TEST_F(ParamLinkedTest, ReversedFlagsGiveTheComplement)
{
    MakeLinked("<param name=\"A\" reverse=\"1\"/><param name=\"B\"/><param name=\"C\" reverse=\"1\"/>");
    struct SCase
    {
        uint32_t mChanged;
        float mValue;
        float mA, mB, mC;
    };
    // Parameters with the same flag take the same value, those with different flags take 1 minus
    // it. Changing A to 0.3 gives the reversed C 0.3 and the plain B 0.7; changing B to 0.2 gives
    // both reversed ones 0.8.
    const SCase cases[] = {
        {mA, 0.3f, 0.3f, 0.7f, 0.3f},
        {mB, 0.2f, 0.8f, 0.2f, 0.8f},
        {mC, 0.4f, 0.4f, 0.6f, 0.4f},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mValue);
        mController->SetParamValue(WrapperLib::kFirstControllerSource, entry.mChanged, entry.mValue);
        EXPECT_FLOAT_EQ(mController->Value(mA), entry.mA);
        EXPECT_FLOAT_EQ(mController->Value(mB), entry.mB);
        EXPECT_FLOAT_EQ(mController->Value(mC), entry.mC);
    }
}

TEST_F(ParamLinkedTest, LinkParameterSwitchesLinkingAndCopiesTheFirstValue)
{
    MakeLinked("<param name=\"A\"/><param name=\"B\"/>", " link=\"Link\"");
    // The link parameter is still 0, so the change stays with A.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.3f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.0f);

    mController->TakeEvents();
    mController->SetParamValue(WrapperLib::kFirstControllerSource + 4, mLink, 1.0f);
    // Switching on copies the value of the first parameter, A, to the whole group, A itself
    // included, under the source that moved the link parameter.
    EXPECT_THAT(mController->TakeEvents(),
                ElementsAre(StartsWith("set 14 "), "begin " + Id(mA), "set 14 " + Id(mA) + " 0.3", "end " + Id(mA),
                            "begin " + Id(mB), "set 14 " + Id(mB) + " 0.3", "end " + Id(mB)));

    mController->SetParamValue(WrapperLib::kFirstControllerSource + 4, mLink, 1.0f); // already on
    // Just the link's own set is recorded: the copy belongs to the change from off to on, not to
    // each write of 1.
    EXPECT_EQ(mController->TakeEvents().size(), 1u);

    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.5f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.5f);
    mController->TakeEvents();
    mController->SetParamValue(WrapperLib::kFirstControllerSource + 4, mLink, 0.0f);
    // Switching off copies nothing either. B keeps the 0.5 it got while linked, and the 0.9 given
    // to A afterwards does not reach it.
    EXPECT_EQ(mController->TakeEvents().size(), 1u);
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.9f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.5f);
}

TEST_F(ParamLinkedTest, DuringAPresetLoadOnlyMastersPropagate)
{
    MakeLinked("<param name=\"A\" master=\"1\"/><param name=\"B\"/>");
    mController->mPresetLoading = true;
    // B is no master, so its loaded value stays its own and A remains at 0.6. Otherwise the order
    // in which a preset sets its parameters would decide the result.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, mB, 0.4f);
    EXPECT_FLOAT_EQ(mController->Value(mA), 0.6f);
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, mA, 0.1f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.1f);
}

TEST_F(ParamLinkedTest, DuringAPresetLoadTheLinkValueIsTakenOverWithoutCopying)
{
    MakeLinked("<param name=\"A\"/><param name=\"B\"/>", " link=\"Link\"");
    mController->mPresetLoading = true;
    // Outside a load this would copy the 0.6 of A to B. During a load the action just notes that
    // linking is on, so loaded values are not overwritten.
    mController->SetParamValue(WrapperLib::kSourceProgrammatic, mLink, 1.0f);
    mController->mPresetLoading = false;
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.0f);
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.2f); // linking is on now
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.2f);
}

TEST_F(ParamLinkedTest, FirstValueThatIsNotFourBytesCopiesMinusOne)
{
    // Six bytes cannot be read as a float, so -1 stands in as the value to copy and arrives in B
    // unchanged, although it is outside 0..1.
    const std::vector<uint8_t> bytes(6, 1);
    const ParamValue data(bytes.data(), bytes.size());
    mController->AddParam(DescTest::Named("Blob"), false, &data);
    MakeLinked("<param name=\"Blob\"/><param name=\"B\"/>", " link=\"Link\"");
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mLink, 1.0f);
    EXPECT_FLOAT_EQ(mController->Value(mB), -1.0f);
}

TEST_F(ParamLinkedTest, ReversedPartParameterIsCheckedAndMarkedWithItsMaster)
{
    // Each candidate fails one condition. PartReversed meets them all, PartTransmitted keeps the
    // default of being sent to the processor, and PartAutomatable keeps the default flags. They
    // live in slot 1, so the names have to be looked up with that slot's function.
    WrapperLib::ParamDescriptor master = DescTest::Named("PartMaster");
    const uint32_t masterId = mController->AddParam(master, true, nullptr, 1);
    WrapperLib::ParamDescriptor reversed = DescTest::Named("PartReversed");
    reversed.mTransmittedToProcessor = false;
    reversed.mVstFlags = WrapperLib::kVstNoFlag;
    const uint32_t reversedId = mController->AddParam(reversed, true, nullptr, 1);
    WrapperLib::ParamDescriptor transmitted = DescTest::Named("PartTransmitted");
    transmitted.mVstFlags = WrapperLib::kVstNoFlag;
    mController->AddParam(transmitted, true, nullptr, 1);
    WrapperLib::ParamDescriptor automatable = DescTest::Named("PartAutomatable");
    automatable.mTransmittedToProcessor = false;
    mController->AddParam(automatable, true, nullptr, 1);

    // Returns the error text, or an empty string on success. Both returns spell out std::string
    // because a lambda without a declared return type needs the same type in each.
    auto create = [&](const std::string& params) {
        Xml parsed("<param_linked>" + params + "</param_linked>");
        try
        {
            mKept.push_back(WrapperLib::ParamLinked::Create(parsed.Root(), "param_linked",
                                                            mController->GetFunParamNameToId(1),
                                                            mController.get(), mShared));
        }
        catch (const std::exception& error)
        {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_THAT(create("<param name=\"PartReversed\" reverse=\"1\"/>"),
                StartsWith("[ParamLinked] Reversed ParamLinked must be associated with a master parameter"));
    EXPECT_THAT(create("<param name=\"PartMaster\" master=\"1\"/><param name=\"PartTransmitted\" reverse=\"1\"/>"),
                StartsWith("[ParamLinked] Reversed ParamLinked must be used with vst non transmitted to processor only"));
    EXPECT_THAT(create("<param name=\"PartMaster\" master=\"1\"/><param name=\"PartAutomatable\" reverse=\"1\"/>"),
                StartsWith("[ParamLinked] Reversed ParamLinked must be used with vst non automatable only"));
    EXPECT_EQ(create("<param name=\"PartMaster\" master=\"1\"/><param name=\"PartReversed\" reverse=\"1\"/>"), "");
    // Creation also writes to the descriptor: the reversed parameter now names the master it
    // follows.
    EXPECT_EQ(mController->mProxy.GetDescriptorFromParamId(reversedId).mReversedLinkParamId, masterId);
}

TEST_F(ParamLinkedTest, DescriptionErrors)
{
    WrapperLib::ParamDescriptor data = DescTest::Named("DataLink");
    // Four bytes, the size of a float, but still a data value: the link is refused for its type,
    // not its size.
    const std::vector<uint8_t> bytes(4, 0);
    data.mDefaultValue = ParamValue(bytes.data(), bytes.size());
    mController->AddParam(data);
    mController->AddFloat("Host", 0.0f, true);
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    const SCase cases[] = {
        {"<param_linked link=\"DataLink\"><param name=\"A\"/></param_linked>",
         "[ParamLinked] Link param must be a float param"},
        {"<param_linked><param/></param_linked>", "[ParamLinked] param: Attribute (name) required not defined"},
        {"<param_linked><param name=\"Host\"/></param_linked>",
         "[ParamLinked] ParamLinked must be used with internal parameters only"},
        {"<param_linked link=\"Link\"><param name=\"A\" reverse=\"1\"/></param_linked>",
         "[ParamLinked] reverse and link_param does not work well together"},
        {"<param_linked><item/></param_linked>", "[ParamLinked] Unknown node item"},
        {"<param_linked/>", "[ParamLinked] Found no parameters to link "},
        {"<param_linked quodeck=\"2\"/>", "Invalid argument for attribute quodeck"},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mXml);
        EXPECT_THAT(CreateError(&WrapperLib::ParamLinked::Create, entry.mXml), StartsWith(entry.mMessage));
    }
}

TEST_F(ParamLinkedTest, FailedSubscriptionLeavesTheParametersAlreadyJoined)
{
    // "Missing" is not a parameter of the slot: subscribing to it fails after A was joined.
    EXPECT_THAT(CreateError(&WrapperLib::ParamLinked::Create,
                            "<param_linked><param name=\"A\"/><param name=\"Missing\"/></param_linked>"),
                HasSubstr("not found"));
    // A was joined before the failure, so a subscription left behind would be called here for an
    // action that no longer exists.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.3f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.0f);
}
} // namespace
} // namespace ActionTest
