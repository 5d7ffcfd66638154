// A 400 x 200 multimode filter screen's part of an OpenGL frame (Mesa under Xvfb:
// scripts/xvfb-run-with-atoms), finished on the GPU: with unchanged parameters (the curve
// reused) against a frame right after a cutoff change (the response recomputed and the curve
// tessellated again). Manual time: only the screen's drawing is counted.

#include "FilterScreenGLHost.h"

#include "src/widgets/MultiModeBiquadScreen.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <map>

namespace
{
// A parameter with a value and a mapping.
class Param : public JuceKelvoraLib::IParameterController
{
public:
    Param(float& value, const Kelvora::MappingTools::PotardMapping& mapping) : mValue(value), mMapping(mapping) {}
    float GetValue() override { return mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = &mValue;
        size = 4;
    }
    std::string GetDataAsString() override { return {}; }
    bool HasName() const override { return false; }
    bool HasItems() const override { return false; }
    int32_t GetItemCount() const override { return 0; }
    int32_t GetItemIndex() override { return 1; }
    bool IsResetable() const override { return false; }
    float GetDefaultValue() override { return 0.0f; }
    int32_t GetProcessorParamIndex() const override { return -1; }
    const std::string& GetName() const override { return mText; }
    const std::string& GetDisplayName() override { return mText; }
    std::string GetDefaultDisplayName() const override { return mText; }
    std::string GetValueText() override { return mText; }
    const std::string& GetDescription() const override { return mText; }
    const std::string& GetUnit() const override { return mText; }
    std::vector<std::string> GetItems() const override { return {}; }
    const Kelvora::MappingTools::PotardMapping& GetMapping() const override { return mMapping; }
    bool IsMidiAssignable() const override { return false; }
    bool IsMappable() const override { return false; }
    bool IsMacroAssignable() const override { return false; }
    bool IsPresetRelevant() const override { return false; }
    bool IsBypass() const override { return false; }
    bool IsDataParameter() const override { return false; }
    uint64_t GetDataSize() const override { return 4; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForMidiAssignment(bool, bool) override { return false; }
    void SetData(const void*, uint32_t, bool) override {}
    void SetValue(float value, bool) override { mValue = value; }
    bool IsSelectedForMidiAssignment() override { return false; }
    void ClearMidiAssignmentSelection() override {}

private:
    float& mValue;
    Kelvora::MappingTools::PotardMapping mMapping;
    std::string mText;
};

// Cutoff 0..2000 Hz (id 0) and resonance 0..10 (id 1).
class Generator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id,
                                                                    JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return new Param(mValues[id], Kelvora::MappingTools::PotardMapping(1, -1, 0.0f, id == 0 ? 2000.0f : 10.0f,
                                                                            1.0f, 0.5f));
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

    std::map<uint32_t, float> mValues;
};

void Frames(benchmark::State& state, bool change)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Generator generator;
    generator.mValues[0] = 0.5f;
    generator.mValues[1] = 0.0707f;
    ProductWidgetTest::HostedScreen<JuceKelvoraLib::Vexo::MultiModeBiquadScreen> screen(
        "filter", &generator, {0, 1}, {"Cutoff", "Resonance"}, true);
    screen.SetForegroundColour(juce::Colour(0xffff9020u));
    screen.SetBgColour(juce::Colour(0xff20c040u));
    screen.setSize(400, 200);
    screen.OnParamValueChanged(0);
    screen.OnParamValueChanged(1);
    ProductWidgetTest::FilterScreenGLHost host(screen, juce::Colour(0xff606060u));
    screen.Attach(&host.mState);
    host.Open();
    if (!host.Frame() || !host.Frame())
    {
        state.SkipWithError("no OpenGL frame (run under scripts/xvfb-run-with-atoms)");
        return;
    }
    int step = 0;
    for (auto _ : state)
    {
        if (change)
        {
            generator.mValues[0] = (++step % 2) != 0 ? 0.25f : 0.5f;
            screen.OnParamValueChanged(0);
        }
        if (!host.Frame())
        {
            state.SkipWithError("a frame did not come");
            return;
        }
        state.SetIterationTime(host.mLastRenderSeconds.load());
    }
    host.Close();
}

void BM_FilterScreenFrameUnchanged(benchmark::State& state)
{
    Frames(state, false);
}
void BM_FilterScreenFrameAfterChange(benchmark::State& state)
{
    Frames(state, true);
}
BENCHMARK(BM_FilterScreenFrameUnchanged)->UseManualTime()->Iterations(300);
BENCHMARK(BM_FilterScreenFrameAfterChange)->UseManualTime()->Iterations(300);
} // namespace
