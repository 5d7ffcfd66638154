// Mapping mode on the real plug-in: a click on a control while mapping mode is on gives it
// to the macro being edited, through the controller's selection of the last parameter.

#include "PresetPluginTestSupport.h"

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
class ControllerMappingModeTest : public PresetPluginTest::PluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Whether one of the macro's mappings drives the parameter.
    bool Drives(const std::string& macro, const std::string& target)
    {
        for (uint32_t k = 0; k < 4; ++k)
        {
            uint32_t driven = WrapperLib::kNoMappingParam;
            if (mController->GetParamMappingMgr().GetNthMappedParamId(IdOf(macro), driven, k) &&
                driven == IdOf(target))
                return true;
        }
        return false;
    }
    void Set(const std::string& name, float value)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf(name), WrapperLib::ParamValue(value));
    }
    float Value(const std::string& name) { return mController->GetParamValue(IdOf(name)); }
};

TEST_F(ControllerMappingModeTest, AClickInMappingModeGivesTheControlToTheEditedMacro)
{
    ASSERT_FALSE(Drives("Macro 2", "Volume"));
    // Out of mapping mode a click selects, and assigns nothing.
    mController->SetLastSelectedParameterId(IdOf("Volume"), false, false, nullptr);
    EXPECT_FALSE(Drives("Macro 2", "Volume"));

    Set("Macro Edited", 1.0f / 3.0f);
    Set("MapAssignModeOn", 1.0f);
    mController->SetLastSelectedParameterId(IdOf("Volume"), false, false, nullptr);
    EXPECT_TRUE(Drives("Macro 2", "Volume"));
    EXPECT_FALSE(Drives("Macro 1", "Volume"));
    // Mapping mode stays on for the next click, MIDI learn stays off.
    EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 1.0f);
    EXPECT_FLOAT_EQ(Value("MIDI Assign"), 0.0f);

    // A click on the mapping-mode switch itself assigns nothing.
    mController->SetLastSelectedParameterId(IdOf("MapAssignModeOn"), false, false, nullptr);
    EXPECT_FALSE(Drives("Macro 2", "MapAssignModeOn"));

    // The target moves with the macro from the click on.
    PlayBlock(true);
    const float before = Value("Volume");
    mController->SetParamValue(WrapperLib::kFirstControllerSource, IdOf("Macro 2"), WrapperLib::ParamValue(1.0f));
    EXPECT_NE(Value("Volume"), before);
}
} // namespace
#endif
