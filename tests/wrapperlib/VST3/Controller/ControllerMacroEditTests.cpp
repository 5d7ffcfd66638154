// The mapping manager's writes reach the editor's parameter controllers, the first one
// created included, and the controller's macro questions.
#include "ControllerParametersTestSupport.h"

#include "wrapperlib/src/GUI/GuiParamController.h"

#include <gmock/gmock.h>

using namespace ControllerTest;
using namespace WrapperLib;
using testing::ElementsAre;

namespace
{
// Both Mapped parameters name Macro 1 as their macro, so it has two mappings. Macro Edited has
// four items, so its normalised steps are 0, 1/3, 2/3 and 1.
LoaderTest::SDescription MacroDescription()
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Macro 1\" defaultvalnorm=\"0\" mappable=\"1\" nb_mapping=\"2\" "
                       "mapping_param=\"Macro1_Mapped1\"/>"
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.5\"/>";
    description.mInternal = "<param name=\"Macro1_Mapped1\" datasize=\"4\" is_mapping_param=\"1\" mappable_param=\"Macro 1\"/>"
                            "<param name=\"Macro1_Mapped2\" datasize=\"4\" is_mapping_param=\"1\" mappable_param=\"Macro 1\"/>"
                            "<param name=\"Macro Edited\" defaultvalnorm=\"0\"><item text=\"1\"/><item text=\"2\"/>"
                            "<item text=\"3\"/><item text=\"4\"/></param>";
    return description;
}

class MacroController : public ParamsController
{
public:
};

// A widget's parameter controller that keeps what it was told.
class SeenValues : public GuiParamController
{
public:
    SeenValues(IParamManager* manager, uint32_t id) : GuiParamController(manager, id, nullptr) {}
    // Keeps the values in order of arrival, so a test sees how often it was told as well as what.
    void OnValueChanged(const ParamValue& value) override { mValues.push_back(value.GetFloat()); }
    std::vector<float> mValues;
};

// Builds a real controller from the description above: parameters first, then the mappings that
// refer to them.
class ControllerMacroEditTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        // The counter gives each set-up in the process its own file, macro-edit-1.xml, then
        // macro-edit-2.xml.
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Read(MacroDescription(), "macro-edit-" + std::to_string(++count) + ".xml"));
        mMacros = new MacroController;
        mController = mMacros;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        ASSERT_NO_FATAL_FAILURE(LoadMappings(mMacros->GetParamMappingMgr(), ""));
    }
    MacroController* mMacros = nullptr;
};

TEST_F(ControllerMacroEditTest, TheFirstParameterControllerSeesTheEditedMacroChosen)
{
    SeenValues first(mController, IdOf("Macro Edited"));
    // Checks the premise: with any other source id the case would no longer cover the first
    // parameter controller created.
    ASSERT_EQ(first.GetSourceId(), kFirstControllerSource);
    mMacros->GetParamMappingMgr().SetEditedMacro(2);
    // Macro index 2 of four items is 2 / (4 - 1). The single-element match also fails if the
    // listener is told twice.
    EXPECT_THAT(first.mValues, ElementsAre(2.0f / 3.0f));
    EXPECT_FLOAT_EQ(ValueOf("Macro Edited"), 2.0f / 3.0f);
}

TEST_F(ControllerMacroEditTest, EveryMacroNeedsATargetAndTheDefaultsGoThroughTheManager)
{
    EXPECT_FALSE(mController->AreAllMacrosAssigned());
    // A mapping parameter holds its target's id as four raw bytes, as its datasize says, not as a
    // float.
    const int32_t cutoff = static_cast<int32_t>(IdOf("Cutoff"));
    // Written through the controller, not the manager; the last check shows that the manager knows
    // of it.
    mController->SetParamValue(kSourceProgrammatic, IdOf("Macro1_Mapped2"), ParamValue(&cutoff, sizeof cutoff));
    // One macro of four items: the other three have no macro parameter, so are never assigned.
    EXPECT_FALSE(mController->AreAllMacrosAssigned());
    // The index counts from zero, so this is Macro 1.
    EXPECT_TRUE(mMacros->GetParamMappingMgr().IsMacroAssigned(0));
}
} // namespace
