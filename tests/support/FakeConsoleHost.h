/*
 * Parameter calls resolve a name through one of two per-slot tables, and the local id found there
 * is joined with its slot into the full id that sets and reads use. A set is both logged in order
 * and stored by full id, and a read answers from that store alone. MIDI passes through the
 * notifier to the recording host, which the constructor attaches. Preset lookups go to the fake
 * browser, whose public vectors a test fills beforehand and inspects afterwards. Nothing here
 * locks, so calls from several threads need outside ordering.
 */
#pragma once

// The console's rig, for its tests and its fuzz target: a console host with two slots of
// descriptors, the values it was given, a recording stand-alone host and a preset browser with
// scripted presets.

#include "wrapperlib/src/Remote/IConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include "enginelib/src/Params/ParamId.h"
#include "jucekelvoralib/src/Preset/Manager/StandaloneHostNotifier.h"

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ConsoleTest
{
class RecordingStandaloneHost : public JuceKelvoraLib::IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t /*kind*/, const char* /*text*/) override {}
    // Copies the bytes, so a recorded message stays valid after the sender's buffer is gone.
    void OnPlugInMidi(const uint8_t* bytes, size_t size) override { mMessages.emplace_back(bytes, bytes + size); }

    std::vector<std::vector<uint8_t>> mMessages;
};

class FakeBrowser : public JuceKelvoraLib::IRemoteConsoleLookups
{
public:
    struct SPreset
    {
        std::string mName;
        std::string mBank;
        int32_t mInstrumentKey;
        std::string mPath;
    };
    struct SLoad
    {
        int32_t mSlot;
        std::string mPath;
        // Lets a test compare recorded loads, or the whole vector of them, with the expected ones.
        bool operator==(const SLoad& other) const { return mSlot == other.mSlot && mPath == other.mPath; }
    };

    void FindPresetForRemoteLoad(std::vector<JuceKelvoraLib::RemotePresetMatch>& matches, const std::string& name,
                                 const std::string& bank, int32_t instrumentKey) override
    {
        // Results left from an earlier lookup are dropped first. An empty bank and an instrument
        // key of 0 act as wildcards: name "A" with bank "" and key 0 matches each preset named
        // "A", in scripted order and with duplicates kept.
        matches.clear();
        for (const SPreset& preset : mPresets)
            if (preset.mName == name && (bank.empty() || preset.mBank == bank) &&
                (instrumentKey == 0 || preset.mInstrumentKey == instrumentKey))
                matches.push_back({preset.mPath, preset.mInstrumentKey});
    }
    bool PackNameExists(const std::string& name) override
    {
        // A pack exists here when a scripted preset names it as its bank; mPackNames feeds only
        // the listing.
        for (const SPreset& preset : mPresets)
            if (preset.mBank == name)
                return true;
        return false;
    }
    bool PresetNameExists(const std::string& name) const override
    {
        for (const SPreset& preset : mPresets)
            if (preset.mName == name)
                return true;
        return false;
    }
    // The scripted names, with what each list was asked.
    void ListPresetNames(std::vector<std::string>& names, const std::string& prefix, const std::string& bank,
                         int32_t instrumentKey) override
    {
        // The query is logged as one string, so prefix "Ba" with no bank and key 0 gives "presets
        // Ba||0". The prefix does not filter the answer: the scripted list is returned whole.
        mListCalls.push_back("presets " + prefix + "|" + bank + "|" + std::to_string(instrumentKey));
        names = mPresetNames;
    }
    void ListPackNames(std::vector<std::string>& names, const std::string& prefix, const std::string& preset,
                       int32_t instrumentKey) override
    {
        mListCalls.push_back("packs " + prefix + "|" + preset + "|" + std::to_string(instrumentKey));
        names = mPackNames;
    }
    void ListInstrumentNames(std::vector<std::string>& names, const std::string& prefix, const std::string& preset,
                             const std::string& bank) override
    {
        mListCalls.push_back("instruments " + prefix + "|" + preset + "|" + bank);
        names = mInstrumentNames;
    }
    bool LoadPresetFile(int32_t slot, const std::string& path, bool /*readOption*/) override
    {
        // Recorded before answering, so a load that mLoadAnswer makes fail still shows up in
        // mLoads.
        mLoads.push_back({slot, path});
        return mLoadAnswer;
    }

    std::vector<SPreset> mPresets;
    std::vector<SLoad> mLoads;
    bool mLoadAnswer = true;
    std::vector<std::string> mPresetNames;
    std::vector<std::string> mPackNames;
    std::vector<std::string> mInstrumentNames;
    std::vector<std::string> mListCalls;
};

class FakeConsoleHost : public WrapperLib::IConsoleHost
{
public:
    struct SSet
    {
        int32_t mSource;
        uint32_t mId;
        float mValue;
    };

    FakeConsoleHost()
    {
        WrapperLib::ParamDescriptor cutoff = Continuous("Cutoff", 20.0f, 900.0f);
        WrapperLib::ParamDescriptor mode = Continuous("Mode", 0.0f, 1.0f);
        mode.mHasItems = true;
        mModeItems.mTexts = {"Low", "Band", "High"};
        // The descriptor holds a pointer to this host's own member, so the item list has to stay
        // in place while the tables are in use.
        mode.mItemList = &mModeItems;
        WrapperLib::ParamDescriptor data;
        data.mName = "Data";
        // The explicit length of 4 leaves out the literal's terminating zero.
        data.mDefaultValue = WrapperLib::ParamValue("abcd", 4);
        Add(0, cutoff, true);
        Add(0, mode, true);
        Add(0, data, true);
        Add(0, Continuous("Internal", 0.0f, 1.0f), false);
        Add(1, Continuous("Level", 0.0f, 10.0f), true);
        Add(1, Continuous("Depth", 0.0f, 100.0f), true);
        mNotifier.AttachHost(&mStandalone);
    }

    // The full id of a name in a slot; kInvalidParamId for an unknown name.
    uint32_t IdOf(uint32_t slot, const std::string& name) const
    {
        // The slot indexes the array unchecked and must be 0 or 1.
        uint32_t id = 0;
        if (!mTables[slot].FindParamIdByName(name, id))
            return WrapperLib::kInvalidParamId;
        return WrapperLib::MakeFullParamId(slot, id);
    }
    // Forgets every value and message, so that a long run keeps nothing.
    void Clear()
    {
        mSets.clear();
        mValues.clear();
        mStandalone.mMessages.clear();
        if (mBrowser != nullptr)
            mBrowser->mLoads.clear();
    }

    bool FindParamIdByPrefixedName(std::string_view name, uint32_t& outId) const override
    {
        uint32_t slot = 0;
        // The length test comes first, so the indexed characters exist and at least one remains
        // after the prefix. "_Slot1_Level" gives slot 1 and "Level"; "_Slot2_Level" and a bare
        // "_Slot1_" do not match and are looked up whole in slot 0.
        if (name.size() > 7 && name.substr(0, 5) == "_Slot" && name[6] == '_' && name[5] >= '0' && name[5] <= '1')
        {
            slot = static_cast<uint32_t>(name[5] - '0');
            name.remove_prefix(7);
        }
        if (!FindParamIdByName(slot, name, outId))
            return false;
        // The table wrote a slot-local id; without the slot added, equal local ids of both slots
        // would be confused.
        outId = WrapperLib::MakeFullParamId(slot, outId);
        return true;
    }
    bool FindParamIdByName(uint32_t slot, std::string_view name, uint32_t& outId) const override
    {
        // The range check must stay first: it turns an unknown slot into "not found" before the
        // array is indexed.
        return slot < 2 && mTables[slot].FindParamIdByName(name, outId);
    }
    const WrapperLib::ParamDescriptor& GetDescriptorFromParamId(uint32_t paramId) const override
    {
        // Expects a full id whose slot is 0 or 1, since the slot is not checked here.
        const uint32_t slot = WrapperLib::GetParamIdSlot(paramId);
        return mTables[slot].GetDescriptor(WrapperLib::GetSlotLocalParamId(paramId));
    }
    const WrapperLib::InstrumentParamDesc& GetInstrumentParamDesc(uint32_t slot) const override
    {
        // As the controller's descriptors do for a slot without an instrument.
        if (slot >= mTables.size())
            throw std::out_of_range("empty slot");
        return mTables[slot];
    }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const WrapperLib::ParamValue& value) override
    {
        // Two sets of one parameter leave two entries in mSets but only the later value in
        // mValues. Neither the id nor the value's range is checked.
        mSets.push_back({source, paramId, value.GetFloat()});
        mValues[paramId] = value;
        return 0;
    }
    WrapperLib::ParamValue GetCurrentParamValue(uint32_t paramId) const override
    {
        const auto found = mValues.find(paramId);
        // A parameter not set since construction or the last Clear reads as an empty value, not as
        // its descriptor's default.
        return found != mValues.end() ? found->second : WrapperLib::ParamValue(nullptr, 0);
    }
    bool IsStandaloneHostAttached() const override { return mNotifier.GetHost() != nullptr; }
    void SendMidiToStandaloneHost(const uint8_t* bytes, size_t size) override { mNotifier.SendMidiToHost(bytes, size); }
    JuceKelvoraLib::IRemoteConsoleLookups* GetConsolePresetBrowser() override { return mBrowser.get(); }

    std::vector<SSet> mSets;
    std::map<uint32_t, WrapperLib::ParamValue> mValues;
    JuceKelvoraLib::StandaloneHostNotifier mNotifier;
    RecordingStandaloneHost mStandalone;
    // A test may reset this to play a host without a browser: GetConsolePresetBrowser then returns
    // null, and Clear allows for it.
    std::unique_ptr<FakeBrowser> mBrowser = std::make_unique<FakeBrowser>();

private:
    static WrapperLib::ParamDescriptor Continuous(const std::string& name, float min, float max)
    {
        WrapperLib::ParamDescriptor descriptor;
        descriptor.mName = name;
        descriptor.mMapping = MappingTools::PotardMapping(1, -1, min, max, 1.0f, 0.5f);
        return descriptor;
    }
    void Add(uint32_t slot, const WrapperLib::ParamDescriptor& descriptor, bool host)
    {
        // The table registers the name under its own id.
        if (host)
            mTables[slot].AddVstParamDescriptor(descriptor);
        else
            mTables[slot].AddInternalParamDescriptor(descriptor);
    }

    std::array<WrapperLib::InstrumentParamDesc, 2> mTables;
    WrapperLib::ItemList mModeItems;
};
} // namespace ConsoleTest
