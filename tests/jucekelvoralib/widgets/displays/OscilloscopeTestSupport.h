#pragma once

// An oscilloscope on a real feedback stream: the stream and frequencies parameters, the ring
// fed by its producer's Push, a clock moved by hand, and the display ticks called directly.
// Ticks draw only while the widget shows, so the widget goes on the display.

#include "../DisplayWidgetTestSupport.h"

#include "../../../support/DisplayLock.h"

#include "jucekelvoralib/src/widgets/displays/Oscilloscope.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ScopeTest
{
constexpr uint32_t kStreamId = 1;
constexpr uint32_t kFrequenciesId = 2;
constexpr double kPi = 3.14159265358979323846;

// n samples of offset + amplitude * sin(2 pi f k / rate), from sample `first` on.
inline std::vector<float> Sine(double frequency, double rate, size_t n, float amplitude = 1.0f, float offset = 0.0f,
                               size_t first = 0)
{
    std::vector<float> samples(n);
    for (size_t k = 0; k < n; ++k)
        samples[k] = offset + amplitude * static_cast<float>(std::sin(2.0 * kPi * frequency *
                                                                      static_cast<double>(k + first) / rate));
    return samples;
}

class ScopeFixture : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        auto& stream = Param(kStreamId);
        stream.mName = "Scope";
        stream.mIsData = true;
        stream.mIsStream = true;
        stream.mBytes.assign(8, 0);
        auto& frequencies = Param(kFrequenciesId);
        frequencies.mName = "Freqs";
        frequencies.mIsData = true;
        frequencies.mBytes.assign(16, 0);
    }

    template <class Scope = JuceKelvoraLib::Oscilloscope>
    std::unique_ptr<Scope> MakeScope(const std::string& attributes = "", int width = 200, int height = 100,
                                     const std::string& params = R"(<multiple_params param="Scope"/><multiple_params param="Freqs"/>)")
    {
        const std::string name =
            std::is_same_v<Scope, JuceKelvoraLib::Oscilloscope> ? "oscilloscope" : "opengl_oscilloscope";
        auto scope = Make<Scope>("<" + name + " " + attributes + ">" + params + "</" + name + ">", &Scope::Create,
                                 width, height);
        scope->SetClock([this] { return mNow; });
        scope->LayoutChildren();
        return scope;
    }

    // The record the stream parameter hands out from now on, and its value's change.
    void Deliver(JuceKelvoraLib::Oscilloscope& scope, WrapperLib::FeedbackRingBuffer* record)
    {
        Param(kStreamId).mStream = record;
        scope.OnParamValueChanged(kStreamId);
    }
    void SetFrequencies(JuceKelvoraLib::Oscilloscope& scope, std::vector<float> hz)
    {
        hz.resize(4, 0.0f);
        std::memcpy(Param(kFrequenciesId).mBytes.data(), hz.data(), 16);
        scope.OnParamValueChanged(kFrequenciesId);
    }
    // Pushes the samples, moves the clock on by their duration and ticks once.
    void Feed(JuceKelvoraLib::Oscilloscope& scope, const std::vector<float>& samples)
    {
        mRing.Push(samples.data(), samples.size());
        mNow += std::chrono::nanoseconds(
            static_cast<int64_t>(std::ceil(static_cast<double>(samples.size()) * 1e9 / mRing.GetSampleRate())) + 1);
        scope.timerCallback();
    }
    void OnScreen(juce::Component& scope)
    {
        scope.addToDesktop(0);
        scope.setVisible(true);
    }

    HostFakes::DisplayLock mLock;
    WrapperLib::FeedbackRingBuffer mRing;
    JuceKelvoraLib::SteadyTime mNow{std::chrono::seconds(1000)};
};
} // namespace ScopeTest
