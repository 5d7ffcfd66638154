#pragma once

// The sample widgets under test: a samples manager that records what it is asked and answers
// what the test sets, WAV files of a given length, a message popup under a root view, and
// recorders of the widgets' signals.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "../../DeclarativeUI/FakeParameterController.h"
#include "../controls/ButtonTestSupport.h"
#include "../WidgetFromSnippet.h"

#include "SamplesManagerWithoutSamples.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace SampleWidgetTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::ISamplesManager;
using JuceKelvoraLib::MessagePopup;

// Only the sample loader's operations matter; the index operations answer neutrally.
class FakeSamples : public TestStubs::SamplesManagerWithoutSamples
{
public:
    struct SSetCall
    {
        std::string mPath;
        uint32_t mParamId;
        bool mNotify;
    };

    std::string GetSampleName(const void*, uint64_t) const override { return {}; }
    // Answers mSetAnswer, or kSampleEmpty for an empty path; a good answer stores the path as
    // the parameter's sample.
    int SetSample(const std::string& path, uint32_t paramId, bool notify) override
    {
        mSetCalls.push_back({path, paramId, notify});
        const int answer = path.empty() ? kSampleEmpty : mSetAnswer;
        if (answer == kSampleOk || answer == kSampleEmpty)
            mSamples[paramId].mName = path;
        return answer;
    }
    AudioSample GetSample(uint32_t paramId) const override
    {
        const auto found = mSamples.find(paramId);
        return found == mSamples.end() ? AudioSample{} : found->second;
    }
    // The stored name is the file's path.
    int ResolveSamplePath(const AudioSample& sample, std::string& path) const override
    {
        if (sample.mName.empty())
            return kSampleEmpty;
        if (mResolveAnswer == kSampleOk)
            path = sample.mName;
        return mResolveAnswer;
    }
    std::vector<uint32_t> GetSampleParameters() const override { return mParameters; }

    // As after a preset load.
    void Changed(uint32_t paramId, int status, const std::string& path)
    {
        for (IListener* listener : GetListeners())
            listener->OnSampleChanged(paramId, status, path);
    }

    int mSetAnswer = kSampleOk;
    int mResolveAnswer = kSampleOk;
    std::map<uint32_t, AudioSample> mSamples;
    std::vector<uint32_t> mParameters;
    std::vector<SSetCall> mSetCalls;
};

// The value of a frame's channel, -1 to 1.
using SampleOf = std::function<float(uint32_t frame, uint16_t channel)>;

// A 16-bit PCM WAV file of 1 to 3 channels: silence, or the given samples.
inline void WriteWav(const std::string& path, uint32_t frames, uint32_t rate = 44100, uint16_t channels = 1,
                     const SampleOf& sample = {})
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = frames * 2 * channels;
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * 2 * channels);
    u16(static_cast<uint16_t>(2 * channels));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::vector<int16_t> data(static_cast<size_t>(frames) * channels, 0);
    if (sample)
        for (uint32_t frame = 0; frame < frames; ++frame)
            for (uint16_t channel = 0; channel < channels; ++channel)
                data[static_cast<size_t>(frame) * channels + channel] = static_cast<int16_t>(
                    std::clamp(std::lround(sample(frame, channel) * 32768.0f), -32768L, 32767L));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(bytes));
}

// The widget under a root that holds the interface's message popup.
class SampleWidgetFixture : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void SetUp() override
    {
        WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>::SetUp();
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->setSize(400, 300);
        mPopup = MessagePopupFixture::AddMessagePopup(*mRoot, {50, 50, 300, 200});
    }
    void TearDown() override
    {
        mRoot.reset();
        WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>::TearDown();
    }

    // Adds the widget to the root and runs the phase that finds the popup.
    template <class T>
    T* Adopt(std::unique_ptr<T> widget)
    {
        T* raw = widget.release();
        mRoot->AddChildWithRelativeBounds(raw);
        mRoot->addAndMakeVisible(raw);
        raw->InitAfterAllGUILoaded(mRoot.get());
        return raw;
    }

    // Whether some logged line contains the text.
    bool LogHas(const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Clicks the popup's button as a user would.
    void ClickPopupButton(size_t index)
    {
        UI::SmartComponent* button = mPopup->GetButton(index);
        ASSERT_NE(button, nullptr);
        mPopup->onSmartComponentClicked(button, ButtonTest::MouseAt(*button, ButtonTest::LeftButton()));
    }

    // "title / message" while the popup shows, else empty.
    std::string Message() const
    {
        return mPopup->isVisible() ? mPopup->GetTitleText() + " / " + mPopup->GetMessageText() : "";
    }

    std::string ButtonText(size_t index) const
    {
        UI::SmartComponent* button = mPopup->GetButton(index);
        return button != nullptr && button->isVisible() ? button->GetText() : std::string("(hidden)");
    }

    std::unique_ptr<UI::SmartComponent> mRoot;
    MessagePopup* mPopup = nullptr;
};
} // namespace SampleWidgetTest
