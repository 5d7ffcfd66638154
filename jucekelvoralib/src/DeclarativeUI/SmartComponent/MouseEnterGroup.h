#pragma once

// Reports when the mouse enters or leaves the group formed by a component and all its
// descendants: once per crossing of the group's outer edge, however many children the
// pointer crosses inside it.

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace JuceKelvoraLib::DeclarativeUI
{
class MouseEnterGroup
{
public:
    // The component must outlive this object (it is usually the object's other half).
    explicit MouseEnterGroup(juce::Component& component);
    virtual ~MouseEnterGroup();
    MouseEnterGroup(const MouseEnterGroup&) = delete;
    MouseEnterGroup& operator=(const MouseEnterGroup&) = delete;

    virtual void OnMouseEnteredGroup(const juce::MouseEvent& /*event*/) {}
    virtual void OnMouseLeftGroup(const juce::MouseEvent& /*event*/) {}
    bool IsMouseInGroup() const { return mHelper.mNotifiedInside; }

    class Helper;
    // What hears the group's mouse crossings (a test or a forwarding parent feeds it).
    Helper& GetGroupListener() { return mHelper; }

    // Hears the component and its descendants; settles exits and entries of one message-loop
    // turn together, so moving between children notifies nothing.
    class Helper : public juce::MouseListener, public juce::AsyncUpdater
    {
    public:
        explicit Helper(MouseEnterGroup& owner, juce::Component& component) : mOwner(owner), mComponent(component) {}
        ~Helper() override { cancelPendingUpdate(); }

        void mouseEnter(const juce::MouseEvent& event) override { Record(true, event); }
        void mouseExit(const juce::MouseEvent& event) override { Record(false, event); }
        void handleAsyncUpdate() override;

        bool mInside = false;
        bool mNotifiedInside = false;

    private:
        void Record(bool inside, const juce::MouseEvent& event);

        // The kept event with the owner as its origin, for an origin deleted since.
        juce::MouseEvent EventFromOwner() const;

        MouseEnterGroup& mOwner;
        juce::Component& mComponent;
        std::optional<juce::MouseEvent> mEvent;
        // The kept event's origin (a child, often): it may go before the update runs.
        juce::Component::SafePointer<juce::Component> mOrigin;
    };

private:
    juce::Component& mComponent;
    Helper mHelper;
};
} // namespace JuceKelvoraLib::DeclarativeUI
