// The stomp slots built from layouts: the pictures each slot shows, effects swapping between
// slots, the repair after a preset load, the buttons lit on a change, and the layout errors;
// and the stomp cable's slots.

#include "../../DeclarativeUI/FakeParameterController.h"

#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/panels/Stomps.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

using JuceKelvoraLib::Stomps;
using JuceKelvoraLib::StompCable;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

namespace
{
// Parameter ids need only be distinct here. The controls take kControl0 plus the effect number, 50
// to 56, so a new id must stay out of that range.
constexpr uint32_t kSlot1 = 31;
constexpr uint32_t kSlot2 = 32;
constexpr uint32_t kStart = 41;
constexpr uint32_t kStop = 42;
// The control inside the first slot's picture of effect e.
constexpr uint32_t kControl0 = 50;
// Must equal the number of names in Fresh's effects list: Build makes this many pictures per slot,
// and SetStep divides by it to turn a step into a value.
constexpr int kStompEffects = 7;

// Each test fills the fake parameters, calls Build for a Stomps and then plays the host: it
// changes a value with SetStep and reports it by calling OnParamValueChanged itself.
class StompsTest : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void SetUp() override
    {
        BuilderWidgetFixture::SetUp();
        Fresh();
    }

    // A new builder and root, with the parameters of the tests.
    void Fresh()
    {
        // The old tree goes before its builder is replaced, so no component outlives the builder
        // that made it. A Stomps pointer from an earlier Build dangles from here on.
        mRoot.reset();
        mBuilder = std::make_unique<UITest::ParamBuilder>(&mPresets);
        mBuilder->SetResourcesPath(mResources);
        // The position in this list is the effect's step. "Empty" has to stay first, because
        // Build's layout names step 0 with empty-index.
        const std::vector<std::string> effects = {"Empty", "Chorus", "Delay", "Drive", "Flanger", "Phaser", "Reverb"};
        mBuilder->Add(kSlot1, "Slot 1", effects);
        mBuilder->Add(kSlot2, "Slot 2", effects);
        mBuilder->Add(kStart, "Start Loading Stomps", {"off", "on"});
        mBuilder->Add(kStop, "Stop Loading Stomps", {"off", "on"});
        for (int e = 0; e < kStompEffects; ++e)
            mBuilder->Add(kControl0 + static_cast<uint32_t>(e), "Control " + std::to_string(e));
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 400, 300);
    }
    void TearDown() override
    {
        // As in Fresh, the components are destroyed while the builder still exists; the base's
        // TearDown comes after.
        mRoot.reset();
        BuilderWidgetFixture::TearDown();
    }

    // Changes the value without telling the widget or recording a write, so Writes holds what the
    // widget itself wrote. The value is the middle of the step's band, away from rounding at its
    // edges: step 3 of 7 gives 3.5 / 7 = 0.5.
    void SetStep(uint32_t id, int step)
    {
        mBuilder->mParams.at(id).mValue = (static_cast<float>(step) + 0.5f) / kStompEffects;
    }
    // The same expression as in SetStep, so a value the widget passes on unchanged compares equal
    // without a tolerance.
    static float ValueOf(int step) { return (static_cast<float>(step) + 0.5f) / kStompEffects; }
    // A reference into the current builder's parameter: it grows with later writes and must not be
    // kept across Fresh.
    std::vector<float>& Writes(uint32_t id) { return mBuilder->mParams.at(id).mWrites; }

    // Two slots of seven pictures each; every picture of the first slot holds a control on
    // its own parameter, and every picture a button it names for look-ups.
    Stomps* Build(bool loadingParams, const std::string& extraChildren = "")
    {
        // nb-effects counts the slots, not the effects to choose from, and has to match the number
        // of slot parameters listed below it.
        std::string xml = R"(<stomps title="S" x="0" y="0" w="300" h="100" nb-effects="2" empty-index="0">)"
                          R"(<multiple_params param="Slot 1" title="Slot 1"/>)"
                          R"(<multiple_params param="Slot 2" title="Slot 2"/>)";
        if (loadingParams)
            xml += R"(<multiple_params param="Start Loading Stomps" title="Start Loading Stomps"/>)"
                   R"(<multiple_params param="Stop Loading Stomps" title="Stop Loading Stomps"/>)";
        for (int slot = 1; slot <= 2; ++slot)
            for (int e = 0; e < kStompEffects; ++e)
            {
                // The title carries both numbers: "Effect 3 in 1" is effect 3 in slot 1. Slots
                // count from 1 here but from 0 in GetSlotEffects.
                xml += "<smartcomponent title=\"Effect " + std::to_string(e) + " in " + std::to_string(slot) +
                       "\" x=\"0\" y=\"0\" w=\"50\" h=\"50\">";
                if (slot == 1)
                    xml += "<paramtext title=\"Ctl " + std::to_string(e) +
                           "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" param=\"Control " + std::to_string(e) + "\"/>";
                xml += "<button title=\"Lit " + std::to_string(e) + " in " + std::to_string(slot) +
                       "\" x=\"0\" y=\"20\" w=\"10\" h=\"10\"/></smartcomponent>";
            }
        xml += extraChildren + "</stomps>";
        const UITest::Xml element(xml);
        mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        // Null when "S" is not a Stomps, so the tests assert on the result before using it. The
        // look-up names set below swap the "Effect" of a title for "Lit": "Effect 3 in 1" loses
        // its first 6 characters and becomes "Lit 3 in 1", the title of that picture's button.
        auto* stomps = dynamic_cast<Stomps*>(mRoot->FindChild("S", true));
        if (stomps != nullptr)
            for (const auto& pictures : stomps->GetSlotEffects())
                for (SmartComponent* picture : pictures)
                    picture->SetLookupChildName("Lit" + picture->getName().toStdString().substr(6));
        return stomps;
    }

    // Works on a Stomps from Build, which set the look-up names this depends on. The slot counts
    // from 0, so slot 1 is the one titled "in 2"; a slot or effect out of range throws from at().
    static bool Lit(Stomps& stomps, size_t slot, int effect)
    {
        SmartComponent* picture = stomps.GetSlotEffects().at(slot).at(static_cast<size_t>(effect));
        return dynamic_cast<JuceKelvoraLib::Button*>(picture->FindOptionalChild(picture->GetLookupChildName(), false))
            ->GetToggleState();
    }
    // The effect each slot shows, -1 for none, failing on two at once.
    static std::vector<int> Shown(Stomps& stomps)
    {
        std::vector<int> shown;
        for (const auto& pictures : stomps.GetSlotEffects())
        {
            int visible = -1;
            for (size_t e = 0; e < pictures.size(); ++e)
                if (pictures[e]->isVisible())
                {
                    // This check does not end the loop, so after a failure the last visible
                    // picture is the one returned.
                    EXPECT_EQ(visible, -1) << "two pictures in one slot";
                    visible = static_cast<int>(e);
                }
            shown.push_back(visible);
        }
        return shown;
    }

    std::string BuildFailure(const std::string& xml)
    {
        const UITest::Xml element(xml);
        const std::string text =
            UITest::ThrownText<CException>([&] { mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0); });
        // Cuts the text at its last opening bracket, since only what comes before it is compared.
        // Searching from the end keeps earlier brackets, as in "Attribute (nb-effects) required
        // not defined"; a text without any bracket is returned whole.
        return text.substr(0, text.rfind('('));
    }

    // Owns everything Build creates; the pointers the tests hold are borrowed from it.
    std::unique_ptr<SmartComponent> mRoot;
};
} // namespace

TEST_F(StompsTest, ChoosingAnEffectAnotherSlotHoldsSwapsThemQuietly)
{
    struct SCase
    {
        int mSlot1Before, mSlot2Before, mSlot1After;
        std::vector<float> mSlot2Writes;
        std::vector<int> mShown;
    };
    // Slot 1 leaves effect 3. Taking 5, which slot 2 holds, hands 3 to slot 2; taking the free 4
    // leaves slot 2 alone. The empty step is exempt from the swap: in the last row both slots end
    // up empty and slot 2 does not receive 3.
    const SCase cases[] = {
        {3, 5, 5, {ValueOf(3)}, {5, 3}},
        {3, 5, 4, {}, {4, 5}},
        {3, 5, 0, {}, {0, 5}},
        {3, 0, 0, {}, {0, 0}},
    };
    for (const SCase& each : cases)
    {
        // A new builder for each row, so the write lists start empty.
        Fresh();
        // Both steps are set before Build, so the slots start out showing them.
        SetStep(kSlot1, each.mSlot1Before);
        SetStep(kSlot2, each.mSlot2Before);
        Stomps* stomps = Build(false);
        ASSERT_NE(stomps, nullptr);
        // The parameter already holds the new step when the widget is told, so the effect to hand
        // over has to come from what the widget remembered.
        SetStep(kSlot1, each.mSlot1After);
        stomps->OnParamValueChanged(kSlot1);
        const std::string label = std::to_string(each.mSlot1Before) + "," + std::to_string(each.mSlot2Before) +
                                  " -> " + std::to_string(each.mSlot1After);
        EXPECT_EQ(Writes(kSlot2), each.mSlot2Writes) << label;
        // A swap writes without notifying. Where no write is expected the loop has nothing to
        // check, and the comparison above covers that row.
        for (bool notified : mBuilder->mParams.at(kSlot2).mNotified)
            EXPECT_FALSE(notified) << label;
        EXPECT_TRUE(Writes(kSlot1).empty()) << label;
        EXPECT_EQ(Shown(*stomps), each.mShown) << label;
    }
}

TEST_F(StompsTest, AfterAPresetLoadEmptySlotsGetTheLowestUnusedEffectAndUnusedControlsTheirDefaults)
{
    SetStep(kSlot1, 0);
    SetStep(kSlot2, 2);
    Stomps* stomps = Build(true);
    ASSERT_NE(stomps, nullptr);
    // The notification alone starts the load; the parameter's value is left as it was.
    stomps->OnParamValueChanged(kStart);
    EXPECT_TRUE(stomps->IsLoading());
    SetStep(kSlot2, 4);
    stomps->OnParamValueChanged(kSlot2);
    EXPECT_FALSE(Lit(*stomps, 1, 4)) << "no button is lit while a preset loads";

    stomps->OnParamValueChanged(kStop);
    EXPECT_FALSE(stomps->IsLoading());
    // Slot 1 is still empty and slot 2 holds 4, so the lowest unused effect is 1. It is written as
    // 1 / (7 - 1), which puts the last effect at 1.0, not as ValueOf(1), which is 1.5 / 7.
    EXPECT_EQ(Writes(kSlot1), std::vector<float>{1.0f / 6.0f});
    EXPECT_EQ(mBuilder->mParams.at(kSlot1).mNotified, std::vector<bool>{false});
    EXPECT_EQ(Shown(*stomps), (std::vector<int>{1, 4}));
    // Controls 1, 2, 3, 5 and 6 get one write of 0 each; 0 and 4 get none.
    for (int e = 0; e < kStompEffects; ++e)
    {
        // The filled slot's effect and the unused ones; not the empty step nor slot 2's effect.
        const bool reset = e != 0 && e != 4;
        EXPECT_EQ(Writes(kControl0 + static_cast<uint32_t>(e)), reset ? std::vector<float>{0.0f} : std::vector<float>{})
            << "effect " << e;
    }

    SetStep(kSlot2, 5);
    stomps->OnParamValueChanged(kSlot2);
    EXPECT_TRUE(Lit(*stomps, 1, 5)) << "after the load a change lights its button";
}

TEST_F(StompsTest, WithoutLoadingParametersALayoutPassStartsNoLoad)
{
    SetStep(kSlot1, 2);
    SetStep(kSlot2, 3);
    Stomps* stomps = Build(false);
    ASSERT_NE(stomps, nullptr);
    // A size other than the layout's 300 x 100, so the children are laid out for a real change.
    stomps->setBounds(0, 0, 320, 120);
    stomps->LayoutChildren();
    EXPECT_FALSE(stomps->IsLoading());
    EXPECT_EQ(Shown(*stomps), (std::vector<int>{2, 3}));
    // A button stays unlit during a load, so a lit one confirms that none is running.
    SetStep(kSlot1, 6);
    stomps->OnParamValueChanged(kSlot1);
    EXPECT_TRUE(Lit(*stomps, 0, 6));
}

TEST_F(StompsTest, PicturesWithoutAUsableSlotNumberAreIgnored)
{
    // The first title ends in a number, but 3 is beyond the two slots; the second has no number at
    // all. Neither may add to a slot's seven pictures.
    Stomps* stomps = Build(false, R"(<smartcomponent title="Effect extra 3" x="0" y="0" w="5" h="5"/>)"
                                  R"(<smartcomponent title="EffectX" x="0" y="0" w="5" h="5"/>)");
    ASSERT_NE(stomps, nullptr);
    for (const auto& pictures : stomps->GetSlotEffects())
        EXPECT_EQ(pictures.size(), static_cast<size_t>(kStompEffects));
    int warnings = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "warning" && line.mText.find("EffectX") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(mRoot->FindOptionalChild("EffectX", true)->isVisible()) << "left alone";
}

TEST_F(StompsTest, LayoutErrorsNameTheirCause)
{
    const std::string params = R"(<multiple_params param="Slot 1" title="Slot 1"/>)";
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    // The rows with "10" and "none" also have one slot parameter, yet report the range: nb-effects
    // is checked before the parameters are counted.
    const SCase cases[] = {
        {R"(<stomps title="S" x="0" y="0" w="9" h="9" nb-effects="2">)" + params + "</stomps>",
         "stomps S: 2 slot parameters expected, got 1"},
        {R"(<stomps title="S" x="0" y="0" w="9" h="9" nb-effects="10">)" + params + "</stomps>",
         "stomps S: nb-effects must be 1 to 9"},
        {R"(<stomps title="S" x="0" y="0" w="9" h="9" nb-effects="none">)" + params + "</stomps>",
         "stomps S: nb-effects must be 1 to 9"},
        {R"(<stomps title="S" x="0" y="0" w="9" h="9">)" + params + "</stomps>",
         "Attribute (nb-effects) required not defined"},
        {R"(<stomp-cable title="C" x="0" y="0" w="9" h="9" from-slot="1"/>)",
         "Attribute (to-slot) required not defined"},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(BuildFailure(each.mXml), each.mMessage) << each.mXml;
}

TEST_F(StompsTest, AStompCableKeepsItsSlots)
{
    // Two different numbers, so mixing up the ends would show. The cable is built directly under
    // the root, without a stomps around it.
    const UITest::Xml element(R"(<stomp-cable title="C" x="0" y="0" w="9" h="9" from-slot="2" to-slot="3"/>)");
    mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
    auto* cable = dynamic_cast<StompCable*>(mRoot->FindChild("C", true));
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->GetFromSlot(), 2);
    EXPECT_EQ(cable->GetToSlot(), 3);
}
