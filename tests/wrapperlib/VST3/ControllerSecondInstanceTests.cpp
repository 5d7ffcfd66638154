// A second instance in the process that holds the first, as a host makes it for a second
// track: the description is read once and shared, every instance's values are its own.

#include "PresetPluginTestSupport.h"
#include "StateStreamFakes.h"

#include "pluginterfaces/base/ustring.h"

#include <fstream>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
using namespace PresetPluginTest;
using StateTest::MemoryStream;

namespace
{
class ControllerSecondInstanceTest : public PluginFixture
{
protected:
    void TearDown() override
    {
        if (mSecond != nullptr)
        {
            mSecond->terminate();
            mSecond->release();
        }
        PluginFixture::TearDown();
    }

    PluginController& StartSecond()
    {
        mSecond = new PluginController;
        mSecond->LocateDescriptionFiles("Vexo V.so");
        EXPECT_EQ(mSecond->initialize(mContext.get()), Steinberg::kResultOk) << LoggedText();
        return *mSecond;
    }

    static std::string State(PluginController& controller)
    {
        MemoryStream stream;
        EXPECT_EQ(controller.getState(&stream), Steinberg::kResultOk);
        return stream.Bytes();
    }

    // What a host lists of every host parameter: id, title, unit, steps, default and flags.
    static std::vector<std::string> HostListing(PluginController& controller)
    {
        std::vector<std::string> rows;
        for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            EXPECT_EQ(controller.getParameterInfo(index, info), Steinberg::kResultOk);
            char titleText[256]{};
            char unitText[256]{};
            Steinberg::UString(info.title, 128).toAscii(titleText, sizeof titleText);
            Steinberg::UString(info.units, 128).toAscii(unitText, sizeof unitText);
            rows.push_back(std::to_string(info.id) + " " + titleText + " [" + unitText + "] " +
                           std::to_string(info.stepCount) + " " + std::to_string(info.defaultNormalizedValue) + " " +
                           std::to_string(info.flags) + " " + std::to_string(controller.getParamNormalized(info.id)));
        }
        return rows;
    }

    PluginController* mSecond = nullptr;
};

TEST_F(ControllerSecondInstanceTest, ASecondInstanceListsTheFirstsParametersAtTheirDefaults)
{
    const std::vector<std::string> before = HostListing(*mController);
    const uint32_t cutoff = IdOf("Cutoff");
    const double edited = mController->getParamNormalized(cutoff) < 0.5 ? 0.75 : 0.25;
    ASSERT_EQ(mController->setParamNormalized(cutoff, edited), Steinberg::kResultOk);

    PluginController& second = StartSecond();
    EXPECT_EQ(HostListing(second), before);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(cutoff), edited);
}

TEST_F(ControllerSecondInstanceTest, EditingOneInstanceLeavesTheOtherAsItWas)
{
    PluginController& second = StartSecond();
    const uint32_t cutoff = IdOf("Cutoff");
    const double initial = second.getParamNormalized(cutoff);
    const std::string secondState = State(second);
    const double edited = initial < 0.5 ? 0.75 : 0.25;

    // The host's road on the first, the controller's own road on the second.
    ASSERT_EQ(mController->setParamNormalized(cutoff, edited), Steinberg::kResultOk);
    EXPECT_DOUBLE_EQ(second.getParamNormalized(cutoff), initial);
    EXPECT_FLOAT_EQ(second.GetParamValue(cutoff), static_cast<float>(initial));
    EXPECT_EQ(State(second), secondState);

    const uint32_t resonance = IdOf("Resonance");
    const float firstResonance = mController->GetParamValue(resonance);
    const float secondResonance = firstResonance < 0.5f ? 0.8f : 0.2f;
    second.SetParamValue(WrapperLib::kSourceProgrammatic, resonance, WrapperLib::ParamValue(secondResonance));
    EXPECT_FLOAT_EQ(second.GetParamValue(resonance), secondResonance);
    EXPECT_FLOAT_EQ(mController->GetParamValue(resonance), firstResonance);
    EXPECT_DOUBLE_EQ(mController->getParamNormalized(cutoff), edited);

    // A state given to one is not the other's either.
    const std::string firstState = State(*mController);
    MemoryStream saved(secondState);
    ASSERT_EQ(second.setState(&saved), Steinberg::kResultOk);
    EXPECT_EQ(State(*mController), firstState);
    EXPECT_DOUBLE_EQ(second.getParamNormalized(cutoff), initial);
}

TEST_F(ControllerSecondInstanceTest, TheDescriptionIsReadOncePerProcess)
{
    const std::vector<std::string> before = HostListing(*mController);
    // Rewritten on disk while the first instance lives: the process keeps what it read.
    std::ofstream(mController->GetParamXML(), std::ios::trunc) << "<not a description";
    PluginController& second = StartSecond();
    EXPECT_EQ(HostListing(second), before);
}
} // namespace
#endif
