/*
 * Support for tests of filter panels: it builds a panel from a small layout text, clicks its items
 * with made-up mouse events and records what the panel emits. A test derives from the fixture,
 * builds a panel, attaches a log to it, clicks, and then takes the recorded events to compare
 * them. Events from different signals share one list, so a comparison also checks their order
 * across signals. Taking empties that list, so each check sees only what happened since the one
 * before.
 */
#pragma once

// Filter panels built from small layouts under a root that holds the message popup, with
// every panel signal recorded in one ordered list.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <string>
#include <vector>

namespace FilterPanelTest
{
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::SimpleFilledComponent;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Records "Name" or "Name:arguments" for each emission, in order.
class SignalLog
{
public:
    void Listen(UI::Signals& owner, const std::string& name)
    {
        // The entry carries the signal's signature as a tag and a pointer to it inside an any. The
        // cast must name exactly the type of that tag, because any_cast throws on a mismatch. A
        // signature without a case fails the test by name.
        UI::SignalSlotEntry entry;
        // A fatal failure here leaves only this method: the calling test goes on without a
        // connection for that name.
        ASSERT_TRUE(owner.GetSignal(name, entry)) << name;
        switch (entry.type)
        {
        case UI::e_void_void:
            Keep(boost::any_cast<UI::SignalOf<UI::e_void_void>*>(entry.object)->connect([this, name] {
                mEvents.push_back(name);
            }));
            break;
        case UI::e_void_int:
            Keep(boost::any_cast<UI::SignalOf<UI::e_void_int>*>(entry.object)->connect([this, name](int value) {
                mEvents.push_back(name + ":" + std::to_string(value));
            }));
            break;
        case UI::e_void_string:
            Keep(boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)
                     ->connect([this, name](const std::string& value) { mEvents.push_back(name + ":" + value); }));
            break;
        case UI::e_void_string_int:
            Keep(boost::any_cast<UI::SignalOf<UI::e_void_string_int>*>(entry.object)
                     ->connect([this, name](const std::string& value, int number) {
                         mEvents.push_back(name + ":" + value + "," + std::to_string(number));
                     }));
            break;
        default:
            FAIL() << "signature of " << name;
        }
    }

    void ListenAll(UI::Signals& owner)
    {
        // The owner must have each of these ten signals. One that is missing records a failure,
        // and the loop still connects the rest.
        for (const char* name : {"UpdateListenersColor", "IsEmpty", "Reorganized", "ElementClicked",
                                 "LastAdditionalElementClicked", "AddOrRemoveNames", "SelectedNames",
                                 "DisablePrevious", "DisableNext", "ComponentChanged"})
            Listen(owner, name);
    }

    // The events of those names only, and the list emptied.
    std::vector<std::string> Take(const std::vector<std::string>& names = {})
    {
        std::vector<std::string> kept;
        for (const std::string& event : mEvents)
        {
            // The name ends at the first colon, so arguments may hold colons themselves:
            // "SelectedNames:a:b" gives "SelectedNames". An event without arguments has no colon,
            // and substr then takes it whole.
            const std::string name = event.substr(0, event.find(':'));
            if (names.empty() || std::find(names.begin(), names.end(), name) != names.end())
                kept.push_back(event);
        }
        // Events that the names left out are dropped here too; a later call can't bring them back.
        mEvents.clear();
        return kept;
    }

    ~SignalLog()
    {
        // The slots hold this log's address, so a signal that outlives the log would write into a
        // destroyed list if they stayed connected. For the same reason a log must not be copied or
        // moved once it listens.
        for (auto& connection : mConnections)
            connection.disconnect();
    }

private:
    void Keep(boost::signals2::connection connection) { mConnections.push_back(connection); }

    std::vector<std::string> mEvents;
    std::vector<boost::signals2::connection> mConnections;
};

// A mouse event at (2, 2) of the component with those modifiers.
inline juce::MouseEvent MouseOn(juce::Component& component, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, {2.0f, 2.0f}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                            {2.0f, 2.0f}, now, 1, false);
}

// A press and release on the item, as the mouse gives them.
inline void ClickItem(EditableButton& item, juce::ModifierKeys extra = {})
{
    const juce::ModifierKeys mods(juce::ModifierKeys::leftButtonModifier | extra.getRawFlags());
    // The event is handed straight to the item and the real pointer is elsewhere, so the hover is
    // forced for the length of the click. It is taken back after the release, which means the item
    // must still exist once its own click has been handled.
    item.SetForcedHover(true);
    item.mouseDown(MouseOn(item, mods));
    item.mouseUp(MouseOn(item, mods));
    item.SetForcedHover(false);
}

class FilterPanelFixture : public LayoutSupport::LayoutTestBase
{
protected:
    // BuildPanel puts this in front of the panel's element, so the popup is already under the root
    // in each layout it builds.
    inline static const std::string kPopup = MessagePopupFixture::PopupElement("MessagePopup", 0, 400, 300, 100);

    // A panel "P" of the attributes given, 300 wide, built under a root with the popup.
    SimpleFilledComponent* BuildPanel(const std::string& attributes,
                                      const std::string& element = "simplefilledcomponent",
                                      const std::string& name = "P")
    {
        // EXPECT is used because ASSERT can't return from a function with a result. After a failed
        // build the caller may therefore get null, and must check it before use.
        EXPECT_TRUE(BuildComponents(std::string(kPopup) + "<" + element + " title=\"" + name +
                                    R"(" x="0" y="0" w="300" h="20" )" + attributes + "/>"))
            << Error();
        auto* panel = dynamic_cast<SimpleFilledComponent*>(Find(name));
        EXPECT_NE(panel, nullptr);
        return panel;
    }

    // The body inside one "components" element, with the styles before it.
    bool BuildComponents(const std::string& body, const std::string& styles = {})
    {
        return Build(styles + R"(<components x="0" y="0" w="800" h="600">)" + body + "</components>");
    }

    static std::vector<std::string> Names(std::initializer_list<const char*> names)
    {
        return std::vector<std::string>(names.begin(), names.end());
    }

    static juce::Rectangle<int> BoundsOf(const SimpleFilledComponent& panel, size_t index)
    {
        // The index must be that of an existing item, since the result is dereferenced unchecked.
        return panel.GetItem(index)->getBounds();
    }

    static juce::MouseEvent ClickOn(juce::Component& component, juce::ModifierKeys mods)
    {
        return MouseOn(component, mods);
    }
    static void Click(EditableButton& item, juce::ModifierKeys extra = {}) { ClickItem(item, extra); }
};
} // namespace FilterPanelTest
