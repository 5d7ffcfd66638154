// The product's layout ("Vexo V_gui.xml") built by the plug-in's UI builder against the real
// controller, painted into an image and checked at points computed from the layout's own
// constants: the background, the header with its logo and name, the four panels and their
// parameters' rows, and the light a mouse group turns on over its panel.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include "PixelChecks.h"
#include "../../jucekelvoralib/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using PixelChecks::NearColour;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::SmartComponentMouseGroup;
using WrapperLib::JucedUIBuilder;


struct SPanel
{
    const char* mName;
    // The layout's constants of its left edge and its fill.
    const char* mLeft;
    const char* mFill;
    std::vector<std::string> mParameters;
};

const std::vector<SPanel>& Panels()
{
    static const std::vector<SPanel> panels = {
        {"Oscillator", "OSC_LEFT", "BG_OSC", {"Waveform", "Unison", "Detune"}},
        {"Filter", "FILTER_LEFT", "BG_FILTER", {"Cutoff", "Resonance"}},
        {"Envelope", "ENV_LEFT", "BG_ENV", {"Attack", "Decay", "Sustain", "Release"}},
        {"Output", "OUT_LEFT", "BG_OUT", {"Volume"}},
    };
    return panels;
}

class ProductLayoutTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        if (!HasFatalFailure())
            BuildProductLayout(false);
    }

    juce::Image Snapshot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f); }
};

TEST_F(ProductLayoutTest, BuildsEveryPanelWithItsTitleAndItsParametersRows)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ASSERT_EQ(mRoot->getWidth(), Pixels("EDITOR_W"));
    ASSERT_EQ(mRoot->getHeight(), Pixels("EDITOR_H"));
    EXPECT_EQ(mBuilder->FindComponent("ProductName")->GetText(), "Vexo V");
    for (const SPanel& panel : Panels())
    {
        SmartComponent* box = mBuilder->FindComponent(std::string("Panel_") + panel.mName);
        ASSERT_NE(box, nullptr) << panel.mName;
        EXPECT_EQ(box->getScreenX() - mRoot->getScreenX(), Pixels(panel.mLeft)) << panel.mName;
        EXPECT_EQ(box->getWidth(), Pixels("PANEL_W")) << panel.mName;
        ASSERT_NE(mBuilder->FindComponent(std::string("Title_") + panel.mName), nullptr);
        EXPECT_EQ(mBuilder->FindComponent(std::string("Title_") + panel.mName)->GetText(), panel.mName);
        for (size_t i = 0; i < panel.mParameters.size(); ++i)
        {
            const std::string& parameter = panel.mParameters[i];
            // A name of the instrument: a row shows a real parameter.
            IdOf(parameter);
            SmartComponent* row = mBuilder->FindComponent("Row_" + parameter);
            SmartComponent* label = mBuilder->FindComponent("Label_" + parameter);
            ASSERT_NE(row, nullptr) << parameter;
            ASSERT_NE(label, nullptr) << parameter;
            EXPECT_EQ(label->getParentComponent(), row) << parameter;
            EXPECT_EQ(row->getParentComponent(), box) << parameter;
            EXPECT_EQ(label->GetText(), parameter);
            // Below the Unison row, which holds the Wide toggle under its knob.
            const int top = parameter == "Detune" ? Pixels("DETUNE_TOP")
                                                  : Pixels("ROW_TOP") + static_cast<int>(i) * Pixels("ROW_H");
            EXPECT_EQ(row->getY(), top) << parameter;
        }
    }
}

TEST_F(ProductLayoutTest, ThreeResolutionsScaleTheLastOne)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    const auto& resolutions = mBuilder->GetShared().mResolutions;
    ASSERT_EQ(resolutions.size(), 3u);
    const double scales[] = {0.75, 0.9, 1.0};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(resolutions[i].mName, std::to_string(static_cast<int>(scales[i] * 100 + 0.5)) + "%");
        EXPECT_EQ(resolutions[i].mWidth, static_cast<int>(Constant("EDITOR_W") * scales[i])) << i;
        EXPECT_EQ(resolutions[i].mHeight, static_cast<int>(Constant("EDITOR_H") * scales[i])) << i;
    }
}

TEST_F(ProductLayoutTest, PaintsTheBackgroundTheHeaderAndEachPanelsFill)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    const juce::Image image = Snapshot();
    const int gap = Pixels("GAP");
    const int panelTop = Pixels("PANEL_TOP");
    const int panelH = Pixels("PANEL_H");
    const int panelW = Pixels("PANEL_W");

    // Between the panels, and below them.
    EXPECT_TRUE(NearColour(image.getPixelAt(gap / 2, panelTop + panelH / 2), Colour("BG_EDITOR")));
    EXPECT_TRUE(NearColour(image.getPixelAt(Pixels("EDITOR_W") / 2, Pixels("EDITOR_H") - gap / 2), Colour("BG_EDITOR")));

    for (const SPanel& panel : Panels())
    {
        const int left = Pixels(panel.mLeft);
        // In the bottom margin below the content, where the panel shows its own fill; the light
        // is off until pointed at.
        EXPECT_TRUE(NearColour(image.getPixelAt(left + panelW / 2, panelTop + panelH - Pixels("LABEL_LEFT") / 2),
                               Colour(panel.mFill)))
            << panel.mName;
        EXPECT_TRUE(NearColour(image.getPixelAt(left + 1, panelTop + panelH / 2), Colour(panel.mFill))) << panel.mName;
        // The title bar's left end, clear of the corners and of the centred title.
        EXPECT_TRUE(NearColour(image.getPixelAt(left + Pixels("CORNER") + 2, panelTop + Pixels("TITLE_H") / 2),
                         Colour("BG_TITLEBAR")))
            << panel.mName;
    }

    // The logo as its file has it, above the point of its V.
    const juce::Image logo =
        juce::ImageFileFormat::loadFrom(juce::File(std::string(VEXO_RESOURCES_DIR) + "/images/logo.png"));
    ASSERT_TRUE(logo.isValid());
    const int side = Pixels("LOGO_SIDE");
    ASSERT_EQ(logo.getWidth(), side);
    const int logoX = side / 2;
    const int logoY = side / 5;
    EXPECT_TRUE(NearColour(image.getPixelAt(Pixels("LOGO_LEFT") + logoX, Pixels("LOGO_TOP") + logoY),
                     logo.getPixelAt(logoX, logoY)));

    // The product's name: pixels of its bright ink inside its place in the header, none outside.
    const juce::Colour ink = Colour("INK_BRIGHT");
    int inked = 0;
    for (int y = 0; y < Pixels("HEADER_H"); ++y)
        for (int x = Pixels("NAME_LEFT"); x < Pixels("NAME_LEFT") + Pixels("NAME_W"); ++x)
            inked += NearColour(image.getPixelAt(x, y), ink) ? 1 : 0;
    EXPECT_GT(inked, 40);
    // Right of it only the glyphs of the about button, of the undo and redo buttons, the
    // browser toggle's text and the toolbar's, inside their boxes.
    const int aboutLeft = Pixels("EDITOR_W") - Pixels("GAP") - Pixels("ABOUT_SIDE");
    const int aboutTop = (Pixels("HEADER_H") - Pixels("ABOUT_SIDE")) / 2;
    const juce::Rectangle<int> aboutBox(aboutLeft, aboutTop, Pixels("ABOUT_SIDE"), Pixels("ABOUT_SIDE"));
    const juce::Rectangle<int> undoBox(Pixels("UNDO_LEFT"), aboutTop, Pixels("UNDO_W"), Pixels("ABOUT_SIDE"));
    const juce::Rectangle<int> browseBox(Pixels("BROWSE_LEFT"), aboutTop, Pixels("BROWSE_W"), Pixels("ABOUT_SIDE"));
    const juce::Rectangle<int> toolbarBox(Pixels("TOOL_LEFT"), (Pixels("HEADER_H") - Pixels("TOOL_H")) / 2, Pixels("TOOL_W"),
                                          Pixels("TOOL_H"));
    int outside = 0;
    int glyph = 0;
    for (int y = 0; y < Pixels("HEADER_H"); ++y)
        for (int x = Pixels("NAME_LEFT") + Pixels("NAME_W"); x < Pixels("EDITOR_W"); ++x)
            if (NearColour(image.getPixelAt(x, y), ink) && !undoBox.contains(x, y) && !browseBox.contains(x, y) &&
                !toolbarBox.contains(x, y))
                ++(aboutBox.contains(x, y) ? glyph : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(glyph, 0) << "the about button's glyph";
}

TEST_F(ProductLayoutTest, PointingAtAPanelLightsItsBorderUntilThePointerLeaves)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* group = dynamic_cast<SmartComponentMouseGroup*>(mBuilder->FindComponent("Group_Filter"));
    ASSERT_NE(group, nullptr);
    const int border = Pixels("FILTER_LEFT") + 1;
    const int middle = Pixels("PANEL_TOP") + Pixels("PANEL_H") / 2;
    const int other = Pixels("ENV_LEFT") + 1;

    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(), 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, group, group, juce::Time::getCurrentTime(), {},
                                 juce::Time::getCurrentTime(), 0, false);
    group->OnMouseEnteredGroup(event);
    juce::Image image = Snapshot();
    EXPECT_TRUE(NearColour(image.getPixelAt(border, middle), Colour("ACCENT")));
    EXPECT_TRUE(NearColour(image.getPixelAt(other, middle), Colour("BG_ENV"))) << "only the group pointed at";

    group->OnMouseLeftGroup(event);
    image = Snapshot();
    EXPECT_TRUE(NearColour(image.getPixelAt(border, middle), Colour("BG_FILTER")));
}

// The layout grows: a box it names whose class is still a placeholder must not slip in
// unnoticed.
TEST_F(ProductLayoutTest, BuildsNoPlaceholder)
{
    Configure("LogInRelease 1\ngui debug\n");
    mBuilder.reset();
    BuildProductLayout(false);
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    std::set<std::string> placeholders;
    for (const std::string& line : SinkLines())
    {
        const size_t at = line.find(" | Placeholder ");
        if (at != std::string::npos)
            placeholders.insert(line.substr(at + 15, line.find(' ', at + 15) - at - 15));
    }
    EXPECT_EQ(placeholders, std::set<std::string>{});
}
// A title bar that holds buttons draws its text clear of them: painted alone (its children
// hidden, as a child painted over it would hide the overlap), the title's ink ends at least
// 4 px left of its first child.
TEST_F(ProductLayoutTest, ATitleBarsTextEndsLeftOfTheButtonsItHolds)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    const juce::Colour ink = Colour("INK_BRIGHT");
    for (const char* title : {"Title_Envelope", "Title_Output", "MidiPanel_Title"})
    {
        SmartComponent* const bar = mBuilder->FindComponent(title);
        ASSERT_NE(bar, nullptr) << title;
        ASSERT_GT(bar->getNumChildComponents(), 0) << title;
        int firstChild = bar->getWidth();
        for (juce::Component* child : bar->getChildren())
        {
            firstChild = std::min(firstChild, child->getX());
            child->setVisible(false);
        }
        const juce::Image image = bar->createComponentSnapshot(bar->getLocalBounds(), true, 1.0f);
        int inkRight = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (NearColour(image.getPixelAt(x, y), ink))
                    inkRight = std::max(inkRight, x);
        EXPECT_GE(inkRight, 0) << title << ": its text is drawn";
        EXPECT_LE(inkRight, firstChild - 4) << title << ": the text runs under the button at x = " << firstChild;
    }
}
// The builder logs a widget's failure after the tree instead of failing the build: the
// product's own layout must raise none, in any category, up to the end of the final passes.
TEST_F(ProductLayoutTest, BuildingTheLayoutLogsNoError)
{
    for (const bool sized : {false, true})
    {
        Configure("LogInRelease 1\n");
        mBuilder.reset();
        mRoot.reset();
        const size_t start = SinkLines().size();
        BuildProductLayout(sized);
        ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
        std::vector<std::string> lines = SinkLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
        std::vector<std::string> errors;
        for (const UiTest::SLogLine& line : UiTest::ParseLines(lines))
            if (line.mLevel == "error" || line.mLevel == "except" || line.mLevel == "assert")
                errors.push_back(line.mCategory + ": " + line.mText);
        EXPECT_EQ(errors, std::vector<std::string>{}) << (sized ? "sized" : "unsized");
    }
}
} // namespace
#endif
