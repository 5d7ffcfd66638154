/*
 * Checks an action that renames and reshapes a destination parameter according to the item its
 * source parameter selects. A test builds the action from child entries, moves the source through
 * the controller and reads the destination's name, default, unit and mapping back through the
 * controller and its proxy. The new information belongs to one instance, while the shared
 * descriptor stays as it was. Some entries also set the destination's value, which is visible in
 * the recorded events.
 */
#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamInfoModifier.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
class ParamInfoModifierTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        mSrc = mController->AddList("Shape", {"Sine", "Saw", "Square", "Noise"});
        mDest = mController->AddFloat("Amount", 0.1f, true);
    }

    void MakeModifier(const std::string& children)
    {
        mKept.push_back(Make(&WrapperLib::ParamInfoModifier::Create,
                             "<param_info_modifier src=\"Shape\" dest=\"Amount\">" + children +
                                 "</param_info_modifier>"));
    }

    uint32_t mSrc = 0;
    uint32_t mDest = 0;
};

// Entries match the source's items by position, not by name: "One" belongs to the second item,
// "Saw". They differ in what they leave out, so the tests can see the fallbacks: "Two" has just a
// name, and "Three" has no default and no mapping.
const char* const kFourChildren =
    "<child name=\"Zero\" defaultvalnorm=\"0.25\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"200\"/>"
    "<child name=\"One\" defaultvalmapped=\"100\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"200\" "
    "unit=\"Hz\" reset_on_change=\"\"/>"
    "<child name=\"Two\"/>"
    "<child name=\"Three\" unit=\"dB\"/>";

TEST_F(ParamInfoModifierTest, SelectedItemGivesTheDestinationItsEntry)
{
    MakeModifier(kFourChildren);
    struct SCase
    {
        float mSource;
        std::string mName;
        float mDefault;
        std::string mUnit;
        float mPlainAtHalf;
    };
    // The order matters, since each entry has to replace what the last one set: "Zero" has no
    // unit, so the "dB" of "Three" must be gone again. For "One" the default is the plain value
    // 100 on 0..200, hence 0.5; "Three" names no default and gets 0.5 as well.
    const SCase cases[] = {
        {0.5f, "One", 0.5f, "Hz", 100.0f},   // int(3 * 0.5) = 1
        {1.0f, "Three", 0.5f, "dB", 0.5f},   // entry 3: default mapping 0..1
        {0.0f, "Zero", 0.25f, "", 100.0f},   // defaultvalnorm used unchanged
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mSource);
        mController->SetParamValue(WrapperLib::kFirstControllerSource, mSrc, entry.mSource);
        EXPECT_EQ(mController->Param(mDest).GetName(), entry.mName);
        EXPECT_EQ(mController->mProxy.GetParamDisplayName(mDest), entry.mName);
        EXPECT_FLOAT_EQ(mController->Param(mDest).GetDefaultValue(), entry.mDefault);
        EXPECT_EQ(mController->mProxy.GetParamUnit(mDest), entry.mUnit);
        EXPECT_FLOAT_EQ(mController->mProxy.GetParamMapping(mDest).ToPlain(0.5f), entry.mPlainAtHalf);
    }
}

TEST_F(ParamInfoModifierTest, ResetOnChangeSetsTheDefaultWithSourceTwoOnlyForThatEntry)
{
    MakeModifier(kFourChildren);
    // Selects "Three", which has no reset_on_change: the destination takes its information but
    // keeps the value 0.1 it started with.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mSrc, 1.0f);
    EXPECT_FLOAT_EQ(mController->Value(mDest), 0.1f);

    mController->TakeEvents();
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mSrc, 0.5f);
    // The first set is the source's own change. The second carries source 2, the destination's id
    // 0 and the default of "One", 0.5. The attribute is empty in the description, so its presence
    // is what asks for the reset.
    EXPECT_THAT(mController->TakeEvents(),
                ElementsAre(StartsWith("set 10 "), "set 2 0 0.5", "perform 0 0.5"));
    EXPECT_FLOAT_EQ(mController->Value(mDest), 0.5f);
}

TEST_F(ParamInfoModifierTest, InformationStaysWithThisInstance)
{
    MakeModifier(kFourChildren);
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mSrc, 0.5f);

    // The shared descriptor keeps what the description made; another instance's view of
    // the same table still shows it.
    const WrapperLib::ParamDescriptor& shared = mController->Table().GetDescriptor(0);
    EXPECT_EQ(shared.mDisplayName, "Amount");
    EXPECT_EQ(shared.mUnit, "");
    EXPECT_FLOAT_EQ(shared.mMapping.ToPlain(0.5f), 0.5f);
    // A second proxy that had no change applied to it, standing for another instance.
    WrapperLib::InstrumentParamDescProxy otherInstance(3);
    EXPECT_EQ(otherInstance.GetParamDisplayName(mDest), "Amount");
    EXPECT_EQ(otherInstance.GetParamUnit(mDest), "");
}

TEST_F(ParamInfoModifierTest, NothingChangesBeforeTheSourceMovesOrForItemsWithoutEntry)
{
    // One entry for a source of four items is accepted. Items without an entry leave the
    // destination alone, and creation itself applies nothing, even though the source already
    // stands on an item.
    MakeModifier("<child name=\"Only\"/>");
    EXPECT_EQ(mController->Param(mDest).GetName(), "Amount");
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mSrc, 1.0f); // item 3: no entry
    EXPECT_EQ(mController->Param(mDest).GetName(), "Amount");
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mSrc, 0.0f);
    EXPECT_EQ(mController->Param(mDest).GetName(), "Only");
}

TEST_F(ParamInfoModifierTest, DescriptionErrors)
{
    struct SCase
    {
        std::string mChildren;
        std::string mMessage;
    };
    const SCase cases[] = {
        {"<item name=\"x\"/>", "[DISCRETE PARAM CONVERTER] Unknown node item"},
        {"<child/>", "[ParamInfoModifier] child: Attribute (name) required not defined"},
        {"<child name=\"Both\" defaultvalnorm=\"0.1\" defaultvalmapped=\"3\"/>",
         "[ParamInfoModifier] Param Both: can't have both defaultvalnorm and defaultvalmapped."},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mChildren);
        EXPECT_THAT(CreateError(&WrapperLib::ParamInfoModifier::Create,
                                "<param_info_modifier src=\"Shape\" dest=\"Amount\">" + entry.mChildren +
                                    "</param_info_modifier>"),
                    StartsWith(entry.mMessage));
    }
    // A source the slot does not hold maps to 0xFFFFFFFF, which has no parameter.
    EXPECT_THAT(CreateError(&WrapperLib::ParamInfoModifier::Create,
                            "<param_info_modifier src=\"Nope\" dest=\"Amount\"/>"),
                HasSubstr("ParamInterface 4294967295 not found"));
}
} // namespace
} // namespace ActionTest
