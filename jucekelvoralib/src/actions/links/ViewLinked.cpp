#include "jucekelvoralib/src/actions/links/ViewLinked.h"
#include "jucekelvoralib/src/actions/links/LinkValues.h"
#include "jucekelvoralib/src/actions/ActionParameters.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <type_traits>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
const char* const kResettableTooBig = "[ViewLinked] Resettable idx bigger than param list size.";

// A decimal number at the start of the text, as the layout's lists write them; 0 when the
// text does not begin with one. False when the number has no 64-bit value.
bool ReadDecimal(std::string_view text, int64_t& value)
{
    value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        return false;
    if (error != std::errc())
        value = 0;
    return true;
}

// Clears a flag on every way out, unless the object went with the call.
class SUpdating
{
public:
    explicit SUpdating(bool& flag) : mFlag(flag) { mFlag = true; }
    ~SUpdating() { mFlag = false; }
    SUpdating(const SUpdating&) = delete;
    SUpdating& operator=(const SUpdating&) = delete;

private:
    bool& mFlag;
};
} // namespace

ViewLinked::ViewLinked(const std::string& name, IPresetManager* presets, IParameterControllerGenerator* generator,
                       const std::vector<uint32_t>& paramIds, SynchronousMode mode)
    : ISmartComponentListener(name), IViewControlled(generator, paramIds, nullptr), mPresetManager(presets),
      mLinkedParamIds(paramIds), mMode(mode)
{
    RegisterSignal("IsLinkedAlready", e_void_int, &mIsLinkedAlready);
    RegisterSlot("CheckLink", e_void_int_int, SlotOf<e_void_int_int>([this](int idx, int state) {
                     if (mIgnoreUpdatesCondition && idx == mConditionIdx)
                         mConditionMet = state != 0;
                 }));
    RegisterSlot("Parameter_NotifyIdx", e_void_int_int, SlotOf<e_void_int_int>([this](int position, int active) {
                     Guarded("Parameter_NotifyIdx", [&] { SetParamActive(position, active > 0); });
                 }));
    RegisterSlot("ToggleLinkedViewActive", e_void_int, SlotOf<e_void_int>([this](int value) {
                     Guarded("ToggleLinkedViewActive", [&] { SetLinkActive(value); });
                 }));
    for (size_t i = 0; i < mControlledParams.size(); ++i)
        SetParamActive(static_cast<int32_t>(i), true);
}

ViewLinked::SynchronousMode ViewLinked::GetSynchronousModeFromXml(const XmlTools::Node* element)
{
    const XmlTools::Attribute* attribute = Own(element, "mode");
    if (attribute == nullptr)
        return SynchronousMode::kNotified;
    const std::string text = ValueOf(attribute);
    if (text == "notified")
        return SynchronousMode::kNotified;
    if (text == "increasing")
        return SynchronousMode::kIncreasing;
    if (text == "discrete-increasing")
        return SynchronousMode::kDiscreteIncreasing;
    throw CException("Unknown mode " + text + " for ViewLinked", __FILE__, __LINE__);
}

template <class T>
T* ViewLinked::CreateVL(const XmlTools::Node* element, const std::string& name, IPresetManager* presets,
                        SShared& shared)
{
    constexpr bool kControlled = std::is_same_v<T, ViewLinkedControlled>;
    // Checked before anything reads the element.
    if (element == nullptr)
        throw CException("Rapid xml node must not be null : " + std::string(__FILE__) + ":" + std::to_string(__LINE__),
                         __FILE__, __LINE__);
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(element, name, shared);
    std::vector<uint32_t> ids = record.mParamIds;
    const uint32_t mainId = record.mParamId;
    if (kControlled)
    {
        if (mainId == ActionParameters::kNoParam || (!ids.empty() && ids.front() == mainId))
            throw CException("ViewLinkedControlled requires a paramId", __FILE__, __LINE__);
        // Kept in both lists, the controller positions would no longer match the linked ones.
        if (std::find(ids.begin(), ids.end(), mainId) != ids.end())
            throw CException("ViewLinkedControlled " + name + ": the controlling parameter is also linked", __FILE__,
                             __LINE__);
        ids.push_back(mainId);
    }
    const SynchronousMode mode = GetSynchronousModeFromXml(element);
    bool startUnlinked = false;
    if (const XmlTools::Attribute* attribute = Own(element, "start-as-unlinked"))
        startUnlinked = XmlTools::GetBoolAttribute(attribute, LayoutXml::NameOf(element));

    std::unique_ptr<T> link(new T(name, presets, shared.mBuilder, ids, mode));
    link->SetLinkActive(startUnlinked ? 0 : 1);
    const size_t linkedCount = kControlled ? ids.size() - 1 : ids.size();
    link->ReadOptions(element, name, linkedCount);
    if constexpr (kControlled)
    {
        link->mControlParamId = mainId;
        link->mLinkedParamIds.pop_back();
    }
    return link.release();
}

template ViewLinked* ViewLinked::CreateVL<ViewLinked>(const XmlTools::Node*, const std::string&, IPresetManager*,
                                                      SShared&);
template ViewLinkedControlled* ViewLinked::CreateVL<ViewLinkedControlled>(const XmlTools::Node*, const std::string&,
                                                                          IPresetManager*, SShared&);

void ViewLinked::ReadOptions(const XmlTools::Node* element, const std::string& name, size_t linkedCount)
{
    if (const XmlTools::Attribute* attribute = Own(element, "link-affinity"))
    {
        const std::string text = ValueOf(attribute);
        if (text == "min")
            mAffinity = Affinity::kMin;
        else if (text == "max")
            mAffinity = Affinity::kMax;
        else if (text == "reset")
            mAffinity = Affinity::kReset;
        else
            throw CException("Unknown affinity " + text + " for ViewLinked", __FILE__, __LINE__);
    }

    if (mMode == SynchronousMode::kDiscreteIncreasing)
        for (const SControlledParam& entry : mControlledParams)
            if (entry.mController == nullptr || !entry.mController->HasItems())
                throw CException("Trying to use the discrete inscreasing mode with non discrete parameters", __FILE__,
                                 __LINE__);

    // The flags name linked parameters only: the controlling one is not among them.
    std::vector<uint8_t> flags(linkedCount, 0);
    if (const XmlTools::Attribute* attribute = Own(element, "rst-on-unlink"))
    {
        const std::string text = ValueOf(attribute);
        std::vector<std::string> pieces;
        if (!text.empty())
            StringUtils::Split(text, pieces, ";", true, linkedCount + 1);
        // At most one position per parameter: a long text is refused before it is read.
        if (pieces.size() > linkedCount)
            throw CException(kResettableTooBig, __FILE__, __LINE__);
        for (const std::string& piece : pieces)
        {
            int64_t position = 0;
            if (!ReadDecimal(piece, position) || position < 0 || static_cast<uint64_t>(position) >= linkedCount)
                throw CException(kResettableTooBig, __FILE__, __LINE__);
            flags[static_cast<size_t>(position)] = 1;
        }
    }
    mResetOnUnlink = std::move(flags);

    if (const XmlTools::Attribute* attribute = Own(element, "ignore-updates-condition"))
    {
        int64_t value = 0;
        ReadDecimal(ValueOf(attribute), value);
        const XmlTools::Attribute* idx = Own(element, "idx");
        if (idx == nullptr)
            throw CException("[ViewLinked] " + name +
                                 " have ignore-updates-condition attribute set to 1 but no idx is set. ",
                             __FILE__, __LINE__);
        mIgnoreUpdatesCondition = value == 1;
        int64_t condition = 0;
        ReadDecimal(ValueOf(idx), condition);
        mConditionIdx = static_cast<int>(std::clamp<int64_t>(condition, INT32_MIN, INT32_MAX));
    }
}

void ViewLinked::SetLinkActive(int value)
{
    const bool active = value > 0;
    if (active == mIsActive)
        return;
    mIsActive = active;
    if (!active)
        for (size_t i = 0; i < mResetOnUnlink.size() && i < mLinkedParamIds.size(); ++i)
            if (mResetOnUnlink[i] != 0)
                SetParamValueById(mLinkedParamIds[i], false, GetParamController(mLinkedParamIds[i])->GetDefaultValue());

    // Copies: the writes below may come back here.
    const std::vector<uint32_t> linked = mLinkedParamIds;
    switch (mAffinity)
    {
    case Affinity::kMin:
    case Affinity::kMax:
    {
        std::vector<std::pair<uint32_t, float>> values;
        values.reserve(linked.size());
        for (uint32_t id : linked)
            values.emplace_back(id, GetParamValue(id));
        const bool ascending = mAffinity == Affinity::kMin;
        std::stable_sort(values.begin(), values.end(), [ascending](const auto& a, const auto& b) {
            return ascending ? a.second < b.second : a.second > b.second;
        });
        for (const auto& entry : values)
            Propagate(entry.first);
        break;
    }
    case Affinity::kReset:
        for (uint32_t id : linked)
            SetParamValueById(id, true, GetParamController(id)->GetDefaultValue());
        break;
    case Affinity::kNone:
        for (uint32_t id : linked)
            Propagate(id);
        break;
    }
    if (mIgnoreUpdatesCondition)
        mIsLinkedAlready(mConditionIdx);
}

void ViewLinked::OnParamValueChanged(uint32_t paramId)
{
    Guarded("update", [&] { Propagate(paramId); });
}

void ViewLinked::Propagate(uint32_t paramId)
{
    if (!mIsActive || (mIgnoreUpdatesCondition && mConditionMet) || mUpdating)
        return;
    if (mPresetManager != nullptr && mPresetManager->IsPresetLoading())
        return;
    SUpdating updating(mUpdating);

    const int32_t k = GetParamIdxFromId(paramId);
    CSingleton<CLog>::Instance()->Log("gui", CLog::kInfo, "Update view for param ", paramId, ", (idx:", k,
                                      ") on component ", mListenerName);
    if (k < 0 || static_cast<size_t>(k) >= mControlledParams.size() || !IsParamActive(k))
        return;
    IParameterController* changed = GetParamController(paramId);
    const float value = changed->GetValue();
    const int32_t changedItem = mMode == SynchronousMode::kDiscreteIncreasing ? changed->GetItemIndex() : 0;
    const size_t count = std::min(mLinkedParamIds.size(), mControlledParams.size());
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t position = static_cast<int32_t>(i);
        // The entry's own controller: no search by id for each of the list.
        IParameterController* controller = mControlledParams[i].mController;
        if (controller == nullptr)
            continue;
        switch (mMode)
        {
        case SynchronousMode::kNotified:
            if (position != k && mControlledParams[i].mIsActive && ValuesDiffer(controller->GetValue(), value))
                controller->SetValue(value, true);
            break;
        case SynchronousMode::kIncreasing:
        {
            const float current = controller->GetValue();
            if ((position > k && !(current >= value)) || (position < k && current > value))
                controller->SetValue(value, true);
            break;
        }
        case SynchronousMode::kDiscreteIncreasing:
        {
            const int32_t item = controller->GetItemIndex();
            const int32_t items = controller->GetItemCount();
            const float ratio =
                items == 0 ? 1.0f : std::clamp(static_cast<float>(changedItem) / static_cast<float>(items), 0.0f, 1.0f);
            if ((position > k && item < changedItem) || (position < k && item > changedItem))
                controller->SetValue(ratio, true);
            break;
        }
        }
    }
}

void ViewLinkedControlled::OnParamValueChanged(uint32_t paramId)
{
    if (mUpdating)
        return;
    Guarded("update", [&] {
        if (paramId != mControlParamId)
        {
            Propagate(paramId);
            return;
        }
        // The steps of the switch are undone in the order they were made.
        if (IParameterControllerGenerator* generator = GetGenerator())
            if (IPresetManager* presets = generator->GetPresetManager())
                if (IPresetManager::IUndoSystem* undo = presets->GetUndoSystem())
                    undo->SetReverseUndoOrder(false);
        SetLinkActive(GetParamValue(mControlParamId) > 0.0f ? 1 : 0);
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateViewLinked(const SActionArgs& args)
{
    return ViewLinked::CreateVL<ViewLinked>(args.mElement, args.mTitle, args.mPresetManager, *args.mShared);
}

ISmartComponentListener* CreateViewLinkedControlled(const SActionArgs& args)
{
    return ViewLinked::CreateVL<ViewLinkedControlled>(args.mElement, args.mTitle, args.mPresetManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
