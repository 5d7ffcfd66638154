/*
 * Keeps one configuration's assignments in three maps by key, for control changes, RPNs and NRPNs,
 * with a reverse map from parameter to key. Assigning frees the key the parameter held, then takes
 * the new key from whichever parameter had it, so both directions stay one to one. Lookups of
 * control changes go through FindCC, which hides keys held for no parameter.
 */
#include "jucekelvoralib/src/Midi/MidiConfig.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
// Rounded half away from zero and kept inside the 7-bit range the file and the record use.
uint8_t RangeEnd(float normalised)
{
    const float scaled = normalised * 127.0f;
    // Only NaN differs from itself; it becomes 0.
    if (!(scaled == scaled))
        return 0;
    // 0.5 scales to 63.5 and gives 64; 1.5 scales to 190.5 and is held at 127. The limits come
    // before the cast because converting a float outside the byte's range is undefined.
    const float rounded = scaled >= 0.0f ? std::trunc(scaled + 0.5f) : std::trunc(scaled - 0.5f);
    return static_cast<uint8_t>(std::min(127.0f, std::max(0.0f, rounded)));
}
} // namespace

MidiConfig::MidiConfig() { mName.fill('\0'); }

void MidiConfig::SetName(const std::string& name)
{
    mName.fill('\0');
    // name[length] is the first byte dropped. If a two-byte character sits at bytes 126 and 127 of
    // a long name, length steps from 127 back to 126 and the whole character goes.
    size_t length = std::min(name.size(), kNameCapacity - 1);
    // A cut inside a UTF-8 character would leave a name no file can hold.
    if (length < name.size())
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(mName.data(), name.data(), length);
}

void MidiConfig::Reset()
{
    mName.fill('\0');
    mCCAssignments.clear();
    mRPNAssignments.clear();
    mNRPNAssignments.clear();
    mParamAssignments.clear();
}

void MidiConfig::RemovePrevious(uint32_t paramId)
{
    const auto found = mParamAssignments.find(paramId);
    if (found == mParamAssignments.end() || found->second.mKey == -1)
        return;
    // A copy, since the removal called below erases this reverse entry when it still points at the
    // key.
    const MidiParamAssignmentRef previous = found->second;
    int32_t a = 0;
    int32_t channel = 0;
    if (previous.mKind == MidiParamAssignmentRef::kCC)
    {
        MidiAssignmentConfig::SplitCCKey(previous.mKey, a, channel);
        RemoveCCAssignment(a, channel);
    }
    else
    {
        MidiAssignmentConfig::SplitParamNumberKey(previous.mKey, a, channel);
        RemoveParamNumberAssignment(a, channel, previous.mKind == MidiParamAssignmentRef::kNRPN);
    }
}

void MidiConfig::AssignCC(int32_t controller, int32_t channel, uint32_t paramId)
{
    const bool none = paramId == 0xFFFFFFFFu;
    // A key reserved for no parameter has no reverse entry.
    if (!none)
        RemovePrevious(paramId);
    // Controller 7 on channel 2 gives 7 + 2 * 130 = 267.
    const int32_t key = MidiAssignmentConfig::GetCCKey(controller, channel);
    if (!none)
        mParamAssignments[paramId] = MidiParamAssignmentRef{key, MidiParamAssignmentRef::kCC};
    // If another parameter holds the key, its reverse entry must go, or FindControllerForParam
    // would still report this key for it.
    auto found = mCCAssignments.find(key);
    if (found == mCCAssignments.end())
        found = mCCAssignments.emplace(key, MidiCCAssignment{}).first;
    else if (found->second.mParamId != paramId && found->second.mParamId != 0xFFFFFFFFu)
        mParamAssignments.erase(found->second.mParamId);
    // Each assignment starts absolute and over the full range, so a caller sets another range or
    // the relative flag after this call.
    MidiCCAssignment& entry = found->second;
    entry.mParamId = paramId;
    entry.mRelative = 0;
    entry.mMin = 0;
    entry.mMax = 127;
}

void MidiConfig::AssignParamNumber(int32_t number, int32_t channel, uint32_t paramId, bool nrpn, bool sendByAction)
{
    // paramId must be a real parameter here: 0xFFFFFFFF would get a reverse entry, which AssignCC
    // avoids.
    RemovePrevious(paramId);
    const int32_t key = MidiAssignmentConfig::GetParamNumberKey(number, channel);
    mParamAssignments[paramId] =
        MidiParamAssignmentRef{key, nrpn ? MidiParamAssignmentRef::kNRPN : MidiParamAssignmentRef::kRPN};
    auto& map = nrpn ? mNRPNAssignments : mRPNAssignments;
    auto found = map.find(key);
    if (found == map.end())
        found = map.emplace(key, MidiParamNumberAssignment{}).first;
    else if (found->second.mParamId != paramId && found->second.mParamId != 0xFFFFFFFFu)
        mParamAssignments.erase(found->second.mParamId);
    found->second.mParamId = paramId;
    found->second.mSendByAction = sendByAction;
}

void MidiConfig::RemoveCCAssignment(int32_t controller, int32_t channel)
{
    const auto found = mCCAssignments.find(MidiAssignmentConfig::GetCCKey(controller, channel));
    if (found == mCCAssignments.end())
        return;
    // The reverse entry goes only if it still names this key, so a newer assignment of the same
    // parameter survives. The key's own entry is erased last because the test reads it.
    const auto reverse = mParamAssignments.find(found->second.mParamId);
    if (reverse != mParamAssignments.end() && reverse->second.mKind == MidiParamAssignmentRef::kCC &&
        reverse->second.mKey == found->first)
        mParamAssignments.erase(reverse);
    mCCAssignments.erase(found);
}

void MidiConfig::RemoveParamNumberAssignment(int32_t number, int32_t channel, bool nrpn)
{
    // An RPN and an NRPN with the same number and channel have equal keys; only the choice of map
    // tells them apart.
    auto& map = nrpn ? mNRPNAssignments : mRPNAssignments;
    const int32_t key = MidiAssignmentConfig::GetParamNumberKey(number, channel);
    const auto found = map.find(key);
    if (found == map.end())
        return;
    const auto reverse = mParamAssignments.find(found->second.mParamId);
    if (reverse != mParamAssignments.end() && reverse->second.mKind != MidiParamAssignmentRef::kCC &&
        reverse->second.mKey == key)
        mParamAssignments.erase(reverse);
    map.erase(found);
}

void MidiConfig::SetAssignmentRange(int32_t controller, int32_t channel, float lower, float upper)
{
    MidiCCAssignment* entry = FindCC(MidiAssignmentConfig::GetCCKey(controller, channel));
    if (entry == nullptr)
        return;
    // The ends aren't put in order: 1.0 and 0.0 are stored as 127 and 0.
    entry->mMin = RangeEnd(lower);
    entry->mMax = RangeEnd(upper);
}

bool MidiConfig::ChangesRange(int32_t controller, int32_t channel, float lower, float upper) const
{
    const MidiCCAssignment* entry = FindCC(MidiAssignmentConfig::GetCCKey(controller, channel));
    // Compared after rounding, so 0.5 and 0.502, both 64, count as no change.
    return entry != nullptr && (entry->mMin != RangeEnd(lower) || entry->mMax != RangeEnd(upper));
}

bool MidiConfig::ChangesRelative(int32_t controller, int32_t channel, bool relative) const
{
    const MidiCCAssignment* entry = FindCC(MidiAssignmentConfig::GetCCKey(controller, channel));
    return entry != nullptr && entry->mRelative != (relative ? 1 : 0);
}

bool MidiConfig::FindControllerForParam(uint32_t paramId, int32_t& controller, int32_t& channel) const
{
    const auto found = mParamAssignments.find(paramId);
    // The kind is tested first because an RPN key split as a control change would yield an
    // unrelated controller.
    if (found != mParamAssignments.end() && found->second.mKind == MidiParamAssignmentRef::kCC &&
        found->second.mKey != -1)
    {
        MidiAssignmentConfig::SplitCCKey(found->second.mKey, controller, channel);
        return true;
    }
    controller = -1;
    channel = -1;
    return false;
}

const MidiCCAssignment* MidiConfig::FindCC(int32_t key) const
{
    const auto found = mCCAssignments.find(key);
    return found == mCCAssignments.end() || found->second.mParamId == 0xFFFFFFFFu ? nullptr : &found->second;
}

MidiCCAssignment* MidiConfig::FindCC(int32_t key)
{
    return const_cast<MidiCCAssignment*>(static_cast<const MidiConfig&>(*this).FindCC(key));
}

void MidiConfig::Reserve(size_t cc, size_t rpn, size_t nrpn)
{
    mCCAssignments.reserve(cc);
    mRPNAssignments.reserve(rpn);
    mNRPNAssignments.reserve(nrpn);
    // Each assignment has at most one reverse entry, so the sum is enough.
    mParamAssignments.reserve(cc + rpn + nrpn);
}
} // namespace JuceKelvoraLib
