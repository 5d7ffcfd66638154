// The toolkit's web view in a real window (an X server: scripts/xvfb-run-with-atoms): a page of
// the resources folder loads and reports its end. Only in builds with VEXO_WEB_BROWSER on.
#include "../../DeclarativeUI/ViewControlledTestSupport.h"
#include "Waits.h"

#include "jucekelvoralib/src/widgets/panels/WebBrowser.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#if JUCE_WEB_BROWSER
namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

class WebBrowserToolkitTest : public ViewTest::WidgetTest
{
protected:
    // The window leaves the desktop while the display lock is still held; the lock is released
    // after that, and the base cleans up last.
    void TearDown() override
    {
        mWindow.removeAllChildren();
        mWindow.removeFromDesktop();
        mDisplay.reset();
        ViewTest::WidgetTest::TearDown();
    }

    // Optional so that it can be taken after the check for a display and released in TearDown
    // before the base's; resetting an empty one does nothing.
    std::optional<UiTest::DisplayLock> mDisplay;
    juce::Component mWindow;
};
} // namespace

TEST_F(WebBrowserToolkitTest, APageOfTheResourcesFolderLoadsNeedsDisplay)
{
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "needs an X server (scripts/xvfb-run-with-atoms)";
    mDisplay.emplace();
    Kelvora::Resources::Instance()->SetResourcesFolder(mResources);
    WriteResource("help/index.html", "<html><body>help</body></html>");
    const std::string address = "file://" + ResourceFile("help/index.html");

    auto browser = std::make_unique<JuceKelvoraLib::WebBrowser>("Web");
    std::vector<std::string> finished;
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(browser->GetSignal("newurlfinished", entry));
    // Connected before the browser is shown, so that the end of the first load cannot be missed.
    boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect(
        [&](const std::string& loaded) { finished.push_back(loaded); });
    browser->setBounds(0, 0, 300, 200);
    browser->SetUrl(address);
    mWindow.setBounds(40, 40, 300, 200);
    mWindow.addToDesktop(0);
    mWindow.setVisible(true);
    // Added once the window is on the desktop and visible, so the web view is created inside a
    // real window.
    mWindow.addAndMakeVisible(*browser);
    ASSERT_NE(browser->GetWebView(), nullptr);

    // The load ends asynchronously, so messages have to be processed while waiting.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<std::string>{address}) << "the toolkit's blank page is not reported";
    // The listener refers to finished, which is declared after browser and would be destroyed
    // before it at the end of the test.
    browser.reset();
}
#endif
