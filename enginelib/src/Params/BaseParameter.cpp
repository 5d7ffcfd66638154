/*
 * Keeps the texts, listeners and published value that concrete parameters share. Texts are reached
 * through pointers, either to strings that outlast the parameter or to its own copy, made on first
 * need. A stored value goes to SetValue, then to two atomics for audio-side readers, then to the
 * listeners.
 */
#include "enginelib/src/Params/BaseParameter.h"

#include "enginelib/src/Params/IParamListener.h"

#include "basictools/Log.h"

#include <algorithm>

namespace WrapperLib
{
BaseParameter::BaseParameter(uint32_t id, const std::string& displayName, bool hasItems,
                             const std::vector<std::string>& items, const std::string& unit,
                             float defaultValue)
    : mId(id), mHasItems(hasItems),
      mOwn(std::make_unique<SOwnTexts>(SOwnTexts{displayName, items, unit})), mDefaultValue(defaultValue)
{
    // Set in the body: the pointers are declared before mOwn and would be initialised while it is
    // still empty.
    mName = &mOwn->mName;
    mItems = &mOwn->mItems;
    mUnit = &mOwn->mUnit;
    mPublishedFloat.store(defaultValue);
}

BaseParameter::BaseParameter(uint32_t id, bool hasItems, const SParamTexts& texts, float defaultValue)
    : mId(id), mHasItems(hasItems), mName(&texts.mName), mItems(&texts.mItems), mUnit(&texts.mUnit),
      mDefaultValue(defaultValue)
{
    // The pointers hold the strings' addresses, so the texts record itself may go after the call;
    // the items are never copied and must outlive the parameter.
    if (!texts.mNameLasts)
    {
        OwnTexts().mName = texts.mName;
        mName = &mOwn->mName;
    }
    if (!texts.mUnitLasts)
    {
        OwnTexts().mUnit = texts.mUnit;
        mUnit = &mOwn->mUnit;
    }
    mPublishedFloat.store(defaultValue);
}

BaseParameter::SOwnTexts& BaseParameter::OwnTexts()
{
    if (mOwn == nullptr)
        mOwn = std::make_unique<SOwnTexts>();
    return *mOwn;
}

void BaseParameter::StoreName(const std::string& name)
{
    OwnTexts().mName = name;
    mName = &mOwn->mName;
}

void BaseParameter::SetUnit(const std::string& unit)
{
    OwnTexts().mUnit = unit;
    mUnit = &mOwn->mUnit;
}

void BaseParameter::PublishValue(const ParamValue& value)
{
    if (value.IsFloat())
        mPublishedFloat.store(value.GetFloat(), std::memory_order_relaxed);
    // Stored last, so a reader that sees it true through the acquire in ReadPublishedFloat also
    // sees the float. A non-float keeps the old float, but readers then get false.
    mPublishedIsFloat.store(value.IsFloat(), std::memory_order_release);
}

bool BaseParameter::ReadPublishedFloat(float& out) const
{
    if (!mPublishedIsFloat.load(std::memory_order_acquire))
        return false;
    out = mPublishedFloat.load(std::memory_order_relaxed);
    return true;
}

bool BaseParameter::IsListener(IParamListener* listener) const
{
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

void BaseParameter::AddListener(IParamListener* listener)
{
    if (!IsListener(listener))
        mListeners.push_back(listener);
}

bool BaseParameter::RemoveListener(IParamListener* listener)
{
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found != mListeners.end())
    {
        mListeners.erase(found);
        return true;
    }
    CSingleton<CLog>::Instance()->Log("internal", CLog::kWarning,
                                      "could not find listener to remove ", LOG_SOURCE, " [ ",
                                      "RemoveListener", " ] ");
    return false;
}

template <class ValueOf>
void BaseParameter::NotifyEach(int32_t source, ValueOf valueOf)
{
    // A listener may set off another notification; the inner one restores true and leaves the
    // outer one's flag standing.
    const bool wasNotifying = mNotifying;
    mNotifying = true;
    if (mListeners.size() == 1)
    {
        // The usual case: one GUI controller or action, no copy needed.
        mListeners.front()->ParamChangedNotification(mId, valueOf(), source);
    }
    else if (!mListeners.empty())
    {
        // A listener may remove itself or another one as it is told.
        const std::vector<IParamListener*> snapshot(mListeners);
        // A listener added meanwhile waits for the next notification. valueOf runs at each turn,
        // so through NotifyListeners a later listener gets what GetValue returns by then.
        for (IParamListener* listener : snapshot)
            if (IsListener(listener))
                listener->ParamChangedNotification(mId, valueOf(), source);
    }
    mNotifying = wasNotifying;
}

void BaseParameter::NotifyListeners(int32_t source)
{
    NotifyEach(source, [this]() -> const ParamValue& { return GetValue(); });
}

void BaseParameter::NotifyListenersWithValue(const ParamValue& value, int32_t source)
{
    NotifyEach(source, [&value]() -> const ParamValue& { return value; });
}

void BaseParameter::StoreValueAndNotify(const ParamValue& value, int32_t source, uint8_t mode)
{
    // Must come before mValue is overwritten: 0.5 over 0.5 leaves the flag as it was, 0.7 over 0.5
    // sets it.
    mChanged = mChanged || value.IsData() || mValue.IsData() ||
               value.GetFloat() != mValue.GetFloat();
    mValue = value;
    SetValue(value, source);
    // Publishes what the concrete class reports after SetValue, not the value passed in.
    PublishValue(GetValue());
    if (mode == kNotifyAlways || (mode == kNotifyIfChanged && mChanged))
        NotifyListeners(source);
}
} // namespace WrapperLib
