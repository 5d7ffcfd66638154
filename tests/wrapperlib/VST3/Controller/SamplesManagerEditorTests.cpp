// The samples manager in the editor: the slot's builder hands it to a layout's sample
// loader, whose chosen file reaches the processor path.
#include "../../jucekelvoralib/DeclarativeUI/MessagePopupFixture.h"
#include "SamplesManagerTestSupport.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <boost/any.hpp>

namespace SamplesTest
{
namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

class SamplesManagerEditorTest : public SamplesFixture
{
};

// Follows a chosen file along the whole chain: the layout makes the loader, the loader's slot
// hands the path to the slot's samples manager, and the manager writes both parameters.
TEST_F(SamplesManagerEditorTest, ALayoutsSampleLoaderBuildsAndItsFileReachesTheProcessorPath)
{
    // Declared before every component, so that JUCE is shut down only after they are destroyed.
    juce::ScopedJuceInitialiser_GUI runtime;
    Install("EditorLoader", std::string("<rootnode>") + Element() + "</rootnode>");
    // Creates the manager from the element, which has to be done before the UI builder is made and
    // the layout's loader asks for it.
    mController->CreateAndAddAllParamActions(0, "");
    ASSERT_NE(mController->GetSlots()[0].mActions.mSamplesManager, nullptr);
    {
        UI::SmartComponent root("root");
        root.setSize(300, 100);
        mController->CreateUIBuilder(0, "", &root);
        WrapperLib::JucedUIBuilder* builder = mController->GetEditor().GetUIBuilder(0);
        ASSERT_NE(builder, nullptr);
        const std::string layout = mDir.File("loader_gui.xml");
        // The loader with the message popup it tells a missing file in.
        CoreTest::WriteFile(layout, R"(<rootnode><components x="0" y="0" w="PW" h="PH">
            <sampleloader param="Sample0" title="Kick" x="0" y="0" w="80" h="20"/>)" +
                                        MessagePopupFixture::PopupElement("MessagePopup", 0, 0, 300, 100, R"(hide="1")") +
                                        "</components></rootnode>");
        ASSERT_TRUE(builder->BuildUI(layout, "", false)) << builder->GetLastError();
        // The component is found by the title given in the layout. Kick() further down is
        // something else, the path of the sample file.
        UI::SmartComponent* loader = builder->FindComponent("Kick");
        ASSERT_NE(loader, nullptr);
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(loader->GetSlot("FileSelected", entry));
        // Calls the slot directly, as if a file had been chosen, so no file dialog is needed. The
        // any_cast must name the slot's exact signature; with another type it throws.
        boost::any_cast<UI::Slot<void(const std::string&)>>(entry.object)(Kick());
        // The same bytes SetSample writes: the absolute path and a closing zero byte.
        EXPECT_EQ(Bytes(mPath0), Kick() + std::string(1, '\0'));
        EXPECT_EQ(Reference(mSample0).mName, "Drums/kick.wav");
        // Lets go of the builder while the root it was created with still exists. The root dies at
        // the end of this block, but the controller lives on.
        mController->GetSlots()[0].mUIBuilder = nullptr;
    }
}
} // namespace
} // namespace SamplesTest
