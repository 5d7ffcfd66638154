// The product's save popup, built from "Vexo V_gui.xml" by the plug-in's UI builder against the
// real controller: hidden until opened, then centred over the darkened editor, its name editor
// taking the keyboard focus after the popup's delay.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "tests/support/DisplayLock.h"
#include "tests/support/Waits.h"
#include "tests/support/WindowFocus.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <optional>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::BrowserCombobox;
using JuceKelvoraLib::PresetSavePopup;
using PixelChecks::NearColour;

// Drives the preset save popup that the layout builder creates: each test finds it, opens it, acts
// on it and closes it again. SetUp builds the layout once per test, and what the popup shows is
// judged by its bounds and by pixels taken from snapshots of the root component. Text goes into
// the boxes as single key presses, so the filtering of typed characters is what gets tested. The
// focus test alone puts the root on the desktop, under a display lock that TearDown gives back
// after the root has left the desktop and before the base fixture ends.
class ProductSavePopupTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }
    void TearDown() override
    {
        // The window is taken down while the display lock is still held. Tests that stay off the
        // desktop skip this, and so does one that ended before there was a root.
        if (mRoot != nullptr && mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        mDisplay.reset();
        ProductLayoutFixture::TearDown();
    }
    // Types the text key by key into the box, emptied first; what the box then holds.
    static std::string Typed(JuceKelvoraLib::TextBox& box, const std::string& text)
    {
        // The false keeps the emptying from sending a text change message, so the box starts each
        // call blank and the result holds this call's characters alone.
        box.mEditor.setText({}, false);
        // Decoding from UTF-8 makes the loop count characters and not bytes.
        const juce::String typed = juce::String::fromUTF8(text.c_str());
        for (int k = 0; k < typed.length(); ++k)
        {
            const juce::juce_wchar character = typed[k];
            // Tab carries its own key code; other characters go in with code 0 and are told apart
            // by the text character alone.
            const int code = character == '\t' ? juce::KeyPress::tabKey : 0;
            box.mEditor.keyPressed(juce::KeyPress(code, juce::ModifierKeys(), character));
        }
        return box.mEditor.getText().toStdString();
    }
    // Looked up anew at each call; null both when the name is unknown and when the component is of
    // another type, so callers assert before using it.
    PresetSavePopup* Popup() const { return dynamic_cast<PresetSavePopup*>(mBuilder->FindComponent("PresetSavePopup")); }
    juce::Image Snapshot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds(), true, 1.0f); }

    // Stays empty in tests that need no window; the focus test fills it.
    std::optional<HostFakes::DisplayLock> mDisplay;
};

TEST_F(ProductSavePopupTest, OpensCentredOverTheDarkenedEditorWithItsSelectors)
{
    PresetSavePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_NE(popup->GetPackSelector(), nullptr);
    EXPECT_EQ(popup->GetPackSelector()->GetMode(), BrowserCombobox::EMode::kPacks);
    EXPECT_EQ(popup->GetTypeSelector()->GetMode(), BrowserCombobox::EMode::kTypes);
    EXPECT_NE(popup->GetMessagePopup(), nullptr);

    // A point near the corner, clear of the centred popup. Its colour before the opening is the
    // reference for the darkening and, at the end, for its removal.
    const juce::Point<int> outside(10, 10);
    const juce::Colour before = Snapshot().getPixelAt(outside.x, outside.y);
    popup->OpenComponent(std::string());
    ASSERT_TRUE(popup->isVisible());
    // Integer division drops the half pixel of an odd difference, and the exact comparison of
    // bounds expects the popup to be placed with the same rounding.
    const int left = (Pixels("EDITOR_W") - Pixels("SAVE_W")) / 2;
    const int top = (Pixels("EDITOR_H") - Pixels("SAVE_H")) / 2;
    EXPECT_EQ(popup->getBounds(), juce::Rectangle<int>(left, top, Pixels("SAVE_W"), Pixels("SAVE_H")));
    const juce::Image image = Snapshot();
    // The popup's own colour in its margin beside the labels, half-way down.
    EXPECT_TRUE(NearColour(image.getPixelAt(left + Pixels("SAVE_PAD") / 2, top + Pixels("SAVE_H") / 2),
                           Colour("BG_TITLEBAR")));
    // The name editor, empty, in the first row.
    EXPECT_TRUE(NearColour(image.getPixelAt(left + Pixels("SAVE_FIELD_LEFT") + Pixels("SAVE_FIELD_W") / 2,
                                            top + Pixels("SAVE_ROWS_TOP") + Pixels("SAVE_LINE_H") / 2),
                           Colour("BG_EDITOR")));
    // Brightness runs from 0 to 1; the margin of 0.02 keeps a mere rounding difference from
    // passing as darkening.
    EXPECT_LT(image.getPixelAt(outside.x, outside.y).getBrightness(), before.getBrightness() - 0.02f)
        << "the editor around it is darkened";

    // The key goes straight to the popup, so no focus is needed. The pixel check after it shows
    // that the darkening leaves together with the popup.
    popup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(NearColour(Snapshot().getPixelAt(outside.x, outside.y), before));
}

TEST_F(ProductSavePopupTest, TheNameRefusesSeparatorsTheCommentKeepsPunctuationButNoTab)
{
    PresetSavePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->OpenComponent(std::string());
    JuceKelvoraLib::TextBox* name = popup->GetNameEditor();
    JuceKelvoraLib::TextBox* comment = popup->GetCommentEditor();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(comment, nullptr);
    // A refused character is dropped and the typing goes on: "a,b" leaves "ab", not "a" and not an
    // empty box.
    for (const char* refused : {",", "/", "\""})
        EXPECT_EQ(Typed(*name, std::string("a") + refused + "b"), "ab") << refused;
    EXPECT_EQ(Typed(*name, "Rock & Roll's"), "Rock & Roll's");

    const std::string punctuation = ",;:!?=<>#/\\\"";
    EXPECT_EQ(Typed(*comment, punctuation), punctuation);
    EXPECT_EQ(Typed(*comment, "a\tb"), "ab");
    popup->CloseComponent(std::string());
}

TEST_F(ProductSavePopupTest, TheNameEditorTakesTheFocusAfterTheDelayNeedsDisplay)
{
    PresetSavePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "needs an X server (scripts/xvfb-run-with-atoms)";
    // Held before the root gets its window. If a later assertion ends the test early, TearDown
    // still removes the window and then resets the lock.
    mDisplay.emplace();
    mRoot->setTopLeftPosition(40, 40);
    mRoot->addToDesktop(0);
    mRoot->setVisible(true);
    ASSERT_NE(mRoot->getPeer(), nullptr);
    // The window has to own the display's focus first; without it the name editor could not gain
    // the keyboard focus and the wait below would fail for the wrong reason.
    ASSERT_TRUE(TestWaits::FocusWindow(*mRoot)) << "the editor's window never took the display's focus";
    popup->OpenComponent(std::string());
    // No messages have been pumped since the opening, so this shows that the focus is not taken
    // inside OpenComponent. The true counts focus held by a child of the editor as well.
    EXPECT_FALSE(popup->GetNameEditor()->mEditor.hasKeyboardFocus(true));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return popup->GetNameEditor()->mEditor.hasKeyboardFocus(true); }))
        << "the name editor never took the focus";
    popup->CloseComponent(std::string());
}
} // namespace
#endif
