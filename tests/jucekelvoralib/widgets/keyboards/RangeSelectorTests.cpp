// The key-range selector over a keyboard child: where its markers sit, which press grabs one,
// drags that never invert the zone, the split parameters, presets it must show anyway, its
// picture and its layout errors.

#include "../xy/XYTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/IDrawableComponent.h"
#include "jucekelvoralib/src/widgets/keyboards/RangeSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using JuceKelvoraLib::RangeSelector;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

namespace RangeSelectorTests
{
constexpr uint32_t kStart = 1;
constexpr uint32_t kStop = 2;
constexpr uint32_t kSplitStop = 3;
constexpr uint32_t kSplitStart = 4;
constexpr int kHeight = 60;
// The same colour as selector-color in Element, so pixels of the drawn markers can be compared
// with it.
const juce::Colour kSelector(0xFFFF8000u);

// Builds a selector titled "R" over a keyboard child into mRoot, sends it mouse events directly
// and reads the writes back from the model. Take returns the recorded calls and empties the
// record, so each check covers what happened since the last one.
class RangeSelectorTest : public XYTest::XYFixture
{
protected:
    void SetUp() override
    {
        XYFixture::SetUp();
        Model().mParams[kStart] = {"Start", 0.0f, 0.0f, true, {}};
        Model().mParams[kStop] = {"Stop", 1.0f, 0.0f, true, {}};
        Model().mParams[kSplitStop] = {"SplitStop", 0.0f, 0.0f, true, {}};
        Model().mParams[kSplitStart] = {"SplitStart", 0.0f, 0.0f, true, {}};
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 1200, 200);
    }
    void TearDown() override
    {
        // The widgets go before the base class tears down the model they were built on.
        mRoot.reset();
        XYFixture::TearDown();
    }

    static std::string Element(const std::string& attributes, int keyboardX = 0, int keyboardWidth = 701,
                               const std::string& child = "R_Child")
    {
        // The selector is at least 702 wide and grows when the keyboard is shifted: 50 + 701 gives
        // 751. A keyboard of 701 pixels has 700 steps between its first and last pixel, so a value
        // v sits at v * 700.
        const int width = std::max(702, keyboardX + keyboardWidth);
        return R"(<rangeselector title="R" x="0" y="0" w=")" + std::to_string(width) +
               R"(" h="60" param-id-start="Start" param-id-stop="Stop" selector-color="0xFFFF8000" )" +
               attributes + "><smartcomponent title=\"" + child + "\" x=\"" + std::to_string(keyboardX) +
               "\" y=\"0\" w=\"" + std::to_string(keyboardWidth) + "\" h=\"60\"/></rangeselector>";
    }
    RangeSelector& Build(const std::string& attributes = "", int keyboardX = 0, int keyboardWidth = 701)
    {
        return BuildXml(Element(attributes, keyboardX, keyboardWidth));
    }
    RangeSelector& BuildXml(const std::string& xml)
    {
        // Clears what an earlier call built, so a test can build twice. A reference returned by
        // the earlier call must not be used afterwards.
        mRoot->RemoveAllChildrenWithRelativeBounds();
        Shared().mComponents.clear();
        const UITest::Xml element(xml);
        mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        auto* selector = dynamic_cast<RangeSelector*>(mRoot->FindChild("R", true));
        if (selector == nullptr)
            throw std::runtime_error("no selector built");
        // Drops the calls recorded during the build, so tests see just those they cause.
        Model().Take();
        return *selector;
    }
    std::string BuildFailure(const std::string& xml)
    {
        try
        {
            BuildXml(xml);
        }
        catch (const std::exception& e)
        {
            const std::string text = e.what();
            // Cuts the message at its last opening bracket, where the place of the error starts.
            // An earlier bracket survives, as in "Attribute (param-id-start) required not
            // defined". Without any bracket, rfind gives npos and the text stays whole.
            return text.substr(0, text.rfind('('));
        }
        return "built";
    }
    // Changes the model directly, with no gesture recorded and no notification sent.
    void Values(float start, float stop)
    {
        Model().mParams[kStart].mValue = start;
        Model().mParams[kStop].mValue = stop;
    }
    float Value(uint32_t id) { return Model().mParams[id].mValue; }
    // The point is relative to the component "on", while the selector handles the event, as when a
    // press on a child reaches its parent.
    static void Press(juce::Component& on, RangeSelector& selector, float x, float y)
    {
        selector.mouseDown(StripTest::PointerAt(on, {}, x, y, x, y));
    }
    // x0 is where the button went down and x where the pointer is now.
    static void Drag(RangeSelector& selector, float x0, float x)
    {
        selector.mouseDrag(StripTest::PointerAt(selector, {}, x0, 5.0f, x, 5.0f));
    }
    static void Release(RangeSelector& selector) { selector.mouseUp(StripTest::PointerAt(selector, {}, 0, 0, 0, 0)); }

    std::unique_ptr<SmartComponent> mRoot;
};

TEST_F(RangeSelectorTest, MarkersSitAlongTheKeyboardAndOnlyPressesNearTheTopGrabThem)
{
    RangeSelector& selector = Build();
    EXPECT_FLOAT_EQ(selector.XOf(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(selector.XOf(0.5f), 350.0f);
    EXPECT_FLOAT_EQ(selector.XOf(1.0f), 700.0f);

    // The start marker is at 350, just 2 pixels from the press, so it is the height that rejects
    // it.
    Values(0.5f, 0.9f);
    Press(selector, selector, 352.0f, 12.0f);
    EXPECT_FALSE(selector.IsDragging()) << "12 pixels below the top";

    // The stop is at 357, 2 pixels from the press at 355, and the start at 350 is 5 away. The
    // start wins although the stop is nearer.
    Values(0.5f, 0.51f);
    Press(selector, selector, 355.0f, 5.0f);
    EXPECT_TRUE(selector.IsDragging());
    EXPECT_EQ(selector.GetGrabbedParam(), kStart) << "both within reach: the start";
}

TEST_F(RangeSelectorTest, APressOnTheKeyboardIsTakenInSelectorCoordinates)
{
    // The marker is 100 pixels into the keyboard, thus at 150 in the selector, because the
    // keyboard starts at 50. Taken without conversion, the press at 100 would be 50 pixels off and
    // grab nothing.
    Values(1.0f / 7.0f, 0.9f);
    RangeSelector& selector = Build("", 50);
    juce::Component& keyboard = *selector.FindChild("R_Child", false);
    Press(keyboard, selector, 100.0f, 5.0f);
    EXPECT_TRUE(selector.IsDragging());
    EXPECT_EQ(selector.GetGrabbedParam(), kStart);
}

// A keyboard the user draws on.
class DrawableKeys : public SmartComponent, public JuceKelvoraLib::IDrawableComponent
{
public:
    using SmartComponent::SmartComponent;
};

TEST_F(RangeSelectorTest, AHeldMarkerKeepsADrawableKeyboardFromEditing)
{
    Values(0.5f, 0.9f);
    RangeSelector& selector = Build();
    selector.RemoveAllChildrenWithRelativeBounds();
    auto* keys = new DrawableKeys("R_Child");
    keys->setBounds(0, 0, 701, kHeight);
    selector.AddChildWithRelativeBounds(keys);
    // The child from the layout was replaced by a drawable one with the same title, and the
    // selector has to look up its keyboard again before the press.
    selector.UpdateAfterChildrenLoading();
    Press(*keys, selector, 350.0f, 5.0f);
    ASSERT_TRUE(selector.IsDragging());
    EXPECT_FALSE(keys->mDrawingEnabled);
    Release(selector);
    EXPECT_TRUE(keys->mDrawingEnabled);
}

TEST_F(RangeSelectorTest, DragsWriteInsideGesturesAndTheZoneNeverInverts)
{
    Values(0.3f, 0.5f);
    RangeSelector& selector = Build();
    Press(selector, selector, 210.0f, 5.0f);
    ASSERT_EQ(selector.GetGrabbedParam(), kStart);
    // The pointer starts on the start marker at 210. 420 is 0.6, past the stop at 0.5, so the stop
    // takes over the drag, and 490 brings it to 0.7. 100 falls before the start, which takes over
    // again and ends at 40 / 700.
    for (const float x : {420.0f, 490.0f, 100.0f, 40.0f})
    {
        Drag(selector, 210.0f, x);
        EXPECT_LE(Value(kStart), Value(kStop)) << x;
    }
    EXPECT_FLOAT_EQ(Value(kStop), 0.7f) << "the stop followed";
    EXPECT_FLOAT_EQ(Value(kStart), 40.0f / 700.0f) << "then the start again";
    Model().Take();

    Drag(selector, 210.0f, 900.0f);
    // The position is held to 1, and just the stop is written, since the pointer crossed it on the
    // way from 40 to 900.
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"begin 2", "set 2 1", "end 2"})) << "past the right end";
    Drag(selector, 210.0f, -50.0f);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"begin 1", "set 1 0", "end 1"})) << "past the left end";
    Release(selector);
    Drag(selector, 210.0f, 300.0f);
    EXPECT_TRUE(Model().Take().empty()) << "released";
}

TEST_F(RangeSelectorTest, TheGrabToleranceScalesWithTheWidthAtLoad)
{
    RangeSelector& selector = Build();
    selector.LayoutChildren();
    EXPECT_FLOAT_EQ(selector.GetGrabTolerance(), 10.0f) << "before the whole interface was built";
    // Takes the current width, 702, as the reference. 1053 / 702 is 1.5, so the next layout turns
    // the tolerance of 10 into 15.
    selector.InitAfterAllGUILoaded(mRoot.get());
    selector.setSize(1053, kHeight);
    selector.LayoutChildren();
    EXPECT_FLOAT_EQ(selector.GetGrabTolerance(), 15.0f);
}

TEST_F(RangeSelectorTest, SplitChangesAreCopiedAndParameterZeroIsNoSplit)
{
    RangeSelector& selector = Build(R"(split-param-stop="SplitStop" split-param-start="SplitStart")");
    Model().mParams[kSplitStart].mValue = 0.25f;
    selector.OnParamValueChanged(kSplitStart);
    EXPECT_EQ(Model().Take(), (std::vector<std::string>{"begin 1", "set 1 0.25", "end 1"}));

    Model().mParams[0] = {"Start", 0.2f, 0.0f, true, {}};
    // With the old entry gone, the name "Start" resolves to id 0. The next selector has no split
    // attributes, and an absent split must not be mistaken for parameter 0.
    Model().mParams.erase(kStart);
    RangeSelector& zero = Build();
    zero.OnParamValueChanged(0);
    EXPECT_TRUE(Model().Take().empty()) << "a change of parameter 0 is not a split";
}

TEST_F(RangeSelectorTest, APresetWithInvertedValuesIsShownOrdered)
{
    Values(0.7f, 0.2f);
    RangeSelector& selector = Build();
    EXPECT_EQ(CountLogged("gui", "warning", "R: Value param 2 is lower than value param 1"), 1);
    const juce::Image image = Snapshot(selector);
    // The values 0.2 and 0.7 sit at 140 and 490, so 100 and 600 are outside the zone and dimmed,
    // and 300 is inside and clear.
    EXPECT_EQ(image.getPixelAt(100, 30).getAlpha(), 0x7f) << "below 0.2";
    EXPECT_EQ(image.getPixelAt(300, 30).getAlpha(), 0) << "inside 0.2 .. 0.7";
    EXPECT_EQ(image.getPixelAt(600, 30).getAlpha(), 0x7f) << "above 0.7";
    EXPECT_TRUE(Model().Take().empty()) << "nothing written";
}

TEST_F(RangeSelectorTest, AKeyboardOnePixelWideGetsNoWrite)
{
    // One pixel leaves 0 steps between first and last, so a position cannot be turned into a
    // value. The marker can still be grabbed, but the drag must not write.
    RangeSelector& selector = Build("", 0, 1);
    Press(selector, selector, 0.0f, 5.0f);
    ASSERT_TRUE(selector.IsDragging());
    Drag(selector, 0.0f, 300.0f);
    EXPECT_TRUE(Model().Take().empty());
}

TEST_F(RangeSelectorTest, TheZoneIsLitAndItsEndsMarked)
{
    Values(0.25f, 0.75f);
    RangeSelector& selector = Build();
    const juce::Image image = Snapshot(selector);
    for (const int x : {50, 650})
    {
        // Stored premultiplied: the grey may come back one step darker.
        const juce::Colour dimmed = image.getPixelAt(x, 30);
        EXPECT_EQ(dimmed.getAlpha(), 0x7f) << x;
        EXPECT_NEAR(dimmed.getRed(), 0x55, 1) << x;
        EXPECT_EQ(dimmed.getRed(), dimmed.getBlue()) << x;
    }
    EXPECT_EQ(image.getPixelAt(350, 30).getAlpha(), 0);
    // 0.25 * 700 and 0.75 * 700. The triangle is wide at the top and closes towards y 8, so 5
    // pixels left of the end is coloured at y 1 and no longer at y 8.
    for (const int end : {175, 525})
    {
        EXPECT_EQ(image.getPixelAt(end, 40), kSelector) << "line at " << end;
        EXPECT_EQ(image.getPixelAt(end - 5, 1), kSelector) << "triangle at " << end;
        EXPECT_EQ(image.getPixelAt(end, 8), kSelector) << "its tip at " << end;
        EXPECT_NE(image.getPixelAt(end - 5, 8), kSelector) << "narrowing at " << end;
    }
    EXPECT_EQ(image.getPixelAt(178, 40).getAlpha(), 0) << "one pixel wide";

    WritePng("marker.png", 6, 4, juce::Colours::red);
    // Has the image manager read the file just written, before the selector that uses it is built.
    CSingleton<JuceKelvoraLib::KelvoraImageManager>::Instance()->ReloadImage("marker.png");
    RangeSelector& imaged = Build(R"(selector-img-path2="marker.png")");
    const juce::Image withImage = Snapshot(imaged);
    // The image is 6 by 4, so colour at y 50 shows it stretched over the height. Pixel 177 is
    // beyond the one-pixel line at 175 and would be clear without the image.
    EXPECT_EQ(withImage.getPixelAt(177, 50), juce::Colours::red) << "the start marker's image, full height";
    EXPECT_EQ(withImage.getPixelAt(525, 40), kSelector) << "the stop marker drawn";
    EXPECT_EQ(withImage.getPixelAt(520, 1), kSelector);
}

TEST_F(RangeSelectorTest, RefusesLayoutsWithoutItsParametersOrKeyboard)
{
    EXPECT_EQ(BuildFailure(R"(<rangeselector title="R" x="0" y="0" w="702" h="60" param-id-stop="Stop"/>)"),
              "Attribute (param-id-start) required not defined");
    EXPECT_EQ(BuildFailure(Element("", 0, 701, "Keys")), "Midi Zone should have a keyboard child name R_Child");

    const UITest::Xml element(Element(""));
    // Create is called directly here, with the resolver taken away. Should it return a selector
    // after all, delete frees it and the test fails on the next line.
    Shared().mGetParamId = nullptr;
    try
    {
        delete RangeSelector::Create(element.Root(), "R", Shared());
        ADD_FAILURE() << "built without a resolver";
    }
    catch (const std::exception& e)
    {
        // rfind with position 0 matches at the beginning of the text only, so the rest of the
        // message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("rangeselector R: no parameter-id resolver", 0), 0u) << e.what();
    }
}
} // namespace RangeSelectorTests
