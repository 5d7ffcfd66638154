// A bound widget reaches the stand-alone host application through its builder's preset
// manager: in the plug-in that is the controller, which relays to the attached host.
#include "../VST3/PresetPluginTestSupport.h"

// The plug-in layer's old include path still names the notifier.
#include "wrapperlib/src/GUI/StandaloneHostNotifier.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ViewHostNotifierTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::IViewControlled;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

class RecordingHost : public WrapperLib::IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t kind, const char* text) override
    {
        // The number and the text share one string, so a single comparison checks both. The text
        // is appended to a std::string and must not be null.
        mNotices.push_back(std::to_string(kind) + " " + text);
    }
    std::vector<std::string> mNotices;
};

class BoundKnob : public SmartComponent, public IViewControlled
{
public:
    BoundKnob(JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator* generator, uint32_t id)
        : SmartComponent("Knob"), IViewControlled(generator, id, this)
    {
    }
    void OnParamValueChanged(uint32_t) override {}
};

class ViewHostNotifierTest : public PresetPluginTest::PluginFixture
{
};

TEST_F(ViewHostNotifierTest, ABoundWidgetNotifiesTheHostAttachedToTheController)
{
    SmartComponent root("root");
    // The builder gets its parts from the controller, and the knob gets the builder as its
    // parameter generator. The knob is handed no host itself, so any notifier it returns has come
    // through the builder.
    WrapperLib::JucedUIBuilder builder(WrapperLib::GetUIBuilderParts(*mController), 0, &root);
    BoundKnob knob(&builder, IdOf("Cutoff"));

    WrapperLib::StandaloneHostNotifier* notifier = knob.GetStandaloneHostNotifier();
    EXPECT_EQ(notifier, &mController->GetHardware()) << "the controller's hardware side";
    // The comparison above lets the test go on; this check stops it before the pointer is used.
    ASSERT_NE(notifier, nullptr);

    RecordingHost host;
    // The notifier was fetched before a host was attached, so the notice must go to the host
    // attached at the time of the call. The host is a local of this test and is detached before it
    // goes out of scope.
    mController->AttachHost(&host);
    notifier->NotifyHost(WrapperLib::StandaloneHostNotifier::kHardwareControllerName, "name");
    mController->DetachHost();
    // kHardwareControllerName has the value 1, and the recorder adds a space and the text.
    // Comparing the whole vector also proves that the notice arrived just once.
    EXPECT_EQ(host.mNotices, std::vector<std::string>{"1 name"});
}
} // namespace
} // namespace ViewHostNotifierTest
#endif
