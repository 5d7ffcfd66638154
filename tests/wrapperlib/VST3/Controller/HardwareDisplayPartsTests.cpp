// The keyboard's display for a part's parameter, on the real plug-in with parts: the request
// for the processor's text goes to the part's own request parameter, and the text shown is the
// part's answer, never the main slot's parameter of the same index.

#include "PartPreloadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace PartPreloadTest;

constexpr uint32_t kShownPart = 1;

class HardwareDisplayPartsTest : public ControllerPreloadTest
{
protected:
    // The request and answer pair in the main description, copied with it into the part's.
    void PrepareResources(const std::string& resources) override
    {
        const std::string main = resources + "/Vexo V.xml";
        const std::string pair =
            "<internal><param name=\"TOOLTIP_UPDATE\" datasize=\"4\" datainittype=\"byte\" datainitval=\"0\""
            " transmittedtoprocessor=\"0\" savedinstate=\"0\" savedinpreset=\"0\" notsetmodified=\"1\"/>"
            "<param name=\"TOOLTIP_TEXT\" datasize=\"64\" datainittype=\"byte\" datainitval=\"0\""
            " transmittedtoprocessor=\"0\" savedinstate=\"0\" savedinpreset=\"0\" notsetmodified=\"1\"/>";
        CoreTest::WriteFile(main, std::regex_replace(CoreTest::ReadFile(main), std::regex("<internal>"), pair));
        ControllerPreloadTest::PrepareResources(resources);
    }

    uint32_t PartId(const std::string& name)
    {
        uint32_t id = 0;
        EXPECT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(kShownPart, name, id)) << name;
        return id;
    }

    void WriteText(uint32_t id, const std::string& text)
    {
        mController->SetParamValue(WrapperLib::kSourceProcessor, id,
                                   WrapperLib::ParamValue(text.data(), static_cast<uint64_t>(text.size())));
    }

    std::string DataText(uint32_t id)
    {
        uint64_t size = 0;
        const void* data = nullptr;
        bool modified = false;
        mController->GetParamData(id, size, data, modified);
        const std::string text(static_cast<const char*>(data), static_cast<size_t>(size));
        return text.substr(0, text.find('\0'));
    }

    // The request's 4 bytes as the float they hold.
    float Request(uint32_t id)
    {
        uint64_t size = 0;
        const void* data = nullptr;
        bool modified = false;
        mController->GetParamData(id, size, data, modified);
        float value = -1.0f;
        if (size == sizeof(value))
            std::memcpy(&value, data, sizeof(value));
        return value;
    }
};

TEST_F(HardwareDisplayPartsTest, APartsParameterAsksThePartAndShowsThePartsAnswer)
{
    ASSERT_TRUE(Load(Multi("Part", kPartInstrument, 0)));
    const uint32_t cutoff = PartId("Cutoff");
    ASSERT_EQ(WrapperLib::GetParamIdSlot(cutoff), kShownPart);
    WriteText(IdOf("TOOLTIP_TEXT"), "main answer");
    WriteText(PartId("TOOLTIP_TEXT"), "part answer");

    WrapperLib::OutputHWDisplay& display = mController->GetHardware().GetHardwareDisplay();
    display.OnParamChanged(static_cast<int32_t>(cutoff), 0.5f);
    const float engineIndex = static_cast<float>(mController->GetParamDescriptor(cutoff).mProcessorParamIndex);
    EXPECT_FLOAT_EQ(Request(PartId("TOOLTIP_UPDATE")), engineIndex) << "the part is asked";
    EXPECT_FLOAT_EQ(Request(IdOf("TOOLTIP_UPDATE")), 0.0f) << "the main slot is not";

    display.timerCallback(WrapperLib::OutputHWDisplay::kFirstRefreshTimer);
    EXPECT_EQ(DataText(IdOf("Hardware Display")), "Cutoff:\npart answer");
}
} // namespace
#endif
