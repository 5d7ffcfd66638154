// The editor built alone, on small hooks of its controller: which destroyed editor view it
// lets go of, what the editor's attach and removal tell the controller, the minimalistic view's
// write, the layout it picks without a preset manager and a part slot taken apart before any
// interface exists.

#include "wrapperlib/src/VST3/Parts/ControllerEditor.h"

#include "enginelib/src/Params/IParamManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace WrapperLib;

constexpr uint32_t kAloneMinimalisticViewEntry = 14;
constexpr uint32_t kAloneGuiVisibleEntry = 13;

class AloneEditorHooks : public IControllerEditorHooks
{
public:
    Steinberg::Vst::EditController* GetEditController() override { return nullptr; }
    UndoSystem* GetUndoSystem() override { return nullptr; }
    // The steps below that need the mapping manager build a whole editor; these tests do not.
    ParamMappingMgr& GetMappingManager() override { throw std::logic_error("no mapping manager here"); }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        mWrites.push_back({source, paramId, value.GetFloat()});
        return 7;
    }
    ParamInterface* LookUpParam(uint32_t /*paramId*/) const override { return nullptr; }
    void NotifySlotParameters(uint32_t slot, int32_t /*reason*/) override { mAnnounced.push_back(slot); }
    void SetSlotUIBuilder(uint32_t slot, JucedUIBuilder* builder) override { mSlotBuilders[slot] = builder; }
    JuceKelvoraLib::ISamplesManager* GetSlotSamplesManager(uint32_t /*slot*/) override { return nullptr; }
    void SetSlotEditorOpen(uint32_t slot, bool open) override { mOpen[slot] = open; }
    bool HasInstrumentDescription(uint32_t /*slot*/) const override { return false; }
    const std::string& GetHostName() const override { return mHostName; }
    HostApplication DetectHostApplication() const override { return HostApplication{}; }
    const std::string& GetGUIXML() const override { return mGuiXml; }
    const std::string& GetResourcesVersion() const override { return mResourcesVersion; }
    bool IsTerminating() const override { return false; }
    void SetGuiVisible(bool visible) override { mVisibility.push_back(visible); }
    bool IsNksHost() const override { return false; }
    void StartNksRefresh() override {}
    bool NeedsSampleRateWarning() const override { return false; }
    void ShowSampleRateWarning() override {}
    void RegisterSamplesManagers() override {}
    std::unique_ptr<IComputerKeyboard> CreateComputerKeyboard() override { return nullptr; }
    Steinberg::IPlugView* CreateEditorView(bool /*guiLoaded*/) override { return nullptr; }
    void CreateViewComp() override {}
    void CreateUIBuilder(uint32_t /*slot*/, const std::string& /*name*/,
                         JuceKelvoraLib::DeclarativeUI::SmartComponent* /*root*/) override
    {
    }
    bool LoadSlotGui(uint32_t /*slot*/, const std::string& /*name*/, bool /*record*/) override { return false; }

    struct SWrite
    {
        int32_t mSource;
        uint32_t mId;
        float mValue;
    };
    std::vector<SWrite> mWrites;
    std::vector<uint32_t> mAnnounced;
    std::vector<bool> mVisibility;
    std::map<uint32_t, JucedUIBuilder*> mSlotBuilders;
    std::map<uint32_t, bool> mOpen;
    std::string mHostName = "Some Host";
    std::string mGuiXml = "/layouts/Product_gui.xml";
    std::string mResourcesVersion;
};

class ControllerEditorAlone : public ::testing::Test
{
protected:
    ControllerEditorAlone()
    {
        for (auto& slot : mMandatory)
            slot.fill(-1);
        for (auto& slot : mControllerInternal)
            slot.fill(-1);
    }

    AloneEditorHooks mHooks;
    std::unique_ptr<JuceKelvoraLib::IPresetManager> mPresetManager;
    ParametersModifierData::SlotIdTable<ParametersModifierData::kMandatoryCount> mMandatory{};
    ParametersModifierData::SlotIdTable<ParametersModifierData::kControllerInternalCount> mControllerInternal{};
    Steinberg::IPlugView* mPlugView = nullptr;
    ControllerEditor mEditor{mHooks, mPresetManager, mMandatory, mControllerInternal, mPlugView};
};

TEST_F(ControllerEditorAlone, LetsGoOfTheCurrentViewOnlyWhenThatViewOrNoneIsDestroyed)
{
    Steinberg::Vst::EditorView current(nullptr);
    Steinberg::Vst::EditorView stale(nullptr);
    struct SCase
    {
        const char* mWhat;
        Steinberg::Vst::EditorView* mDestroyed;
        bool mReleased;
    };
    const SCase cases[] = {
        {"the current view", &current, true},
        {"a stale view", &stale, false},
        {"no view at all", nullptr, true},
    };
    for (const SCase& each : cases)
    {
        mPlugView = &current;
        mEditor.editorDestroyed(each.mDestroyed);
        EXPECT_EQ(mPlugView == nullptr, each.mReleased) << each.mWhat;
    }
    mPlugView = nullptr;
    EXPECT_NO_THROW(mEditor.editorDestroyed(&current)) << "nothing open";
    EXPECT_EQ(mPlugView, nullptr);
}

TEST_F(ControllerEditorAlone, AttachAndRemovalShowAndHideTheControllersInterface)
{
    mEditor.editorAttached(nullptr);
    mEditor.editorRemoved(nullptr);
    mEditor.SetEditorVisible(true);
    EXPECT_EQ(mHooks.mVisibility, (std::vector<bool>{true, false, true}));
}

TEST_F(ControllerEditorAlone, MinimalisticViewWritesItsParameterOnlyWhenItExists)
{
    EXPECT_EQ(mEditor.SetMinimalisticView(true), 0);
    EXPECT_TRUE(mHooks.mWrites.empty());

    mControllerInternal[0][kAloneMinimalisticViewEntry] = 0x1234;
    EXPECT_EQ(mEditor.SetMinimalisticView(true), 7) << "the change road's answer";
    EXPECT_EQ(mEditor.SetMinimalisticView(false), 7);
    ASSERT_EQ(mHooks.mWrites.size(), 2u);
    EXPECT_EQ(mHooks.mWrites[0].mSource, kSourceProgrammatic);
    EXPECT_EQ(mHooks.mWrites[0].mId, 0x1234u);
    EXPECT_FLOAT_EQ(mHooks.mWrites[0].mValue, 1.0f);
    EXPECT_FLOAT_EQ(mHooks.mWrites[1].mValue, 0.0f);
}

TEST_F(ControllerEditorAlone, WithoutPresetManagerTheLayoutIsTheControllersMainOne)
{
    EXPECT_EQ(mEditor.ChooseGuiLayout(), "/layouts/Product_gui.xml");
    mHooks.mGuiXml.clear();
    const std::string fallback = mEditor.ChooseGuiLayout();
    const std::string suffix = "_gui.xml";
    ASSERT_GT(fallback.size(), suffix.size()) << fallback;
    EXPECT_EQ(fallback.substr(fallback.size() - suffix.size()), suffix);
    EXPECT_EQ(fallback.find('/'), std::string::npos) << "a file name, not a path: " << fallback;
    EXPECT_FALSE(mEditor.HasPresetManager());
    EXPECT_FALSE(mEditor.HasPresetBrowserController());
    EXPECT_NO_THROW(mEditor.ForgetBrowserViews());
}

TEST_F(ControllerEditorAlone, APartSlotTakenApartBeforeAnyInterfaceForgetsItsBuilderOnly)
{
    mControllerInternal[1][kAloneGuiVisibleEntry] = 0x99;
    mEditor.ClearSlotGui(1);
    ASSERT_EQ(mHooks.mSlotBuilders.count(1), 1u);
    EXPECT_EQ(mHooks.mSlotBuilders[1], nullptr);
    EXPECT_EQ(mEditor.GetSlotGuiInstrument(1), "");
    EXPECT_TRUE(mHooks.mOpen.empty()) << "no interface was open";
    EXPECT_TRUE(mHooks.mWrites.empty());

    mEditor.ClearSlotGui(0);
    mEditor.ClearSlotGui(3);
    EXPECT_EQ(mHooks.mSlotBuilders.count(0), 0u) << "slot 0 is the main editor's";
    EXPECT_EQ(mHooks.mSlotBuilders.count(3), 0u);
}

TEST_F(ControllerEditorAlone, NoBuilderNoSharedObjectsAndNothingPending)
{
    EXPECT_EQ(mEditor.GetUIBuilder(0), nullptr);
    EXPECT_EQ(mEditor.GetUIBuilder(3), nullptr);
    EXPECT_EQ(mEditor.GetSlotUIBuilder(1), nullptr);
    EXPECT_EQ(mEditor.GetRootView(), nullptr);
    EXPECT_THROW(mEditor.GetSShared(0), std::runtime_error);
    EXPECT_FALSE(mEditor.HasPendingSlotBuild());
    mEditor.BuildSlotGui(1);
    EXPECT_FALSE(mEditor.HasPendingSlotBuild()) << "no preset manager, no part to build";
    EXPECT_FALSE(mEditor.ReloadGui()) << "no editor open";
    EXPECT_FALSE(mEditor.IsGuiBuilding(0));
    EXPECT_EQ(mEditor.GetSampleMissingPopup(), nullptr);
    EXPECT_NO_THROW(mEditor.DestroyGui());
}
} // namespace
