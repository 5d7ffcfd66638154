/*
 * Keeps the parameters in one owning map by id, while two more maps point to the same objects by
 * reserved and mandatory position. Value edits run through SetParamValue, which records the call
 * and then either only tells the listeners or stores, tells them and, for host parameters, records
 * a perform event. The MIDI-learn state lives in ordinary parameters, so switching it takes the
 * same path and shows up in mEvents. Controllers join through RegisterController, which attaches
 * their listener and returns a new source number.
 */
#pragma once

// A small stand-in for the plug-in controller: it owns parameters by id, stores values and
// notifies as the controller does, hands out source numbers by the controller's counter
// and records every edit call in one event list.

#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamId.h"

#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"

#include "basictools/Assert.h"

#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ParamTest
{
// An internal parameter as the controller keeps it: the stored value is the value.
class TestInternalParam : public WrapperLib::BaseParameter
{
public:
    // The base class takes a float default, so a data value passes 0 there and is put in place by
    // the body. That direct assignment notifies nobody.
    TestInternalParam(uint32_t id, const std::string& name, const WrapperLib::ParamValue& initial)
        : BaseParameter(id, name, false, {}, "", initial.IsFloat() ? initial.GetFloat() : 0.0f)
    {
        mValue = initial;
    }
    const WrapperLib::ParamValue& GetValue() override { return mValue; }
    // Does nothing on purpose of the fake: a value changes through StoreValueAndNotify, so a
    // direct SetValue leaves GetValue as it was.
    void SetValue(const WrapperLib::ParamValue&, int32_t) override {}
};

// Ids of the MIDI-learn and mapping state parameters in the fake.
constexpr uint32_t kMidiAssignId = 0x80000002u;
constexpr uint32_t kSelectedForMidiCCId = 0x80000003u;
constexpr uint32_t kMidiAssignmentChangedId = 0x80000004u;
constexpr uint32_t kMapAssignModeOnId = 0x8000000Du;
constexpr uint32_t kMapAssignTargetId = 0x80000011u;
constexpr uint32_t kMacroAssignedChangedId = 0x80000012u;
// This is 2 to the power of 32, one more than the largest 32-bit id and exact as a float, so it
// cannot be mistaken for an id.
constexpr float kNoParamFloat = 4294967296.0f;

class FakeParamManager : public WrapperLib::IParamManager,
                         public JuceKelvoraLib::IMidiAssignmentManager
{
public:
    // withState: the six state parameters exist, all off.
    explicit FakeParamManager(bool withState = true)
    {
        // Without the state parameters, calls that read or set them, such as IsMidiAssignOn, throw
        // std::out_of_range from Param.
        if (!withState)
            return;
        AddReserved(2, std::make_unique<TestInternalParam>(kMidiAssignId, "MIDI Assign", 0.0f));
        AddReserved(3, std::make_unique<TestInternalParam>(
                           kSelectedForMidiCCId, "CurrentParamIdSelectedForMidiCCAssignment",
                           kNoParamFloat));
        AddReserved(4, std::make_unique<TestInternalParam>(
                           kMidiAssignmentChangedId, "ParamIdMidiAssignmentChanged",
                           WrapperLib::ParamValue(nullptr, 24)));
        // The position is the low part of the id: 0x8000000D sits at 13 and 0x80000011 at 17. Keep
        // the two in step when adding one.
        AddMandatory(13, std::make_unique<TestInternalParam>(kMapAssignModeOnId, "MapAssignModeOn", 0.0f));
        AddMandatory(17, std::make_unique<TestInternalParam>(
                             kMapAssignTargetId, "CurrentMapAssignTargetParamId", kNoParamFloat));
        AddMandatory(18, std::make_unique<TestInternalParam>(
                             kMacroAssignedChangedId, "MacroAssignedParamIdChanged",
                             WrapperLib::ParamValue(nullptr, 8)));
    }

    template <class Param>
    Param& Add(std::unique_ptr<Param> param)
    {
        // The reference is taken before ownership moves into the map; the object itself stays at
        // its address. Adding an id a second time destroys the earlier parameter, so references to
        // it, and any entry for it in mReserved or mMandatory, must not be used afterwards.
        Param& added = *param;
        mParams[param->GetId()] = std::move(param);
        return added;
    }

    WrapperLib::BaseParameter& Param(uint32_t id) { return *mParams.at(id); }

    // The edit calls in order: "begin <id>", "set <source> <id> <value>",
    // "perform <id> <value>", "end <id>", "gui-begin <id>", "gui-value <id>", "gui-end <id>",
    // "select <id> <flag> <flag>", "register <id> <source>", "unregister <id>".
    std::vector<std::string> mEvents;

    JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() override { return *this; }
    bool IsMidiAssignOn() override { return Param(kMidiAssignId).GetValue().GetFloat() > 0; }
    bool IsAfterTouchController(int32_t controller) override { return controller == 128; }
    bool IsPitchBendController(int32_t controller) override { return controller == 129; }
    // Controllers 0 to 127 are the plain MIDI ones, and 128 and 129 are the two special ones
    // above, which makes 130 per channel.
    bool CheckAssignmentConfig(unsigned channels, unsigned controllers) override
    {
        return channels == 16 && controllers == 130;
    }
    void SetMidiAssignOn(bool on) override
    {
        SetParamValue(WrapperLib::kSourceProgrammatic, kMidiAssignId, on ? 1.0f : 0.0f);
    }
    uint32_t GetParamIdSelectedForMidiCCAssignment() override { return MIDICCAssignmentParamChanged(); }
    void SetParamIdSelectedForMidiCCAssignment(uint32_t id) override
    {
        // "No parameter" needs its own float value; MIDICCAssignmentParamChanged turns it back
        // into kInvalidParamId. Id 12 is simply stored as 12.0.
        SetParamValue(WrapperLib::kSourceProgrammatic, kSelectedForMidiCCId,
                      id == WrapperLib::kInvalidParamId ? kNoParamFloat : static_cast<float>(id));
    }
    uint32_t GetMidiAssignParamId() override { return kMidiAssignId; }
    uint32_t GetMidiAssignmentChangedParamId() override { return kMidiAssignmentChangedId; }
    std::string GetParamName(uint32_t id) override { return Param(id).GetName(); }

    void SetLastSelectedParameterId(uint32_t id, bool unselect, bool flag,
                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // Only the call is recorded; no selection is kept. Flags print as 1 or 0, so id 5 with
        // true and false gives "select 5 1 0".
        Record("select", id, unselect, flag);
    }
    void ClearSelectedParamIdForMidiAssignment() override
    {
        SetParamValue(WrapperLib::kSourceProgrammatic, kSelectedForMidiCCId, kNoParamFloat);
    }
    uint32_t MIDICCAssignmentParamChanged() override
    {
        const float value = Param(kSelectedForMidiCCId).GetValue().GetFloat();
        // The comparison has to come before the cast, because converting 2 to the power of 32 to
        // uint32_t is undefined.
        return value >= kNoParamFloat ? WrapperLib::kInvalidParamId : static_cast<uint32_t>(value);
    }

    void BeginParamEdit(int32_t, uint32_t id) override { Record("begin", id); }
    void EndParamEdit(int32_t, uint32_t id) override { Record("end", id); }

    int32_t SetParamValue(int32_t source, uint32_t id, const WrapperLib::ParamValue& value) override
    {
        // Recorded before the lookup, so a call with an unknown id leaves its event behind and
        // then throws.
        Record("set", source, id, Text(value));
        WrapperLib::BaseParameter& param = Param(id);
        // A show-only value reaches the listeners but is not stored, and no perform event follows.
        if (source == WrapperLib::kSourceShowOnly)
        {
            param.NotifyListenersWithValue(value, source);
            return 0;
        }
        // Listeners are told even when the value is the same. They run inside this call, so any
        // events they cause stand between "set" and "perform".
        param.StoreValueAndNotify(value, source, WrapperLib::BaseParameter::kNotifyAlways);
        if (WrapperLib::IsVstParamId(id))
            Record("perform", id, Text(param.GetValue()));
        return 0;
    }

    void NotifyGuiValueChanged(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        Record("gui-value", id);
    }
    void NotifyGuiBeginEdit(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        Record("gui-begin", id);
    }
    void NotifyGuiEndEdit(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        Record("gui-end", id);
    }

    int32_t RegisterController(uint32_t id, WrapperLib::IParamListener* listener) override
    {
        // Throws for an unknown id before a source number is used up or an event recorded.
        // Successive registrations get 10, 12, 14 and so on.
        GetParamInterface(id)->AttachListener(listener);
        const int32_t source = mSources.Next();
        Record("register", id, source);
        return source;
    }
    void UnregisterController(uint32_t id, WrapperLib::IParamListener* listener) override
    {
        Record("unregister", id);
        // Unlike registering, an unknown id does not throw here. The second check keeps the end
        // iterator from being dereferenced when SoftAssert returns.
        const auto found = mParams.find(id);
        SoftAssert("internal", found != mParams.end());
        if (found != mParams.end())
            found->second->DetachListener(listener);
    }
    void ChangeRegisteredController(WrapperLib::IParamListener* listener, uint32_t oldId,
                                    uint32_t newId) override
    {
        // A listener that was not attached is only logged, and is still attached to the new
        // parameter. No event is recorded and no source number drawn, so the controller keeps the
        // one it has. Should newId be unknown, the throw comes after the detach and leaves the
        // listener on neither parameter.
        if (!GetParamInterface(oldId)->DetachListener(listener))
            CSingleton<CLog>::Instance()->Log("internal", CLog::kError,
                                              "ChangeRegisteredController: must be registered previously");
        GetParamInterface(newId)->AttachListener(listener);
    }

    WrapperLib::ParamInterface* GetParamInterface(uint32_t id) override
    {
        const auto found = mParams.find(id);
        if (found == mParams.end())
            throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
        return found->second.get();
    }
    // The instrument's own internal parameters by position: none here.
    WrapperLib::ParamInterface* GetInternalParam(int32_t, int32_t) override { return nullptr; }
    // Returns null for an unknown position or a slot other than 0, whereas
    // GetReservedInternalParam throws in the same cases.
    WrapperLib::ParamInterface* GetMandatoryParam(int32_t index, int32_t slot) override
    {
        const auto found = mMandatory.find(index);
        return slot == 0 && found != mMandatory.end() ? found->second : nullptr;
    }
    WrapperLib::ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) override
    {
        const auto found = mReserved.find(index);
        if (slot != 0 || found == mReserved.end())
            throw std::out_of_range("ParamInterface for reserved internal " +
                                    std::to_string(index) + " not found");
        return found->second;
    }

    bool IsPresetLoading() const override { return false; }
    bool IsRestoringState() const override { return false; }
    WrapperLib::FeedbackRingBuffer* GetFeedbackStream(uint32_t slot, int32_t index) override
    {
        const auto found = mStreams.find({slot, index});
        return found == mStreams.end() ? nullptr : found->second;
    }

    // The stream records by (slot, index); not owned.
    std::map<std::pair<uint32_t, int32_t>, WrapperLib::FeedbackRingBuffer*> mStreams;

    // Data is reduced to its size, such as "data:24", so events do not show a difference in its
    // bytes. Floats use the stream's default format: 1.0 becomes "1" and 0.25 stays "0.25".
    static std::string Text(const WrapperLib::ParamValue& value)
    {
        if (value.IsData())
            return "data:" + std::to_string(value.GetSize());
        std::ostringstream text;
        text << value.GetFloat();
        return text.str();
    }

private:
    template <class... Parts>
    void Record(const char* what, const Parts&... parts)
    {
        // The parts follow in argument order, each after one space: "begin" with id 5 gives "begin
        // 5".
        std::ostringstream event;
        event << what;
        ((event << ' ' << parts), ...);
        mEvents.push_back(event.str());
    }

    void AddReserved(int32_t index, std::unique_ptr<TestInternalParam> param)
    {
        mReserved[index] = &Add(std::move(param));
    }
    void AddMandatory(int32_t index, std::unique_ptr<TestInternalParam> param)
    {
        mMandatory[index] = &Add(std::move(param));
    }

    // The owner of the parameters; the two maps below hold plain pointers into it.
    std::map<uint32_t, std::unique_ptr<WrapperLib::BaseParameter>> mParams;
    std::map<int32_t, WrapperLib::ParamInterface*> mReserved;
    std::map<int32_t, WrapperLib::ParamInterface*> mMandatory;
    WrapperLib::ControllerSourceCounter mSources;
};
} // namespace ParamTest
