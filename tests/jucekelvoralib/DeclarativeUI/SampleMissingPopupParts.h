#pragma once

// What tests and benchmarks of the missing-sample popup share: a samples manager that
// answers from a table, and the popup put together by hand in a parent (a layout refuses a
// width of 0, which a parent's layout can still give).

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/dialogs/SampleMissingPopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace SampleMissingTest
{
using JuceKelvoraLib::ISamplesManager;

class FakeSamplesManager : public ISamplesManager
{
public:
    explicit FakeSamplesManager(std::vector<uint32_t> ids, std::vector<std::string> extensions = {})
        : mIds(std::move(ids)), mExtensions(std::move(extensions))
    {
    }

    std::string GetSampleName(const void*, uint64_t) const override { return {}; }
    bool AddPath(int32_t, const std::string&, int32_t&, int32_t) override { return false; }
    bool SplitPath(const std::string&, std::string&, std::string&, int32_t&) override { return false; }
    bool SetPath(int32_t, int32_t, const std::string&, int32_t) override { return false; }
    int ApplySample(const AudioSample&, uint32_t, bool, std::string&) override { return kSampleOk; }
    // Answers from the table (kSampleOk when absent); a notifying manager tells its listeners.
    int SetSample(const std::string& path, uint32_t paramId, bool) override
    {
        mSet.emplace_back(paramId, path);
        const auto found = mAnswers.find(path);
        const int status = found == mAnswers.end() ? kSampleOk : found->second;
        if (mNotifies)
            Announce(paramId, status, path);
        return status;
    }
    int SetProcessorPath(const std::string&, uint32_t) override { return kSampleOk; }
    std::string GetSamplesFolder() const override { return {}; }
    AudioSample GetSample(uint32_t) const override { return {}; }
    int ResolveSamplePath(const AudioSample&, std::string&) const override { return kSampleOk; }
    std::vector<uint32_t> GetSampleParameters() const override { return mIds; }
    std::vector<std::string> GetSupportedExtensions() const override { return mExtensions; }

    void Announce(uint32_t id, int status, const std::string& path)
    {
        // A copy: a listener may leave the set while it hears.
        const std::set<IListener*> listeners = GetListeners();
        for (IListener* listener : listeners)
            listener->OnSampleChanged(id, status, path);
    }

    std::vector<uint32_t> mIds;
    std::vector<std::string> mExtensions;
    std::map<std::string, int> mAnswers;
    bool mNotifies = false;
    // {id, path} of every SetSample, in call order.
    std::vector<std::pair<uint32_t, std::string>> mSet;
};

// The popup (top 60, bottom 60 with the Ok button, 180 high) attached in the parent at the width.
inline std::unique_ptr<JuceKelvoraLib::SampleMissingPopup> PopupByHand(JuceKelvoraLib::DeclarativeUI::SmartComponent& parent,
                                                                       int width)
{
    using JuceKelvoraLib::DeclarativeUI::SmartComponent;
    auto popup = std::make_unique<JuceKelvoraLib::SampleMissingPopup>(
        "SampleMissingPopup", JuceKelvoraLib::SampleMissingPopup::SAppearance{});
    popup->setBounds(0, 0, width, 180);
    auto add = [](SmartComponent& owner, SmartComponent* child, juce::Rectangle<int> bounds) {
        child->setBounds(bounds);
        owner.addAndMakeVisible(child);
        owner.AddChildWithRelativeBounds(child);
    };
    auto* bottom = new SmartComponent("SampleMissingPopup Bottom");
    add(*popup, new SmartComponent("SampleMissingPopup Top"), {0, 0, width, 60});
    add(*popup, bottom, {0, 120, width, 60});
    add(*bottom, new JuceKelvoraLib::Button("SampleMissingPopup Ok Button", false), {0, 10, 80, 40});
    parent.addChildComponent(popup.get());
    popup->UpdateAfterChildrenLoading();
    return popup;
}
} // namespace SampleMissingTest
