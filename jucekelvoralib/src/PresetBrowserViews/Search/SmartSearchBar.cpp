/*
 * Delays the report of typed text until the typing pauses. Each text change restarts a timer; when
 * it fires, the bar runs UpdateSearchResults, which a derived class can override, and then emits
 * its two signals. It also listens to its editor's keys and lets them through unless a derived
 * class handles them.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBar.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

SmartSearchBar::SmartSearchBar(const std::string& name, const STextBoxAttribute& attributes) : TextBox(name, attributes)
{
    mEditor.addKeyListener(this);
    SetInputRestrictions(kMaxLength, kAllowedCharacters);
}

SmartSearchBar::~SmartSearchBar()
{
    stopTimer();
    // The editor belongs to the base class and outlives this part of the object, so it must not
    // keep the listener.
    mEditor.removeKeyListener(this);
}

SmartSearchBar* SmartSearchBar::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    auto bar = std::make_unique<SmartSearchBar>(name, GetTextBoxAttribute(node, shared));
    bar->ReadRefreshDelay(node);
    return bar.release();
}

void SmartSearchBar::ReadRefreshDelay(const XmlTools::Node* node)
{
    // Without the attribute the default of 400 stays; "250ms" gives 250, while "abc" and "-5" give
    // 0.
    if (const XmlTools::Attribute* delay = node->first_attribute("refresh-delay"))
        mRefreshDelay =
            std::clamp(std::atoi(std::string(delay->value(), delay->value_size()).c_str()), 0, kMaxRefreshDelay);
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& key, juce::Component* /*origin*/)
{
    return keyPressed(key);
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& /*key*/)
{
    // False marks the key as unused, so the editor still receives it.
    return false;
}

void SmartSearchBar::RestartDelay()
{
    stopTimer();
    // A timer of 0 ms never runs: the shortest one stands for it.
    startTimer(std::max(1, mRefreshDelay));
}

void SmartSearchBar::NotifyTextChanged()
{
    RestartDelay();
}

void SmartSearchBar::timerCallback()
{
    GuardGui(*this, "SmartSearchBar::timerCallback", [this] {
        // Stopping first makes the timer fire once per pause, and lets a change made during the
        // calls below start a new delay.
        stopTimer();
        // The update or a signal's receiver may delete the bar, so the pointer is tested before
        // members are touched again.
        juce::Component::SafePointer<juce::Component> self(this);
        UpdateSearchResults();
        if (self == nullptr)
            return;
        if (mSearchChangedSignal != nullptr)
            (*mSearchChangedSignal)();
        if (self == nullptr)
            return;
        if (mSearchChangedStringSignal != nullptr)
            (*mSearchChangedStringSignal)(GetText());
    });
}

void SmartSearchBar::Focus()
{
    SetEditingState(true);
    mEditor.grabKeyboardFocus();
    SelectAllText();
}

bool SmartSearchBar::RegisterSignalImpl(const std::string& name)
{
    if (name == "SearchChanged")
    {
        // The signal exists only once registered, hence the null tests in timerCallback;
        // registering again reuses the same object.
        if (mSearchChangedSignal == nullptr)
            mSearchChangedSignal = std::make_unique<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, mSearchChangedSignal.get());
        return true;
    }
    if (name == "SearchChangedString")
    {
        if (mSearchChangedStringSignal == nullptr)
            mSearchChangedStringSignal = std::make_unique<SignalOf<e_void_string>>();
        RegisterSignal(name, e_void_string, mSearchChangedStringSignal.get());
        return true;
    }
    return TextBox::RegisterSignalImpl(name);
}

bool SmartSearchBar::RegisterSlotImpl(const std::string& name)
{
    if (name != "ClearSearchBar")
        return TextBox::RegisterSlotImpl(name);
    RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("ClearSearchBar", [&] {
                         ClearText();
                         // Restarting here reports the cleared text after the delay without
                         // relying on SetText to announce the change.
                         RestartDelay();
                     });
                 }));
    return true;
}

namespace DeclarativeUI
{
SmartComponent* CreateSmartSearchBar(const SWidgetArgs& args)
{
    return SmartSearchBar::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
