/*
 * Builds a controller with parsed parameters and a samples folder on disk, so that a
 * SamplesManager can be created from an XML element and watched. A test first calls Install, or
 * MakeManager which includes it, because Create resolves parameter names to ids that exist only
 * after the parameters were created. Values go in through Set or LoadPreset and come back through
 * Bytes, Reference and StoredIndex, while the recorders keep the notifications in order. The
 * description registries are process-wide, so the fixture empties them before and after each test.
 */
#pragma once

// Samples manager tests: the real controller over a test description of instrument 0 (two
// indexers, two sample parameters and their processor paths), a preset manager, a samples
// tree in the temporary data folder (Drums/kick.wav, Drums/Kick.WAV, kick.aiff) and a
// listener that records what it hears.

#include "ControllerTestSupport.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/ParamInterface.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SamplesTest
{
using JuceKelvoraLib::ISamplesManager;
using WrapperLib::FilePathIndexer;
using WrapperLib::ParamValue;
using WrapperLib::SamplesManager;
using AudioSample = ISamplesManager::AudioSample;

// One notification as OnSampleChanged delivered it; equality covers all three fields, so tests can
// compare whole lists.
struct SHeard
{
    uint32_t mId;
    int mStatus;
    std::string mPath;
    bool operator==(const SHeard& other) const
    {
        return mId == other.mId && mStatus == other.mStatus && mPath == other.mPath;
    }
};

// Lets a failed comparison print the values instead of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const SHeard& heard)
{
    return out << "(" << heard.mId << ", " << heard.mStatus << ", " << heard.mPath << ")";
}

class RecordingListener : public ISamplesManager::IListener
{
public:
    void OnSampleChanged(uint32_t paramId, int status, const std::string& path) override
    {
        mHeard.push_back({paramId, status, path});
        // Runs after the entry is stored, so if the reaction causes another notification, the
        // outer one still comes first in mHeard. An empty function is skipped.
        if (mReact)
            mReact(paramId);
    }
    std::vector<SHeard> mHeard;
    // Lets a test change something from inside a notification; unset by default.
    std::function<void(uint32_t)> mReact;
};

// What the popup is told, in order; "+" adds, "-" removes.
class RecordingPopup : public JuceKelvoraLib::ISampleMissingPopup
{
public:
    void AddSamplesManager(ISamplesManager* manager) override { mCalls.push_back({'+', manager}); }
    void RemoveComponent(ISamplesManager* manager) override { mCalls.push_back({'-', manager}); }
    std::vector<std::pair<char, ISamplesManager*>> mCalls;
};

// Every change a parameter hears, with its source.
class SourceRecorder : public WrapperLib::IParamListener
{
public:
    void ParamChangedNotification(uint32_t paramId, const ParamValue& /*value*/, int32_t source) override
    {
        // Recorded before the reaction runs, so nested changes follow the change that caused them.
        mCalls.push_back({paramId, source});
        if (mReact)
            mReact(paramId);
    }
    std::vector<std::pair<uint32_t, int32_t>> mCalls;
    std::function<void(uint32_t)> mReact;
};

// Opens two inherited members to the fixture, which releases them itself in TearDown, and lets a
// test supply the popup.
class SamplesProbe : public ControllerTest::ProbeController
{
public:
    using BaseController::mPlugInsManager;
    using BaseController::mProcessDataManager;
    JuceKelvoraLib::ISampleMissingPopup* GetSampleMissingPopup() override { return mPopup; }
    // Not owned. While it is null, the controller reports that there is no popup.
    JuceKelvoraLib::ISampleMissingPopup* mPopup = nullptr;
};

class SamplesFixture : public ControllerTest::ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // Descriptions registered by an earlier test would otherwise still be present when this
        // one loads its own.
        ResetRegistries();
        const std::string samples = mDir.File("xdg/Kelvora/Samples");
        Place("xdg/Kelvora/Samples/Drums/kick.wav", "RIFF");
        // Differs from the file above in case alone; on a case-sensitive file system the two are
        // separate files.
        Place("xdg/Kelvora/Samples/Drums/Kick.WAV", "RIFF");
        Place("xdg/Kelvora/Samples/kick.aiff", "FORM");
        // canonical needs an existing path, so it runs after the files are placed. It resolves
        // symbolic links, which gives Kick() one fixed spelling of the folder.
        mSamples = std::filesystem::canonical(samples).string();
        mController = std::make_unique<SamplesProbe>();
        // LoadPreset walks this manager's listeners, so it has to exist before a samples manager
        // is made.
        mController->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
    }

    void TearDown() override
    {
        // Goes first, while the controller it was created with and the listener it may hold are
        // both still alive. Leaving it to the destructor would destroy mListener before it, since
        // members go in reverse order.
        mManager.reset();
        for (auto& slot : mController->GetSlots())
        {
            // The slots' managers and actions are released while the controller is still whole,
            // not in the middle of its destruction.
            slot.mActions.mSamplesManager.reset();
            slot.mActions.mActions.clear();
        }
        mController->mProcessDataManager.reset();
        mController->mPlugInsManager.reset();
        mController.reset();
        // Comes after the controller is gone, so nothing in it can still use a description that is
        // being deleted.
        ResetRegistries();
        ControllerFixture::TearDown();
    }

    static void ResetRegistries()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    // The description of instrument 0 in slot 0, its parameters created; each test gives its
    // own base name (a description is parsed once per path and process).
    void Install(const std::string& base, const std::string& actions = "", int secondSlots = 16)
    {
        // The sample references (Sample0, Sample1) and the paths (Path0, Path1) are separate
        // parameters. The second indexer takes its path limit from secondSlots, so a test can make
        // it small enough to fill up.
        const std::string internal =
            "<param name=\"Indexer0\" is_file_indexer=\"1\" transmittedtoprocessor=\"0\"/>"
            "<param name=\"Indexer1\" is_file_indexer=\"1\" transmittedtoprocessor=\"0\" "
            "indexer_max_paths_count=\"" +
            std::to_string(secondSlots) +
            "\"/>"
            "<param name=\"Sample0\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\" "
            "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
            "<param name=\"Sample1\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\" "
            "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
            "<param name=\"Path0\" is_audio_sample_path=\"1\" transmittedtoprocessor=\"0\"/>"
            "<param name=\"Path1\" is_audio_sample_path=\"1\" transmittedtoprocessor=\"0\"/>";
        Place(mResources + base + ".xml",
              "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">"
              "<processor instance=\"synth\" libname=\"vexosynth\" libpath=\"processors\"/>"
              "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/></vst>"
              "<internal>" +
                  internal + "</internal></rootnode>\n");
        // Has to be on disk before LocateDescriptionFiles looks for the files of this base name.
        if (!actions.empty())
            Place(mResources + base + "_actions.xml", actions);
        mController->LocateDescriptionFiles(base);
        WrapperLib::ContentLoader loader(0, {});
        // A failed ASSERT leaves only Install, not the test that called it; the ids then keep
        // their initial 0.
        ASSERT_EQ(loader.Load(mController->GetParamXML(), "test host"), 1);
        mController->GetSlots()[0].mInstrumentIndex = 0;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
        // The ids are looked up by name once the parameters exist, so no test depends on how they
        // are numbered.
        mIndexer0 = IdOf("Indexer0");
        mIndexer1 = IdOf("Indexer1");
        mSample0 = IdOf("Sample0");
        mSample1 = IdOf("Sample1");
        mPath0 = IdOf("Path0");
        mPath1 = IdOf("Path1");
    }

    // The plain element, without folders, extensions or export settings: two indexers, and each
    // sample tied to its own path parameter.
    static const char* Element()
    {
        return "<samplesmanager><indexer param=\"Indexer0\"/><indexer param=\"Indexer1\"/>"
               "<sample param=\"Sample0\" processor_param=\"Path0\"/>"
               "<sample param=\"Sample1\" processor_param=\"Path1\"/></samplesmanager>";
    }

    // Parses the element text and creates a manager for the instrument.
    std::unique_ptr<SamplesManager> Create(const std::string& element, int32_t instrument = 0,
                                           WrapperLib::IBaseController* controller = nullptr)
    {
        // Parsed from the member's own buffer and not from a local string, so the text the nodes
        // refer to outlives this call. The next Create overwrites it.
        mText = element;
        mDocument.parse<0>(mText.data());
        // Names are resolved through slot 0 whatever instrument is passed, so a test can give
        // another instrument number or a controller of its own and keep the same parameters.
        return SamplesManager::Create(mDocument.first_node(), "SamplesManager",
                                      mController->GetFunParamNameToId(0),
                                      controller != nullptr ? controller : mController.get(), instrument);
    }

    // The text of the error Create raises, "" when it raises none.
    std::string CreationError(const std::string& element, int32_t instrument = 0)
    {
        try
        {
            // A manager that is created after all is destroyed at once; only the error text
            // matters here.
            Create(element, instrument);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return "";
    }

    // Installs the description and makes the manager with the listener.
    void MakeManager(const std::string& base, int secondSlots = 16)
    {
        Install(base, "", secondSlots);
        mManager = Create(Element());
        // Added after creation, so mListener hears nothing that happens while the manager is being
        // made.
        mManager->AddListener(&mListener);
    }

    uint32_t IdOf(const std::string& name)
    {
        uint32_t id = 0;
        // A missing name fails the test with that name in the message, but the call still returns
        // 0 and the test goes on.
        EXPECT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(0, name, id)) << name;
        return id;
    }

    // Copies the current value of a parameter, so the result stays valid when the parameter
    // changes later.
    std::string Bytes(uint32_t id)
    {
        uint64_t size = 0;
        const void* data = nullptr;
        bool modified = false;
        mController->GetParamData(id, size, data, modified);
        // An empty value may come with a null pointer, and a string must not be built from that.
        return size == 0 ? std::string() : std::string(static_cast<const char*>(data), size);
    }

    // Decodes a sample parameter's bytes into the reference they store, as opposed to the plain
    // path in Path0 or Path1.
    AudioSample Reference(uint32_t id)
    {
        const std::string bytes = Bytes(id);
        return AudioSample::FromString(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    // Rebuilds an index from the saved bytes, so tests check what a preset would store and not the
    // manager's own working copy.
    FilePathIndexer StoredIndex(uint32_t id)
    {
        const std::string bytes = Bytes(id);
        return FilePathIndexer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    // The source defaults to the host; LoadPreset passes the preset source instead, so that
    // listeners can tell the two apart.
    void Set(uint32_t id, const std::string& bytes, int32_t source = WrapperLib::kSourceHost)
    {
        mController->SetParamValue(source, id, ParamValue(bytes.data(), bytes.size()));
    }

    // An index as a preset stores it: nodes given as (name, parent position).
    static std::string StoredIndexer(int32_t id, int32_t parentId,
                                     const std::vector<std::pair<std::string, int32_t>>& nodes, int32_t slots = 16)
    {
        FilePathIndexer index(id, parentId, slots);
        for (std::size_t position = 0; position < nodes.size(); ++position)
        {
            // snprintf cuts a name that is too long and always writes the terminating zero, so the
            // copy stays inside the fixed-size field.
            std::snprintf(index.mNodes[position].mName, FilePathIndexer::kNameSize, "%s",
                          nodes[position].first.c_str());
            // Parents are given by position: with "Drums" at 0 and "kick.wav" at 1, the pair
            // ("kick.wav", 0) puts the file into Drums.
            index.mNodes[position].mParentIndex = nodes[position].second;
        }
        // Set by hand because the nodes were written directly; two nodes give a count of 2.
        index.mPathsCount = static_cast<int32_t>(nodes.size());
        return index.SaveToString();
    }

    // Applies the stored values as a preset load does, through the preset manager's set.
    void LoadPreset(const std::string& index0, const std::string& index1 = "")
    {
        Set(mIndexer0, index0, WrapperLib::kSourcePresetLoad);
        // An empty second index means "leave Indexer1 as it is", not "clear it"; the first index
        // is set in either case.
        if (!index1.empty())
            Set(mIndexer1, index1, WrapperLib::kSourcePresetLoad);
        // Notified last, so that a listener that reads the indexers finds both new values in
        // place.
        for (JuceKelvoraLib::IPresetManager::IListener* listener : mController->GetPresetManager()->GetListeners())
            listener->OnEditedPresetChanged();
    }

    std::string Kick() const { return mSamples + "/Drums/kick.wav"; }

    std::unique_ptr<SamplesProbe> mController;
    std::unique_ptr<SamplesManager> mManager;
    RecordingListener mListener;
    std::string mSamples;
    std::string mText;
    // Its nodes come from mText, so the two are replaced together and must live equally long.
    XmlTools::Document mDocument;
    uint32_t mIndexer0 = 0, mIndexer1 = 0, mSample0 = 0, mSample1 = 0, mPath0 = 0, mPath1 = 0;
};
} // namespace SamplesTest
