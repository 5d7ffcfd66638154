#pragma once

// Parameter-bound views under test: controllers that keep a value and write what is done to
// them into a journal, the generator that makes them, and a widget that records what its
// view is told.

#include "../UiTestSupport.h"
#include "DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "tests/support/StubParameterController.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ViewTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// What a parameter of the fake model is.
struct SFakeParam
{
    std::string mName;
    std::vector<std::string> mItems;
    float mDefault = 0.0f;
    float mValue = 0.0f;
    std::string mTextDesc;
};

// The parameters by id (absent ids behave as unnamed parameters of value 0), the journal of
// what the controllers did and the number of live controllers.
struct SFakeModel
{
    std::map<uint32_t, SFakeParam> mParams;
    std::vector<std::string> mJournal;
    int mLiveControllers = 0;
    // Called at the end of every write, with the id written: a host that rebuilds or rebinds
    // the view inside the edit.
    std::function<void(uint32_t)> mAfterSet;

    SFakeParam& Param(uint32_t id) { return mParams[id]; }
    float Value(uint32_t id) { return mParams[id].mValue; }
};

inline std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

class FakeController : public TestStubs::StubParameterController
{
public:
    FakeController(SFakeModel& model, uint32_t id) : StubParameterController(id, ""), mModel(model)
    {
        ++mModel.mLiveControllers;
    }
    ~FakeController() override { --mModel.mLiveControllers; }

    float GetValue() override { return P().mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = &P().mValue;
        size = sizeof(float);
    }
    bool HasItems() const override { return !P().mItems.empty(); }
    int32_t GetItemCount() const override { return static_cast<int32_t>(P().mItems.size()); }
    float GetDefaultValue() override { return P().mDefault; }
    int32_t GetProcessorParamIndex() const override { return static_cast<int32_t>(mParamId) + 1000; }
    const std::string& GetName() const override { return P().mName; }
    const std::string& GetDisplayName() override
    {
        mDisplay = P().mName + " shown";
        return mDisplay;
    }
    std::string GetDefaultDisplayName() const override { return P().mName; }
    std::string GetValueText() override { return Number(P().mValue) + " units"; }
    const std::string& GetDescription() const override { return P().mTextDesc; }
    std::vector<std::string> GetItems() const override { return P().mItems; }
    bool IsMidiAssignable() const override { return true; }
    bool BeginEdit() override
    {
        mModel.mJournal.push_back("begin " + std::to_string(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mModel.mJournal.push_back("end " + std::to_string(mParamId));
        return true;
    }
    bool SelectForMidiAssignment(bool unselect, bool flag) override
    {
        mModel.mJournal.push_back(std::string(unselect ? "unselect " : "select ") + std::to_string(mParamId) +
                                  (flag ? " 1" : " 0"));
        return true;
    }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        (void)bytes;
        mModel.mJournal.push_back("data " + std::to_string(mParamId) + " " + std::to_string(size) +
                                  (notify ? " notify" : ""));
    }
    void SetValue(float value, bool notify) override
    {
        P().mValue = value;
        mModel.mJournal.push_back("set " + std::to_string(mParamId) + " " + Number(value) + (notify ? " notify" : ""));
        // Last: the call may delete this controller with its view.
        if (mModel.mAfterSet)
            mModel.mAfterSet(mParamId);
    }

private:
    SFakeParam& P() const { return mModel.mParams[mParamId]; }

    SFakeModel& mModel;
    std::string mDisplay;
};

class FakeGenerator : public UI::IParameterControllerGenerator
{
public:
    explicit FakeGenerator(SFakeModel& model) : mModel(model) {}

    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        if (mFailAt == id)
            throw CException("no controller for " + std::to_string(id), "test", 0);
        return new FakeController(mModel, id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        mModel.mJournal.push_back("rebind " + std::to_string(controller->mParamId) + " " + std::to_string(id));
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

    // Creating a controller for this id throws.
    uint32_t mFailAt = UI::kCurrentParamId - 1;

private:
    SFakeModel& mModel;
};

// A widget whose view writes "changed <id>" and "index <index> <id>" into the journal.
class BoundWidget : public UI::SmartComponent, public UI::IViewControlled
{
public:
    BoundWidget(UI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids,
                std::vector<std::string>& journal, const std::string& name = "K")
        : SmartComponent(name), IViewControlled(generator, ids, this), mJournal(journal)
    {
    }

    void OnParamValueChanged(uint32_t id) override { mJournal.push_back("changed " + std::to_string(id)); }
    void OnParamIdForIndexChanged(size_t index, uint32_t id) override
    {
        mJournal.push_back("index " + std::to_string(index) + " " + std::to_string(id));
    }

    // The owner's slot of that name called with the arguments.
    template <class Sig, class... Args>
    void CallSlot(const std::string& name, Args... args)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(GetSlot(name, entry)) << name;
        boost::any_cast<UI::Slot<Sig>>(entry.object)(args...);
    }

    using IViewControlled::mParameterValueChangedSignal;

private:
    std::vector<std::string>& mJournal;
};
// JUCE's GUI runtime for the widgets; the singletons they fill go with it.
class WidgetTest : public UiTest::JuceUiTest
{
protected:
    void TearDown() override
    {
        JuceKelvoraLib::KLookAndFeel::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }
};
} // namespace ViewTest
