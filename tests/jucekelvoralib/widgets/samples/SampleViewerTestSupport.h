/*
 * Drives a viewer end to end without an editor. A generated WAV goes to the test folder, its path
 * goes into a data parameter, and the memory or the viewer is told directly. Outline viewers read
 * from the fixture's single memory, so Memory() has to run before Viewer(), while a waveform
 * viewer takes the path itself and loads it in a timer callback. Signals emitted along the way
 * collect in mSignals, and paints go into an image for the pixel checks.
 */
#pragma once

// The sample viewers under test: WAV files of known content in the test's folder, data
// parameters holding their paths, a memory and viewers made from layout snippets under a root
// with the layout's message popup, and pixel reads of software snapshots.

#include "SampleWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/samples/MultiSampleMemory.h"
#include "jucekelvoralib/src/widgets/samples/SampleViewer.h"
#include "jucekelvoralib/src/widgets/samples/SampleWaveformViewer.h"

#include <memory>
#include <string>
#include <vector>

namespace SampleViewerTest
{
using JuceKelvoraLib::MultiSampleMemory;
using JuceKelvoraLib::SampleViewer;
using JuceKelvoraLib::SampleWaveformViewer;
using SampleWidgetTest::WriteWav;

// The path parameters of the slots: ids 1, 2, ...
constexpr uint32_t kFirstPathParam = 1;

inline float Dc(uint32_t, uint16_t)
{
    // WriteWav stores this as 16384, exactly half of 32768, so nothing is lost to rounding.
    return 0.5f;
}
inline float LeftUpRightDown(uint32_t, uint16_t channel)
{
    // Opposite signs put the two channels on different sides of the centre, so a pixel shows which
    // one was drawn.
    return channel == 0 ? 0.5f : -0.5f;
}
inline float Square(uint32_t frame, uint16_t)
{
    // Frames 0 to 49 are high and 50 to 99 low, a period of 100. With 20000 frames over 200
    // columns, a column covers about one period and meets both extremes.
    return (frame / 50) % 2 == 0 ? 1.0f : -1.0f;
}

class SampleViewerFixture : public SampleWidgetTest::SampleWidgetFixture
{
protected:
    void SetUp() override
    {
        SampleWidgetTest::SampleWidgetFixture::SetUp();
        Configure("LogInRelease 1\ngui info\ninternal info\n");
        // The base SetUp creates mRoot, so it must have run before this raw pointer is taken.
        Shared().mRootComponent = mRoot.get();
        for (uint32_t i = 0; i < 3; ++i)
        {
            UITest::SFakeParam& param = mBuilder->Add(kFirstPathParam + i, "Path" + std::to_string(i));
            param.mIsData = true;
        }
        mBuilder->Add(10, "NotData");
        mFolder = mDir.Path() + "/";
    }
    void TearDown() override
    {
        // The root goes before the memory, because its viewers were created with a raw pointer to
        // that memory.
        mRoot.reset();
        mMemory.reset();
        SampleWidgetTest::SampleWidgetFixture::TearDown();
    }

    // The rate comes last here, unlike in WriteWav. Reusing a name overwrites the earlier file.
    std::string Wav(const std::string& name, uint32_t frames, uint16_t channels = 1,
                    const SampleWidgetTest::SampleOf& sample = {}, uint32_t rate = 44100)
    {
        const std::string path = mFolder + name;
        WriteWav(path, frames, rate, channels, sample);
        return path;
    }

    // A memory over the first `slots` path parameters.
    MultiSampleMemory& Memory(size_t slots = 1, const std::string& attributes = "")
    {
        std::string children;
        for (size_t i = 1; i < slots; ++i)
            children += "<multiple_params param=\"Path" + std::to_string(i) + "\"/>";
        const UITest::Xml xml("<multi_sample_memory title=\"mem\" param=\"Path0\" memory-index=\"1\" " + attributes +
                              ">" + children + "</multi_sample_memory>");
        // Assigning destroys any earlier memory, so call this before making a viewer that points
        // to it.
        mMemory = MultiSampleMemory::Create(xml.Root(), Shared());
        return *mMemory;
    }

    // Sets slot's path parameter and tells the memory or the viewer, as the parameter would.
    template <class Told>
    void SetPath(Told& told, size_t slot, const std::string& path)
    {
        // Slot 2 is parameter id 3. SetUp adds three path parameters, so slots run from 0 to 2.
        UITest::SFakeParam& param = mBuilder->mParams[kFirstPathParam + static_cast<uint32_t>(slot)];
        param.mData.assign(path.begin(), path.end());
        told.OnParamValueChanged(kFirstPathParam + static_cast<uint32_t>(slot));
    }

    SampleViewer* Viewer(const std::string& attributes, int width = 200, int height = 100)
    {
        MultiSampleMemory* memory = mMemory.get();
        auto factory = [memory](const XmlTools::Node* node, const std::string& name, JuceKelvoraLib::DeclarativeUI::SShared& shared) {
            return SampleViewer::Create(node, name, memory, shared);
        };
        SampleViewer* viewer =
            Adopt(Make<SampleViewer>("<sampleviewer memory-index=\"1\" " + attributes + "/>", factory, width, height));
        viewer->setBounds(0, 0, width, height);
        // Recording starts after Adopt, so what InitAfterAllGUILoaded emits there is not in
        // mSignals.
        for (const char* signal : {"ZoomChanged", "LengthChanged", "SampleLength", "ClickOnEmptyWaveform"})
            mSignals.Watch(*viewer, signal);
        return viewer;
    }

    SampleWaveformViewer* WaveformViewer(const std::string& attributes = "", int width = 200, int height = 100)
    {
        SampleWaveformViewer* viewer =
            Adopt(Make<SampleWaveformViewer>("<samplewaveformviewer param=\"Path0\" " + attributes + "/>",
                                             &SampleWaveformViewer::Create, width, height));
        viewer->setBounds(0, 0, width, height);
        for (const char* signal : {"ZoomChanged", "LengthChanged", "SampleLength", "EmptySample", "ClickOnEmptyWaveform"})
            mSignals.Watch(*viewer, signal);
        return viewer;
    }

    // Loads the path through timer 0, as the message loop would.
    void Load(SampleWaveformViewer& viewer, const std::string& path)
    {
        SetPath(viewer, 0, path);
        viewer.timerCallback(SampleWaveformViewer::kLoadTimer);
    }

    static juce::Colour PixelAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y); }

    // The component painted on black.
    static juce::Image OnBlack(juce::Component& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::black);
        component.paintEntireComponent(graphics, false);
        return image;
    }

    // Counts matching lines, not occurrences: a line holding the text twice counts once.
    size_t WarningsWith(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : SinkLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::unique_ptr<MultiSampleMemory> mMemory;
    ButtonTest::Recorder mSignals;
    std::string mFolder;
};
} // namespace SampleViewerTest
