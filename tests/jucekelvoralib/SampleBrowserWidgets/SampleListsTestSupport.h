#pragma once

// The sample browser's lists built from small layouts through the registry: a list "L" inside
// a zoomable component "Z", the layout's "MessagePopup" beside it, a recording owner, a
// samples folder made by the test under the temporary HOME, and the library's icon face.

#include "../DeclarativeUI/LayoutTestSupport.h"
#include "../DeclarativeUI/MessagePopupFixture.h"

#include "DisplayLock.h"
#include "Waits.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleLists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace SampleListsSupport
{
namespace fs = std::filesystem;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::MessagePopup;
using JuceKelvoraLib::SampleBankList;
using JuceKelvoraLib::SampleBrowserItem;
using JuceKelvoraLib::SampleBrowserList;
using JuceKelvoraLib::SampleList;
using JuceKelvoraLib::ZoomableComponent;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Every call of both owner interfaces, as text, in call order.
class RecordingOwner : public SampleBankList::Owner, public SampleList::Owner
{
public:
    void OnBankSelected(const std::string& name, bool isFactoryBank) override
    {
        mCalls.push_back("bank " + name + (isFactoryBank ? " factory" : " user"));
    }
    void OnRemoveBank(const std::string& name) override { mCalls.push_back("remove bank " + name); }
    void OnSampleSelected(const std::string& name, bool isEmptyEntry) override
    {
        mCalls.push_back("sample " + name + (isEmptyEntry ? " empty" : ""));
        if (mOnSampleSelected)
            mOnSampleSelected();
    }
    void OnRemoveSample(const std::string& name) override
    {
        mCalls.push_back("remove sample " + name);
        if (mThrowOnRemove)
            throw std::runtime_error("sample file busy");
    }
    void OnSampleDoubleClicked(const std::string& name) override { mCalls.push_back("double " + name); }
    bool CanRemoveSample(const std::string&) const override { return true; }

    std::vector<std::string> mCalls;
    bool mThrowOnRemove = false;
    std::function<void()> mOnSampleSelected;
};

class ListFixture : public LayoutSupport::LayoutTestBase
{
protected:
    static constexpr const char* kWhite = "0xFFFFFFFF";

    void SetUp() override
    {
        LayoutSupport::LayoutTestBase::SetUp();
        Configure("LogInRelease 1\ngui info\nsample info\n");
        fs::create_directories(mDir.Path() + "/fonts");
        fs::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", mDir.Path() + "/fonts/Kelvora.ttf");
        mSamples = mDir.Path() + "/S";
        fs::create_directories(mSamples);
    }

    // A root whose view scales the user interface.
    void ScaledRoot(float scale)
    {
        mLayout.reset();
        auto view = std::make_unique<JuceKelvoraLib::DeclarativeUI::ViewComp>("root");
        view->GetRenderState().mUIScale = scale;
        mRoot = std::move(view);
        mRoot->setSize(800, 600);
        NewBuilder();
    }

    // The list element inside the zoomable component (w × h), the popup unless left out.
    bool BuildList(const std::string& listElement, int w = 300, int h = 200, bool withPopup = true)
    {
        const std::string body =
            R"(<components x="0" y="0" w="PW" h="PH"><zoomablecomponent title="Z" x="0" y="0" w=")" +
            std::to_string(w) + R"(" h=")" + std::to_string(h) + R"(" attached_comp="L" show-scrollbar="0">)" +
            listElement + "</zoomablecomponent>" +
            (withPopup ? MessagePopupFixture::PopupElement("MessagePopup", 200, 150, 400, 200, "hide=\"1\"") : "") +
            "</components>";
        return Build(body);
    }
    // A bank list w wide (the zoomable component's width) with extra attributes.
    bool BuildBankList(const std::string& attributes = "", int w = 300)
    {
        return BuildList(R"(<samplebanklist title="L" x="0" y="0" w=")" + std::to_string(w) +
                             R"(" h="100" )" + WithTextColour(attributes) + "/>",
                         w);
    }
    bool BuildSampleList(const std::string& attributes = "", int w = 300, int h = 200)
    {
        return BuildList(R"(<samplelist title="L" x="0" y="0" w=")" + std::to_string(w) +
                             R"(" h="100" )" + WithTextColour(attributes) + "/>",
                         w, h);
    }

    // White text unless the attributes give a colour.
    static std::string WithTextColour(const std::string& attributes)
    {
        const bool given = attributes.find(" text-color=") != std::string::npos || attributes.rfind("text-color=", 0) == 0;
        return given ? attributes : R"(text-color="0xFFFFFFFF" )" + attributes;
    }

    SampleBankList* Banks() const { return dynamic_cast<SampleBankList*>(Find("L")); }
    SampleList* Samples() const { return dynamic_cast<SampleList*>(Find("L")); }
    MessagePopup* Popup() const { return dynamic_cast<MessagePopup*>(Find("MessagePopup")); }

    // Bank lists as the browser sets them up.
    SampleBankList& SetUpBanks(bool factory, bool user, const std::string& defaultBank = "My Bank",
                               const std::string& subfolder = "")
    {
        SampleBankList& list = *Banks();
        list.mOwner = &mOwner;
        list.mShowFactoryBanks = factory;
        list.mShowUserBanks = user;
        list.mDefaultUserBank = defaultBank;
        list.mBankSubfolder = subfolder;
        return list;
    }
    SampleList& SetUpSamples(const std::string& emptyEntryName = "None")
    {
        SampleList& list = *Samples();
        list.mOwner = &mOwner;
        list.mEmptyEntryName = emptyEntryName;
        return list;
    }

    void MakeFolders(const std::string& under, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            fs::create_directories(mSamples + "/" + under + "/" + name);
    }
    // Empty files in a folder below the samples folder, which is made; returns the folder.
    std::string MakeFiles(const std::string& folder, std::initializer_list<const char*> names)
    {
        const std::string path = mSamples + "/" + folder;
        fs::create_directories(path);
        for (const char* name : names)
            std::ofstream(path + "/" + name) << "RIFF";
        return path;
    }

    static std::vector<std::string> Names(const SampleBrowserList& list)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < list.GetItemCount(); ++i)
            names.push_back(list.GetItem(i)->getName().toStdString());
        return names;
    }
    // The names whose rows can ask to be removed.
    static std::vector<std::string> Removable(const SampleBrowserList& list)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i)->GetContainer() != nullptr && list.GetItem(i)->GetRemoveButton() != nullptr)
                names.push_back(list.GetItem(i)->getName().toStdString());
        return names;
    }

    // Lines of the "sample" category containing the text.
    int SampleLines(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : SinkLines())
            if (line.find("| sample ") != std::string::npos && line.find(text) != std::string::npos)
                ++count;
        return count;
    }
    int SampleLineCount() const { return SampleLines(""); }

    void SoundDesignMode(bool on)
    {
        const std::string marker =
            JuceKelvoraLib::GetSharedDataFolder() + "/" + JuceKelvoraLib::kMakerFolderName + "/" +
            JuceKelvoraLib::kSoundDesignMarkerName;
        if (!on)
        {
            fs::remove(marker);
            return;
        }
        fs::create_directories(fs::path(marker).parent_path());
        std::ofstream(marker) << "1";
    }

    static juce::MouseEvent EventOn(juce::Component& component)
    {
        const juce::Point<float> at = component.getLocalBounds().getCentre().toFloat();
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &component, &component, now, at, now, 1, false);
    }
    // A left click at the component's centre, the pointer over it.
    static void Click(SmartComponent& component)
    {
        const juce::MouseEvent event = EventOn(component);
        juce::Component::SafePointer<juce::Component> alive(&component);
        component.SetForcedHover(true);
        component.mouseDown(event);
        if (alive != nullptr)
            component.mouseUp(event);
        if (alive != nullptr)
            component.SetForcedHover(false);
    }

    // The root in a window on the display, shown; its peer, or null without an X server.
    juce::ComponentPeer* ShowRootOnDesktop()
    {
        mDisplay.emplace();
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(0);
        mRoot->setVisible(true);
        juce::ComponentPeer* peer = mRoot->getPeer();
        if (peer != nullptr && !TestWaits::PumpUntil([&] { return mRoot->isShowing(); }))
            return nullptr;
        return peer;
    }

    // The message loop, for the hover group's reports.
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::optional<HostFakes::DisplayLock> mDisplay; // while the root is on the display
    std::string mSamples;
    RecordingOwner mOwner;
};
} // namespace SampleListsSupport
