#pragma once

// MIDI learn through the controller: a main description with the reserved MIDI parameters,
// parts' channels and MPE settings, a controller built from it, the host's recorder and a
// listener on the assignment record.

#include "ControllerParametersTestSupport.h"

#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <cstring>
#include <string>

namespace ControllerTest
{
inline std::string ChannelItems()
{
    std::string items = "<item text=\"All\"/>";
    for (int i = 1; i <= 16; ++i)
        items += "<item text=\"" + std::to_string(i) + "\"/>";
    return items;
}

inline LoaderTest::SDescription MidiDescription(const std::string& extraVst = "")
{
    LoaderTest::SDescription description;
    description.mVst = LoaderTest::kMandatoryControllers +
                       "<param name=\"Cutoff\" defaultvalnorm=\"0.25\"/>"
                       "<param name=\"Resonance\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Fixed\" defaultvalnorm=\"0.5\" midiassignable=\"0\"/>"
                       "<param name=\"VST3_CtrlModWheel\" defaultvalnorm=\"0\"/>"
                       "<param name=\"VST3_PitchBend\" defaultvalnorm=\"0.5\"/>" +
                       extraVst;
    description.mInternal = "<param name=\"Slot1_MidiChannel\">" + ChannelItems() + "</param>" +
                            "<param name=\"Slot2_MidiChannel\">" + ChannelItems() + "</param>" +
                            "<param name=\"MPE_Enabled\" defaultvalnorm=\"0\"/>"
                            "<param name=\"MPE_GlobalChannel\" defaultvalnorm=\"0\"/>"
                            "<param name=\"MPE_NoteChannelsNb\" defaultvalnorm=\"1\"/>"
                            "<param name=\"MPE_SlideCC\" defaultvalnorm=\"0.62\"/>"
                            "<param name=\"MIDITakeOverMode\"><item text=\"None\"/><item text=\"Hook\"/>"
                            "<item text=\"Scale\"/><item text=\"Other\"/></param>"
                            "<param name=\"Secret\" defaultvalnorm=\"0\"/>";
    return description;
}

class MidiController : public ParamsController
{
public:
    using BaseController::LoadHardwareControllers;
    using BaseController::LoadMidiConfigurations;
    using BaseController::mControllersXML;
    JuceKelvoraLib::MidiConfig& mCurrentConfig = GetMidiAssignmentManager().GetCurrentConfig(false);
    using BaseController::mDataFolder;
};

class MidiControllerFixture : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        Configure("LogInRelease 1\ndescription info\ninternal debug\nparameters warning\nmidi debug\n");
    }

    void TearDown() override
    {
        if (mController != nullptr)
            mController->mInitialized = false;
        ParametersFixture::TearDown();
    }

    void BuildMidi(const std::string& extraVst = "")
    {
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Read(MidiDescription(extraVst), "midi-" + std::to_string(++count) + ".xml"));
        mMidi = new MidiController;
        mController = mMidi;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        mController->setComponentHandler(&mHost);
        mController->mInitialized = true;
        mMidi->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mController->FindParam(IdOf("ParamIdMidiAssignmentChanged"))->AddListener(&mRecords);
        // A named working configuration, as loading leaves one.
        JuceKelvoraLib::MidiConfig config("Mine");
        mMidi->GetMidiLearn().AddConfig("Mine", config, false);
        mMidi->GetMidiLearn().SelectConfig("Mine");
    }

    uint32_t Helper(int32_t controller, int32_t channel) const
    {
        return mController->GetDescProxy().GetFirstMIDICCHelperVstIndex(0) + static_cast<uint32_t>(channel * 130 + controller);
    }

public:
    // Sets a list parameter to its item.
    void SelectItem(const std::string& name, int item, int count = 17)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf(name),
                                   (static_cast<float>(item) + 0.5f) / static_cast<float>(count));
    }

    void Set(const std::string& name, float value)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf(name), value);
    }

protected:
    // The assignment records written so far, as text.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> texts;
        for (const auto& n : mRecords.mNotifications)
        {
            JuceKelvoraLib::SMidiAssignmentData r;
            const void* data = nullptr;
            uint64_t size = 0;
            n.mValue.GetDataPointer(data, size);
            if (size != sizeof(r))
            {
                texts.push_back("size " + std::to_string(size));
                continue;
            }
            std::memcpy(&r, data, sizeof(r));
            texts.push_back(std::to_string(static_cast<int32_t>(r.mParamId)) + " " + std::to_string(r.mController) +
                            " " + std::to_string(r.mChannel) + " " + std::to_string(r.mMin) + " " +
                            std::to_string(r.mMax) + " " + std::to_string(r.mRelative) + " " +
                            std::to_string(r.mControllerFlag));
        }
        return texts;
    }

    MidiController* mMidi = nullptr;
    HostRecorder mHost;
    ParamValueRecorder mRecords;
};
} // namespace ControllerTest
