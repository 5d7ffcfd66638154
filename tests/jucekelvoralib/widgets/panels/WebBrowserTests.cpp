// The web view widget: its page view exists only while it is visible, follows its address,
// reports each load through its signals and loads only "https:" pages and pages of the
// product's resources folder.
#include "../../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/widgets/panels/WebBrowser.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using JuceKelvoraLib::IWebView;
using JuceKelvoraLib::IWebViewListener;
using JuceKelvoraLib::WebBrowser;
namespace UI = JuceKelvoraLib::DeclarativeUI;

namespace
{
// What the views were asked, and the one alive now.
struct SWebViewLog
{
    // Grows with each view made and never falls, while mAlive falls again when a view is
    // destroyed; together they tell a kept view from a replaced one.
    int mCreated = 0;
    int mAlive = 0;
    std::vector<std::string> mNavigations;
    // Borrowed from the factory call, and null while no view is alive.
    IWebViewListener* mListener = nullptr;
};

// A page view that records where it was sent and reports loads as a browser does.
class RecordingWebView : public IWebView
{
public:
    // The log is held by reference and must outlive the view; it belongs to the fixture, while the
    // browsers are local to the tests.
    RecordingWebView(SWebViewLog& log, IWebViewListener& listener) : mLog(log)
    {
        ++mLog.mCreated;
        ++mLog.mAlive;
        mLog.mListener = &listener;
    }
    // Clears the listener without checking whose it is, so an old view has to be gone before the
    // next one is created. JUCE takes mComponent out of its parent when it is destroyed.
    ~RecordingWebView() override
    {
        --mLog.mAlive;
        mLog.mListener = nullptr;
    }
    juce::Component& GetComponent() override { return mComponent; }
    // Records the address and reports nothing back: a test that wants a load to happen calls Load.
    void GoToUrl(const std::string& address) override { mLog.mNavigations.push_back(address); }

    juce::Component mComponent;

private:
    SWebViewLog& mLog;
};

// Make builds a browser over recording views, Load plays the page view's part, and mViews,
// mSignals and the log show what the browser did in response.
class WebBrowserTest : public ViewTest::WidgetTest
{
protected:
    void SetUp() override
    {
        ViewTest::WidgetTest::SetUp();
        // The Resources instance is shared by the whole process, so the folder is set again for
        // each test.
        Kelvora::Resources::Instance()->SetResourcesFolder(mResources);
        WriteResource("help/index.html", "<html>help</html>");
        // Lies outside the resources folder: a page that exists but must be refused.
        CoreTest::WriteFile(mDir.File("secret.html"), "<html>secret</html>");
    }

    // Returns a browser that is still hidden, with its address set and both signals recorded. As
    // no view exists yet, tests call setVisible(true) before Load.
    std::unique_ptr<WebBrowser> Make(const std::string& url)
    {
        // The browser calls this again for each new view, so the captured fixture must outlive the
        // browser.
        auto browser = std::make_unique<WebBrowser>("Web", [this](IWebViewListener& listener) {
            return std::make_unique<RecordingWebView>(mViews, listener);
        });
        browser->setBounds(0, 0, 200, 100);
        browser->SetUrl(url);
        browser->UpdateAfterChildrenLoading();
        mSignals.clear();
        for (const char* name : {"newurl", "newurlfinished"})
        {
            // The entry holds a pointer to the browser's own signal. The any_cast must name
            // exactly that pointer type, or it throws.
            UI::SignalSlotEntry entry;
            EXPECT_TRUE(browser->GetSignal(name, entry)) << name;
            boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect(
                [this, name](const std::string& address) { mSignals.push_back(std::string(name) + " " + address); });
        }
        return browser;
    }

    // A load as the page view reports it: asked first, finished when allowed.
    void Load(const std::string& address)
    {
        // Fails when the browser is hidden, since the listener goes with the view. The assertion
        // leaves Load only; the calling test carries on.
        ASSERT_NE(mViews.mListener, nullptr);
        if (mViews.mListener->OnPageAboutToLoad(address))
            mViews.mListener->OnPageFinishedLoading(address);
    }

    // Counts over everything logged so far in the test and matches parts of a line, so a repeated
    // check needs a count taken beforehand.
    int GuiLines(const std::string& level, const std::string& text) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mLevel == level && line.mText.find(text) != std::string::npos)
                ++count;
        return count;
    }

    std::string FileAddress(const std::string& path) const { return "file://" + path; }

    SWebViewLog mViews;
    std::vector<std::string> mSignals;
};
} // namespace

TEST_F(WebBrowserTest, ThePageViewExistsOnlyWhileVisible)
{
    // JUCE components start out hidden, so setting the address must not create a view yet.
    auto browser = Make("https://example.org/");
    EXPECT_EQ(mViews.mCreated, 0) << "built hidden";

    browser->setVisible(true);
    EXPECT_EQ(mViews.mCreated, 1);
    ASSERT_NE(browser->GetWebView(), nullptr);
    EXPECT_EQ(browser->GetWebView()->GetComponent().getParentComponent(), browser.get());
    EXPECT_EQ(browser->GetWebView()->GetComponent().getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(mViews.mNavigations, std::vector<std::string>{"https://example.org/"});

    browser->setVisible(false);
    EXPECT_EQ(mViews.mAlive, 0);
    EXPECT_EQ(browser->getNumChildComponents(), 0);

    browser->setVisible(true);
    EXPECT_EQ(mViews.mCreated, 2) << "a new view each time it is shown";
    // The new view is sent to the address again: the browser keeps it, not the view.
    EXPECT_EQ(mViews.mNavigations.size(), 2u);
    // Destroyed while shown, the browser has to take its view with it.
    browser.reset();
    EXPECT_EQ(mViews.mAlive, 0);
}

TEST_F(WebBrowserTest, AnAddressChangeNavigatesAtOnceWhileShownAndAtTheNextShowWhileHidden)
{
    auto browser = Make("https://example.org/a");
    browser->setVisible(true);
    browser->SetUrl("https://example.org/b");
    EXPECT_EQ(mViews.mNavigations, (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));

    browser->setVisible(false);
    // No view exists to send anywhere; the address waits for the next show, which is why the count
    // below stays at 2.
    browser->SetUrl("https://example.org/c");
    EXPECT_EQ(mViews.mNavigations.size(), 2u);
    browser->setVisible(true);
    EXPECT_EQ(mViews.mNavigations.back(), "https://example.org/c");
}

TEST_F(WebBrowserTest, EachLoadEmitsAndLogsItsAddressAndNewWindowsAreOnlyLogged)
{
    auto browser = Make("https://example.org/");
    browser->setVisible(true);
    Load("https://example.org/");
    Load("https://example.org/next");
    // "newurl" comes when the view asks and "newurlfinished" when the load ends, so the two
    // alternate.
    EXPECT_EQ(mSignals, (std::vector<std::string>{"newurl https://example.org/", "newurlfinished https://example.org/",
                                                  "newurl https://example.org/next",
                                                  "newurlfinished https://example.org/next"}));
    EXPECT_EQ(GuiLines("error", "[WebBrowser] Trying to load url https://example.org/next"), 1);
    EXPECT_EQ(GuiLines("error", "[WebBrowser] Finished to load url https://example.org/next"), 1);

    mSignals.clear();
    // Called directly, as a new window is not a page load: it emits no signal and creates no
    // second view.
    mViews.mListener->OnNewWindowAttemptingToLoad("https://example.org/popup");
    EXPECT_TRUE(mSignals.empty());
    EXPECT_EQ(GuiLines("error", "[WebBrowser] Trying to load window https://example.org/popup"), 1);
    EXPECT_EQ(mViews.mCreated, 1);
}

TEST_F(WebBrowserTest, OnlyHttpsAndPagesOfTheResourcesFolderLoad)
{
    // A link inside the resources folder that leads out of it.
    std::filesystem::create_symlink(mDir.File("secret.html"), ResourceFile("help/link.html"));
    // The scheme is matched without regard to case, a "#part" does not change the file, and
    // "localhost" counts as no host. "%2E" is an encoded dot, so "%2E%2E" must be treated like
    // "..". The link's own path lies inside the folder, and only resolving it shows that it leads
    // out. "https:" without a host and the empty address are refused too.
    const struct
    {
        std::string mAddress;
        bool mLoads;
    } cases[] = {
        {"https://example.org/", true},
        {"HTTPS://example.org/page?q=1", true},
        {FileAddress(ResourceFile("help/index.html")), true},
        {FileAddress(ResourceFile("help/index.html")) + "#part", true},
        {"file://localhost" + ResourceFile("help/index.html"), true},
        {FileAddress(mDir.File("secret.html")), false},
        {FileAddress(ResourceFile("help/../../secret.html")), false},
        {FileAddress(ResourceFile("help/%2E%2E/%2E%2E/secret.html")), false},
        {FileAddress(ResourceFile("help/link.html")), false},
        {"file://otherhost" + ResourceFile("help/index.html"), false},
        {"file:help/index.html", false},
        {"javascript:alert(1)", false},
        {"http://example.org/", false},
        {"data:text/html,<b>x</b>", false},
        {"https:", false},
        {"", false},
    };
    auto browser = Make("https://example.org/");
    browser->setVisible(true);
    for (const auto& c : cases)
    {
        mSignals.clear();
        // The log keeps the lines of earlier rows, so each row compares with the count before its
        // own load.
        const int refusals = GuiLines("warning", "webbrowser Web: refused to load ");
        Load(c.mAddress);
        // An allowed load emits both signals. A refused one emits none, because Load reports no
        // end when the answer is no.
        EXPECT_EQ(mSignals.size(), c.mLoads ? 2u : 0u) << c.mAddress;
        EXPECT_EQ(GuiLines("warning", "webbrowser Web: refused to load ") - refusals, c.mLoads ? 0 : 1) << c.mAddress;
    }

    // The layout's own address is checked as well: a refused one is never sent to the view.
    const size_t sent = mViews.mNavigations.size();
    browser->SetUrl(FileAddress(mDir.File("secret.html")));
    browser->SetUrl("javascript:alert(1)");
    EXPECT_EQ(mViews.mNavigations.size(), sent);
    // An allowed address still goes through after two refusals.
    browser->SetUrl(FileAddress(ResourceFile("help/index.html")));
    EXPECT_EQ(mViews.mNavigations.back(), FileAddress(ResourceFile("help/index.html")));
}

TEST_F(WebBrowserTest, WithoutAWebViewItShowsItsTextAndSaysSoOnce)
{
    // An empty factory, which Make cannot provide. The browser is shown twice below, yet the
    // warning must appear once.
    WebBrowser browser("Web", {});
    browser.setBounds(0, 0, 120, 40);
    browser.SetUrl("https://example.org/");
    browser.setVisible(true);
    browser.setVisible(false);
    browser.setVisible(true);
    EXPECT_EQ(browser.GetWebView(), nullptr);
    EXPECT_EQ(browser.GetText(), "Loading...");
    EXPECT_EQ(GuiLines("warning", "webbrowser Web: no web view in this build"), 1);
    // Draws the component into an image without a window; the pixel is read near the corner, and
    // 0xFFFFFFFF is opaque white.
    const juce::Image image = browser.createComponentSnapshot(browser.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(image.getPixelAt(2, 2).getARGB(), 0xFFFFFFFFu) << "the white background";
}

TEST_F(WebBrowserTest, AFailingListenerIsLoggedWithTheComponentsName)
{
    auto browser = Make("https://example.org/");
    browser->setVisible(true);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(browser->GetSignal("newurlfinished", entry));
    // Joins the recording listener that Make connected to the same signal.
    boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect([](const std::string&) {
        throw std::runtime_error("no help panel");
    });
    // The exception must stop inside the browser, or it would pass into the page view that
    // reported the load.
    EXPECT_NO_THROW(Load("https://example.org/"));
    EXPECT_EQ(GuiLines("error", "webbrowser Web: no help panel"), 1);
}

TEST_F(WebBrowserTest, TheEndOfAPageNotAskedForIsNotReported)
{
    auto browser = Make("https://example.org/");
    browser->setVisible(true);
    // Bypasses Load, which would ask first: an end without a preceding question must emit nothing.
    mViews.mListener->OnPageFinishedLoading("about:blank");
    EXPECT_TRUE(mSignals.empty());
}
