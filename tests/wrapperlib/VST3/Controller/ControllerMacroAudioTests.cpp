// The product's default macros on the real plug-in: the host automating a macro changes
// what is heard in the very block its change arrives in.

#include "PresetPluginTestSupport.h"
#include "StateStreamFakes.h"

#include <cmath>
#include <filesystem>

namespace
{
#if defined(VEXO_TEST_INSTALLATION_DIR)
class MacroAudioTest : public PresetPluginTest::PluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The level of one block in dB, the macro's points (offset, value) given by the host.
    double PlayDb(std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> macro, bool noteOn)
    {
        Vst3Fake::ProcessCall call(kBlock);
        if (noteOn)
            call.mEvents.mEvents.push_back(Vst3Fake::EventList::NoteOn(0, 96, 1.0f, 0));
        if (!macro.empty())
            call.mParams.Add(IdOf("Macro 1"), std::move(macro));
        EXPECT_EQ(mController->process(call.mData), Steinberg::kResultOk);
        double sum = 0.0;
        size_t count = 0;
        for (size_t channel = 0; channel < 2; ++channel)
            for (float sample : call.mOutputs.Channel(0, channel))
            {
                sum += static_cast<double>(sample) * sample;
                ++count;
            }
        return 10.0 * std::log10(sum / static_cast<double>(count) + 1e-20);
    }
};

TEST_F(MacroAudioTest, TheHostsMacroAutomationIsHeardInTheBlockItArrivesIn)
{
    // The first macro of the product drives the cutoff from its default mapping.
    uint32_t cutoff = 0;
    ASSERT_TRUE(mController->GetParamMappingMgr().GetMappedParamIdByName("Macro 1", cutoff, 0));
    EXPECT_EQ(cutoff, IdOf("Cutoff"));

    double closed = PlayDb({{0, 0.0}}, true);
    for (int block = 0; block < 8; ++block)
        closed = PlayDb({}, false);
    const double opened = PlayDb({{0, 1.0}}, false);
    EXPECT_GE(opened - closed, 10.0) << "closed " << closed << " dB, opened " << opened << " dB";
}

// More points of a macro in one block than the block can carry with its targets' packets:
// the expansion is dropped whole with one log line and the plug-in goes on playing.
TEST_F(MacroAudioTest, AMacroExpansionBeyondTheBlocksPacketsIsDroppedWithOneLogLine)
{
    PlayDb({}, true);
    constexpr int kPoints = 12000;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points.emplace_back(static_cast<Steinberg::int32>(i * kBlock / kPoints), (i % 100) / 100.0);
    PlayDb(points, false);
    EXPECT_EQ(Logged("too many param messages in input, overflow, mappable param Macro 1 ignored").size(), 1u);
    EXPECT_TRUE(std::isfinite(PlayDb({}, false)));
}

// The host moves a macro's target, then gives the state back: it comes back the same.
TEST_F(MacroAudioTest, AStateGivenBackAfterTheHostMovedAMacrosTargetIsTheSame)
{
    PlayDb({}, true);
    Vst3Fake::ProcessCall call(kBlock);
    call.mParams.Add(IdOf("Volume"), {{0, 0.0}});
    ASSERT_EQ(mController->process(call.mData), Steinberg::kResultOk);
    // What the block played reaches the controller with the next drain on the message thread.
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return mController->GetParamValue(IdOf("Volume")) == 0.0f; }));
    const auto state = [this] {
        StateFakes::MemoryStream stream;
        EXPECT_EQ(mController->getState(&stream), Steinberg::kResultOk);
        return stream.Bytes();
    };
    const std::string first = state();
    StateFakes::MemoryStream in(first);
    ASSERT_EQ(mController->setState(&in), Steinberg::kResultOk);
    ASSERT_TRUE(
        TestWaits::PumpUntil([this] { return !mController->IsPresetLoading() && !mController->IsApplyingState(); }));
    ASSERT_TRUE(TestWaits::PumpQueued());
    const std::string second = state();
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    EXPECT_EQ(first, second) << "first difference at " << at << ": ..." << first.substr(at > 80 ? at - 80 : 0, 200)
                             << "\n... then ..." << second.substr(at > 80 ? at - 80 : 0, 200);
}
#endif
} // namespace
