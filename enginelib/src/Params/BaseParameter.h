#pragma once

#include "enginelib/src/Params/ParamInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
// A parameter's texts, of which the process-wide description's outlive every parameter made
// from them: a parameter refers to those instead of copying them, so that each further
// instance pays only for its own values. The items always last; a name or unit that does not
// (an instance's own override) is copied.
struct SParamTexts
{
    const std::string& mName;
    bool mNameLasts;
    const std::string& mUnit;
    bool mUnitLasts;
    const std::vector<std::string>& mItems;
};

// What host and internal parameters share: identity, name, items, unit, default, the
// stored value, the changed flag and the listeners. GetValue and SetValue stay with the
// concrete classes.
class BaseParameter : public ParamInterface
{
public:
    // How StoreValueAndNotify announces a stored value.
    enum ENotifyMode : uint8_t
    {
        kNoNotify = 0,
        kNotifyAlways = 1,
        kNotifyIfChanged = 2,
    };

    BaseParameter(uint32_t id, const std::string& displayName, bool hasItems,
                  const std::vector<std::string>& items, const std::string& unit,
                  float defaultValue);
    BaseParameter(uint32_t id, bool hasItems, const SParamTexts& texts, float defaultValue);
    // The texts may be the parameter's own: a copy would point at the source's.
    BaseParameter(const BaseParameter&) = delete;
    BaseParameter& operator=(const BaseParameter&) = delete;
    ~BaseParameter() override = default;

    void AddListener(IParamListener* listener) override;
    bool RemoveListener(IParamListener* listener) override;
    const std::string& GetName() const override { return *mName; }
    uint32_t GetId() const override { return mId; }
    float GetDefaultValue() const override { return mDefaultValue; }
    bool HasItems() const override { return mHasItems; }
    int32_t GetItemCount() const override { return static_cast<int32_t>(mItems->size()); }
    void NotifyListeners(int32_t source) override;
    bool HasListeners() const { return !mListeners.empty(); }
    bool IsListener(IParamListener* listener) const;
    void AttachListener(IParamListener* listener) override { AddListener(listener); }
    bool DetachListener(IParamListener* listener) override { return RemoveListener(listener); }
    void SetName(const std::string& name) override { StoreName(name); }
    void SetDefaultValue(float value) override { mDefaultValue = value; }
    void NotifyListenersWithValue(const ParamValue& value, int32_t source) override;
    bool ReadPublishedFloat(float& out) const override;
    BaseParameter* AsBaseParameter() final { return this; }

    const std::string& GetUnit() const { return *mUnit; }
    void SetUnit(const std::string& unit);
    bool HasChanged() const { return mChanged; }
    const std::vector<std::string>& GetItems() const { return *mItems; }

    // The controller's store-and-announce step: marks the parameter changed when the value
    // differs (data always counts as a change), keeps a copy, hands it to SetValue and
    // notifies as the mode says.
    void StoreValueAndNotify(const ParamValue& value, int32_t source, uint8_t mode);

protected:
    // Message thread: makes the value the one audio-side readers see.
    void PublishValue(const ParamValue& value);
    void PublishFloat(float value)
    {
        mPublishedFloat.store(value, std::memory_order_relaxed);
        mPublishedIsFloat.store(true, std::memory_order_release);
    }
    // From then on the name is the parameter's own copy.
    void StoreName(const std::string& name);

    uint32_t mId;
    bool mHasItems;
    // Each listener once, in the order it came. A parameter has a few at most: a list is
    // searched faster than a hash set is made (its first insert was most of a subscription).
    std::vector<IParamListener*> mListeners;
    // The texts a parameter keeps for itself (a name or unit given to it, texts that do not
    // last): most parameters keep none, so the record is made only for those that do.
    struct SOwnTexts
    {
        std::string mName;
        std::vector<std::string> mItems;
        std::string mUnit;
    };
    SOwnTexts& OwnTexts();
    bool NameIsOwn() const { return mOwn != nullptr && mName == &mOwn->mName; }
    bool UnitIsOwn() const { return mOwn != nullptr && mUnit == &mOwn->mUnit; }

    // Each text points at a lasting one or at the parameter's own copy.
    const std::string* mName;
    const std::vector<std::string>* mItems;
    const std::string* mUnit;
    std::unique_ptr<SOwnTexts> mOwn;
    bool mNotifying = false;
    bool mChanged = false;
    ParamValue mValue;
    float mDefaultValue;

private:
    // What the audio side reads in place of the value record, which the message thread owns.
    std::atomic<float> mPublishedFloat{0.0f};
    std::atomic<bool> mPublishedIsFloat{true};

    // Calls every listener registered when the loop starts and still registered when its
    // turn comes: a listener may remove itself or others (a view rebuilt by the change)
    // without the loop reading freed memory.
    template <class ValueOf>
    void NotifyEach(int32_t source, ValueOf valueOf);
};
} // namespace WrapperLib
