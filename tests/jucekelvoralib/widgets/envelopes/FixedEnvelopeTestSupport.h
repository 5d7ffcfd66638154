/*
 * Runs a widget against parameters held in plain memory. Tests put entries into the builder's
 * model, the widget under construction asks that builder for ids and controllers, and the
 * controllers read and write those same entries. Tests then send mouse events and check the values
 * and the log, where writes and gestures share one order. Parameters must be added before the
 * widget is built, since an unknown name gets no usable id and an unknown id no controller.
 */
#pragma once

// The fixed-shape envelope editors under test: parameters by name with a value, a mapping and
// an item count, controllers that log every write and edit gesture and report notified writes
// back to their view at once (as the real model does), a recorder of named signals, and
// synthetic mouse events with explicit modifiers.

#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "tests/support/StubParameterController.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace FixedEnvelopeTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Fixture::Add fills this by position, so a change in the order of the members has to be made
// there too.
struct SParam
{
    std::string mName;
    float mValue = 0.0f;
    MappingTools::PotardMapping mMapping;
    // Discrete with this many items when above 1.
    int mItems = 0;
    // Writes throw, as a controller whose parameter went away does.
    bool mThrows = false;
};

struct SModel
{
    // Keyed by parameter id. A map keeps its entries in place when others are added, so references
    // from Param and pointers from GetData stay valid until their own entry is removed.
    std::map<uint32_t, SParam> mParams;
    std::vector<std::string> mLog;
    // The log without the value writes: the gestures only.
    std::vector<std::string> Gestures() const
    {
        std::vector<std::string> gestures;
        for (const std::string& line : mLog)
            if (line.rfind("begin ", 0) == 0 || line.rfind("end ", 0) == 0)
                gestures.push_back(line);
        return gestures;
    }
    std::vector<std::string> Writes() const
    {
        // Each line is "set", the name and the value as Number prints it, in the order the writes
        // happened.
        std::vector<std::string> writes;
        for (const std::string& line : mLog)
            if (line.rfind("set ", 0) == 0)
                writes.push_back(line);
        return writes;
    }
};

// Seven significant digits hide the float's rounding: 0.2f prints as "0.2", where nine digits
// would give "0.200000003".
inline std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// Keeps no copy of the parameter: each accessor goes to the model, so a value that a test changes
// directly is seen at the next read.
class Controller : public TestStubs::StubParameterController
{
public:
    Controller(SModel& model, uint32_t id, UI::IViewControlled* view)
        : StubParameterController(id, ""), mModel(model), mView(view)
    {
    }

    float GetValue() override { return P().mValue; }
    // Points into the model instead of at a copy, so the bytes change with later writes and last
    // as long as the entry.
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = &P().mValue;
        size = sizeof(float);
    }
    bool HasItems() const override { return P().mItems > 1; }
    int32_t GetItemCount() const override { return P().mItems; }
    int32_t GetItemIndex() override
    {
        // Adding 0.5 before the cut rounds to the nearest step: with 5 items, 0.7 gives 0.7 × 4 +
        // 0.5 = 3.3, item 3. This expects values from 0 to 1.
        return P().mItems > 1 ? static_cast<int32_t>(P().mValue * static_cast<float>(P().mItems - 1) + 0.5f) : 0;
    }
    const std::string& GetName() const override { return P().mName; }
    const std::string& GetDisplayName() override { return P().mName; }
    std::string GetDefaultDisplayName() const override { return P().mName; }
    std::string GetValueText() override { return Number(P().mValue); }
    const MappingTools::PotardMapping& GetMapping() const override { return P().mMapping; }
    bool BeginEdit() override
    {
        mModel.mLog.push_back("begin " + P().mName);
        return true;
    }
    bool EndEdit() override
    {
        mModel.mLog.push_back("end " + P().mName);
        return true;
    }
    // The order matters. A refusal comes first and leaves value and log untouched. The view is
    // told last, so it reads the new value when it asks back. That call runs inside this one,
    // which means the widget is entered again before its own write returns.
    void SetValue(float value, bool notify) override
    {
        if (P().mThrows)
            throw std::runtime_error("write refused");
        P().mValue = value;
        mModel.mLog.push_back("set " + P().mName + " " + Number(value));
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

private:
    // Indexing the map would insert an empty entry for an absent id. Controllers are made just for
    // ids the model holds at that moment.
    SParam& P() const { return mModel.mParams[mParamId]; }

    SModel& mModel;
    UI::IViewControlled* mView;
};

class Builder : public UITest::TestBuilder
{
public:
    explicit Builder(JuceKelvoraLib::IPresetManager* presets) : TestBuilder(presets) {}

    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        // Null tells the caller that there is no such parameter. A new controller is handed over
        // as a raw pointer, and nothing here keeps hold of it.
        return mModel.mParams.count(id) == 0 ? nullptr : new Controller(mModel, id, view);
    }
    // Searches in ascending id, so of two parameters with the same name the one added first is
    // found. Without a match the result is an id for which no controller is made.
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        for (const auto& [id, param] : mModel.mParams)
            if (param.mName == paramName)
                return id;
        return 0xFFFFFFFFu;
    }

    SModel mModel;
};

// The modifiers are bit flags and can be joined, as in kLeft | kCtrl for a press with the key
// held.
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;

// A mouse event on the component at `at`, of a press at `down`.
inline juce::MouseEvent Event(juce::Component& component, juce::Point<float> at, int mods = kLeft,
                              juce::Point<float> down = {})
{
    // Both positions are relative to the component, and the click count is 1. The last argument
    // marks the mouse as moved. An event sent without a press position uses (0, 0) and so counts
    // as moved unless it is there itself.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(mods), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), down,
                            juce::Time::getCurrentTime(), 1, at != down);
}

// What named signals of a component emit, as "name(args)".
class SignalRecorder
{
public:
    void Int(UI::Signals& source, const std::string& name)
    {
        // The callback holds a pointer to this recorder, which must therefore stay where it is
        // while connected.
        Keep(Get<UI::e_void_int>(source, name)->connect([this, name](int v) { Add(name, std::to_string(v)); }));
    }
    void IntFloat(UI::Signals& source, const std::string& name)
    {
        Keep(Get<UI::e_void_int_float>(source, name)->connect(
            [this, name](int id, float v) { Add(name, std::to_string(id) + ", " + Number(v)); }));
    }
    void Double(UI::Signals& source, const std::string& name)
    {
        Keep(Get<UI::e_void_double>(source, name)->connect(
            [this, name](double v) { Add(name, Number(static_cast<float>(v))); }));
    }

    std::vector<std::string> mCalls;

private:
    template <UI::FunctionType kType>
    static UI::SignalOf<kType>* Get(UI::Signals& source, const std::string& name)
    {
        UI::SignalSlotEntry entry;
        // A missing signal is recorded as a failure but doesn't stop here. The cast below throws
        // if the entry holds another signal type.
        EXPECT_TRUE(source.GetSignal(name, entry)) << name;
        return boost::any_cast<UI::SignalOf<kType>*>(entry.object);
    }
    void Add(const std::string& name, const std::string& args) { mCalls.push_back(name + "(" + args + ")"); }
    void Keep(boost::signals2::connection connection) { mConnections.emplace_back(connection); }

    // Scoped connections disconnect when destroyed. Being declared after mCalls, they go first, so
    // no callback can reach a list that is already gone.
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// The owner's slot of that name called with the arguments.
template <class Sig, class... Args>
void CallSlot(UI::Slots& owner, const std::string& name, Args... args)
{
    UI::SignalSlotEntry entry;
    // A fatal assertion returns from this function alone: the slot isn't called, and the test that
    // called it carries on.
    ASSERT_TRUE(owner.GetSlot(name, entry)) << name;
    // Sig has to be the exact signature the slot was stored with, such as void(), as the cast
    // converts nothing.
    boost::any_cast<UI::Slot<Sig>>(entry.object)(args...);
}

class Fixture : public WidgetTestSupport::BuilderWidgetFixture<Builder>
{
protected:
    SModel& Model() { return mBuilder->mModel; }
    // A linear parameter of that name and value, with the next free id.
    uint32_t Add(const std::string& name, float value, MappingTools::PotardMapping mapping = {}, int items = 0)
    {
        // Ids start at 1 and follow the size, so they stay unique as long as entries aren't
        // removed one by one. After the whole map is cleared they start again at 1.
        const uint32_t id = static_cast<uint32_t>(Model().mParams.size()) + 1;
        Model().mParams[id] = {name, value, mapping, items, false};
        return id;
    }
    SParam& Param(const std::string& name)
    {
        for (auto& [id, param] : Model().mParams)
            if (param.mName == name)
                return param;
        ADD_FAILURE() << "no parameter " << name;
        // Gives the caller something valid to read or write after the failure is recorded. It is
        // shared by all such calls.
        static SParam none;
        return none;
    }
    float Value(const std::string& name) { return Param(name).mValue; }
    // Error lines under "gui" that hold the text.
    int GuiErrorsWith(const std::string& text) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            count += line.mCategory == "gui" && line.mLevel == "error" && line.mText.find(text) != std::string::npos;
        return count;
    }
    // "<multiple_params param=... title=.../>" for each (title, parameter) pair.
    static std::string Params(const std::vector<std::pair<std::string, std::string>>& titled)
    {
        // Keeps the order of the pairs, which widgets with positional parameters depend on. Names
        // go in unescaped, so they must be free of quotes and other XML characters.
        std::string xml;
        for (const auto& [title, param] : titled)
            xml += "<multiple_params param=\"" + param + "\" title=\"" + title + "\"/>";
        return xml;
    }
};
} // namespace FixedEnvelopeTest
