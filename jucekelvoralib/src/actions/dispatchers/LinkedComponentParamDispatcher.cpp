/*
 * Builds the dispatcher from a layout element and moves the linked members when the master's value
 * arrives. Control enters by two slots: the status slot sets the master, the reference value and
 * the map of differences, and the value slot works out each linked member's next value from them.
 * Notifications of a linked member's own change re-measure its difference. A difference is taken
 * against the reference held at that moment, so the master is to be chosen before members are
 * linked.
 */
#include "jucekelvoralib/src/actions/dispatchers/LinkedComponentParamDispatcher.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;

namespace
{
const std::string kMissing = "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute ";

std::string Text(const XmlTools::Node* element, const char* name)
{
    const XmlTools::Attribute* attribute = Own(element, name);
    return attribute == nullptr ? std::string() : LayoutXml::ValueOf(attribute);
}

// On when the text's leading decimal integer is 1.
bool Flag(const XmlTools::Node* element, const char* name)
{
    // Text without a leading number reads as 0, so "true", like a missing attribute, means off.
    return std::atoi(Text(element, name).c_str()) == 1;
}

// The bound list: the members whose parameter exists.
std::vector<uint32_t> KnownIds(const std::vector<unsigned int>& memberIds)
{
    // Shorter than the member list when ids are unknown: of {7, kNoParam, 9} only {7, 9} is bound,
    // while slot index 2 still means 9.
    std::vector<uint32_t> known;
    for (unsigned int id : memberIds)
        if (id != LinkedComponentParamDispatcher::kNoParam)
            known.push_back(id);
    return known;
}
} // namespace

LinkedComponentParamDispatcher* LinkedComponentParamDispatcher::Create(const XmlTools::Node* element,
                                                                       const std::string& name, SShared& shared)
{
    // Any other text, or no attribute, selects direct writing.
    const UpdateMode mode = Text(element, "update-mode") == "signal" ? e_update_signal : e_update_direct;
    // Only presence is required; an empty prefix is accepted.
    if (Own(element, "param_prefix") == nullptr)
        throw CException(kMissing + "param_prefix", __FILE__, __LINE__);
    const std::string prefix = Text(element, "param_prefix");
    const std::string suffix = Text(element, "param_suffix");
    if (Own(element, "params_count") == nullptr)
        throw CException(kMissing + "params_count", __FILE__, __LINE__);
    const std::string countText = Text(element, "params_count");
    // Text that is no number gives 0 and thus no members, as does a negative count. An overflowing
    // number saturates, so the limit below still catches it.
    const long long count = std::strtoll(countText.c_str(), nullptr, 10);
    if (count > kMaxMembers)
        throw CException("[LINKED COMPONENT PARAM DISPATCHER] " + name + ": \"params_count\" " + countText +
                             " is above " + std::to_string(kMaxMembers),
                         __FILE__, __LINE__);

    std::vector<unsigned int> ids;
    for (long long i = 1; i <= count; ++i)
    {
        // Names count from 1 but slot indexes from 0: prefix "vol", suffix "_x" and count 2 give
        // vol1_x at index 0 and vol2_x at index 1.
        const std::string member = prefix + std::to_string(i) + suffix;
        bool internal = false;
        const uint32_t id = shared.mGetParamId ? shared.mGetParamId("", member, internal) : kNoParam;
        // Unchecked, an unknown member would fall through to the first member's controller:
        // kept out with the layout's mistake logged, no fallback.
        if (id == kNoParam)
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "[LINKED COMPONENT PARAM DISPATCHER] ", name,
                                              ": parameter ", member, " not found, the member is left out");
        ids.push_back(id);
    }
    return new LinkedComponentParamDispatcher(name, shared.mBuilder, ids, mode, Flag(element, "absolute_link"),
                                              Flag(element, "keep_diff"));
}

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher(const std::string& name,
                                                               IParameterControllerGenerator* generator,
                                                               const std::vector<unsigned int>& memberIds,
                                                               UpdateMode mode, bool absoluteLink, bool keepDifference)
    : ISmartComponentListener(name), IViewControlled(generator, KnownIds(memberIds), nullptr), mMemberIds(memberIds),
      mKeepDifference(keepDifference), mUpdateMode(mode), mAbsoluteLink(absoluteLink)
{
    RegisterSignal("lcpd_updateparam", e_void_int_float, &mUpdateSignal);
    RegisterSlot("LinkedComponentParamDispatcherStatus", e_void_int_int,
                 SlotOf<e_void_int_int>([this](int index, int status) { SetStatus(index, status); }));
    RegisterSlot("lcpdParamChanged", e_void_int_float, SlotOf<e_void_int_float>([this](int paramId, float value) {
                     ParamChanged(static_cast<uint32_t>(paramId), value);
                 }));
}

float LinkedComponentParamDispatcher::ValueOf(uint32_t paramId)
{
    // Callers pass known ids only: SetStatus returns early on kNoParam, so such an id never enters
    // the map of linked members.
    return GetParamController(paramId)->GetValue();
}

void LinkedComponentParamDispatcher::SetStatus(int index, int status)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= mMemberIds.size())
    {
        // Outside the family: no member is named, and the first one must not stand in for it.
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Cannot find index ", index,
                                          " on the parameter controller list (size:", mMemberIds.size(), ")");
        return;
    }
    const uint32_t id = mMemberIds[static_cast<size_t>(index)];
    if (id == kNoParam)
        return;
    switch (status)
    {
    // The new master's present value becomes the reference, so the next change is measured from
    // here. It leaves the linked set so that it does not follow itself.
    case 3:
        mMaster = id;
        mReferenceValue = ValueOf(id);
        mLinkedDifferences.erase(id);
        break;
    case 1:
        // Linking a member again keeps its stored difference. With the reference at 0.75 and the
        // member at 0.5, 0.25 is stored.
        if (mLinkedDifferences.count(id) == 0)
            mLinkedDifferences[id] = mReferenceValue - ValueOf(id);
        break;
    case 0:
        mLinkedDifferences.erase(id);
        break;
    default:
        break;
    }
}

void LinkedComponentParamDispatcher::ParamChanged(uint32_t paramId, float value)
{
    if (mMaster == kNoParam || paramId != mMaster)
        return;
    const float old = mReferenceValue;
    // Updated even when nothing is linked, so that a later step starts from the master's latest
    // value.
    mReferenceValue = value;
    if (mLinkedDifferences.empty())
        return;
    // -1 is the initial reference, outside the 0 to 1 range, and yields no movement.
    const float delta = old == -1.0f ? 0.0f : value - old;
    // A copy: an update signal may reach the status slot and change the set while it is walked.
    const std::unordered_map<unsigned int, float> linked = mLinkedDifferences;
    for (const auto& [id, difference] : linked)
    {
        const float current = ValueOf(id);
        // With the master going from 0.5 to 0.75 and a member at 0.25, the relative step gives
        // 0.5. Absolute linking gives 0.75 and takes precedence over keeping the difference, which
        // subtracts the stored value from the new reference.
        float next = current + delta;
        if (mAbsoluteLink)
            next = value;
        else if (mKeepDifference)
            next = mReferenceValue - difference;
        // In relative mode the part cut off here is lost: 0.875 plus 0.25 stops at 1, and the way
        // back by 0.25 ends at 0.75.
        next = std::clamp(next, 0.0f, 1.0f);
        // A member already at its target, or held at a limit, causes no write and no signal.
        if (next == current)
            continue;
        if (mUpdateMode == e_update_signal)
            mUpdateSignal(static_cast<int>(id), next);
        else
            SetParamValueById(id, false, next);
    }
}

void LinkedComponentParamDispatcher::OnParamValueChanged(uint32_t paramId)
{
    // Looked up with find, since operator[] would link a parameter that is not in the map. With
    // the reference at 0.75, a linked member moved to 0.25 now has a difference of 0.5.
    const auto linked = mLinkedDifferences.find(paramId);
    if (linked != mLinkedDifferences.end())
        linked->second = mReferenceValue - ValueOf(paramId);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateLinkedComponentParamDispatcher(const SActionArgs& args)
{
    return LinkedComponentParamDispatcher::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
