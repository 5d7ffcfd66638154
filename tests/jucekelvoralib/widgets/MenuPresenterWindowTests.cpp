// The toolkit's popup menu behind IMenuPresenter, on screen: an item of a submenu answers its
// own id through the asynchronous callback, and a ticked row shows its tick.
#include "UiTestSupport.h"

#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace
{
using JuceKelvoraLib::SMenuItem;

// Holds the component a menu is attached to. The tests call Open themselves instead of relying on
// a SetUp, so a missing display ends in an assertion with a helpful message.
class MenuPresenterWindowTest : public UiTest::JuceUiTest
{
protected:
    // Dismissed menus go away through the message loop, so the loop is pumped until no menu window
    // is left; only then may the component they were opened on be destroyed.
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        TestWaits::PumpUntil([] { return MenuWindows().empty(); });
        mTarget.reset();
        mDisplay.reset();
        UiTest::JuceUiTest::TearDown();
    }
    // Gives false before anything is created when there is no display, and also when the target
    // got no native window.
    bool Open()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        mTarget = std::make_unique<juce::Component>("target");
        mTarget->setBounds(100, 100, 200, 30);
        mTarget->addToDesktop(0);
        mTarget->setVisible(true);
        return mTarget->getPeer() != nullptr;
    }
    // The menu windows on the desktop, the newest last.
    static std::vector<juce::Component*> MenuWindows()
    {
        std::vector<juce::Component*> windows;
        // JUCE names its popup windows "menu". The target sits on the desktop as well, but is
        // named "target" and so is passed over.
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (juce::Component* c = juce::Desktop::getInstance().getComponent(i); c != nullptr && c->getName() == "menu")
                windows.push_back(c);
        return windows;
    }
    // Hands the key straight to the window, so the test does not depend on which window has the
    // keyboard focus.
    static void Key(juce::Component& window, int code)
    {
        window.keyPressed(juce::KeyPress(code));
    }

    // Declared before mTarget, so it is also destroyed after it, the same order TearDown uses.
    std::optional<UiTest::DisplayLock> mDisplay;
    std::unique_ptr<juce::Component> mTarget;
};

TEST_F(MenuPresenterWindowTest, ASubmenuItemAnswersItsIdNeedsDisplay)
{
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    SMenuItem sub(0, "Types");
    sub.mKind = SMenuItem::kSubMenu;
    sub.mSubItems = {SMenuItem(7, "Sub Bass"), SMenuItem(9, " + New")};
    // No item has the id -1, so it stands for "no answer yet" in the wait below.
    int chosen = -1;
    JuceKelvoraLib::SMenuOptions options;
    options.mMinimumWidth = 200;
    options.mMaximumColumns = 1;
    JuceKelvoraLib::AsyncMenuPresenter()->Show(*mTarget, {SMenuItem(1, "Plain"), sub}, [&](int id) { chosen = id; },
                                               options);
    // The menu is shown asynchronously, so its window appears only once messages have been pumped.
    ASSERT_TRUE(TestWaits::PumpUntil([] { return MenuWindows().size() == 1; })) << "no menu on screen";
    EXPECT_GE(MenuWindows().front()->getWidth(), 200);
    // Down twice to the submenu's row, right to open it (its first row lit), Return.
    Key(*MenuWindows().front(), juce::KeyPress::downKey);
    Key(*MenuWindows().front(), juce::KeyPress::downKey);
    Key(*MenuWindows().front(), juce::KeyPress::rightKey);
    ASSERT_TRUE(TestWaits::PumpUntil([] { return MenuWindows().size() == 2; })) << "the submenu did not open";
    // The newest window is the submenu, and its first row is the item with id 7; an answer of 9
    // would mean the wrong row was lit.
    Key(*MenuWindows().back(), juce::KeyPress::returnKey);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return chosen != -1; }));
    EXPECT_EQ(chosen, 7);
}

TEST_F(MenuPresenterWindowTest, ATickedRowShowsItsTickNeedsDisplay)
{
    ASSERT_TRUE(Open()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    SMenuItem ticked(1, "Mine");
    ticked.mTicked = true;
    constexpr int kRow = 30;
    JuceKelvoraLib::SMenuOptions options;
    options.mStandardItemHeight = kRow;
    options.mMinimumWidth = 200;
    JuceKelvoraLib::AsyncMenuPresenter()->Show(*mTarget, {ticked, SMenuItem(2, "Mine")}, [](int) {}, options);
    ASSERT_TRUE(TestWaits::PumpUntil([] { return MenuWindows().size() == 1; })) << "no menu on screen";
    juce::Component& window = *MenuWindows().front();
    // Makes sure that both 30-pixel rows fit, so top below is not negative and the squares stay
    // inside the snapshot.
    ASSERT_GE(window.getHeight(), 2 * kRow);
    const juce::Image image = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    // The two rows hold the same text: the ticked one has more ink in its left square.
    const int top = (window.getHeight() - 2 * kRow) / 2;
    // Sampled two pixels from the right edge, away from the text and the tick. The spare height is
    // split evenly above and below the rows: a window 64 high gives a top of 2, with rows at 2 and
    // 32.
    const juce::Colour background = image.getPixelAt(window.getWidth() - 2, window.getHeight() / 2);
    // Counts the pixels in the 30 by 30 square at the row's left end whose brightness is more than
    // 0.3 away from the background, so it works for light and dark menus alike.
    const auto inkIn = [&](int rowTop) {
        int ink = 0;
        for (int y = rowTop; y < rowTop + kRow; ++y)
            for (int x = 0; x < kRow; ++x)
                if (std::abs(image.getPixelAt(x, y).getBrightness() - background.getBrightness()) > 0.3f)
                    ++ink;
        return ink;
    };
    // The margin of 20 pixels keeps a few stray pixels from passing as a tick.
    EXPECT_GT(inkIn(top), inkIn(top + kRow) + 20) << "the tick";
}
} // namespace
