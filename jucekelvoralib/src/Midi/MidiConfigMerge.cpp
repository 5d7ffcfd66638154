// The user file written at close without losing another instance's work: the file is read
// again and merged with this instance's list against the list as this instance's start read
// it. A configuration this instance left alone takes the file's version (or goes, when another
// instance deleted it); one it changed, made or saved again keeps its own; one only the file
// holds stays, unless this instance deleted it.

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include "jucekelvoralib/src/Midi/MidiLogPosition.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
bool SameCC(const MidiConfig& a, const MidiConfig& b)
{
    const auto assigned = [](const MidiConfig& config) {
        size_t count = 0;
        for (const auto& entry : config.mCCAssignments)
            count += entry.second.mParamId != 0xFFFFFFFFu ? 1 : 0;
        return count;
    };
    if (assigned(a) != assigned(b))
        return false;
    for (const auto& [key, entry] : a.mCCAssignments)
    {
        if (entry.mParamId == 0xFFFFFFFFu)
            continue;
        const MidiCCAssignment* other = b.FindCC(key);
        if (other == nullptr || other->mParamId != entry.mParamId || other->mMin != entry.mMin ||
            other->mMax != entry.mMax || other->mRelative != entry.mRelative ||
            other->mTakeoverMode != entry.mTakeoverMode)
            return false;
    }
    return true;
}

bool SameNumbers(const std::unordered_map<int32_t, MidiParamNumberAssignment>& a,
                 const std::unordered_map<int32_t, MidiParamNumberAssignment>& b)
{
    if (a.size() != b.size())
        return false;
    for (const auto& [key, entry] : a)
    {
        const auto found = b.find(key);
        if (found == b.end() || found->second.mParamId != entry.mParamId ||
            found->second.mSendByAction != entry.mSendByAction)
            return false;
    }
    return true;
}

bool SameAssignments(const MidiConfig& a, const MidiConfig& b)
{
    return SameCC(a, b) && SameNumbers(a.mRPNAssignments, b.mRPNAssignments) &&
           SameNumbers(a.mNRPNAssignments, b.mNRPNAssignments);
}

const MidiConfig* Named(const std::vector<MidiConfig>& list, const std::string& name)
{
    for (const MidiConfig& config : list)
        if (config.NameEquals(name))
            return &config;
    return nullptr;
}

void MergeError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("midi", CLog::kError, MIDI_LOG_POSITION("SaveMergedMIDIConfigs"), text);
}
} // namespace

void MidiConfigManager::KeepLoadedConfigs()
{
    mLoadedConfigs = mConfigs;
    mStoredSinceWrite.clear();
}

bool MidiConfigManager::SaveMergedMIDIConfigs(const std::string& path, bool storeWorkingCopy)
{
    std::vector<MidiConfig> onDisk;
    std::error_code error;
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    if (present)
    {
        try
        {
            XmlTools::Document document;
            std::string text;
            const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
            if (root == nullptr)
            {
                MergeError(" Not saved: the midi config file " + path + " could not be read again");
                return false;
            }
            GetMidiConfigsFromXmlDocument(onDisk, root->first_node(), {}, mUserParamCheck);
        }
        catch (const std::exception& failure)
        {
            MergeError(" Not saved: the midi config file " + path + " could not be read again: " + failure.what());
            return false;
        }
        catch (...)
        {
            MergeError(" Not saved: the midi config file " + path + " could not be read again");
            return false;
        }
    }
    if (mHoldBetweenReadAndWrite)
        mHoldBetweenReadAndWrite();
    if (storeWorkingCopy && !IsReservedName(mCurrentConfigName) && mCurrentConfig.mModified)
        StoreCurrentConfig();
    if (present)
    {
        std::vector<MidiConfig> merged;
        for (const MidiConfig& ours : mConfigs)
        {
            const std::string name = ours.GetName();
            const MidiConfig* loaded = Named(mLoadedConfigs, name);
            const MidiConfig* theirs = Named(onDisk, name);
            if (IsReservedName(name) || loaded == nullptr || !SameAssignments(ours, *loaded) ||
                mStoredSinceWrite.count(name) != 0)
                merged.push_back(ours);
            else if (theirs != nullptr)
                merged.push_back(*theirs);
        }
        for (const MidiConfig& theirs : onDisk)
        {
            const std::string name = theirs.GetName();
            if (!IsReservedName(name) && Named(mConfigs, name) == nullptr && Named(mLoadedConfigs, name) == nullptr &&
                Named(merged, name) == nullptr)
                merged.push_back(theirs);
        }
        mConfigs = std::move(merged);
    }
    // What the file holds once written: a failed write leaves the last one, so that the next
    // merge keeps what this one could not store instead of taking it for one removed since.
    if (!WriteConfigs(path))
        return false;
    mLoadedConfigs = mConfigs;
    mStoredSinceWrite.clear();
    return true;
}
} // namespace JuceKelvoraLib
