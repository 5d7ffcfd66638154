// The sample browser on the test instrument's layout, bound to a processor path: it opens on
// the default factory bank, a picked sample reaches the samples manager's reference, and the
// down key picks the next one.
#include "SamplesManagerTestSupport.h"

#include "../../jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "Waits.h"

#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowser.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleLists.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace SamplesTest
{
namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::SampleBrowser;
using JuceKelvoraLib::SampleList;

// Builds a sample browser from an XML layout for slot 0 and follows one pick from the mouse down
// to the samples manager. Layout() binds the browser to Path0, RowOf() finds a sample's row by its
// path and Click() presses it. The test then reads the pick twice, as the bytes of mPath0 and as
// the name in the reference of mSample0. The order counts: the parameter actions and their samples
// manager are there before the UI is built, and the layout is built before the browser is opened.
class SampleBrowserInEditorTest : public SamplesFixture
{
protected:
    // The list's title is written twice, once as the list's own and once as attached_comp of the
    // zoomable component around it, so both come from the one argument.
    static std::string Zoomed(const char* zoom, int x, const char* element, const char* list)
    {
        return std::string("<zoomablecomponent title=\"") + zoom + "\" x=\"" + std::to_string(x) +
               "\" y=\"0\" w=\"150\" h=\"200\" attached_comp=\"" + list + "\" show-scrollbar=\"0\"><" + element +
               " title=\"" + list + "\" x=\"0\" y=\"0\" w=\"150\" h=\"100\" text-color=\"0xFFFFFFFF\"/></zoomablecomponent>";
    }

    static std::string Layout()
    {
        // The titles inside start with the browser's own title, SB, and the test looks up
        // SB_SampleList by that name. Three columns of 150 at x 0, 150 and 300 fill the width of
        // 450; the buttons at y 205 start below the lists' 200 and end at 225, within the height
        // of 230.
        return std::string(R"(<rootnode><components x="0" y="0" w="PW" h="PH">)"
                           R"(<samplebrowser title="SB" x="0" y="0" w="450" h="230" param="Path0" )"
                           R"(default-bank="Basic" default-sample="Init" default-user-bank="My Bank">)") +
               Zoomed("ZF", 0, "samplebanklist", "SB_FactoryBankList") +
               Zoomed("ZU", 150, "samplebanklist", "SB_UserBankList") +
               Zoomed("ZS", 300, "samplelist", "SB_SampleList") +
               R"(<button title="SB_Close" x="0" y="205" w="40" h="20"/>)"
               R"(<button title="SB_ImportFolder" x="40" y="205" w="40" h="20"/>)"
               R"(<button title="SB_ImportSample" x="80" y="205" w="40" h="20"/>)"
               "</samplebrowser>" +
               MessagePopupFixture::PopupElement("MessagePopup", 50, 50, 300, 150, "hide=\"1\"") +
               "</components></rootnode>";
    }

    // A left click at the component's centre, the pointer over it.
    static void Click(UI::SmartComponent& component)
    {
        const juce::Point<float> at = component.getLocalBounds().getCentre().toFloat();
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &component, &component, now, at, now, 1, false);
        // A press may delete the component it hits, for instance when a list rebuilds its rows.
        // The SafePointer is then null and the release is left out, as the reference would dangle.
        const juce::Component::SafePointer<juce::Component> alive(&component);
        component.SetForcedHover(true);
        component.mouseDown(event);
        if (alive != nullptr)
            component.mouseUp(event);
    }

    static int64_t RowOf(const SampleList& list, const std::string& path)
    {
        // Rows are compared by component name, which for a sample is its complete path.
        for (size_t i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i)->getName().toStdString() == path)
                return static_cast<int64_t>(i);
        return -1;
    }
};

TEST_F(SampleBrowserInEditorTest, APickedSampleReachesTheReferenceAndTheDownKeyPicksTheNext)
{
    // Declared first so that it goes last: the JUCE components below need the running GUI system
    // for their whole life.
    juce::ScopedJuceInitialiser_GUI runtime;
    // The rows' remove buttons draw with the library's icon face.
    std::filesystem::create_directories(mDir.File(mResources + "fonts"));
    std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", mDir.File(mResources + "fonts/Kelvora.ttf"));
    // Two samples in Basic and one in Pads: the count of three below is the default entry plus b1
    // and b2, so a list that mixed the banks would show four.
    Place("xdg/Kelvora/Samples/Factory/Basic/b1.wav", "RIFF");
    Place("xdg/Kelvora/Samples/Factory/Basic/b2.wav", "RIFF");
    Place("xdg/Kelvora/Samples/Factory/Pads/a.wav", "RIFF");
    Install("EditorBrowser", std::string("<rootnode>") + Element() + "</rootnode>");
    mController->CreateAndAddAllParamActions(0, "");
    ASSERT_NE(mController->GetSlots()[0].mActions.mSamplesManager, nullptr);
    {
        UI::SmartComponent root("root");
        root.setSize(500, 300);
        mController->CreateUIBuilder(0, "", &root);
        WrapperLib::JucedUIBuilder* builder = mController->GetEditor().GetUIBuilder(0);
        ASSERT_NE(builder, nullptr);
        const std::string layout = mDir.File("browser_gui.xml");
        CoreTest::WriteFile(layout, Layout());
        ASSERT_TRUE(builder->BuildUI(layout, "", false)) << builder->GetLastError();
        auto* browser = dynamic_cast<SampleBrowser*>(builder->FindComponent("SB"));
        auto* samples = dynamic_cast<SampleList*>(builder->FindComponent("SB_SampleList"));
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(samples, nullptr);
        EXPECT_EQ(browser->GetSampleRootFolder(), mSamples);

        browser->OpenComponent("");
        EXPECT_EQ(browser->GetShownBankFolder() + "/" + browser->GetShownBankName(), "Factory/Basic");
        ASSERT_EQ(samples->GetItemCount(), 3u) << "the default entry and two samples";
        EXPECT_EQ(samples->mSelectedIndex, 0) << "empty data: the default entry";

        const std::string b1 = mSamples + "/Factory/Basic/b1.wav";
        Click(*samples->GetItem(static_cast<size_t>(RowOf(*samples, b1))));
        // c_str() ends the comparison at the first zero byte, so bytes after the path's terminator
        // do not count.
        EXPECT_EQ(std::string(Bytes(mPath0).c_str()), b1);
        EXPECT_EQ(Reference(mSample0).mName, "Factory/Basic/b1.wav") << "the manager followed the path";
        // The selection may follow the click later, so messages are pumped until it does. The row
        // is looked up anew on each try, as the list may have changed meanwhile.
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return samples->mSelectedIndex == RowOf(*samples, b1); }));

        // The step starts from b1, whose selection the wait above has seen; b2 is the row after
        // it.
        EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
        EXPECT_EQ(std::string(Bytes(mPath0).c_str()), mSamples + "/Factory/Basic/b2.wav");
        EXPECT_EQ(Reference(mSample0).mName, "Factory/Basic/b2.wav");
        // The controller belongs to the fixture and outlives this block. The slot lets go of its
        // builder while root still exists, as that builder was created on root.
        mController->GetSlots()[0].mUIBuilder = nullptr;
    }
}
} // namespace
} // namespace SamplesTest
