/*
 * Gives the keyboard tests a widget, its fake parameters, mouse input and a record of what the
 * widget did. Fixture::Make wraps attributes and role children in one layout element and builds
 * the widget on Builder, whose controllers all share one list of writes. A write through a
 * controller enters that list, whereas Report stores the value directly and then notifies the
 * widget, so it leaves no entry of its own. TakeWrites and SignalRecorder::Take empty what they
 * return; a test calls them once to drop the entries of its setup and again after the step it
 * checks.
 */
#pragma once

// Keyboard selectors built from layout snippets on recording parameters whose notified
// writes reach the widget at once, as the editor's controllers do; every write is logged in
// order.

#include "../../DeclarativeUI/FakeParameterController.h"
#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardSelector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KeyboardSelectorTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::KeyboardSelector;

constexpr uint32_t kFirstId = 1;
constexpr uint32_t kLastId = 2;
constexpr uint32_t kRootId = 3;
constexpr uint32_t kLowId = 4;
constexpr uint32_t kHighId = 5;
// The id of a key is this plus its distance from the first key: note 60 on a keyboard from 36 has
// id 124. The ids below stay clear of this run.
constexpr uint32_t kKeyId = 100;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;

struct SWrite
{
    uint32_t mId;
    float mValue;
    // Values are compared exactly, so an expected one has to come from the same conversion as the
    // written one, such as ValueOfNote, or be a plain 0 or 1.
    bool operator==(const SWrite& other) const { return mId == other.mId && mValue == other.mValue; }
};

// Lets a failed comparison print writes as "1=0.5". It has to stay in the namespace of SWrite,
// where the test library finds it by argument lookup.
inline std::ostream& operator<<(std::ostream& out, const SWrite& write)
{
    return out << write.mId << "=" << write.mValue;
}

class NotifyingController : public UITest::FakeParameterController
{
public:
    NotifyingController(uint32_t id, UITest::SFakeParam& param, UI::IViewControlled* view,
                        std::vector<SWrite>& log)
        : FakeParameterController(id, param), mView(view), mLog(log)
    {
    }
    void SetValue(float value, bool notify) override
    {
        FakeParameterController::SetValue(value, notify);
        // Logged before the notification, because the widget may answer from inside it by writing
        // another parameter. A first note of 60 over a last note of 50 is thus logged as First,
        // then Last; logging afterwards would turn the two round.
        mLog.push_back({mParamId, value});
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

private:
    UI::IViewControlled* mView;
    // Refers to the builder's list, so the builder has to outlive the controllers. The widget
    // still writes while it is being destroyed with a key held.
    std::vector<SWrite>& mLog;
};

class Builder : public UITest::ParamBuilder
{
public:
    explicit Builder(JuceKelvoraLib::IPresetManager* presets) : ParamBuilder(presets)
    {
        Add(kFirstId, "First");
        Add(kLastId, "Last");
        Add(kRootId, "Root");
        Add(kLowId, "Low");
        Add(kHighId, "High");
        // Enough for the 61 keys of the widest playable keyboard in these tests, with ids 100 to
        // 160.
        for (uint32_t key = 0; key < 61; ++key)
            Add(kKeyId + key, "Key" + std::to_string(key));
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        // The builder keeps no pointer to the new controller, so its lifetime is in the caller's
        // hands.
        return new NotifyingController(id, mParams.at(id), view, mWrites);
    }

    std::vector<SWrite> mWrites;
};

// Roles are joined in the order the widget reads them, and NotePressed has to come last. A single
// NotePressed child, naming the first key's parameter, serves the parameters of the following keys
// too.
inline std::string Role(const std::string& param, const std::string& role)
{
    return "<multiple_params param=\"" + param + "\" title=\"" + role + "\"/>";
}

inline const std::string kZoneRoles = Role("First", "FirstNote") + Role("Last", "LastNote");
inline const std::string kFadeRoles = Role("Low", "LowFading") + Role("High", "HighFading");
// Ends with a space so that more attributes can be appended directly.
inline const std::string kColours = R"(white-inactive="FFFFFFFF" white-active="FFFFFF00" )"
                                    R"(black-inactive="FF000000" black-active="FFFF0000" )";

class Fixture : public WidgetTestSupport::BuilderWidgetFixture<Builder>
{
protected:
    void SetUp() override
    {
        WidgetTestSupport::BuilderWidgetFixture<Builder>::SetUp();
        mWidgetName = "kb";
    }

    // A keyboard with the attributes and role children given, of that size.
    std::unique_ptr<KeyboardSelector> Make(const std::string& attributes, const std::string& roles,
                                           int width = 700, int height = 100)
    {
        return BuilderWidgetFixture::Make<KeyboardSelector>(
            "<keyboardselector " + attributes + ">" + roles + "</keyboardselector>", &KeyboardSelector::Create,
            width, height);
    }
    // C to B from 60.
    std::unique_ptr<KeyboardSelector> MakeOctave(const std::string& extra, const std::string& roles)
    {
        return Make(R"(nb-keys="12" first-key="60" )" + kColours + extra, roles);
    }

    float& Value(uint32_t id) { return mBuilder->mParams.at(id).mValue; }
    // A change from elsewhere: the value, then the notification.
    void Report(KeyboardSelector& keyboard, uint32_t id, float value)
    {
        // The notification carries only the id, so the new value has to be in place before the
        // widget reads it.
        Value(id) = value;
        keyboard.OnParamValueChanged(id);
    }
    void SetZone(KeyboardSelector& keyboard, int first, int last)
    {
        // The first note goes in before the last. If it passes the old last note, the widget pulls
        // that one along with a write of its own, and the second report then sets the wanted end.
        // Such a write is logged, so tests that compare writes empty the log after this call.
        Report(keyboard, kFirstId, KeyboardSelector::ValueOfNote(first));
        Report(keyboard, kLastId, KeyboardSelector::ValueOfNote(last));
    }
    std::vector<SWrite> TakeWrites() { return std::exchange(mBuilder->mWrites, {}); }

    static juce::MouseEvent Event(juce::Component& component, juce::Point<float> at, int mods = kLeft)
    {
        // The mouse-down point equals the position, so the offset from the start of a drag reads
        // as zero and the position alone tells where the mouse is.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(mods),
                                0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(),
                                at, juce::Time::getCurrentTime(), 1, false);
    }
    // The middle of the part of a key that no other key covers (only x picks the key).
    static juce::Point<float> On(const KeyboardSelector& keyboard, int note, float y = 90.0f)
    {
        const juce::Rectangle<int> key = keyboard.GetKeyBounds(note);
        int left = key.getX();
        int right = key.getRight();
        if (!JuceKelvoraLib::IsBlackNote(note))
        {
            // A black neighbour beyond the end of the keyboard has empty bounds and covers
            // nothing, so it is left out. For D, 62, in the octave, C sharp ends at 130 and D
            // sharp starts at 170, which gives x 150.
            if (JuceKelvoraLib::IsBlackNote(note - 1) && !keyboard.GetKeyBounds(note - 1).isEmpty())
                left = keyboard.GetKeyBounds(note - 1).getRight();
            if (JuceKelvoraLib::IsBlackNote(note + 1) && !keyboard.GetKeyBounds(note + 1).isEmpty())
                right = keyboard.GetKeyBounds(note + 1).getX();
        }
        return {static_cast<float>((left + right) / 2), y};
    }
};

// Records the emissions of the two signals, in order, as text.
class SignalRecorder
{
public:
    explicit SignalRecorder(KeyboardSelector& keyboard)
    {
        UI::SignalSlotEntry entry;
        // A constructor cannot use the ASSERT macros, which return from the function. If the
        // signal is missing or has another signature, the cast below throws instead.
        EXPECT_TRUE(keyboard.GetSignal("ActiveZoneDragged", entry));
        boost::any_cast<UI::SignalOf<UI::e_void_int_int>*>(entry.object)->connect([this](int first, int last) {
            mLines.push_back("zone " + std::to_string(first) + " " + std::to_string(last));
        });
        EXPECT_TRUE(keyboard.GetSignal("RootNoteDragged", entry));
        boost::any_cast<UI::SignalOf<UI::e_void_int>*>(entry.object)->connect([this](int root) {
            mLines.push_back("root " + std::to_string(root));
        });
    }
    std::vector<std::string> Take() { return std::exchange(mLines, {}); }

private:
    std::vector<std::string> mLines;
};
} // namespace KeyboardSelectorTest
