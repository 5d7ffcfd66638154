/*
 * Gives action tests a controller that runs without a plug-in: parameters and descriptors are real
 * enough to be looked up and changed, while calls to outer services are recorded or answered with
 * nothing. A test adds parameters through the controller double, creates actions from XML text or
 * a description file, changes values and then reads parameters, events or log lines. The
 * descriptor tables and the resource folders are process-wide, so the fixture prepares them before
 * the controller exists. Actions hold on to the controller and must be destroyed before it, which
 * the fixture's TearDown takes care of.
 */
#pragma once

// Action tests: a controller double with descriptor tables, parameters and recorded calls,
// small XML fixtures parsed from text and written to a temporary resources folder.

#include "../../enginelib/Params/DescriptorTestSupport.h"
#include "../../enginelib/Params/FakeParamManager.h"

#include "wrapperlib/src/actions/ActionDescription.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "SamplesManagerWithoutSamples.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ActionTest
{
using WrapperLib::ParamValue;

// Remembers the instrument index it was created for and counts refreshes, so a test can tell which
// manager it holds and whether that manager was asked to announce its samples.
class FakeSamplesManager : public TestStubs::SamplesManagerWithoutSamples
{
public:
    explicit FakeSamplesManager(int32_t instrumentIndex) : mInstrumentIndex(instrumentIndex) {}
    std::string GetSampleName(const void*, uint64_t) const override { return {}; }
    void RefreshSampleStates() override { ++mRefreshes; }
    int32_t mInstrumentIndex;
    int mRefreshes = 0;
};

// Records who joins and who leaves, in call order. It owns none of the managers, so a recorded
// pointer can outlast its object and is then good only for comparing addresses.
class FakePopup : public JuceKelvoraLib::ISampleMissingPopup
{
public:
    void AddSamplesManager(JuceKelvoraLib::ISamplesManager* manager) override { mAdded.push_back(manager); }
    void RemoveComponent(JuceKelvoraLib::ISamplesManager* manager) override { mRemoved.push_back(manager); }
    std::vector<JuceKelvoraLib::ISamplesManager*> mAdded;
    std::vector<JuceKelvoraLib::ISamplesManager*> mRemoved;
};

// The controller's services over the parameter double: descriptors of instrument 0 in slot
// 0, per-instance overrides through the descriptor view, every extra call recorded in
// mEvents beside the parameter manager's own events.
class FakeBaseController : public ParamTest::FakeParamManager, public WrapperLib::IBaseController
{
public:
    // The proxy's 3 matches the length of mSlots, so slots 0 to 2 have both a descriptor view and
    // an action record.
    FakeBaseController() : ParamTest::FakeParamManager(false), mProxy(3) {}

    // Slot s shows instrument s.
    WrapperLib::InstrumentParamDesc& Table(uint32_t slot = 0)
    {
        // The table has to exist before At is called. For slot 2 this ensures three tables, and
        // the proxy is then switched to instrument 2. Slot 0 keeps the instrument the proxy starts
        // with, and a slot already showing the right one is not set again.
        WrapperLib::InstrumentParamDescArray::Instance()->EnsureCount(slot + 1);
        if (slot != 0 && mProxy.GetInstrumentIndexForSlot(slot) != static_cast<int32_t>(slot))
            mProxy.SetInstrumentIndexForSlot(slot, static_cast<int32_t>(slot));
        return WrapperLib::InstrumentParamDescArray::Instance()->At(slot);
    }

    // Appends the descriptor to the slot's instrument and creates its parameter holding its
    // default value (or the given one); returns the full id.
    uint32_t AddParam(WrapperLib::ParamDescriptor descriptor, bool isVst = false,
                      const ParamValue* initial = nullptr, uint32_t slot = 0)
    {
        // A descriptor without a display name shows its plain name.
        if (descriptor.mDisplayName.empty())
            descriptor.mDisplayName = descriptor.mName;
        WrapperLib::InstrumentParamDesc& table = Table(slot);
        // Read before the descriptor is appended, when the count equals the index the new entry
        // will get: with two internal parameters present, the third gets index 2. VST and internal
        // parameters are counted separately.
        const uint32_t index = isVst ? table.GetVstParamCount() : table.GetInternalParamCount();
        // Value and name are copied now because the descriptor is moved into the table below and
        // must not be read after that.
        const ParamValue value = initial != nullptr ? *initial : descriptor.mDefaultValue;
        const std::string name = descriptor.mName;
        if (isVst)
            table.AddVstParamDescriptor(std::move(descriptor));
        else
            table.AddInternalParamDescriptor(std::move(descriptor));
        // The id is built from the same slot, index and kind as the table entry, so a lookup
        // through the descriptors and one through the parameter manager meet at the same
        // parameter.
        const uint32_t id = WrapperLib::BuildParamId(slot, index, isVst);
        Add(std::make_unique<ParamTest::TestInternalParam>(id, name, value));
        return id;
    }

    // A discrete parameter with the given items.
    uint32_t AddList(const std::string& name, const std::vector<std::string>& items, float initial = 0.0f,
                     bool isVst = false)
    {
        WrapperLib::ParamDescriptor descriptor = DescTest::Named(name);
        // The list comes from slot 0's table, the same table AddParam appends to when no slot is
        // given. The descriptor holds just a pointer to it.
        WrapperLib::ItemList* list = Table().CreateItemList();
        list->mTexts = items;
        descriptor.mItemList = list;
        descriptor.mHasItems = true;
        const ParamValue value(initial);
        return AddParam(std::move(descriptor), isVst, &value);
    }

    uint32_t AddFloat(const std::string& name, float initial = 0.0f, bool isVst = false)
    {
        // AddParam copies the value behind the pointer before it returns, so a local variable is
        // enough.
        const ParamValue value(initial);
        return AddParam(DescTest::Named(name), isVst, &value);
    }

    float Value(uint32_t id) { return Param(id).GetValue().GetFloat(); }
    std::vector<std::string> TakeEvents()
    {
        // Swapping with an empty vector also clears the record, so the next call returns only what
        // happened since this one.
        std::vector<std::string> events;
        events.swap(mEvents);
        return events;
    }

    // The parameter manager's operations, one implementation for both bases.
    JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() override
    {
        // The base class has to be named here and in the forwards below: an unqualified call would
        // dispatch back to this override and never end.
        return FakeParamManager::GetMidiAssignmentManager();
    }
    void SetLastSelectedParameterId(uint32_t id, bool unselect, bool flag,
                                    JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override
    {
        FakeParamManager::SetLastSelectedParameterId(id, unselect, flag, view);
    }
    void ClearSelectedParamIdForMidiAssignment() override {}
    // The invalid id tells the caller that no parameter is affected.
    uint32_t MIDICCAssignmentParamChanged() override { return WrapperLib::kInvalidParamId; }
    void BeginParamEdit(int32_t source, uint32_t id) override { FakeParamManager::BeginParamEdit(source, id); }
    void EndParamEdit(int32_t source, uint32_t id) override { FakeParamManager::EndParamEdit(source, id); }
    int32_t SetParamValue(int32_t source, uint32_t id, const ParamValue& value) override
    {
        return FakeParamManager::SetParamValue(source, id, value);
    }
    void NotifyGuiValueChanged(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled* c) override
    {
        FakeParamManager::NotifyGuiValueChanged(id, c);
    }
    void NotifyGuiBeginEdit(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled* c) override
    {
        FakeParamManager::NotifyGuiBeginEdit(id, c);
    }
    void NotifyGuiEndEdit(uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled* c) override
    {
        FakeParamManager::NotifyGuiEndEdit(id, c);
    }
    int32_t RegisterController(uint32_t id, WrapperLib::IParamListener* listener) override
    {
        return FakeParamManager::RegisterController(id, listener);
    }
    // The counter belongs to this controller, so ids handed out by one double do not depend on
    // what another test did.
    int32_t NewSourceId() override { return mSources.Next(); }
    void UnregisterController(uint32_t id, WrapperLib::IParamListener* listener) override
    {
        FakeParamManager::UnregisterController(id, listener);
    }
    void ChangeRegisteredController(WrapperLib::IParamListener* listener, uint32_t oldId,
                                    uint32_t newId) override
    {
        FakeParamManager::ChangeRegisteredController(listener, oldId, newId);
    }
    WrapperLib::ParamInterface* GetParamInterface(uint32_t id) override
    {
        return FakeParamManager::GetParamInterface(id);
    }
    WrapperLib::ParamInterface* GetInternalParam(int32_t index, int32_t slot) override
    {
        return FakeParamManager::GetInternalParam(index, slot);
    }
    WrapperLib::ParamInterface* GetMandatoryParam(int32_t index, int32_t slot) override
    {
        return FakeParamManager::GetMandatoryParam(index, slot);
    }
    WrapperLib::ParamInterface* GetReservedInternalParam(int32_t index, int32_t slot) override
    {
        return FakeParamManager::GetReservedInternalParam(index, slot);
    }
    // One flag answers both this and IsPresetManagerLoading, so a test cannot make the two differ.
    bool IsPresetLoading() const override { return mPresetLoading; }
    bool IsRestoringState() const override { return mRestoringState; }

    // The controller's own services.
    void LocateDescriptionFiles(const std::string&) override {}
    WrapperLib::InstrumentParamDescProxy& GetDescProxy() override { return mProxy; }
    // Null unless a test sets it, so by default actions run without an undo system. The controller
    // does not own the object.
    WrapperLib::UndoSystem* GetUndoSystem() override { return mUndo; }
    void ExecuteSpecialCommand(int32_t source, uint32_t id, const ParamValue& value, int32_t force) override
    {
        // The command is recorded, not carried out: no parameter changes. The text holds source,
        // id, value and force in that order.
        mEvents.push_back("special " + std::to_string(source) + " " + std::to_string(id) + " " +
                          Text(value) + " " + std::to_string(force));
    }
    float GetParamValue(uint32_t id) override { return Param(id).GetValue().GetFloat(); }
    void GetParamData(uint32_t id, uint64_t& size, const void*& data, bool& modified) override
    {
        Param(id).GetValue().GetDataPointer(data, size);
        // Data is reported as unmodified whatever was set before.
        modified = false;
    }
    bool IsPresetManagerLoading() const override { return mPresetLoading; }
    bool IsBuildingInterface(uint32_t slot) const override { return slot == mBuildingSlot; }

    void SetParamName(uint32_t id, const std::string& name) override
    {
        // Name and unit go to the descriptor view as well as to the parameter, so both sources
        // give the same answer. The default value above all lives in the parameter only, and the
        // mapping in the proxy only.
        mProxy.SetNameOverride(id, name);
        Param(id).SetName(name);
    }
    void SetParamDefaultValue(uint32_t id, float value) override { Param(id).SetDefaultValue(value); }
    void SetParamMapping(uint32_t id, const MappingTools::PotardMapping& mapping) override
    {
        mProxy.SetParamMapping(id, mapping);
    }
    void SetParamUnit(uint32_t id, const std::string& unit) override
    {
        mProxy.SetParamUnit(id, unit);
        Param(id).SetUnit(unit);
    }

    WrapperLib::ParamIdFromName GetFunParamNameToId(uint32_t slot) override
    {
        // The name is looked up at each call, so parameters added after the function was handed
        // out are found too. The function holds a pointer to this controller and must not be used
        // once the controller is gone. An unknown name gives kInvalidParamId, not 0, which could
        // be a real id.
        return [this, slot](const std::string& name) -> unsigned {
            uint32_t id = 0;
            return mProxy.FindSlotParamIdByName(slot, name, id) ? id : WrapperLib::kInvalidParamId;
        };
    }
    void BuildActionsNode(uint32_t slot, const XmlTools::Node* node,
                          JuceKelvoraLib::DeclarativeUI::SShared& shared) override
    {
        // Copied before the build starts, so a test can see which slot index was passed on even
        // when the build throws.
        mLastShared = shared;
        // The slot must be 0 to 2, as mSlots is indexed without a check here.
        WrapperLib::ActionDescription::BuildActionsNode(*this, slot, mSlots[slot], node, shared);
    }
    // Like the framework's controller: no element beyond the table.
    void CreateParamAction(std::unique_ptr<WrapperLib::IParamAction>&, uint32_t, const XmlTools::Node*,
                           JuceKelvoraLib::DeclarativeUI::SShared&, const WrapperLib::ParamIdFromName&) override
    {
    }
    std::unique_ptr<JuceKelvoraLib::ISamplesManager> CreateSamplesManager(
        const XmlTools::Node*, const std::string& name, const WrapperLib::ParamIdFromName&,
        int32_t instrumentIndex, bool flag) override
    {
        // An event reads, for example, "samples SamplesManager 4 1": the name, the instrument
        // index and the flag written as 0 or 1.
        mEvents.push_back("samples " + name + " " + std::to_string(instrumentIndex) + " " +
                          std::to_string(flag));
        // Ownership passes to the caller. The manager keeps the instrument index alone; the name
        // is found only in the event.
        return std::make_unique<FakeSamplesManager>(instrumentIndex);
    }
    JuceKelvoraLib::ISampleMissingPopup* GetSampleMissingPopup() override { return mPopup; }

    // The UI host: the actions never ask it; the description reader only hands it on.
    uint32_t GetParamIdFromName(uint32_t slot, const std::string& name) override
    {
        // Uses the same lookup as the actions, so an unknown name gives kInvalidParamId here as
        // well.
        return GetFunParamNameToId(slot)(name);
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
        JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    const std::string& GetGUIXML() const override { return mNoText; }
    const std::string& GetDataFolder() const override { return mNoText; }
    const std::string& GetHostName() const override { return mNoText; }
    bool IsSlotEditorOpen(uint32_t) const override { return false; }

    // The getters above return references, so the empty text has to be a member that lives as long
    // as the controller.
    const std::string mNoText;
    WrapperLib::InstrumentParamDescProxy mProxy;
    WrapperLib::ActionDescription::SSlotActions mSlots[3];
    // The shared settings of the latest BuildActionsNode call, default-constructed until there is
    // one.
    JuceKelvoraLib::DeclarativeUI::SShared mLastShared;
    WrapperLib::UndoSystem* mUndo = nullptr;
    WrapperLib::ControllerSourceCounter mSources;
    // Not owned. Null stands for a controller without a popup, and tests set it to their own
    // FakePopup.
    JuceKelvoraLib::ISampleMissingPopup* mPopup = nullptr;
    bool mPresetLoading = false;
    bool mRestoringState = false;
    // 99 is none of the slots 0 to 2, so IsBuildingInterface answers false until a test picks a
    // slot.
    uint32_t mBuildingSlot = 99;
};

// A parsed XML text kept alive with its document.
class Xml
{
public:
    explicit Xml(const std::string& text) : mText(text)
    {
        // Parses the member's copy because the parser takes a writable buffer and the nodes may
        // refer into it long after the constructor's argument is gone.
        mDocument.parse<0>(mText.data());
        mRoot = mDocument.first_node();
    }
    const XmlTools::Node* Root() const { return mRoot; }

private:
    std::string mText;
    XmlTools::Document mDocument;
    const XmlTools::Node* mRoot;
};

// A fresh logger recording the categories the actions write to, fresh descriptor tables and
// resource folders pointed at a temporary folder.
class ActionTest : public DescTest::DescriptorTest
{
protected:
    void SetUp() override
    {
        DescriptorTest::SetUp();
        Configure("LogInRelease 1\ninternal debug\ndescription debug\nmidi debug\nresources debug\n");
        // Instrument 0 needs its table before the controller double and its descriptor view are
        // used.
        WrapperLib::InstrumentParamDescArray::Instance()->EnsureCount(1);
        // Drops the folders an earlier test may have set, so that lookups by file name start from
        // this test's temporary folder.
        Resources::DeleteInstance();
        Resources::Instance()->SetResourcesFolder(mDir.Path());
        mController = std::make_unique<FakeBaseController>();
    }
    void TearDown() override
    {
        // Actions go first, both those kept by CreateError and those in the slots: they were
        // created with a pointer to the controller and may still call it while being destroyed.
        // Only then can the controller go, followed by the process-wide resources and, in the base
        // class, the rest.
        mKept.clear();
        for (auto& slot : mController->mSlots)
            slot.mActions.clear();
        mController.reset();
        Resources::DeleteInstance();
        DescriptorTest::TearDown();
    }

    // Creates one action from an XML text through the given creator.
    std::unique_ptr<WrapperLib::IParamAction> Make(WrapperLib::ParamActionCreator create,
                                                   const std::string& xml)
    {
        // The document lives only until this function returns, so a creator has to copy what it
        // needs and must not keep the node. Names are resolved in slot 0.
        Xml parsed(xml);
        return create(parsed.Root(), ActionToolsName(parsed.Root()), mController->GetFunParamNameToId(0),
                      mController.get(), mShared);
    }

    // The message of what the creator throws, "" when nothing is thrown.
    std::string CreateError(WrapperLib::ParamActionCreator create, const std::string& xml)
    {
        try
        {
            // An action that is created without an error stays alive until TearDown instead of
            // being destroyed within this call.
            mKept.push_back(Make(create, xml));
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return "";
    }

    std::vector<std::string> Messages(const std::string& category)
    {
        // Takes lines whose category matches exactly and keeps the order in which they were
        // logged, so tests can compare whole sequences.
        std::vector<std::string> messages;
        for (const DescTest::SLogLine& line : Logged())
            if (line.mCategory == category)
                messages.push_back(line.mMessage);
        return messages;
    }

    static std::string ActionToolsName(const XmlTools::Node* node)
    {
        // Built from pointer and length, so the name needs no terminating zero in the parsed text.
        return std::string(node->name(), node->name_size());
    }

    std::unique_ptr<FakeBaseController> mController;
    // Passed by reference to the creators, so all actions made in one test work with the same
    // object.
    JuceKelvoraLib::DeclarativeUI::SShared mShared;
    // Declared after mController, so it is also destroyed before it.
    std::vector<std::unique_ptr<WrapperLib::IParamAction>> mKept;
};
} // namespace ActionTest
