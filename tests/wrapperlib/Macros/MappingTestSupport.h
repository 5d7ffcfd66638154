/*
 * Sets up what a mapping test needs around a real ParamMappingMgr: widgets that store the calls
 * made on them, and a fixture that owns the controller, the proxy and the manager. A test first
 * describes its slot tables through the Instrument helpers, then calls Start, which builds the
 * parameters from those tables and creates the manager over them. Mapping XML is then written,
 * loaded and applied to slot 0. After that the tests write parameters through the controller and
 * read back stored targets or log lines.
 */
#pragma once

// Mapping manager tests: the model of MappingModelSupport.h, recording editor widgets, and a
// fixture with a temporary resources folder for the mapping files.

#include "CoreTestSupport.h"
#include "MappingModelSupport.h"

#include "wrapperlib/src/Macros/MappingViews.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace MappingTest
{

// A parameter selector as the manager drives it.
class RecordingSelector : public IMappableComponent
{
public:
    explicit RecordingSelector(int index = -1, bool showPrefix = true) : mIndex(index), mShowPrefix(showPrefix) {}
    // Both text setters write mText, so a test sees the last text but not which of the two calls
    // set it.
    void SetTextWithoutNotification(const std::string& text) override { mText = text; }
    void SetText(const std::string& text) override { mText = text; }
    void Repaint() override { ++mRepaints; }
    int GetMappingIndex() const override { return mIndex; }
    bool GetShowPrefix() const override { return mShowPrefix; }
    void SetParamDefined(bool defined) override { mDefined = defined; }
    bool IsParamDefined() const override { return mDefined; }
    bool IsClickable() const override { return mClickable; }
    void SetInterceptsClicks(bool intercepts) override { mIntercepts = intercepts; }
    void EmitSignal(const std::string& name, int value) override { mSignals.emplace_back(name, value); }

    int mIndex;
    bool mShowPrefix;
    std::string mText;
    int mRepaints = 0;
    bool mDefined = false;
    bool mClickable = true;
    bool mIntercepts = false;
    std::vector<std::pair<std::string, int>> mSignals;
};

// Logs its calls into one list, so a test can check their order as well as their number.
class RecordingPanel : public IMacroContentPanel
{
public:
    void RefreshRows() override { mCalls.push_back("refresh"); }
    void UpdateEnablement() override { mCalls.push_back("enablement"); }
    void BindRowsToFamily(const FamilyMappings& family) override
    {
        // Only the family's size is kept: a family with two mapping parameters is logged as "bind
        // 2".
        mCalls.push_back("bind " + std::to_string(family.mMappingParamIds.size()));
    }
    std::vector<std::string> mCalls;
};

class MappingFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nparameters debug\nmacro debug\ninternal debug\ndescription debug\n");
        // Both singletons outlive a test, so the tables and the folder of an earlier one are
        // dropped before new ones are set.
        InstrumentParamDescArray::DeleteInstance();
        CSingleton<Resources>::DeleteInstance();
        CSingleton<Resources>::Instance()->SetResourcesFolder(mDir.Path());
    }
    void TearDown() override
    {
        // The manager was built from a reference to the proxy, so it goes first.
        mManager.reset();
        mProxy.reset();
        InstrumentParamDescArray::DeleteInstance();
        CSingleton<Resources>::DeleteInstance();
        LogTest::TearDown();
    }

    Instrument Main() { return Instrument(0); }
    // Slot 0 with Macro1 and Macro2 of two mappings each, the hardware control Hw0 and the
    // plain targets Cutoff, Reso and Drive; the callers add the mappings' roles.
    Instrument MainWithTwoMacrosAndAControl()
    {
        Instrument main = Main();
        main.Host(Mappable("Macro1", "Macro1_Mapped1", 2))
            .Host(Mappable("Macro2", "Macro2_Mapped1", 2))
            .Host(Mappable("Hw0", "__HW_Mapped__0"))
            .Host(Plain("Cutoff"))
            .Host(Plain("Reso"))
            .Host(Plain("Drive"));
        // The internal entry has the name that Hw0 gives as its first mapping; the two strings
        // must stay the same.
        main.Internal(MappingParam("__HW_Mapped__0"));
        return main;
    }
    // A part slot's instrument table (table index = slot).
    Instrument Part(uint32_t slot) { return Instrument(slot); }

    // Builds the parameters and the manager once the tables are described.
    void Start(std::vector<uint32_t> partSlots = {})
    {
        // One table for each of the proxy's three slots, even when the test described fewer.
        InstrumentParamDescArray::Instance()->EnsureCount(3);
        mProxy = std::make_unique<InstrumentParamDescProxy>(3);
        // Slot assignments come before Build, which creates the parameters from the proxy.
        // Start({2}) gives slot 2 table 2.
        for (const uint32_t slot : partSlots)
            mProxy->SetInstrumentIndexForSlot(slot, static_cast<int32_t>(slot));
        mController.Build(*mProxy);
        mManager = std::make_unique<ParamMappingMgr>(mController, mMidi, *mProxy, mOutput);
    }
    void WriteMapping(const std::string& children, const std::string& path = "mapping.pref.xml")
    {
        CoreTest::WriteFile(mDir.File(path), "<?xml version=\"1.0\"?>\n<rootnode>" + children + "</rootnode>\n");
    }
    bool Load(int32_t instrumentId = 51) { return mManager->LoadConfig(&mPresets, instrumentId); }
    // The mapping file, then slot 0's tables.
    void LoadAndInitialize(const std::string& children)
    {
        WriteMapping(children);
        // A failing ASSERT only leaves this helper, not the calling test. The log lines are
        // printed to show why the load was refused.
        ASSERT_TRUE(Load()) << testing::PrintToString(SinkLines());
        ASSERT_TRUE(mManager->InitializeSlot(0, 51));
    }
    uint32_t Id(const std::string& name, uint32_t slot = 0) const
    {
        uint32_t id = 0;
        // An unknown name fails the test but does not stop it: the caller goes on with id 0.
        EXPECT_TRUE(mProxy->FindSlotParamIdByName(slot, name, id)) << name;
        return id;
    }
    void SetValue(const std::string& name, const ParamValue& value, uint32_t slot = 0)
    {
        mController.SetParamValue(kSourceProgrammatic, Id(name, slot), value);
    }
    int32_t StoredOf(const std::string& name, uint32_t slot = 0)
    {
        const ParamValue& value = mController.Param(Id(name, slot)).GetValue();
        // -2 means the value is not four bytes of data, for instance a plain float. That keeps it
        // apart from a stored -1, which tests use for "no target".
        int32_t index = -2;
        if (value.IsData() && value.GetSize() == 4)
            value.GetData(&index, 4);
        return index;
    }
    // The log lines of a category that contain the text.
    std::vector<std::string> Lines(const std::string& text) const
    {
        // Matches substrings in log order and keeps repeats, so the size of the result counts how
        // often a message was logged.
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    // The manager is declared last, so it is also destroyed before the objects it was built from.
    MappingController mController;
    TestMidiConfigManager mMidi;
    OutputMidiManager mOutput{nullptr};
    TestPresetManager mPresets;
    std::unique_ptr<InstrumentParamDescProxy> mProxy;
    std::unique_ptr<ParamMappingMgr> mManager;
};
} // namespace MappingTest
