// The library's look and feel as the plug-in's instances install and end it: the real
// product description in a temporary bundle with the shipped fonts.
#include "ControllerTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"

#include "base/source/fobject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR) && defined(VEXO_FONTS_DIR)
namespace
{
using JuceKelvoraLib::KLookAndFeel;

// Follows the one look and feel shared by two controllers: the first initialize creates it, the
// first LoadGui makes it the toolkit's default, and it lives until the last terminate. SetUp gives
// the controllers a temporary bundle with the real resources and fonts. The description registries
// are process-wide, so they are emptied before and after the test, to keep descriptions from
// passing between tests.
class ControllerLookAndFeelTest : public ControllerTest::ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        ResetRegistries();
        namespace fs = std::filesystem;
        const fs::path resources = mDir.File(mResources);
        fs::create_directories(resources / "fonts");
        fs::copy(VEXO_TEST_INSTALLATION_DIR, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Copied after the resources with overwriting on, so a shipped font replaces a file of the
        // same name.
        fs::copy(VEXO_FONTS_DIR, resources / "fonts", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    void TearDown() override
    {
        ResetRegistries();
        ControllerFixture::TearDown();
    }

    static void ResetRegistries()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    ControllerTest::ProbeController* Start()
    {
        // The caller owns the returned pointer and must call terminate, then release, as the test
        // does for both controllers.
        auto* controller = new ControllerTest::ProbeController;
        controller->LocateDescriptionFiles("Vexo V.so");
        EXPECT_EQ(controller->initialize(mContext.get()), Steinberg::kResultOk);
        return controller;
    }

    static bool DefaultIsTheLibrarys()
    {
        // HasInstance comes first so that Instance is not called when no object exists; the
        // addresses are then compared, since the default must be this very object.
        return KLookAndFeel::HasInstance() && &juce::LookAndFeel::getDefaultLookAndFeel() == KLookAndFeel::Instance();
    }

    Steinberg::IPtr<Steinberg::FObject> mContext = Steinberg::owned(new Steinberg::FObject);
};

TEST_F(ControllerLookAndFeelTest, TheFirstInitializeMakesItTheFirstInterfaceInstallsItAndTheLastTerminateEndsIt)
{
    ControllerTest::ProbeController* first = Start();
    ASSERT_TRUE(KLookAndFeel::HasInstance());
    EXPECT_EQ(KLookAndFeel::Instance()->GetCloseGlyph(0).getFont().getTypefaceName(), "Kelvora");
    EXPECT_TRUE(Logged("Font Kelvora.ttf not existing").empty());
    // A loaded instance without an editor leaves the toolkit's default alone.
    EXPECT_FALSE(DefaultIsTheLibrarys());

    ControllerTest::ProbeController* second = Start();
    EXPECT_FALSE(DefaultIsTheLibrarys());
    // The interface is built with it, whichever instance builds the first.
    second->GetEditor().LoadGui(false);
    ASSERT_TRUE(DefaultIsTheLibrarys());
    const KLookAndFeel* shared = KLookAndFeel::Instance();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), shared);

    // The second controller is still initialized, so the shared object must survive this call and
    // remain the default.
    first->terminate();
    EXPECT_TRUE(DefaultIsTheLibrarys());
    first->release();
    second->terminate();
    EXPECT_FALSE(KLookAndFeel::HasInstance());
    // The toolkit must also have left the destroyed object: its default is now of another type.
    EXPECT_EQ(dynamic_cast<KLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    second->release();
}
} // namespace
#endif
