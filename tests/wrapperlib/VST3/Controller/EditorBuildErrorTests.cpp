// A layout that fails to build: the editor opens all the same and shows the error, in the
// layout's "MessagePopup" when it has one, else in the base view's overlay.

#include "../../jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "EditorTestSupport.h"

#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <gmock/gmock.h>

#include <cstdlib>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace EditorTest;

namespace
{
// An element no factory knows: the build stops there, what came before stays.
const char* const kFailingElement = R"(<nosuchwidget title="Broken" x="0" y="0" w="10" h="10"/>)";

// Each test writes a layout that breaks at a different stage, opens the editor and then asks two
// things: the error the builder kept and whether the overlay is hidden. The builder belongs to the
// controller's editor, so its error can still be read after the failed build.
class EditorBuildErrorTest : public EditorFixture
{
protected:
    // Each channel within the tolerance.
    static void ExpectPixel(const juce::Image& image, int x, int y, juce::Colour expected, const char* what)
    {
        const juce::Colour got = image.getPixelAt(x, y);
        // Two steps of 255 leave room for rounding, since the painter's blending and the integer
        // arithmetic of the expected colour need not round alike.
        const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
        EXPECT_TRUE(near(got.getRed(), expected.getRed()) && near(got.getGreen(), expected.getGreen()) &&
                    near(got.getBlue(), expected.getBlue()))
            << what << " at " << x << "," << y << ": " << got.toDisplayString(true) << " vs "
            << expected.toDisplayString(true);
    }
};

TEST_F(EditorBuildErrorTest, WithoutAMessagePopupTheBaseViewPaintsTheOverlay)
{
    WriteLayout(LayoutWith(kFailingElement));
    WrapperLib::JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr) << "the editor opens all the same";
    EXPECT_FALSE(view->IsErrorOverlayHidden());
    view->setSize(800, 600);
    const int w = view->getWidth();
    const int h = view->getHeight();
    // The same view is painted twice, first with the overlay and then without it, so the second
    // image gives the colour under each veiled pixel. Nothing else may change the view between the
    // two snapshots.
    const juce::Image withOverlay = view->createComponentSnapshot(view->getLocalBounds(), true, 1.0f);
    view->SetHideErrorOverlay(true);
    const juce::Image without = view->createComponentSnapshot(view->getLocalBounds(), true, 1.0f);

    // Half-transparent black over the view: each channel loses 0x7F / 0xFF of itself.
    const auto darkened = [](juce::Colour under) {
        // Black at alpha 0x7F leaves 128/255 of a channel: 200 becomes 200 * 128 / 255 = 100, and
        // 255 becomes 128. The product is computed as int, so it does not overflow the eight bits
        // of the channel.
        const auto scale = [](juce::uint8 c) { return static_cast<juce::uint8>(c * (255 - 0x7F) / 255); };
        return juce::Colour(scale(under.getRed()), scale(under.getGreen()), scale(under.getBlue()));
    };
    // Three points outside the box. At 800 x 600 they are (3, 3), (796, 596) and (100, 300), while
    // the box covers x 200 to 599 and y 150 to 449.
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{w - 4, h - 4}, std::pair{w / 8, h / 2}})
        ExpectPixel(withOverlay, x, y, darkened(without.getPixelAt(x, y)), "the veil");
    // The box at (W/4, H/4, W/2, H/2): a white outline one pixel thick, black inside.
    ExpectPixel(withOverlay, w / 4, h / 2 + h / 8, juce::Colours::white, "the outline's left edge");
    // The last column inside the box, hence the -1: 200 + 400 - 1 = 599 at a width of 800. One
    // further right would already be veil.
    ExpectPixel(withOverlay, w / 4 + w / 2 - 1, h / 2 + h / 8, juce::Colours::white, "the outline's right edge");
    ExpectPixel(withOverlay, w / 2, h / 4, juce::Colours::white, "the outline's top edge");
    // Near the two bottom corners, two pixels in from the outline: at 800 x 600 these are (202,
    // 447) and (597, 447), with the outline at x 200 and 599 and y 449. An outline thicker than
    // two pixels would fail here.
    ExpectPixel(withOverlay, w / 4 + 2, h / 4 + h / 2 - 3, juce::Colours::black, "inside the box");
    ExpectPixel(withOverlay, w / 4 + w / 2 - 3, h / 4 + h / 2 - 3, juce::Colours::black, "inside the box");
}

TEST_F(EditorBuildErrorTest, WithAMessagePopupThePopupShowsTheErrorAndNoOverlay)
{
    // The popup must stand before the failing element. The build stops at that element and keeps
    // only what came before it, so in the other order there would be no popup to show the error
    // in.
    WriteLayout(LayoutWith(MessagePopupFixture::PopupElement("MessagePopup", 100, 100, 400, 200) +
                           kFailingElement));
    WrapperLib::JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(mController->GetEditor().GetViewComp()->FindChild("MessagePopup", true));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitleText(), "Error on GUI loading");
    // Equality with the builder's error alone would also hold for two empty strings; the check for
    // the element's name after it rules that out.
    EXPECT_EQ(popup->GetMessageText(), mController->GetEditor().GetUIBuilder(0)->GetLastError());
    EXPECT_THAT(popup->GetMessageText(), testing::HasSubstr("nosuchwidget"));
    EXPECT_TRUE(popup->isVisible());
    ASSERT_NE(popup->GetButton(0), nullptr);
    EXPECT_FALSE(popup->GetButton(0)->isVisible()) << "no Ok button";
    // With its button hidden and background clicks ignored, the popup is not dismissed by either
    // of them.
    EXPECT_TRUE(popup->mIgnoreBackgroundClick);
    EXPECT_TRUE(view->IsErrorOverlayHidden());
}

TEST_F(EditorBuildErrorTest, APopupWithoutItsChildrenFailsAndTheOverlayShowsTheError)
{
    // The popup has the right title but none of its child elements, so its own build is what
    // fails. It cannot carry the message then, and the overlay has to take over although the
    // layout names a "MessagePopup".
    WriteLayout(LayoutWith(R"(<message-popup title="MessagePopup" x="100" y="100" w="400" h="200"/>)"));
    WrapperLib::JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_THAT(mController->GetEditor().GetUIBuilder(0)->GetLastError(),
                testing::HasSubstr("Missing mandatory button in MessagePopup"));
    EXPECT_FALSE(view->IsErrorOverlayHidden());
}

TEST_F(EditorBuildErrorTest, ATabbedGroupThatDoesNotMatchItsParameterFailsTheBuildAndTheOverlayShows)
{
    // "Waveform" has four items; the group has two tabs.
    const std::string components =
        R"(<smartcomponent title="P0" x="0" y="0" w="100" h="100"/><smartcomponent title="P1" x="0" y="0" w="100" h="100"/>)"
        R"(<button title="B0" x="0" y="120" w="30" h="20"/><button title="B1" x="40" y="120" w="30" h="20"/>)";
    // Each controller line pairs one button with one component, which makes two tabs against the
    // parameter's four items. Buttons and components are all valid, so the count is the only thing
    // that can fail the build.
    WriteLayout(LayoutWith(components, R"(<actions><tabbed_group title="Tabs">)"
                                       R"(<controller control="B0" component="P0"/><controller control="B1" component="P1"/>)"
                                       R"(<default param="Waveform"/></tabbed_group></actions>)"));
    WrapperLib::JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr) << "the editor opens all the same";
    EXPECT_THAT(mController->GetEditor().GetUIBuilder(0)->GetLastError(),
                testing::HasSubstr("There is not as many parameter id as buttons in the tabbed group 'Tabs'"));
    EXPECT_FALSE(view->IsErrorOverlayHidden());
}

TEST_F(EditorBuildErrorTest, AComponentFailingItsPassAfterTheTreeFailsTheBuildAndTheOverlayShows)
{
    // The whole tree builds; the button's pass after it finds no "MessagePopup" to ask in.
    WriteLayout(LayoutWith(R"(<confirmationbutton title="Ask" x="0" y="0" w="40" h="20" param="Cutoff" info-text="Reset?"/>)"));
    WrapperLib::JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr) << "the editor opens all the same";
    EXPECT_THAT(mController->GetEditor().GetUIBuilder(0)->GetLastError(),
                testing::HasSubstr("Mandatory component MessagePopup not found"));
    // A failure in the later pass does not undo the tree: the button that caused it can still be
    // found by its title.
    EXPECT_NE(mController->GetEditor().GetUIBuilder(0)->FindComponent("Ask"), nullptr) << "what was built stays";
    EXPECT_FALSE(view->IsErrorOverlayHidden());
}
} // namespace
#endif
