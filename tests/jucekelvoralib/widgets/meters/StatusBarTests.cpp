// The status, progress and ring bars bound to a progress and a status parameter: the texts and
// fills they show, their hide and poll timers (ticked by hand), the busy sweep at set instants,
// and the layouts they refuse.
#include "../DisplayWidgetTestSupport.h"

#include "PixelChecks.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/meters/StatusBarControlled.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <cmath>
#include <limits>

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::CircularStatusBar;
using JuceKelvoraLib::IPollingStatusBar;
using JuceKelvoraLib::IStatusBar;
using JuceKelvoraLib::ProgressBar;
using JuceKelvoraLib::StatusBar;
using JuceKelvoraLib::StatusBarControlled;
using PixelChecks::NearColour;
namespace UI = JuceKelvoraLib::DeclarativeUI;

namespace
{
// Param() and OnParamValueChanged take these ids, while the layouts name the parameters by text,
// so SetUp must give each id the name the XML uses. A test drives a bar by writing to Param(id)
// and then notifying it with the same id.
constexpr uint32_t kProgressId = 1;
constexpr uint32_t kStatusId = 2;
constexpr uint32_t kOtherId = 3;
// Must match the fg-color in the layouts. ExpectFill compares with it exactly, which works because
// the colour is opaque and a fully covered column keeps it unchanged.
const juce::Colour kFill(0xFFFF0000u);
// Must match the text-color in the layouts. Glyph edges are blended, so the tests look for it
// through the thresholds of IsTextGreen and not by equality.
const juce::Colour kTextGreen(0xFF00FF00u);
// The row the fill is checked on: above the centred text.
constexpr int kFillRow = 1;
// Both parameters, the progress first.
const char* const kBothParams = R"(<multiple_params param="Progress"/><multiple_params param="Status"/>)";

// Records the text the JUCE bar asks its look and feel to draw.
class RecordingProgressLook : public juce::LookAndFeel_V4
{
public:
    // Records first and then forwards, so the bar is still painted as usual. It runs only when the
    // JUCE bar paints, so a test has to take a Snapshot before it reads mTexts.
    void drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                         const juce::String& text) override
    {
        mTexts.push_back(text.toStdString());
        juce::LookAndFeel_V4::drawProgressBar(g, bar, width, height, progress, text);
    }
    std::vector<std::string> mTexts;
};

// Stops at the first pixel that passes. An image without pixels gives false.
bool AnyPixel(const juce::Image& image, const std::function<bool(juce::Colour)>& test)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (test(image.getPixelAt(x, y)))
                return true;
    return false;
}

// The limits are loose enough for blended glyph edges, and the cap on red keeps the fill colour
// from counting as text.
bool IsTextGreen(juce::Colour c)
{
    return c.getAlpha() > 128 && c.getGreen() > 128 && c.getRed() < 64;
}

// Stricter on alpha than IsTextGreen: a pixel the arc covers only in part does not count, so the
// tested points must lie well inside the stroke.
bool IsFillRed(juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() < 50;
}

// Every change takes the same path: the setter writes the value into the shared parameter, then
// Notify tells the bar, which reads the parameter back. No message loop is needed, because the
// tests call the timer callbacks themselves.
class StatusBarTest : public DisplayFixture
{
protected:
    // The two entries differ in their name and in the flag near the end. That flag marks a data
    // parameter: Status has it, and a second parameter without it is refused when a bar is built.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        Param(kProgressId) = {"Progress", {}, 0.0f, "", {}, false, {}};
        Param(kStatusId) = {"Status", {}, 0.0f, "", {}, true, {}};
    }

    // A shown bar built from the element the factory reads.
    template <class Factory>
    std::unique_ptr<UI::SmartComponent> MakeBar(const std::string& xml, Factory factory, int width, int height)
    {
        // The bar has to be made visible before a test changes a parameter, because a hidden bar
        // only stores the new progress and shows nothing.
        auto bar = Make<UI::SmartComponent>(xml, factory, width, height);
        bar->setVisible(true);
        return bar;
    }
    // The 100 x 20 "progressbar" of the table, bound to both parameters.
    std::unique_ptr<UI::SmartComponent> MakeProgress(const std::string& attributes)
    {
        // The extra attributes go in front of the closing bracket of the start tag, so they must
        // be complete name="value" pairs. At a width of 100, one column stands for one percent,
        // which lets the tests name the lit columns directly.
        return MakeBar(R"(<progressbar title="m" time-to-hide="1000" fg-color="FFFF0000" fontsize="8" )"
                       R"(text-color="FF00FF00" )" +
                           attributes + ">" + kBothParams + "</progressbar>",
                       &ProgressBar::Create, 100, 20);
    }

    // The cast to a reference throws std::bad_cast for a bar that was built without a parameter,
    // since such a bar has no IViewControlled part.
    static void Notify(UI::SmartComponent& bar, uint32_t id)
    {
        dynamic_cast<UI::IViewControlled&>(bar).OnParamValueChanged(id);
    }
    void SetProgress(UI::SmartComponent& bar, float value)
    {
        // The value must be in place before the notification, which carries only the id.
        Param(kProgressId).mValue = value;
        Notify(bar, kProgressId);
    }
    void SetStatus(UI::SmartComponent& bar, const std::string& text)
    {
        // The bytes are stored without a closing zero, so the bar has to end the text at the size
        // of the data.
        Param(kStatusId).mBytes.assign(text.begin(), text.end());
        Notify(bar, kStatusId);
    }

    // The columns lit in the fill colour are exactly first..last (none for first < 0).
    static void ExpectFill(const juce::Image& image, int first, int last, const std::string& what)
    {
        // Checks each column in both directions, so a fill that is too long fails as well as one
        // that is too short. With 0 and 49, columns 0 to 49 must be exactly the fill colour and 50
        // to 99 must not. A column that is only partly covered counts as unlit.
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const bool lit = image.getPixelAt(x, kFillRow) == kFill;
            EXPECT_EQ(lit, first >= 0 && x >= first && x <= last) << what << ", column " << x;
        }
    }

    // Create is a template parameter so that the factory of any bar type fits. If the build
    // succeeds unexpectedly, the unique_ptr frees the bar and the comparison with the expected
    // message fails.
    template <class Create>
    std::string BuildError(const std::string& xml, Create create)
    {
        const UITest::Xml element(xml);
        return UITest::MessageOf(UITest::ThrownText<CException>([&] {
            std::unique_ptr<UI::SmartComponent> built(create(element.Root(), "c", Shared()));
        }));
    }
};
} // namespace

// The busy rows fit a band 40 columns wide that moves from column -40 to column 100 in two
// seconds. At 0 ms it is still off the left edge, at 1000 ms it starts at 30 and covers 30 to 69,
// and at 1500 ms it starts at 65 and is cut off at 99.
TEST_F(StatusBarTest, AProgressBarShowsWhatItsParametersSay)
{
    const struct
    {
        const char* mWhat;
        float mProgress;
        const char* mStatus;
        const char* mAttributes;
        int64_t mClockMs;
        const char* mText;
        bool mHideStarted;
        int mFirstLit, mLastLit;
    } cases[] = {
        {"half done", 0.5f, "", "", 0, "50%", false, 0, 49},
        {"the status before the percentage", 0.25f, "Scan", R"(concatenate-percent-and-status="1")", 0,
         "Scan: 25%", false, 0, 24},
        {"a status while nothing is done stays", 0.0f, "Loading", "", 0, "Loading", false, -1, -1},
        {"a status once done goes after the delay", 1.0f, "Loading", "", 0, "Loading", true, 0, 99},
        {"busy without a status shows nothing", -1.0f, "", "", 0, "", true, -1, -1},
        {"busy with a status at 0 ms", -1.0f, "Loading", "", 0, "Loading", false, -1, -1},
        {"busy with a status at 1000 ms", -1.0f, "Loading", "", 1000, "Loading", false, 30, 69},
        {"busy with a status at 1500 ms", -1.0f, "Loading", "", 1500, "Loading", false, 65, 99},
        {"above 1 is busy and done", 2.0f, "Loading", "", 1000, "Loading", true, 30, 69},
    };
    for (const auto& c : cases)
    {
        auto bar = MakeProgress(c.mAttributes);
        auto& progress = dynamic_cast<ProgressBar&>(*bar);
        // The bar's clock counts in microseconds, the table in milliseconds. The fixed value makes
        // the sweep position independent of how long the test takes.
        const int64_t clockUs = c.mClockMs * 1000;
        progress.SetClock([clockUs] { return clockUs; });
        if (*c.mStatus != '\0')
            SetStatus(*bar, c.mStatus);
        // The progress comes last because the busy rows need the status to be there already: busy
        // without one shows nothing and starts the hide timer.
        SetProgress(*bar, c.mProgress);

        EXPECT_EQ(progress.GetText(), c.mText) << c.mWhat;
        EXPECT_EQ(progress.isTimerRunning(IStatusBar::kHideTimer), c.mHideStarted) << c.mWhat;
        const bool shown = *c.mText != '\0';
        EXPECT_EQ(progress.IsActive(), shown) << c.mWhat;
        // Only a busy display polls, to move its sweep.
        const bool busy = c.mProgress < 0.0f || c.mProgress > 1.0f;
        // In the row above 1 both timers run at once: the display keeps sweeping while it waits to
        // be hidden.
        EXPECT_EQ(progress.isTimerRunning(IStatusBar::kPollTimer), shown && busy) << c.mWhat;
        ExpectFill(Snapshot(*bar), c.mFirstLit, c.mLastLit, c.mWhat);
    }
}

// 0.125 gives exactly 12.5, so 13% tells rounding away from zero from rounding to even, which
// would give 12%. 0.005f is stored slightly below 0.005: times 100 it becomes exactly 0.5 in float
// arithmetic, but stays below it in double and would then round to 0%.
TEST_F(StatusBarTest, ThePercentageRoundsHalvesAwayFromZero)
{
    const struct
    {
        float mProgress;
        const char* mText;
    } cases[] = {{0.005f, "1%"}, {0.004f, "0%"}, {0.125f, "13%"}, {0.994f, "99%"}};
    for (const auto& c : cases)
    {
        auto bar = MakeProgress("");
        SetProgress(*bar, c.mProgress);
        EXPECT_EQ(bar->GetText(), c.mText) << c.mProgress;
    }
}

// At 100 columns, 0.005 fills half a column and 0.004 fills 0.4 of one. The coverage shows as
// alpha: 0.5 * 255 is about 128 and 0.4 * 255 is 102. The tolerance of 2 allows for rounding in
// the renderer.
TEST_F(StatusBarTest, AFillUnderOneColumnCoversPartOfTheFirst)
{
    const struct
    {
        float mProgress;
        int mAlpha;
    } cases[] = {{0.005f, 128}, {0.004f, 102}};
    for (const auto& c : cases)
    {
        auto bar = MakeProgress("");
        SetProgress(*bar, c.mProgress);
        const juce::Image image = Snapshot(*bar);
        const juce::Colour first = image.getPixelAt(0, kFillRow);
        EXPECT_NEAR(first.getAlpha(), c.mAlpha, 2) << c.mProgress;
        EXPECT_EQ(image.getPixelAt(1, kFillRow).getAlpha(), 0) << c.mProgress;
    }
}

TEST_F(StatusBarTest, DoneStartsTheHideTimerOnceAndItsExpiryHidesTheDisplay)
{
    auto bar = MakeProgress("");
    auto& progress = dynamic_cast<ProgressBar&>(*bar);
    SetProgress(*bar, 0.5f);
    ASSERT_TRUE(progress.IsActive());
    EXPECT_FALSE(progress.isTimerRunning(IStatusBar::kHideTimer));

    SetProgress(*bar, 1.0f);
    EXPECT_EQ(progress.GetText(), "50%") << "done shows no new text";
    EXPECT_TRUE(progress.isTimerRunning(IStatusBar::kHideTimer));
    // The interval is the time-to-hide that MakeProgress writes into the layout.
    EXPECT_EQ(progress.getTimerInterval(IStatusBar::kHideTimer), 1000);
    SetProgress(*bar, 1.0f);
    // The start count is needed here because a restarted timer would look the same through
    // isTimerRunning and getTimerInterval.
    EXPECT_EQ(progress.GetHideTimerStarts(), 1) << "a running hide timer is not restarted";

    // Calling the callback directly stands for the expiry, so the test neither waits a second nor
    // depends on a running message loop. The callback must also stop the timer, which would
    // otherwise keep repeating.
    progress.timerCallback(IStatusBar::kHideTimer);
    EXPECT_FALSE(progress.IsActive());
    EXPECT_FALSE(progress.isTimerRunning(IStatusBar::kHideTimer));
    ExpectFill(Snapshot(*bar), -1, -1, "after the hide");
}

TEST_F(StatusBarTest, ABusyDisplayFollowsItsSourceOnThePollTimer)
{
    auto bar = MakeProgress("");
    auto& progress = dynamic_cast<ProgressBar&>(*bar);
    int64_t clockUs = 1000 * 1000;
    // Captured by reference, so that assigning clockUs later moves the bar's time. The poll
    // callback has to run after that for the new position to be tested.
    progress.SetClock([&] { return clockUs; });
    SetStatus(*bar, "Loading");
    SetProgress(*bar, -1.0f);
    ASSERT_TRUE(progress.isTimerRunning(IStatusBar::kPollTimer));
    ExpectFill(Snapshot(*bar), 30, 69, "at 1000 ms");

    // The sweep wraps every two seconds.
    clockUs = 3500 * 1000;
    progress.timerCallback(IStatusBar::kPollTimer);
    ExpectFill(Snapshot(*bar), 65, 99, "at 3500 ms");

    // Hide also sets the bar's own progress back to 0, although the parameter still holds -1.
    progress.Hide();
    EXPECT_FALSE(progress.isTimerRunning(IStatusBar::kPollTimer));
    EXPECT_EQ(progress.GetProgress(), 0.0);
}

TEST_F(StatusBarTest, AHiddenBarStoresChangesAndShowsTheNextOneAfterItIsVisible)
{
    auto bar = MakeProgress("");
    auto& progress = dynamic_cast<ProgressBar&>(*bar);
    bar->setVisible(false);
    SetProgress(*bar, 0.5f);
    EXPECT_EQ(progress.GetProgress(), 0.5);
    EXPECT_FALSE(progress.IsActive());
    EXPECT_EQ(progress.GetText(), "");

    bar->setVisible(true);
    EXPECT_FALSE(progress.IsActive()) << "shown again, before the next change";
    EXPECT_EQ(progress.GetText(), "");
    // The value is the same as the one already stored, so the bar must not skip a notification on
    // the grounds that nothing changed.
    SetProgress(*bar, 0.5f);
    EXPECT_EQ(progress.GetText(), "50%");
    ExpectFill(Snapshot(*bar), 0, 49, "after the next change");
}

// Without full-hide the idle bar still paints its background. Once it runs, both variants must
// look alike: at 50%, column 10 lies in the fill and column 90 in the background.
TEST_F(StatusBarTest, FullHidePaintsNothingWhileIdle)
{
    for (const bool fullHide : {false, true})
    {
        auto bar = MakeProgress(std::string(R"(bg-color="FF0000FF" full-hide=")") + (fullHide ? "1" : "0") + "\"");
        const juce::Image idle = Snapshot(*bar);
        EXPECT_EQ(AnyPixel(idle, [](juce::Colour c) { return c.getAlpha() != 0; }), !fullHide) << fullHide;
        SetProgress(*bar, 0.5f);
        const juce::Image running = Snapshot(*bar);
        EXPECT_EQ(running.getPixelAt(10, kFillRow), kFill) << fullHide;
        EXPECT_EQ(running.getPixelAt(90, kFillRow), juce::Colour(0xFF0000FFu)) << fullHide;
    }
}

TEST_F(StatusBarTest, WithoutAForegroundColourOnlyTheTextShows)
{
    auto bar = MakeBar(std::string(R"(<progressbar title="m" fontsize="12" text-color="FF00FF00">)") + kBothParams +
                           "</progressbar>",
                       &ProgressBar::Create, 100, 20);
    SetProgress(*bar, 0.5f);
    const juce::Image image = Snapshot(*bar);
    EXPECT_EQ(image.getPixelAt(10, kFillRow).getAlpha(), 0) << "the unset colour is fully transparent";
    // Proves that the bar did paint, as the transparent pixel above would also be found on a bar
    // that showed nothing.
    EXPECT_TRUE(AnyPixel(image, IsTextGreen)) << "the text shows";
}

TEST_F(StatusBarTest, AStatusBarHostsANewJuceBarForEveryChangeWithinTheRange)
{
    // Declared before the bar so that it is destroyed after it: a component does not own its look
    // and feel.
    RecordingProgressLook look;
    auto bar = MakeBar(std::string(R"(<statusbar title="m" fg-color="FFFF0000">)") + kBothParams + "</statusbar>",
                       &StatusBar::Create, 100, 20);
    bar->setLookAndFeel(&look);
    auto& status = dynamic_cast<StatusBar&>(*bar);
    EXPECT_EQ(status.GetJuceProgressBar(), nullptr);

    SetProgress(*bar, 0.3f);
    // A SafePointer turns null when its component is deleted, which makes the replacement visible.
    // A plain pointer would be left dangling.
    juce::Component::SafePointer<juce::Component> first(status.GetJuceProgressBar());
    ASSERT_NE(first, nullptr);
    SetProgress(*bar, 0.6f);
    EXPECT_EQ(first, nullptr) << "the first JUCE bar is deleted";
    juce::ProgressBar* second = status.GetJuceProgressBar();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParentComponent(), bar.get());
    EXPECT_EQ(second->getBounds(), juce::Rectangle<int>(0, 1, 99, 18));
    // findColour can also answer from the look and feel, so this first asks what is set on the
    // component itself.
    EXPECT_TRUE(second->isColourSpecified(0x1001a00));
    EXPECT_EQ(second->findColour(juce::ProgressBar::foregroundColourId), kFill);
    // The snapshot makes the JUCE bar paint and so fills mTexts. Later checks read the last entry,
    // since each paint adds one.
    Snapshot(*bar);
    ASSERT_FALSE(look.mTexts.empty());
    EXPECT_EQ(look.mTexts.back(), "60%");

    // Nothing done with a status: the status in place of the percentage.
    SetStatus(*bar, "Loading");
    SetProgress(*bar, 0.0f);
    Snapshot(*bar);
    EXPECT_EQ(look.mTexts.back(), "Loading");

    // Fetched again because each of the progress changes above puts a new JUCE bar in place of the
    // previous one.
    juce::Component::SafePointer<juce::Component> last(status.GetJuceProgressBar());
    status.Hide();
    EXPECT_EQ(last, nullptr);
    EXPECT_FALSE(status.IsActive());
    bar->setLookAndFeel(nullptr);
}

// With the centre at 50, 50 and a radius of 40, three o'clock is at 90, 50 and nine o'clock at 10,
// 50. Half past four is 40 * cos 45 degrees, about 28, from the centre on both axes, which gives
// 78, 78. Half done runs from twelve to six, so the left side stays empty.
TEST_F(StatusBarTest, ARingStrokesItsArcClockwiseFromTwelveAndDrawsNoText)
{
    auto ring = MakeBar(std::string(R"(<circularstatusbar title="m" radius="40" thickness="4" fg-color="FFFF0000" )"
                                    R"(text-color="FF00FF00" fontsize="14">)") +
                            kBothParams + "</circularstatusbar>",
                        &CircularStatusBar::Create, 100, 100);
    SetProgress(*ring, 0.5f);
    const juce::Image half = Snapshot(*ring);
    EXPECT_TRUE(IsFillRed(half.getPixelAt(90, 50))) << "three o'clock";
    EXPECT_TRUE(IsFillRed(half.getPixelAt(78, 78))) << "half past four";
    EXPECT_FALSE(IsFillRed(half.getPixelAt(10, 50))) << "nine o'clock";
    EXPECT_FALSE(AnyPixel(half, IsTextGreen)) << "no text with the arc";

    // Busy with a status: only the text.
    SetStatus(*ring, "Busy");
    SetProgress(*ring, 2.0f);
    const juce::Image busy = Snapshot(*ring);
    EXPECT_FALSE(AnyPixel(busy, IsFillRed));
    EXPECT_TRUE(AnyPixel(busy, IsTextGreen));
}

// Each error begins with the title and names the attribute at fault. A division by zero is refused
// as an invalid value, just as a negative number is, and is not let through to the drawing code.
TEST_F(StatusBarTest, ARingRefusesAMissingOrInvalidRadiusOrThickness)
{
    const auto create = &CircularStatusBar::Create;
    const struct
    {
        const char* mAttributes;
        const char* mError;
    } cases[] = {
        {R"(thickness="4")", "c: Attribute (radius) required not defined"},
        {R"(radius="40")", "c: Attribute (thickness) required not defined"},
        {R"(radius="1/0" thickness="4")", "c: invalid radius"},
        {R"(radius="0/0" thickness="4")", "c: invalid radius"},
        {R"(radius="-1" thickness="4")", "c: invalid radius"},
        {R"(radius="40" thickness="-1/0")", "c: invalid thickness"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildError(std::string("<circularstatusbar title=\"c\" ") + c.mAttributes + "/>", create), c.mError)
            << c.mAttributes;
    const UITest::Xml valid(R"(<circularstatusbar title="c" radius="40" thickness="4"/>)");
    std::unique_ptr<UI::SmartComponent> ring(CircularStatusBar::Create(valid.Root(), "c", Shared()));
    auto& plain = dynamic_cast<CircularStatusBar&>(*ring);
    EXPECT_EQ(plain.GetRadius(), 40.0f);
    EXPECT_EQ(plain.GetThickness(), 4.0f);
    // The pointer form of the cast gives null where the reference form in Notify would throw.
    EXPECT_EQ(dynamic_cast<UI::IViewControlled*>(ring.get()), nullptr) << "no parameter, no binding";
}

// The roles go by position, not by name: the first parameter must be a float and the second a data
// parameter. Other is not a data parameter, so it is refused in second place. 3000000000 is more
// than an int can hold and is refused, not cut down.
TEST_F(StatusBarTest, TheParametersAreCheckedWhenTheBarIsBuilt)
{
    Param(kOtherId) = {"Other", {}, 0.0f, "", {}, false, {}};
    const auto create = &ProgressBar::Create;
    EXPECT_EQ(BuildError(R"(<progressbar title="c" param="Status"/>)", create),
              "StatusBar first param should be a float (Progress)");
    EXPECT_EQ(BuildError(R"(<progressbar title="c"><multiple_params param="Progress"/>)"
                         R"(<multiple_params param="Other"/></progressbar>)",
                         create),
              "StatusBar second param should be a data param (Status)");
    EXPECT_EQ(BuildError(R"(<progressbar title="c" param="Progress" time-to-hide="3000000000"/>)", create),
              "attribute time-to-hide too big: 3000000000 (max 2147483647)");

    // Three parameters: only the first is bound, the second is no status.
    auto three = MakeBar(std::string(R"(<progressbar title="m">)") + kBothParams +
                             R"(<multiple_params param="Other"/></progressbar>)",
                         create, 100, 20);
    auto& bound = dynamic_cast<StatusBarControlled<ProgressBar>&>(*three);
    EXPECT_EQ(bound.GetControlledParams().size(), 1u);
    // -1 means that no status is bound. The notification for Status below must then be ignored: it
    // neither throws nor changes the text.
    EXPECT_EQ(bound.GetStatusParamId(), -1);
    SetStatus(*three, "Scan");
    EXPECT_EQ(bound.GetStatusText(), "");
    EXPECT_EQ(bound.GetText(), "");
}

// The 16 bytes contain no zero, so reading on until one is found would run past the data. In the
// second case everything after the zero is dropped, including 0xFF, which is not valid UTF-8. The
// progress stays 0, so the status notification alone updates the text.
TEST_F(StatusBarTest, TheStatusTextEndsAtItsFirstZeroOrItsSize)
{
    auto bar = MakeProgress("");
    Param(kStatusId).mBytes = std::vector<uint8_t>(16, 'x');
    Notify(*bar, kStatusId);
    EXPECT_EQ(bar->GetText(), std::string(16, 'x'));
    Param(kStatusId).mBytes = {'O', 'k', 0, 'x', 0xFF};
    Notify(*bar, kStatusId);
    EXPECT_EQ(bar->GetText(), "Ok");
}

TEST_F(StatusBarTest, ANegativeTimeToHideHidesAtTheNextTick)
{
    auto bar = MakeBar(std::string(R"(<progressbar title="m" time-to-hide="-5">)") + kBothParams + "</progressbar>",
                       &ProgressBar::Create, 100, 20);
    auto& bound = dynamic_cast<StatusBarControlled<ProgressBar>&>(*bar);
    // The negative time is raised to 0. A JUCE timer runs at no less than 1 ms, hence the interval
    // of 1 further down.
    EXPECT_EQ(bound.GetTimeToHideMs(), 0);
    SetProgress(*bar, 1.0f);
    EXPECT_TRUE(bound.isTimerRunning(IStatusBar::kHideTimer));
    EXPECT_EQ(bound.getTimerInterval(IStatusBar::kHideTimer), 1);
}

TEST_F(StatusBarTest, ABoundBarRegistersForTheParameterTooltipAsItsElementAsks)
{
    JuceKelvoraLib::MessageManager display("Message Manager");
    JuceKelvoraLib::ParamTooltipManager tooltips(&display);
    // Must be set before the bars are made, as they register while they are being built. The
    // manager is declared before the bars so that it outlives them.
    Shared().mParamTooltipManager = &tooltips;
    auto bound = MakeProgress("");
    auto quiet = MakeProgress(R"(param-tooltip="0")");
    auto plain = MakeBar(R"(<progressbar title="m"/>)", &ProgressBar::Create, 100, 20);
    EXPECT_EQ(BuildError(R"(<progressbar title="c" param="Status"/>)", &ProgressBar::Create),
              "StatusBar first param should be a float (Progress)");
    EXPECT_TRUE(tooltips.IsRegistered(bound.get()));
    EXPECT_FALSE(tooltips.IsRegistered(quiet.get()));
    EXPECT_FALSE(tooltips.IsRegistered(plain.get()));
    EXPECT_EQ(tooltips.GetRegisteredCount(), 1u) << "a bar that failed to build is not registered";
    // The registered bar goes first, while the manager can still be reached through Shared(). The
    // pointer is then cleared because the manager is local to this test.
    bound.reset();
    Shared().mParamTooltipManager = nullptr;
}
