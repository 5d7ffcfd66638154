// What a built editor reaches of the controller through its UI host: parameters by name,
// parameter controllers bound to them, and the instrument's files and host.
#include "ControllerParametersTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IUIHost.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Cutoff goes into the VST parameters and Mode into the internal ones, so the name lookup below is
// checked against both groups. The tests read back the 0.25 default and the Hz unit given here, so
// a change to either must be made there too.
LoaderTest::SDescription HostDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" unit=\"Hz\"/>";
    description.mInternal = "<param name=\"Mode\" defaultvalnorm=\"0.5\"/>";
    return description;
}

class ControllerUIHostTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // Static because gtest makes a new fixture object for each test: a member would restart at
        // 0 and every test would build from "uihost-1.xml".
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Build(HostDescription(), "uihost-" + std::to_string(++count) + ".xml"));
        mHost = mController;
    }

    // Borrowed, not owned: the fixture's controller seen through the interface an editor gets.
    JuceKelvoraLib::DeclarativeUI::IUIHost* mHost = nullptr;
};

TEST_F(ControllerUIHostTest, NamesResolveToTheSlotsParameterIds)
{
    EXPECT_EQ(mHost->GetParamIdFromName(0, "Cutoff"), IdOf("Cutoff"));
    EXPECT_EQ(mHost->GetParamIdFromName(0, "Mode"), IdOf("Mode"));
    EXPECT_EQ(mHost->GetParamIdFromName(0, "Missing"), kInvalidParamId);
    // The name exists in slot 0 only. The lookup is per slot and does not fall back to another
    // one.
    EXPECT_EQ(mHost->GetParamIdFromName(1, "Cutoff"), kInvalidParamId);
}

TEST_F(ControllerUIHostTest, ParameterControllerReadsAndEditsItsParameter)
{
    const uint32_t cutoff = IdOf("Cutoff");
    // The caller owns what is returned. As a local it is destroyed before the fixture tears down
    // the controller it is bound to.
    std::unique_ptr<JuceKelvoraLib::IParameterController> bound(
        mHost->CreateParameterController(cutoff, nullptr, nullptr));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->mParamId, cutoff);
    EXPECT_EQ(bound->GetName(), "Cutoff");
    EXPECT_EQ(bound->GetUnit(), "Hz");
    EXPECT_FLOAT_EQ(bound->GetValue(), 0.25f);

    // Both directions are checked with values other than the 0.25 default and than each other, so
    // each check can pass only through the write just before it.
    bound->SetValue(0.75f, false);
    EXPECT_FLOAT_EQ(mController->GetParamValue(cutoff), 0.75f);
    mController->SetParamValue(kSourceProgrammatic, cutoff, 0.5f);
    EXPECT_FLOAT_EQ(bound->GetValue(), 0.5f);
}

TEST_F(ControllerUIHostTest, NoControllerForAnIdWithoutParameter)
{
    // The last id of slot 0, which no description reaches.
    EXPECT_EQ(mHost->CreateParameterController(59999, nullptr, nullptr), nullptr);
}

TEST_F(ControllerUIHostTest, FilesAndHostAreTheControllers)
{
    // Addresses are compared, not contents: the host must hand out the controller's own object,
    // and an equal copy would fail.
    EXPECT_EQ(&mHost->GetGUIXML(), &mController->GetGUIXML());
    EXPECT_EQ(mHost->GetDataFolder(), "");
    EXPECT_EQ(mHost->GetHostName(), mController->GetHostName());
    mController->SetSlotEditorOpen(0, true);
    EXPECT_TRUE(mHost->IsSlotEditorOpen(0));
    EXPECT_FALSE(mHost->IsSlotEditorOpen(1));
}
} // namespace
