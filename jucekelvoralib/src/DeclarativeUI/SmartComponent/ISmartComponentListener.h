#pragma once

// What a smart component tells the objects that listen to it. A listener remembers the
// components it was added to and leaves them when it is destroyed first, so that no
// component calls into a dead listener.

#include "jucekelvoralib/src/Support/FunctionRef.h"

#include <set>
#include <string>

namespace juce
{
class MouseEvent;
}

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponent;

class ISmartComponentListener
{
public:
    explicit ISmartComponentListener(const std::string& name = std::string()) : mListenerName(name) {}
    ISmartComponentListener(const ISmartComponentListener&) = delete;
    ISmartComponentListener& operator=(const ISmartComponentListener&) = delete;
    virtual ~ISmartComponentListener();

    virtual void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) = 0;
    virtual void onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent&) {}
    // Raised by derived widgets (buttons, text boxes, combo boxes, slider reset timers).
    virtual void onSmartComponentButtonStateChanged(SmartComponent*) {}
    virtual void onSmartComponentTextEdited(SmartComponent*) {}
    virtual void onSmartComponentSelectionChanged(SmartComponent*) {}
    virtual void onSmartComponentResetTimer(SmartComponent*) {}
    // Raised by text boxes: a commit changed the text, the editing ended (validated by the
    // return key or a click elsewhere, not by the escape key), the return key committed.
    virtual void onTextBoxTextChanged(SmartComponent*) {}
    virtual void onTextBoxEditingEnded(SmartComponent*, bool /*validated*/) {}
    virtual void onTextBoxReturnKeyPressed(SmartComponent*) {}
    virtual void onSmartComponentResized(SmartComponent*) {}
    // Raised outside the component itself.
    virtual void onSmartComponentExternalChange(SmartComponent*) {}
    virtual void onSmartComponentMoved(SmartComponent*) {}
    // False refuses the change.
    virtual bool onSmartComponentVisibilityChanging(SmartComponent*, bool /*visible*/) { return true; }
    virtual void onSmartComponentShowingChanged(SmartComponent*, bool /*showing*/) {}
    virtual void onSmartComponentDeleted(SmartComponent*) {}
    virtual void onAllGUILoaded() {}

    const std::string& GetListenerName() const { return mListenerName; }

protected:
    // Leaves every component this listener observes but the one given (a dying one).
    void StopObservingAllBut(const SmartComponent* kept);
    // Slot bodies, listener hooks, timers and parameter callbacks end here: what the call
    // throws is logged under "gui" as "<listener name> <where>: <text>" and goes no further.
    // True when the call returned.
    bool Guarded(const char* where, FunctionRef call) const;

    std::string mListenerName;

private:
    friend class SmartComponent;
    // The components this listener is registered with (kept by them).
    std::set<SmartComponent*> mObservedComponents;
};

// Asked by a component for signal and slot names it does not know itself.
class IRegisterSignalSlotListener
{
public:
    virtual ~IRegisterSignalSlotListener() = default;
    virtual bool onSmartComponentSignalRegistered(SmartComponent* component, const std::string& name) = 0;
    virtual bool onSmartComponentSlotRegistered(SmartComponent* component, const std::string& name) = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
