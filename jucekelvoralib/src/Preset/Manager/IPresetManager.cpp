/*
 * Holds the edited preset with its modified flag and tells listeners when it or the selected slot
 * changes. Loads end in SetEditedPreset, which replaces the whole record or merges one slot,
 * stamps versions and posts an event. Events pass through PostListenerMessage to
 * DeliverListenerMessage, either at once or through the message queue, while their details wait in
 * members. Parameter queries go to the installed wrapper, and the browser is owned here and has
 * its background work stopped before it is replaced or destroyed.
 */
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManagerMessageListener.h"
#include "enginelib/src/Params/InstrumentKinds.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/Preset/Manager/PresetSlotValues.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "basictools/Exception.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
// The listener exists from the start: creating it on the first post could race when that
// post comes from a worker thread.
IPresetManager::IPresetManager() : mMessageListener(std::make_unique<IPresetManagerMessageListener>(*this)) {}

// The body runs before the members are destroyed, so the browser is still whole while its
// background work ends.
IPresetManager::~IPresetManager()
{
    StopBrowserWork();
}

void IPresetManager::StopBrowserWork()
{
    if (mBrowserController != nullptr)
        mBrowserController->StopBackgroundWork();
}

// On the message thread the listeners have already run when this returns; from another thread, or
// without a message manager, the event is queued. The queued message is allocated because
// postMessage takes ownership of it, while the direct one can live on the stack.
void IPresetManager::PostListenerMessage(int32_t kind)
{
    juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
    {
        mMessageListener->handleMessage(IPresetManagerMessageListener::Message(kind));
        return;
    }
    mMessageListener->postMessage(new IPresetManagerMessageListener::Message(kind));
}

void IPresetManager::DeliverListenerMessage(int32_t kind)
{
    switch (kind)
    {
    case kSlotPresetSelected:
        for (IListener* listener : mListeners)
            listener->OnSlotPresetSelected(mAnnouncedPreset, mAnnouncedSlot, mAnnouncedSingle);
        break;
    case kEditedPresetChanged:
        for (IListener* listener : mListeners)
            listener->OnEditedPresetChanged();
        break;
    case kPresetManagerChanged:
        for (IListener* listener : mListeners)
            listener->OnPresetManagerChanged();
        break;
    default:
        break;
    }
}

// The message carries only its kind, so the identity, slot and single must be stored before it is
// posted. Without listeners nothing is stored either.
void IPresetManager::AnnounceSlotPreset(const PresetDataId& id, int32_t slot, int32_t single)
{
    if (mListeners.empty())
        return;
    mAnnouncedPreset = id;
    mAnnouncedSlot = slot;
    mAnnouncedSingle = single;
    PostListenerMessage(kSlotPresetSelected);
}

// Slots count from 1 and singles from 0. Slot 2 with single 3 announces mSlotChildren[1][3] when
// that slot holds a multi with at least four singles; otherwise it announces mSlotIds[1] with
// single -1. Slot 0 means the edited preset itself, whose singles are its mSlotIds. A slot past
// the end announces nothing, yet the preset is already marked modified.
void IPresetManager::SelectSlot(unsigned /*paramId*/, unsigned slot, unsigned single)
{
    mEditedPreset.mModified = true;
    const PresetData& edited = mEditedPreset.mPreset;
    if (slot == 0)
    {
        if (edited.mId.mMode == 1 && single < edited.mSlotIds.size())
            AnnounceSlotPreset(edited.mSlotIds[single], 0, static_cast<int32_t>(single));
        else
            AnnounceSlotPreset(edited.mId, 0, -1);
        return;
    }
    if (slot - 1 >= edited.mSlotIds.size())
        return;
    const PresetDataId& slotPreset = edited.mSlotIds[slot - 1];
    const bool hasSingles = slot - 1 < edited.mSlotChildren.size();
    if (slotPreset.mMode == 1 && hasSingles && single < edited.mSlotChildren[slot - 1].size())
        AnnounceSlotPreset(edited.mSlotChildren[slot - 1][single], static_cast<int32_t>(slot),
                           static_cast<int32_t>(single));
    else
        AnnounceSlotPreset(slotPreset, static_cast<int32_t>(slot), -1);
}

void IPresetManager::AnnounceEditedPresetForSlot(int32_t slot)
{
    mEditedPreset.mModified = true;
    AnnounceSlotPreset(mEditedPreset.mPreset.mId, slot, -1);
}

// This and the next two setters change the record quietly: they neither touch the modified flag
// nor post an event.
void IPresetManager::SetEditedPresetId(const PresetDataId& id) { mEditedPreset.mPreset.mId = id; }

void IPresetManager::SetEditedPresetSlots(const PresetData& from)
{
    mEditedPreset.mPreset.mSlotIds = from.mSlotIds;
    mEditedPreset.mPreset.mSlotChildren = from.mSlotChildren;
}

void IPresetManager::SetEditedPresetFavorite(bool favorite) { mEditedPreset.mPreset.mId.mFavorite = favorite; }

// A preset with mode 0 replaces the whole record whatever the slot. Only a slot other than 0
// together with another mode merges into the existing record, and that path leaves the modified
// flag as it was.
void IPresetManager::SetEditedPreset(const PresetData& preset, unsigned slot)
{
    // Checked first so that a missing wrapper changes nothing.
    CheckPresetParamWrapper();
    PresetData& edited = mEditedPreset.mPreset;
    if (slot == 0 || preset.mId.mMode == 0)
    {
        // The caller may pass the edited preset itself, which then needs no copy.
        if (&preset != &edited)
            edited = preset;
        // CurrentSlotSingles checks its index against mSlotIds but reads mSlotChildren, so the two
        // lists need the same length.
        if (slot == 0)
            edited.mSlotChildren.resize(edited.mSlotIds.size());
        mEditedPreset.mModified = false;
    }
    else
        ReplaceSlotOfEditedPreset(preset, slot);
    // Must precede the post: on the message thread the listeners run inside it and would otherwise
    // see the old versions.
    StampEditedInstrumentVersions();
    PostListenerMessage(kEditedPresetChanged);
}

void IPresetManager::ReplaceSlotOfEditedPreset(const PresetData& preset, unsigned slot)
{
    PresetData& edited = mEditedPreset.mPreset;
    // A record without slots is first converted to one that has them, since the steps below
    // address entries by slot.
    if (edited.mSlotIds.empty())
        ConvertPresetToQuodeckSlot(edited, slot, preset.mId.mMode);
    edited.mSlotChildren.resize(edited.mSlotIds.size());
    // The old slot is removed before the new entries go in; the other way round the removal would
    // hit the new ones. If the incoming preset has no entry for this slot, what the removal left
    // stays.
    RemoveSlot(edited, slot);
    if (slot - 1 < preset.mSlotIds.size())
        edited.mSlotIds.at(slot - 1) = preset.mSlotIds[slot - 1];
    if (slot - 1 < preset.mSlotChildren.size())
        edited.mSlotChildren.at(slot - 1) = preset.mSlotChildren[slot - 1];
    // The identity repeats the instrument and variation of slots 1 and 2, so both copies must
    // change together. Higher slots have no such fields here.
    const PresetDataId& entry = edited.mSlotIds.at(slot - 1);
    if (slot == 1)
    {
        edited.mId.mInstrumentPart1 = static_cast<uint32_t>(entry.mInstrumentIndex);
        edited.mId.mInstrumentPart1VariationIdx = entry.mVariationIndex;
    }
    else if (slot == 2)
    {
        edited.mId.mInstrumentPart2 = static_cast<uint32_t>(entry.mInstrumentIndex);
        edited.mId.mInstrumentPart2VariationIdx = entry.mVariationIndex;
    }
    // Merged by name: values that the incoming preset does not name are kept, and those it names
    // are overwritten without a check of their slot.
    for (const auto& [name, value] : preset.mValues)
        edited.mValues[name] = value;
    for (const auto& [name, value] : preset.mStringValues)
        edited.mStringValues[name] = value;
}

// Dereferences the wrapper unchecked; SetEditedPreset has made sure of it before anything changes.
void IPresetManager::StampEditedInstrumentVersions()
{
    // Only the identity and the slot entries: the singles keep the versions they were
    // loaded with. Empty versions never replace known ones.
    PresetData& edited = mEditedPreset.mPreset;
    PresetData identities;
    identities.mId = edited.mId;
    identities.mSlotIds = edited.mSlotIds;
    SetInstrumentVersions(*mPresetParamWrapper, identities);
    edited.mId.mInstrumentVersion = identities.mId.mInstrumentVersion;
    for (std::size_t i = 0; i < edited.mSlotIds.size(); ++i)
        edited.mSlotIds[i].mInstrumentVersion = identities.mSlotIds[i].mInstrumentVersion;
}

// For a host instrument with current slot 2 this is mSlotIds[1]; for other instruments, slot 0 or
// a slot past the end it is the preset's own identity. The test for a positive slot comes before
// slot - 1 is used, as that would wrap around at 0. The reference points into the edited preset
// and does not outlive a change of its slot list.
PresetDataId& IPresetManager::CurrentSlotPreset()
{
    PresetData& edited = mEditedPreset.mPreset;
    const auto slot = static_cast<std::size_t>(mCurrentSlot);
    if (IsHostProductInstrument(edited.mId.mInstrumentIndex) && mCurrentSlot > 0 && slot - 1 < edited.mSlotIds.size())
        return edited.mSlotIds[slot - 1];
    return edited.mId;
}

// Chooses by the same condition as CurrentSlotPreset, so the two answers belong together: a slot's
// children for a slot entry, the slot list for the preset itself.
std::vector<PresetDataId>& IPresetManager::CurrentSlotSingles()
{
    PresetData& edited = mEditedPreset.mPreset;
    const auto slot = static_cast<std::size_t>(mCurrentSlot);
    if (IsHostProductInstrument(edited.mId.mInstrumentIndex) && mCurrentSlot > 0 && slot - 1 < edited.mSlotIds.size())
        return edited.mSlotChildren.at(slot - 1);
    return edited.mSlotIds;
}

void IPresetManager::CheckPresetParamWrapper() const
{
    if (mPresetParamWrapper == nullptr)
        throw CException("You need to define a mPresetParamWrapper to use this function ",
                         "jucekelvoralib/src/Preset/IPresetManager", 361);
}

void IPresetManager::SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper)
{
    mPresetParamWrapper = std::move(wrapper);
}

IPresetBrowserController& IPresetManager::GetPresetBrowserController()
{
    if (mBrowserController == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // Runs on each access, so lists that the browser put off exist before the caller reads them.
    mBrowserController->PrepareForReading();
    return *mBrowserController;
}

void IPresetManager::SetPresetBrowserController(std::unique_ptr<IPresetBrowserController> browser)
{
    // Comes first because the assignment deletes the previous browser, whose background work may
    // still be calling it.
    StopBrowserWork();
    mBrowserController = std::move(browser);
}

// The two name queries answer with an empty text when no wrapper is installed, whereas the index
// queries below throw.
std::string IPresetManager::GetParameterDisplayName(unsigned index)
{
    return mPresetParamWrapper != nullptr ? mPresetParamWrapper->GetParamDisplayName(index) : std::string();
}

std::string IPresetManager::GetParameterName(unsigned index)
{
    return mPresetParamWrapper != nullptr ? mPresetParamWrapper->GetParamName(index) : std::string();
}

std::vector<unsigned> IPresetManager::GetSlotParameterIndices(unsigned slot)
{
    CheckPresetParamWrapper();
    return mPresetParamWrapper->GetParameterIds(slot);
}

std::vector<unsigned> IPresetManager::GetMidiAssignableParameterIndices(unsigned slot)
{
    CheckPresetParamWrapper();
    mPresetParamWrapper->SelectMidiAssignableParameters();
    return mPresetParamWrapper->GetParameterIds(slot);
}

std::vector<unsigned> IPresetManager::GetPresetParamIds(unsigned slot)
{
    if (mPresetParamWrapper == nullptr)
        return {};
    mPresetParamWrapper->SelectMidiAssignableParameters();
    std::vector<unsigned> ids = mPresetParamWrapper->GetParameterIds(slot);
    // The selection is state of the shared wrapper, so it is set to the preset parameters again
    // after the ids are copied; later id queries would otherwise still work on the assignable
    // ones.
    mPresetParamWrapper->SelectPresetParameters();
    return ids;
}

// Works on the wrapper passed in, not the installed one, and keeps the order in which that wrapper
// lists the ids.
std::vector<unsigned> IPresetManager::GetParameterIndices(IPresetParamWrapper& wrapper, int32_t single, unsigned slot)
{
    std::vector<unsigned> ids;
    for (unsigned id : wrapper.GetParameterIds(slot))
        if (wrapper.GetParamSingleId(id) == single)
            ids.push_back(id);
    return ids;
}

// On false the caller's value is untouched, so it can hold a default beforehand.
bool IPresetManager::GetPreferenceFloat(const std::string& key, float& value)
{
    // The stored preferences are whole numbers (the booleans 0 and 1, option indices).
    int read = 0;
    if (!GetPreferenceInt(key, read))
        return false;
    value = static_cast<float>(read);
    return true;
}

std::string IPresetManager::GetModifiedSuffix() const
{
    return mEditedPreset.mModified ? std::string(kModifiedMarker) : std::string();
}

// Asks the browser member directly, so it works without a browser and does not trigger
// PrepareForReading.
std::string IPresetManager::GetPresetRootFolder() const
{
    // A browser without a database folder must not make paths relative to the file system root.
    const std::string folder = mBrowserController != nullptr ? mBrowserController->GetDatabaseFolder() : "";
    return folder.empty() ? GetUserPresetsFolder() : folder;
}

int32_t IPresetManager::GetMaxSingleCount(uint32_t instrument)
{
    switch (instrument)
    {
    case WrapperLib::kInstrumentQuodeck:
    case WrapperLib::kInstrumentFennick:
    case WrapperLib::kInstrumentTandrel:
    case WrapperLib::kInstrumentQuodeckV:
        return 2;
    case WrapperLib::kInstrumentMarrowe:
        return 12;
    case WrapperLib::kInstrumentAmbrel:
        return 10;
    default:
        return 0;
    }
}

bool IPresetManager::IsHostProductInstrument(int32_t instrument)
{
    return WrapperLib::IsPresetHostInstrument(instrument);
}

std::string IPresetManager::ToLogString(const PresetDataId& id)
{
    std::string characteristics;
    // A category "Mood" with the values "Dark" and "Warm" is logged as " [Mood, Dark, Warm] ".
    for (const auto& [category, values] : id.mCharacteristics)
    {
        std::string joined;
        for (const std::string& value : values)
            joined += (joined.empty() ? "" : ", ") + value;
        characteristics += " [" + category + ", " + joined + "] ";
    }
    // Indices outside 0 to 61 are logged with an empty instrument name, so the lookup is never
    // asked for them.
    const bool known = id.mInstrumentIndex >= 0 && id.mInstrumentIndex < 62;
    const std::string instrument = known ? GetInstrumentName(static_cast<InstrumentId>(id.mInstrumentIndex)) : "";
    return "p : " + id.mName + " sd : " + id.mSoundDesigner + " pk : " + id.mPack + " i : " + instrument + " " +
           std::to_string(id.mVariationIndex) + " t : " + id.mType + " st : " + id.mSubtype +
           " m : " + (id.mMode == 0 ? "Single" : "Multi") + " c : [" + characteristics + "] (" +
           (id.mFactory ? "Factory" : "User") + ")";
}
} // namespace JuceKelvoraLib
