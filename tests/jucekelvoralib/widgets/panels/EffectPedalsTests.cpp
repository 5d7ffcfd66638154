// The effect chain built from layouts: the cables shown between the occupied positions, each
// effect held by one slot, the pictures it sorts, its layout errors and missing images.

#include "../../DeclarativeUI/FakeParameterController.h"

#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/panels/EffectPedals.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <set>

using JuceKelvoraLib::EffectPedals;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

namespace
{
// The slots take consecutive ids from kPedalSlot1, 63 to 67, so slot n has the id kPedalSlot1 + n
// - 1.
constexpr uint32_t kRouting = 61;
constexpr uint32_t kPedal = 62;
// Slots 1 to 5 are positions 1 to 5.
constexpr uint32_t kPedalSlot1 = 63;
// One picture for each step of a slot parameter, "None" included, so the index of a picture is the
// step that shows it.
constexpr int kPedalEffects = 6;

class EffectPedalsTest : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void SetUp() override
    {
        BuilderWidgetFixture::SetUp();
        Fresh();
        // The 8 pixel height of this image enters the expected y of an in cable further down. In
        // Cable 0, 1 and 2 all appear in the tests with this single picture on disk.
        WritePng("cables/in1.png", 12, 8, juce::Colours::red);
        for (int i = 1; i <= 6; ++i)
        {
            // Files count from 1 while positions count from 0: the out cable of position 5 uses
            // out6, and that of position 0 uses out1.
            WritePng("cables/out" + std::to_string(i) + ".png", 14, 6, juce::Colours::green);
            WritePng("cables/dout" + std::to_string(i) + ".png", 14, 6, juce::Colours::blue);
            WritePng("cables/link" + std::to_string(i) + ".png", 20 * i, 5, juce::Colours::yellow);
        }
        WritePng("cables/nostomp.png", 30, 7, juce::Colours::white);
        WritePng("cables/nostompdirect.png", 31, 7, juce::Colours::grey);
    }
    void TearDown() override
    {
        // The component tree goes first, while the builder and presets it was built with still
        // exist.
        mRoot.reset();
        BuilderWidgetFixture::TearDown();
    }

    void Fresh()
    {
        // The old tree is destroyed before its builder is replaced. Everything below is then new,
        // so a test can call this between cases and no parameter value or recorded write carries
        // over.
        mRoot.reset();
        mBuilder = std::make_unique<UITest::ParamBuilder>(&mPresets);
        mBuilder->SetResourcesPath(mResources);
        // The order of the items gives the steps the tests use: routing 0 is Direct and 1 is Out,
        // pedal 0 is None and 1 is Fuzz.
        mBuilder->Add(kRouting, "Routing", {"Direct", "Out"});
        mBuilder->Add(kPedal, "Pedal", {"None", "Fuzz"});
        for (uint32_t k = 0; k < 5; ++k)
            mBuilder->Add(kPedalSlot1 + k, "Slot " + std::to_string(k + 1),
                          {"None", "Chorus", "Delay", "Drive", "Flanger", "Phaser"});
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 800, 300);
    }

    static std::string Params(int slots)
    {
        // Routing and pedal are present whatever the number of slots. The pedal takes position 0,
        // so five slots make six positions.
        std::string xml = R"(<multiple_params param="Routing" title="Routing"/><multiple_params param="Pedal" title="Pedal"/>)";
        for (int k = 1; k <= slots; ++k)
            xml += "<multiple_params param=\"Slot " + std::to_string(k) + "\" title=\"Slot " + std::to_string(k) +
                   "\"/>";
        return xml;
    }

    static std::string Element(const std::string& attributes, const std::string& children, int width = 600)
    {
        // The slot width is given as an expression, 40 + 20, which the widget has to evaluate to
        // 60. The number of slots is left to the caller, so that a test can pass a bad one or
        // none.
        return R"(<effect-pedals title="E" x="0" y="0" w=")" + std::to_string(width) +
               R"(" h="200" slot-width="40 + 20" cable-in-img-path="cables/in" cable-out-img-path="cables/out" )"
               R"(cable-direct-out-img-path="cables/dout" cable-link-img-path="cables/link" )"
               R"(cable-nostomp-img-path="cables/nostomp" cable-nostomp-direct-img-path="cables/nostompdirect" )" +
               attributes + ">" + children + "</effect-pedals>";
    }

    static std::string Pictures()
    {
        // The order matters: "Pedal Off" comes first and answers to pedal step 0, "Pedal Fuzz"
        // second and answers to step 1.
        std::string xml = R"(<smartcomponent title="Pedal Off" x="10" y="100" w="50" h="40"/>)"
                          R"(<smartcomponent title="Pedal Fuzz" x="10" y="100" w="50" h="40"/>)";
        for (int e = 0; e < kPedalEffects; ++e)
            xml += "<smartcomponent title=\"Effect " + std::to_string(e) + "\" x=\"0\" y=\"100\" w=\"40\" h=\"40\"/>";
        return xml;
    }

    EffectPedals* Build(const std::string& xml)
    {
        const UITest::Xml element(xml);
        mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        // The result is null when no child named E was built or it is of another type, so callers
        // assert on it before use.
        return dynamic_cast<EffectPedals*>(mRoot->FindChild("E", true));
    }

    EffectPedals* Standard(int width = 600)
    {
        return Build(Element(R"(nb-slots="6")", Params(5) + Pictures(), width));
    }

    void SetStep(uint32_t id, int step)
    {
        // The value is the middle of the step's range, so float rounding cannot tip it into a
        // neighbour: step 3 of 6 gives 3.5 / 6, about 0.583. Only the value is assigned here; a
        // test that wants the widget to react then calls OnParamValueChanged itself.
        UITest::SFakeParam& param = mBuilder->mParams.at(id);
        param.mValue = (static_cast<float>(step) + 0.5f) / static_cast<float>(param.mItems.size());
    }
    std::vector<float>& Writes(uint32_t id) { return mBuilder->mParams.at(id).mWrites; }

    static std::set<std::string> VisibleCables(EffectPedals& pedals)
    {
        // The set merges cables of the same name, so an out cable and its direct-out twin count as
        // one entry. Visibility is the child's own flag, which needs no window on screen.
        std::set<std::string> names;
        for (int i = 0; i < pedals.getNumChildComponents(); ++i)
        {
            juce::Component* child = pedals.getChildComponent(i);
            if (child->getName().contains("Cable") && child->isVisible())
                names.insert(child->getName().toStdString());
        }
        return names;
    }

    std::string BuildFailure(const std::string& xml)
    {
        Fresh();
        const std::string text = UITest::ThrownText<CException>([&] { Build(xml); });
        // Cuts the text at its last opening parenthesis. Searching from the end keeps the
        // parentheses that belong to a message, such as "nb-slots (4)" or "(max 64)". A text
        // without one is returned whole.
        return text.substr(0, text.rfind('('));
    }

    std::unique_ptr<SmartComponent> mRoot;
};
} // namespace

TEST_F(EffectPedalsTest, CablesJoinTheOccupiedPositionsAndTheRoutingPicksTheOutCable)
{
    struct SCase
    {
        int mPedal;
        std::vector<int> mSlots;
        int mRouting;
        std::set<std::string> mVisible;
    };
    // With the pedal on and slots 3 and 5 filled, positions 0, 3 and 5 are occupied: one in cable
    // at the first, a link between each neighbouring pair, one out cable at the last. A single
    // occupied position needs no link, and with none occupied one cable replaces them all, chosen
    // by the routing.
    const SCase cases[] = {
        {0, {0, 0, 0, 0, 0}, 1, {"No Stomp Cable"}},
        {0, {0, 0, 0, 0, 0}, 0, {"No Stomp Direct Cable"}},
        {1, {0, 0, 2, 0, 4}, 1, {"In Cable 0", "Link Cable 0 to 3", "Link Cable 3 to 5", "Out Cable 5"}},
        {1, {0, 0, 2, 0, 4}, 0, {"In Cable 0", "Link Cable 0 to 3", "Link Cable 3 to 5", "Out Cable 5"}},
        {0, {0, 3, 0, 0, 0}, 1, {"In Cable 2", "Out Cable 2"}},
    };
    for (const SCase& each : cases)
    {
        // The steps go into the builder made here, before the widget is built from it, so no case
        // sees the steps of the one before.
        Fresh();
        SetStep(kRouting, each.mRouting);
        SetStep(kPedal, each.mPedal);
        for (size_t k = 0; k < each.mSlots.size(); ++k)
            SetStep(kPedalSlot1 + static_cast<uint32_t>(k), each.mSlots[k]);
        EffectPedals* pedals = Standard();
        ASSERT_NE(pedals, nullptr);
        pedals->OnParamValueChanged(kRouting);
        const std::string label = "pedal " + std::to_string(each.mPedal) + " routing " + std::to_string(each.mRouting);
        EXPECT_EQ(VisibleCables(*pedals), each.mVisible) << label;
        if (each.mVisible.count("Out Cable 5") != 0)
        {
            // The out and direct-out twins share their name; their images tell them apart.
            for (int i = 0; i < pedals->getNumChildComponents(); ++i)
            {
                // The slash in "/out6" is needed because "dout6" contains "out6" as well. Without
                // it the direct-out image would also pass for the plain one.
                auto* child = dynamic_cast<SmartComponent*>(pedals->getChildComponent(i));
                if (child != nullptr && child->isVisible() && child->getName() == "Out Cable 5")
                    EXPECT_EQ(child->GetBackgroundImagePath().find(each.mRouting == 0 ? "dout6" : "/out6") !=
                                  std::string::npos,
                              true)
                        << label << " " << child->GetBackgroundImagePath();
            }
        }
    }
}

TEST_F(EffectPedalsTest, PicturesShowTheChosenPedalAndEffectsAtTheirSlots)
{
    SetStep(kPedal, 1);
    // Slot 2 gets step 3, so the effect picture at index 3 must appear at position 2, and the
    // pedal at step 1 occupies position 0.
    SetStep(kPedalSlot1 + 1, 3);
    EffectPedals* pedals = Standard();
    ASSERT_NE(pedals, nullptr);
    pedals->OnParamValueChanged(kPedal);
    EXPECT_EQ(pedals->GetSlotWidthPixels(), 60);
    ASSERT_EQ(pedals->GetPedals().size(), 2u);
    EXPECT_FALSE(pedals->GetPedals()[0]->isVisible());
    EXPECT_TRUE(pedals->GetPedals()[1]->isVisible());
    // Slot 2 sits at position 2: 2 x 60 + 10.
    EXPECT_TRUE(pedals->GetEffects()[3]->isVisible());
    EXPECT_EQ(pedals->GetEffects()[3]->getX(), 130);
    // The four slots left at step 0 hold no effect and are not listed. The positions come in
    // ascending order.
    EXPECT_EQ(pedals->GetActivePositions(), (std::vector<int>{0, 2}));
}

TEST_F(EffectPedalsTest, ChoosingAnEffectEmptiesTheSlotThatHeldItQuietly)
{
    SetStep(kPedalSlot1, 4);
    EffectPedals* pedals = Standard();
    ASSERT_NE(pedals, nullptr);
    // Slot 1 already holds effect 4 when slot 3 takes it. The call for slot 3 must then write step
    // 0, value 0.0, to slot 1.
    SetStep(kPedalSlot1 + 2, 4);
    pedals->OnParamValueChanged(kPedalSlot1 + 2);
    EXPECT_EQ(Writes(kPedalSlot1), std::vector<float>{0.0f});
    // The write is made with its notification flag off, which is the "quietly" of the test's name.
    EXPECT_EQ(mBuilder->mParams.at(kPedalSlot1).mNotified, std::vector<bool>{false});
    // The parameter that made the choice is not written back.
    EXPECT_TRUE(Writes(kPedalSlot1 + 2).empty());
}

TEST_F(EffectPedalsTest, AChildNamedBothPedalAndEffectIsAPedal)
{
    // The extra child matches both words. The pedal count goes from 2 to 3 while the effects stay
    // at 6, so the name is tested for a pedal first and the child is sorted only once.
    EffectPedals* pedals = Build(Element(R"(nb-slots="6")", Params(5) + Pictures() +
                                                                 R"(<smartcomponent title="Pedal Effect" x="0" y="0" w="5" h="5"/>)"));
    ASSERT_NE(pedals, nullptr);
    EXPECT_EQ(pedals->GetPedals().size(), 3u);
    EXPECT_EQ(pedals->GetEffects().size(), static_cast<size_t>(kPedalEffects));
}

TEST_F(EffectPedalsTest, AWidgetWithoutWidthPlacesItsCablesAtItsFirstLayoutWithOne)
{
    // The builder refuses a width of 0, a widget made apart from it may start with one.
    const UITest::Xml element(Element(R"(nb-slots="6")", Params(5)));
    std::unique_ptr<EffectPedals> owned(EffectPedals::Create(element.Root(), "E", Shared()));
    EffectPedals* pedals = owned.get();
    // The zero width must be set before loading ends, since that is when the cables would
    // otherwise be placed.
    pedals->setSize(0, 200);
    for (const char* name : {"Pedal Off", "Effect 0"})
    {
        auto* picture = new SmartComponent(name);
        picture->setBounds(10, 100, 50, 40);
        pedals->addAndMakeVisible(picture);
        pedals->AddChildWithRelativeBounds(picture);
    }
    // Loading succeeds without a width but makes no cables, and the lookup of an absent optional
    // child gives null.
    pedals->UpdateAfterChildrenLoading();
    EXPECT_EQ(pedals->FindOptionalChild("In Cable 1", false), nullptr);
    // The size comes first and the layout second: the cables are placed by the first layout that
    // finds a width.
    pedals->setSize(600, 200);
    pedals->LayoutChildren();
    SmartComponent* in = pedals->FindOptionalChild("In Cable 1", false);
    ASSERT_NE(in, nullptr);
    // Position 1 starts one slot width in: 1 x 60.
    EXPECT_EQ(in->getX(), 60);
    // Above the first pedal: 100 + 60 / 6 - the image's 8 pixels.
    EXPECT_EQ(in->getY(), 102);
}

TEST_F(EffectPedalsTest, LayoutErrorsNameTheirCause)
{
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    // Each case breaks one thing: no pedal parameter, 4 slots for the pedal plus five slot
    // parameters, a word for a number, one more than the maximum of 64, and no attribute at all.
    const SCase cases[] = {
        {Element(R"(nb-slots="6")", R"(<multiple_params param="Routing" title="Routing"/>)"),
         "effect-pedals E: routing and pedal parameters expected"},
        {Element(R"(nb-slots="4")", Params(5)), "effect-pedals E: nb-slots (4) is less than the number of positions (6)"},
        {Element(R"(nb-slots="six")", Params(5)), "effect-pedals E: nb-slots is not a number: six"},
        {Element(R"(nb-slots="65")", Params(5)), "attribute nb-slots too big: 65 (max 64)"},
        {Element("", Params(5)), "Attribute (nb-slots) required not defined"},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(BuildFailure(each.mXml), each.mMessage) << each.mXml;
}

TEST_F(EffectPedalsTest, AMissingImageIsLoggedAndItsCableSkipped)
{
    std::string xml = Element(R"(nb-slots="6")", Params(5) + Pictures());
    const std::string out = R"(cable-out-img-path="cables/out")";
    // The searched text must match what Element writes exactly: if it is not found, find returns
    // npos and replace throws. The direct-out attribute has a different name and keeps its
    // existing images.
    xml.replace(xml.find(out), out.size(), R"(cable-out-img-path="cables/gone")");
    EffectPedals* pedals = Build(xml);
    ASSERT_NE(pedals, nullptr);
    // The rfind with position 0 is a test for a prefix. Only the line for gone1, the image of
    // position 0, is counted, so the lines of other positions do not disturb the result.
    int logged = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "init" && line.mLevel == "error" &&
            line.mText.rfind("There is no background image for the out cable cables/gone1.png UpdateAfterChildrenLoading",
                             0) == 0)
            ++logged;
    EXPECT_EQ(logged, 1);
    // Without its out cable, position 0 gets no direct-out twin either.
    EXPECT_EQ(pedals->FindOptionalChild("Out Cable 0", false), nullptr);
    // A missing out image costs only the out cables; the in cable of the same position is still
    // made.
    EXPECT_NE(pedals->FindOptionalChild("In Cable 0", false), nullptr);
}

TEST_F(EffectPedalsTest, AStepBeyondThePicturesShowsNoneAndWarnsOnce)
{
    // Step 5 asks for the sixth effect picture, but the layout below has only the one for step 0.
    SetStep(kPedalSlot1, 5);
    EffectPedals* pedals = Build(Element(R"(nb-slots="6")", Params(5) +
                                                                 R"(<smartcomponent title="Pedal Off" x="10" y="100" w="50" h="40"/>)"
                                                                 R"(<smartcomponent title="Effect 0" x="0" y="100" w="40" h="40"/>)"));
    ASSERT_NE(pedals, nullptr);
    pedals->OnParamValueChanged(kRouting);
    // The second call repeats the same missing step and must not log it again.
    pedals->OnParamValueChanged(kRouting);
    int warnings = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "warning" && line.mText.find("Effect picture for step 5") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(pedals->GetEffects()[0]->isVisible()) << "the slots at step 0 still show it";
}
