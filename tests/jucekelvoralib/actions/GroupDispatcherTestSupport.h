/*
 * Gives the group dispatcher tests a parameter model that answers like a real one, and a fixture
 * to drive the dispatcher through it. Build parses a layout and creates the dispatcher, which
 * needs the fixture's builder for its controllers. Each controller writes to the shared fake model
 * and calls its view back, so a change comes round to the dispatcher inside the call that made it.
 * Call invokes slots by name, and the signals land as text in mEmitted. Components have to be
 * registered before Build.
 */
#pragma once

// The group dispatcher's parameters: discrete parameters whose item index is the integer
// part of value × count, whose notified edits call the view back before they return (as the
// real controller does), made by a builder that stands as the build's generator.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "ActionsTestSupport.h"

#include "../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/actions/dispatchers/GroupDispatcher.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ActionTest
{
class DiscreteController : public ViewTest::FakeController
{
public:
    DiscreteController(ViewTest::SFakeModel& model, uint32_t id, UI::IViewControlled* view)
        : FakeController(model, id), mView(view)
    {
    }
    int32_t GetItemIndex() override
    {
        const int32_t count = GetItemCount();
        if (count < 1)
            return 0;
        // Five items at 0.75 give floor(3.75) = 3; the value 1.0 gives 5, which the clamp brings
        // back to the last index, 4.
        const int32_t index = static_cast<int32_t>(std::floor(GetValue() * static_cast<float>(count)));
        return std::clamp(index, 0, count - 1);
    }
    void SetValue(float value, bool notify) override
    {
        // The value is stored first, so that the view reads the new one when it is called back.
        FakeController::SetValue(value, notify);
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

private:
    UI::IViewControlled* mView;
};

class DiscreteBuilder : public UI::UIBuilder
{
public:
    DiscreteBuilder(JuceKelvoraLib::IPresetManager* presets, ViewTest::SFakeModel& model)
        : UIBuilder(presets, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()), mModel(model)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new DiscreteController(mModel, id, view);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Only the id changes; the view given at creation stays the one that is called.
        controller->mParamId = id;
    }

private:
    ViewTest::SFakeModel& mModel;
};

class GroupDispatcherTestBase : public ActionTestBase
{
protected:
    void SetUp() override
    {
        ActionTestBase::SetUp();
        mBuilder = std::make_unique<DiscreteBuilder>(&mPresets, mModel);
        mShared.mBuilder = mBuilder.get();
    }
    void TearDown() override
    {
        // The reverse of SetUp: components go while the builder still exists.
        mOwned.clear();
        mBuilder.reset();
        ActionTestBase::TearDown();
    }

    // A component 100 x 20 with a border, registered under its title; its toolkit name may
    // differ from the title.
    RecordingComponent& Bordered(const std::string& title, const std::string& name = std::string(),
                                 float thickness = 2.0f)
    {
        RecordingComponent& component = Make(name.empty() ? title : name);
        // Two components may share a toolkit name, so the entry under it is dropped and the title
        // stays the one key.
        mShared.mComponents.erase(component.getName().toStdString());
        mShared.mComponents[title] = &component;
        component.setSize(100, 20);
        component.SetBorder(true);
        component.SetBorderThickness(thickness);
        return component;
    }

    // A parameter of `count` items at item `index`.
    void Discrete(uint32_t id, int count, int index)
    {
        ViewTest::SFakeParam& param = mModel.Param(id);
        param.mItems.assign(static_cast<size_t>(count), "item");
        // Item 3 of 5 is stored as 3 / 4 = 0.75. A single item has no step to divide by and stays
        // at 0.
        param.mValue = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    }

    std::unique_ptr<UI::GroupDispatcher> Build(const std::string& xml)
    {
        Element element(xml);
        std::unique_ptr<UI::GroupDispatcher> dispatcher(UI::GroupDispatcher::Create(element.Root(), "G", mShared));
        // Listening starts after Create, so signals sent during the build are not recorded.
        for (const char* signal : {"GroupChanged", "SelectGroup", "GroupIsNonEmpty", "GroupIsEmpty"})
            mSignals.Listen(*dispatcher, signal);
        return dispatcher;
    }

    template <UI::FunctionType kType, class... Args>
    void Call(UI::Slots& owner, const std::string& slot, Args... args)
    {
        UI::SignalSlotEntry entry;
        // A failed assertion leaves only this helper, and the calling test runs on. The type is
        // checked before the cast, which throws on a mismatch.
        ASSERT_TRUE(owner.GetSlot(slot, entry)) << slot;
        ASSERT_EQ(entry.type, kType) << slot;
        boost::any_cast<UI::SlotOf<kType>>(entry.object)(args...);
    }

    RecordingComponent& Get(const std::string& title)
    {
        return *static_cast<RecordingComponent*>(mShared.mComponents.at(title));
    }

    UITest::FakePresetManager mPresets;
    ViewTest::SFakeModel mModel;
    std::unique_ptr<DiscreteBuilder> mBuilder;
    std::vector<std::string> mEmitted;
    // Declared after mEmitted, which it is initialised with.
    SignalLog mSignals{mEmitted};
};
} // namespace ActionTest
