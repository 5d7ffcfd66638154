#pragma once

// The developer toolbar a layout can ask for ("debugtoolbar"): a strip above the editor with
// a "Rebuild" and a "Save" button, and the component last picked in it, whose position the
// "Save" button writes back into its layout file.

#include "jucekelvoralib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class DebugToolbar : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kWidth = 1400;
    static constexpr int kHeight = 60;

    DebugToolbar();
    ~DebugToolbar() override;

    // The listener that receives the buttons' clicks (the base view); none detaches it.
    void SetListener(DeclarativeUI::ISmartComponentListener* listener);
    DeclarativeUI::ISmartComponentListener* GetListener() const { return mListener; }
    void SetRootComponent(DeclarativeUI::SmartComponent* root) { mRoot = root; }
    DeclarativeUI::SmartComponent* GetRootComponent() const { return mRoot.getComponent(); }
    // The component last picked; null when none is or it was deleted.
    DeclarativeUI::SmartComponent* GetCurrentComponent() const { return mCurrent.getComponent(); }
    void SetCurrentComponent(DeclarativeUI::SmartComponent* component) { mCurrent = component; }

    DeclarativeUI::SmartComponent& GetRebuildButton() { return *mRebuildButton; }
    DeclarativeUI::SmartComponent& GetSaveButton() { return *mSaveButton; }

    // A component of the built tree that the toolbar watches was clicked: it becomes current.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void LayoutChildren() override;

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> mRebuildButton;
    std::unique_ptr<DeclarativeUI::SmartComponent> mSaveButton;
    DeclarativeUI::ISmartComponentListener* mListener = nullptr;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mRoot;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCurrent;
};
} // namespace JuceKelvoraLib
