#pragma once

// The samples named by a list of data parameters (one slot per parameter, its value a file
// path), loaded when a parameter changes and shared by the sample viewers that listen to one
// slot or to all of them. It has no component of its own; load errors go to the layout's
// "MessagePopup".

#include "jucekelvoralib/src/DeclarativeUI/ISampleMemory.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/samples/SampleFrames.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// One slot's sample: channels 0 for an empty slot.
struct SSampleData
{
    int32_t mChannels = 0;
    float mSampleRate = 44100.0f;
    uint64_t mFrames = 0;
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

class MultiSampleMemory : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISampleMemory
{
public:
    // A listener's index for every slot.
    static constexpr size_t kAllSlots = static_cast<size_t>(-1);
    static constexpr uint64_t kMinDurationMs = 1;

    // What listens to one slot (or to all of them). Destroying it detaches it from its memory.
    class Listener
    {
    public:
        virtual ~Listener();
        virtual void OnSampleChanged(size_t slot) = 0;
        virtual void OnMemoryDestroyed() = 0;

        size_t mIndex = kAllSlots;
        MultiSampleMemory* mMemory = nullptr;
    };

    MultiSampleMemory(DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds,
                      const std::string& title, int64_t memoryIndex, uint64_t maxDurationMs,
                      DeclarativeUI::SmartComponent* rootComponent);
    ~MultiSampleMemory() override;

    static std::unique_ptr<MultiSampleMemory> Create(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    void OnParamValueChanged(uint32_t paramId) override;
    // False with error untouched for a file that does not open, has no frames or has more than
    // two channels; false with the text for one too short or an exception while reading.
    virtual bool LoadSample(const std::string& path, SSampleData& data, std::string& error);

    // Index below the slot count: that slot; kAllSlots: every slot. Whatever the index, the
    // listener is attached and hears of the memory's end.
    void AddListener(Listener* listener, size_t index);
    void RemoveListener(Listener* listener, size_t index);
    // Out of every set and of the attached ones.
    void Detach(Listener* listener);

    int64_t GetMemoryIndex() const override { return mMemoryIndex; }
    uint64_t GetMaxDurationMs() const { return mMaxDurationMs; }
    size_t GetSlotCount() const { return mSamples.size(); }
    const SSampleData& GetSample(size_t slot) const { return mSamples.at(slot); }
    const std::string& GetPath(size_t slot) const { return mPaths.at(slot); }
    const std::string& GetTitle() const { return mTitle; }
    // The frames kept per channel at most (tests lower it).
    void SetFrameCap(uint64_t frames) { mFrameCap = frames; }

private:
    void Changed(uint32_t paramId);
    void Notify(size_t slot);
    void Empty(size_t slot);
    void ShowError(const std::string& text);

    std::string mTitle;
    int64_t mMemoryIndex;
    uint64_t mMaxDurationMs;
    uint64_t mFrameCap = kMaxSampleFrames;
    std::vector<std::set<Listener*>> mListeners;
    // Every listener that names this memory, whatever its slot.
    std::set<Listener*> mAttached;
    std::vector<SSampleData> mSamples;
    std::vector<std::string> mPaths;
    juce::Component::SafePointer<juce::Component> mRootComponent;
    juce::Component::SafePointer<juce::Component> mPopup;
};
} // namespace JuceKelvoraLib
