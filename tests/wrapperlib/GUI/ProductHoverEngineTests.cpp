// A message line that asks the engine for the hovered control's text, on the product's real
// controller: an installation whose description has the request and answer pair and whose
// layout binds the header's message line to them. Hovering a knob asks every 20 ms, and the
// asking is no edit: no undo step, no modified preset, nothing the host hears.
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts `insert` right after the first `marker` of the file; the test fails when it is missing.
void InsertAfter(const std::string& path, const std::string& marker, const std::string& insert)
{
    std::string text = ReadText(path);
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << marker << " in " << path;
    text.insert(at + marker.size(), insert);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

juce::MouseEvent MouseOn(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::Point<float> position(2.0f, 2.0f);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 1, false);
}

class ProductHoverEngineTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ProductLayoutFixture::PrepareResources(resources);
        // The request is an internal value the processor is never sent and nothing stores; the
        // answer is a text the engine writes.
        ASSERT_NO_FATAL_FAILURE(InsertAfter(
            resources + "/Vexo V.xml", "<internal>",
            "<param name=\"TOOLTIP_UPDATE\" defaultvalnorm=\"0\" transmittedtoprocessor=\"0\" savedinstate=\"0\""
            " savedinpreset=\"0\" notsetmodified=\"1\"/>"
            "<param name=\"TOOLTIP_TEXT\" datasize=\"64\" datainittype=\"byte\" datainitval=\"0\""
            " transmittedtoprocessor=\"0\" savedinstate=\"0\" savedinpreset=\"0\" notsetmodified=\"1\"/>"));
        const std::string layout = resources + "/Vexo V_gui.xml";
        const std::string line = ReadText(layout);
        const size_t start = line.find("<messagemanager ");
        ASSERT_NE(start, std::string::npos);
        const size_t end = line.find("/>", start);
        ASSERT_NE(end, std::string::npos);
        std::string bound = line.substr(0, end) +
                            "><multiple_params param=\"TOOLTIP_UPDATE\"/><multiple_params param=\"TOOLTIP_TEXT\"/>"
                            "</messagemanager>" +
                            line.substr(end + 2);
        std::ofstream(layout, std::ios::binary | std::ios::trunc) << bound;
    }

    void SetUp() override { StartWithHostAndLayout(); }

    SmartComponent& Knob(const std::string& parameter)
    {
        SmartComponent* knob = mBuilder->FindComponent("Knob_" + parameter);
        if (knob == nullptr)
            throw std::runtime_error("no knob " + parameter + ": " + mBuilder->GetLastError());
        return *knob;
    }
};

TEST_F(ProductHoverEngineTest, TenSecondsOfHoverAskTheEngineWithoutAnEditTheHostOrTheHistorySees)
{
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    auto* messages = dynamic_cast<JuceKelvoraLib::MessageManagerControlled*>(mBuilder->GetMessageManager());
    ASSERT_NE(messages, nullptr) << "the layout's message line asks the engine";
    EXPECT_TRUE(Logged("is a host parameter or is saved").empty()) << "an internal request draws no warning";

    const uint64_t transactions = mController->GetUndoSystem()->GetNumberOfTransactions();
    mController->GetPresetManager()->SetEditedPresetModified(false);
    mHost.mCalls.clear();
    mHost.mRestarts.clear();

    SmartComponent& cutoff = Knob("Cutoff");
    cutoff.mouseEnter(MouseOn(cutoff));
    ASSERT_EQ(messages->GetTouched(), dynamic_cast<JuceKelvoraLib::DeclarativeUI::IViewControlled*>(&cutoff));
    const int engineIndex = messages->GetTouchedEngineIndex();
    EXPECT_GE(engineIndex, 0) << "the knob's parameter has an index in the engine";
    EXPECT_EQ(messages->GetEngineText(), "waitingforengine");

    // Ten seconds of 20 ms polls, and the tooltip's own 50 ms refreshes beside them.
    JuceKelvoraLib::ParamTooltipManager* tips = mBuilder->GetParamTooltipManager();
    for (int tick = 0; tick < 500; ++tick)
    {
        messages->timerCallback(JuceKelvoraLib::MessageManager::kEngineTimer);
        if (tick % 5 == 4)
            tips->timerCallback();
    }
    EXPECT_FLOAT_EQ(mController->GetParamValue(IdOf("TOOLTIP_UPDATE")), static_cast<float>(engineIndex))
        << "the request holds the hovered parameter's engine index";
    EXPECT_EQ(mController->GetUndoSystem()->GetNumberOfTransactions(), transactions) << "no undo step";
    EXPECT_FALSE(mController->GetPresetManager()->GetEditedPreset().mModified) << "the preset stays unmodified";
    EXPECT_TRUE(mHost.mCalls.empty()) << "the host hears no edit: " << (mHost.mCalls.empty() ? "" : mHost.mCalls[0]);
    EXPECT_TRUE(mHost.mRestarts.empty()) << "nor is it asked to read values again";

    // The engine's answer reaches the line through the controller.
    const std::string answer = "440 Hz";
    mController->SetParamValue(WrapperLib::kSourceProcessor, IdOf("TOOLTIP_TEXT"),
                               WrapperLib::ParamValue(answer.data(), static_cast<uint64_t>(answer.size())));
    EXPECT_EQ(messages->GetEngineText(), answer);
    EXPECT_EQ(messages->GetNotification().GetText(), "Cutoff: 440 Hz");
    cutoff.mouseExit(MouseOn(cutoff));
    EXPECT_EQ(messages->GetTouchedEngineIndex(), -1);
}
} // namespace
#endif
