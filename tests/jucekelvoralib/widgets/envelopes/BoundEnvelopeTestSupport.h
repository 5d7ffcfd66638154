/*
 * Replaces the host side of an envelope editor with a plain in-memory model. BoundFixture owns the
 * model, the undo history and a BoundBuilder, which resolves parameter names to ids and creates a
 * RecordingController for a requested id. Editor writes go through such a controller into the
 * model, the journal and the history, while Change imitates an outside change by setting the model
 * directly and then notifying the editor. The journal therefore holds the editor's own reactions,
 * and Build empties it once the editor is ready. Deferred undo work waits in a queue that the test
 * has to drain.
 */
#pragma once

// The bound envelope editors under test: parameters by name in a model that keeps values,
// items and bytes, controllers that journal every write and gesture and record each write in
// the real undo system (as the product's capture does), and a builder that binds them.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "EnvelopeEditorTestSupport.h"

#include "../../UiTestSupport.h"
#include "../../../support/StubParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace BoundEnvelopeTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// One parameter's state. An item count of 0 means a continuous parameter, and non-empty bytes make
// it a data parameter.
struct SParam
{
    std::string mName;
    float mValue = 0.0f;
    int mItems = 0;
    std::vector<unsigned char> mData;
};

struct SModel
{
    std::map<uint32_t, SParam> mParams;
    // Calls in the order they came, as "set id=value", "begin id", "end id" and "data id size".
    std::vector<std::string> mJournal;
    // Not owned; while it is null, writes and gestures are journalled without being recorded for
    // undo.
    WrapperLib::UndoSystem* mUndo = nullptr;

    // The writes only, as "id=value".
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        for (const std::string& line : mJournal)
            if (line.rfind("set ", 0) == 0)
                writes.push_back(line.substr(4));
        return writes;
    }
    std::vector<std::string> Gestures() const
    {
        std::vector<std::string> gestures;
        for (const std::string& line : mJournal)
            if (line.rfind("begin ", 0) == 0 || line.rfind("end ", 0) == 0)
                gestures.push_back(line);
        return gestures;
    }
};

// One parameter's change as the product's history keeps it: later changes of the same
// parameter in one step merge into it.
class ValueChange : public WrapperLib::UndoableChange
{
public:
    ValueChange(SModel& model, uint32_t id, float old, float value) : mModel(model), mId(id), mOld(old), mNew(value)
    {
        mDescription = "param " + std::to_string(id);
    }
    bool Redo() override { return Set(mNew); }
    bool Undo() override { return Set(mOld); }
    // Keeps the oldest value and adopts the newest: 0.5 to 0.6 followed by 0.6 to 0.8 becomes 0.5
    // to 0.8, so one undo returns to 0.5. A change of another parameter is refused and stays
    // separate.
    bool MergeWith(const WrapperLib::UndoableChange* newer) override
    {
        const auto* same = dynamic_cast<const ValueChange*>(newer);
        if (same == nullptr || same->mId != mId)
            return false;
        mNew = same->mNew;
        return true;
    }
    // Tested after merging as well: a value moved away and back to exactly where it began leaves
    // nothing to undo.
    bool IsNoOp() const override { return mOld == mNew; }

private:
    bool Set(float value);
    SModel& mModel;
    uint32_t mId;
    float mOld;
    float mNew;
};

// Writes to the model without a controller, so undo and redo add no journal line and record no new
// change. The editor is not told either.
inline bool ValueChange::Set(float value)
{
    mModel.mParams[mId].mValue = value;
    return true;
}

inline std::string Text(float value)
{
    char text[32];
    // %g keeps six significant digits, so 2/3 becomes "0.666667" and 1 becomes "1". Expected and
    // journalled values both pass through here, which makes them comparable as text.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Keeps no value of its own: everything is looked up in the model by the current id, so
// controllers sharing an id see the same state.
class RecordingController : public TestStubs::StubParameterController
{
public:
    RecordingController(SModel& model, uint32_t id) : StubParameterController(id), mModel(model) {}

    float GetValue() override { return P().mValue; }
    int32_t GetItemCount() const override { return P().mItems; }
    bool HasItems() const override { return P().mItems > 0; }
    int32_t GetItemIndex() override
    {
        const int steps = P().mItems;
        // Splits 0 to 1 into equal parts and truncates: with 4 items 0.51 gives 2, and 1.0 would
        // give 4 but is limited to 3.
        return steps <= 0 ? 0 : std::min(static_cast<int>(P().mValue * static_cast<float>(steps)), steps - 1);
    }
    const std::string& GetName() const override { return P().mName; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = P().mData.data();
        size = P().mData.size();
    }
    uint64_t GetDataSize() const override { return P().mData.size(); }
    bool IsDataParameter() const override { return !P().mData.empty(); }
    bool BeginEdit() override
    {
        mModel.mJournal.push_back("begin " + std::to_string(mParamId));
        if (mModel.mUndo != nullptr)
            mModel.mUndo->OnBeginEdit(mParamId);
        return true;
    }
    bool EndEdit() override
    {
        mModel.mJournal.push_back("end " + std::to_string(mParamId));
        if (mModel.mUndo != nullptr)
            mModel.mUndo->OnEndEdit(mParamId);
        return true;
    }
    // Bytes are journalled by size alone and do not enter the undo history.
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        const auto* first = static_cast<const unsigned char*>(bytes);
        P().mData.assign(first, first + size);
        mModel.mJournal.push_back("data " + std::to_string(mParamId) + " " + std::to_string(size));
    }
    void SetValue(float value, bool) override
    {
        // Read before the overwrite, since undo needs it. A write of an unchanged value is
        // journalled too.
        const float old = P().mValue;
        P().mValue = value;
        mModel.mJournal.push_back("set " + std::to_string(mParamId) + "=" + Text(value));
        if (mModel.mUndo == nullptr)
            return;
        mModel.mUndo->AddChange(std::make_unique<ValueChange>(mModel, mParamId, old, value));
    }

private:
    // An unknown id gets a default entry in the model instead of failing.
    SParam& P() const { return mModel.mParams[mParamId]; }
    SModel& mModel;
};

class HistoryPresets : public UITest::FakePresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return mHistory; }
    IUndoSystem* mHistory = nullptr;
};

class BoundBuilder : public UI::UIBuilder
{
public:
    BoundBuilder(SModel& model, JuceKelvoraLib::IPresetManager* presets)
        : UIBuilder(presets, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()), mModel(model)
    {
        mShared.mBuilder = this;
        // Goes through the ids in ascending order, so the earliest of two equal names wins. A
        // missing name gives 0xFFFFFFFF here, unlike the fixture's Id, which gives 0.
        mShared.mGetParamId = [this](const std::string&, const std::string& name, bool&) {
            for (const auto& [id, param] : mModel.mParams)
                if (param.mName == name)
                    return id;
            return 0xFFFFFFFFu;
        };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new RecordingController(mModel, id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Changing the id is enough, because the controller reads its state through it.
        controller->mParamId = id;
    }
    UI::SShared& Shared() { return mShared; }

private:
    SModel& mModel;
};

// Editors built by their factory from an element, 400 × 200, with parameters by name.
class BoundFixture : public UiTest::JuceUiTest
{
protected:
    static constexpr int kW = 400;
    static constexpr int kH = 200;

    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        mPresets.mHistory = &mHistory;
        mModel.mUndo = &mHistory;
        // Comes last, as the builder is handed the presets that lead to the history.
        mBuilder = std::make_unique<BoundBuilder>(mModel, &mPresets);
    }
    void TearDown() override
    {
        // The builder goes before the shared singletons, and the base class is torn down after
        // both.
        mBuilder.reset();
        JuceKelvoraLib::KLookAndFeel::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }

    // A parameter of the model; its id is its order of creation from 1.
    uint32_t Add(const std::string& name, float value = 0.0f, int items = 0)
    {
        // Ids stay unique as long as parameters are added or all cleared together, not removed
        // singly.
        const uint32_t id = static_cast<uint32_t>(mModel.mParams.size()) + 1;
        mModel.mParams[id] = SParam{name, value, items, {}};
        return id;
    }
    uint32_t Id(const std::string& name) const
    {
        for (const auto& [id, param] : mModel.mParams)
            if (param.mName == name)
                return id;
        return 0;
    }
    // The name must have been added before; an unknown one maps to id 0 and would create a
    // nameless entry there.
    float& Value(const std::string& name) { return mModel.mParams[Id(name)].mValue; }
    // "name=value" as the journal writes it.
    std::string Write(const std::string& name, float value) const
    {
        return std::to_string(Id(name)) + "=" + Text(value);
    }
    static std::string Params(const std::vector<std::string>& names)
    {
        std::string xml;
        // The order of the names becomes the order of the child elements, and names go in
        // unescaped, so they must not contain XML special characters.
        for (const std::string& name : names)
            xml += "<multiple_params param=\"" + name + "\"/>";
        return xml;
    }
    // The widget its factory builds from the element, placed and loaded as the builder does.
    template <class T, class Factory>
    std::unique_ptr<T> Build(const std::string& element, Factory factory, int w = kW, int h = kH)
    {
        const UITest::Xml xml(element);
        std::unique_ptr<UI::SmartComponent> built(factory(xml.Root(), "Env", mBuilder->Shared()));
        // T has to match what the factory creates, as the result of the cast is used right away.
        std::unique_ptr<T> widget(dynamic_cast<T*>(built.release()));
        widget->setBounds(0, 0, w, h);
        widget->UpdateAfterChildrenLoading();
        // Writes made while loading are dropped, so tests see just what happens afterwards.
        mModel.mJournal.clear();
        return widget;
    }
    template <class Factory>
    std::string BuildError(const std::string& element, Factory factory)
    {
        try
        {
            const UITest::Xml xml(element);
            std::unique_ptr<UI::SmartComponent> built(factory(xml.Root(), "Env", mBuilder->Shared()));
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "no exception";
    }
    // A change made elsewhere: the value, then the view told.
    template <class T>
    void Change(T& editor, const std::string& name, float value)
    {
        // Set directly and not through a controller, so any write found in the journal afterwards
        // is the editor's answer.
        Value(name) = value;
        editor.OnParamValueChanged(Id(name));
    }
    template <class Sig, class... Args>
    static void CallSlot(UI::SmartComponent& component, const std::string& name, Args... args)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(component.GetSlot(name, entry)) << name;
        // The any_cast needs the slot's exact signature, which is why callers spell out Sig; the
        // arguments themselves may convert.
        boost::any_cast<UI::Slot<Sig>>(entry.object)(args...);
    }
    static juce::Image Snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }

    // Declared first and so destroyed last: the history's changes and the builder's controllers
    // hold references to it.
    SModel mModel;
    int64_t mNow = 1000000000000LL;
    std::deque<std::function<void()>> mQueue;
    // The clock is mNow, which a test moves by hand, and posted work is accepted but runs when the
    // test empties mQueue.
    WrapperLib::UndoSystem mHistory{[this] { return mNow; },
                                    [this](std::function<void()> work) {
                                        mQueue.push_back(std::move(work));
                                        return true;
                                    }};
    HistoryPresets mPresets;
    std::unique_ptr<BoundBuilder> mBuilder;
};
} // namespace BoundEnvelopeTest
