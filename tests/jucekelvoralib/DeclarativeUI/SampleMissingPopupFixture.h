#pragma once

// The missing-sample popup as a small layout declares it (a top, a bottom with the Ok button)
// in a 480-wide parent, and a file chooser that records its requests and answers what the
// test tells it.

#include "LayoutTestSupport.h"
#include "SampleMissingPopupParts.h"

#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/dialogs/SampleMissingPopup.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SampleMissingTest
{
using JuceKelvoraLib::ISamplesManager;

class RecordingChooser : public JuceKelvoraLib::IFileChooser
{
public:
    bool Launch(const JuceKelvoraLib::SFileChooserRequest& request, Callback onChosen) override
    {
        if (mPending)
            return false;
        mRequests.push_back(request);
        mPending = std::move(onChosen);
        return true;
    }
    // Runs the open dialog's callback with the paths (none: a cancel).
    void Answer(const std::vector<std::string>& paths)
    {
        Callback pending = std::move(mPending);
        mPending = nullptr;
        if (pending)
            pending(paths);
    }

    std::vector<JuceKelvoraLib::SFileChooserRequest> mRequests;
    Callback mPending;
};

// The popup's element in a 480-wide parent: top 60 high, bottom 60 with the Ok button.
inline std::string PopupLayout(const std::string& popupAttributes, const std::string& top =
                                   R"(<smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="480" h="60"/>)",
                               const std::string& ok =
                                   R"(<button title="SampleMissingPopup Ok Button" x="380" y="10" w="80" h="40" monostable="1"/>)")
{
    return R"(<components x="0" y="0" w="800" h="600"><smartcomponent title="Parent" x="0" y="0" w="480" h="600">)"
           R"(<sample-missing-popup x="0" y="0" h="180" hide="1" )" +
           popupAttributes + ">" + top +
           R"(<smartcomponent title="SampleMissingPopup Bottom" x="0" y="120" w="480" h="60">)" + ok +
           "</smartcomponent></sample-missing-popup></smartcomponent></components>";
}

class SampleMissingPopupTest : public LayoutSupport::LayoutTestBase
{
protected:
    // Messages posted by the popup need the toolkit's message loop.
    juce::ScopedJuceInitialiser_GUI mJuce;
    // Built, with the recording chooser in place; null when the build failed.
    JuceKelvoraLib::SampleMissingPopup* BuildPopup(const std::string& extra = "", const std::string& width = "480")
    {
        Fresh();
        if (!Build(PopupLayout(R"(title="SampleMissingPopup" w=")" + width + "\" " + extra)))
            return nullptr;
        auto* popup = dynamic_cast<JuceKelvoraLib::SampleMissingPopup*>(Find("SampleMissingPopup"));
        if (popup != nullptr)
        {
            auto chooser = std::make_unique<RecordingChooser>();
            mChooser = chooser.get();
            popup->SetFileChooser(std::move(chooser));
        }
        return popup;
    }

    static std::vector<std::string> RowTexts(const JuceKelvoraLib::SampleMissingPopup& popup)
    {
        std::vector<std::string> texts;
        for (const auto& row : popup.GetRows())
            texts.push_back(row.mBox->GetText() + " | " + row.mButton->GetText());
        return texts;
    }

    // A manager that outlives the popups of the test (a popup leaves its managers when it goes).
    template <class Manager = FakeSamplesManager, class... Args>
    Manager& NewManager(Args&&... args)
    {
        auto manager = std::make_unique<Manager>(std::forward<Args>(args)...);
        Manager& kept = *manager;
        mManagers.push_back(std::move(manager));
        return kept;
    }

    RecordingChooser* mChooser = nullptr;
    std::vector<std::unique_ptr<FakeSamplesManager>> mManagers;
};
} // namespace SampleMissingTest
