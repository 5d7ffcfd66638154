#pragma once

// A tutorial action for the builder's tutorial check: the tutorials of its element's
// "tutorial" children (a name, a number of "screens", "fail" for one that cannot be loaded).
// Loading applies a preset named "tutorial <name>". Register it for a test's builds with
// ScopedRecordingTutorials.

#include "jucekelvoralib/src/DeclarativeUI/Builder/RecordingAction.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/TutorialActionCreator.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "basictools/Exception.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace UITest
{
class RecordingTutorialAction : public JuceKelvoraLib::DeclarativeUI::RecordingAction,
                                public JuceKelvoraLib::DeclarativeUI::ITutorialAction
{
public:
    explicit RecordingTutorialAction(const JuceKelvoraLib::DeclarativeUI::SActionArgs& args)
        : RecordingAction("TutorialAction", args)
    {
        for (const XmlTools::Node* child = args.mElement->first_node("tutorial"); child != nullptr;
             child = child->next_sibling("tutorial"))
        {
            STutorial tutorial;
            if (const XmlTools::Attribute* name = child->first_attribute("name"))
                tutorial.mName = name->value();
            if (const XmlTools::Attribute* screens = child->first_attribute("screens"))
                tutorial.mScreens = std::atoi(screens->value());
            tutorial.mFails = child->first_attribute("fail") != nullptr;
            mTutorials.push_back(tutorial);
        }
    }
    std::vector<std::string> GetTutorialList() const override
    {
        std::vector<std::string> names;
        for (const STutorial& each : mTutorials)
            names.push_back(each.mName);
        return names;
    }
    void LoadTuto(int index) override
    {
        const STutorial& tutorial = mTutorials.at(static_cast<size_t>(index));
        mLoaded = index;
        if (JuceKelvoraLib::IPresetManager* presets = GetArgs().mPresetManager)
        {
            JuceKelvoraLib::PresetData preset;
            preset.mId.mName = "tutorial " + tutorial.mName;
            presets->ApplyStateFromPresetData(preset);
        }
        if (tutorial.mFails)
            throw Kelvora::CException("tutorial " + tutorial.mName + " cannot be loaded", __FILE__, __LINE__);
        mGroupCalls.push_back("load " + tutorial.mName);
    }
    std::vector<std::string> GetScreens() const override
    {
        return std::vector<std::string>(static_cast<size_t>(mTutorials.at(static_cast<size_t>(mLoaded)).mScreens),
                                        "screen");
    }
    void ShowScreen() override { mGroupCalls.push_back("show " + mTutorials.at(static_cast<size_t>(mLoaded)).mName); }

private:
    struct STutorial
    {
        std::string mName;
        int mScreens = 0;
        bool mFails = false;
    };
    std::vector<STutorial> mTutorials;
    int mLoaded = 0;
};

// The recording tutorial action builds "tuto_action" elements while it lives.
class ScopedRecordingTutorials
{
public:
    ScopedRecordingTutorials()
        : mPrevious(JuceKelvoraLib::DeclarativeUI::SetTutorialActionCreator(
              [](const JuceKelvoraLib::DeclarativeUI::SActionArgs& args) { return new RecordingTutorialAction(args); }))
    {
    }
    ~ScopedRecordingTutorials() { JuceKelvoraLib::DeclarativeUI::SetTutorialActionCreator(mPrevious); }
    ScopedRecordingTutorials(const ScopedRecordingTutorials&) = delete;
    ScopedRecordingTutorials& operator=(const ScopedRecordingTutorials&) = delete;

private:
    JuceKelvoraLib::DeclarativeUI::TutorialActionCreator mPrevious;
};
} // namespace UITest
