/*
 * Holds a parameter's texts, value and listeners, and carries each stored value to those who need
 * it. StoreValueAndNotify records the value, publishes it through two atomics that
 * ReadPublishedFloat reads without touching the value itself, and then calls the listeners if the
 * mode asks for it. Name, unit and items are reached through pointers, which lead either to the
 * object's own copies or to texts kept elsewhere.
 */
#include "wrapperlib/src/Params/BaseParameter.h"

#include "wrapperlib/src/Params/IParamListener.h"

#include "basictools/Log.h"

namespace WrapperLib
{
BaseParameter::BaseParameter(uint32_t id, const std::string& displayName, bool hasItems,
                             const std::vector<std::string>& items, const std::string& unit,
                             float defaultValue)
    : mId(id), mHasItems(hasItems), mName(&mOwnName), mOwnName(displayName), mItems(&mOwnItems),
      mOwnItems(items), mUnit(&mOwnUnit), mOwnUnit(unit), mDefaultValue(defaultValue)
{
    mPublishedFloat.store(defaultValue);
}

// The items are referenced without a copy, so texts.mItems must outlive the parameter; name and
// unit are referenced only when their flags say that they last.
BaseParameter::BaseParameter(uint32_t id, bool hasItems, const SParamTexts& texts, float defaultValue)
    : mId(id), mHasItems(hasItems), mName(&mOwnName), mItems(&texts.mItems), mUnit(&mOwnUnit),
      mDefaultValue(defaultValue)
{
    if (texts.mNameLasts)
        mName = &texts.mName;
    else
        mOwnName = texts.mName;
    if (texts.mUnitLasts)
        mUnit = &texts.mUnit;
    else
        mOwnUnit = texts.mUnit;
    mPublishedFloat.store(defaultValue);
}

void BaseParameter::StoreName(const std::string& name)
{
    mOwnName = name;
    mName = &mOwnName;
}

void BaseParameter::SetUnit(const std::string& unit)
{
    mOwnUnit = unit;
    mUnit = &mOwnUnit;
}

void BaseParameter::PublishValue(const ParamValue& value)
{
    if (value.IsFloat())
        mPublishedFloat.store(value.GetFloat(), std::memory_order_relaxed);
    // Released after the float is written: a reader that sees true here also sees that float or a
    // newer one. A value that is not a float only clears the flag.
    mPublishedIsFloat.store(value.IsFloat(), std::memory_order_release);
}

bool BaseParameter::ReadPublishedFloat(float& out) const
{
    if (!mPublishedIsFloat.load(std::memory_order_acquire))
        return false;
    out = mPublishedFloat.load(std::memory_order_relaxed);
    return true;
}

void BaseParameter::AddListener(IParamListener* listener)
{
    mListeners.insert(listener);
}

bool BaseParameter::RemoveListener(IParamListener* listener)
{
    if (mListeners.erase(listener) != 0)
        return true;
    CSingleton<CLog>::Instance()->Log("internal", CLog::kWarning,
                                      "could not find listener to remove ", LOG_SOURCE, " [ ",
                                      "RemoveListener", " ] ");
    return false;
}

template <class ValueOf>
void BaseParameter::NotifyEach(int32_t source, ValueOf valueOf)
{
    // A listener may set the parameter again; restoring the previous state keeps the inner round
    // from clearing the flag of the outer one.
    const bool wasNotifying = mNotifying;
    mNotifying = true;
    if (mListeners.size() == 1)
    {
        // The usual case: one GUI controller or action, no copy needed.
        (*mListeners.begin())->ParamChangedNotification(mId, valueOf(), source);
    }
    else if (!mListeners.empty())
    {
        // Callbacks may add or remove listeners, so the loop runs over a copy. The lookup skips
        // those removed meanwhile; those added wait for the next round.
        const std::vector<IParamListener*> snapshot(mListeners.begin(), mListeners.end());
        for (IParamListener* listener : snapshot)
            if (mListeners.count(listener) != 0)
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
    // Compared before mValue is overwritten. Data counts as a change without comparison, and an
    // earlier change stays noted: 0.2 to 0.5 without notification, then 0.5 again with
    // kNotifyIfChanged, still notifies.
    mChanged = mChanged || value.IsData() || mValue.IsData() ||
               value.GetFloat() != mValue.GetFloat();
    mValue = value;
    SetValue(value, source);
    PublishValue(GetValue());
    if (mode == kNotifyAlways || (mode == kNotifyIfChanged && mChanged))
        NotifyListeners(source);
}
} // namespace WrapperLib
