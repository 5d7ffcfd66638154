#pragma once

// Toggle buttons that grow the editor's window by a fixed size while they are on (to unfold
// an extra panel) and shrink it again when they turn off: one the user clicks, one whose
// state follows a parameter, so that the size follows the parameter and is restored with it.

#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include <string>
#include <string_view>
#include <utility>

namespace JuceKelvoraLib
{
class IMidiAssignmentManager;

namespace WindowResizerNames
{
inline constexpr std::string_view kWidthResize = "width-resize";
inline constexpr std::string_view kHeightResize = "height-resize";
} // namespace WindowResizerNames

// The two steps of an element, in pixels at scale 1, each at most the window's largest side.
struct SWindowResizeSteps
{
    int mWidth = 0;
    int mHeight = 0;
    static SWindowResizeSteps Read(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
};

// The resizing part over either button: told of its own state changes once the interface is
// built, it grows or shrinks the editor by its steps.
template <class ButtonBase>
class WindowResizerOf : public ButtonBase,
                        public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IWindowResizer
{
public:
    template <class... Args>
    WindowResizerOf(const SWindowResizeSteps& steps, const std::string& name, Args&&... args)
        : ButtonBase(name, std::forward<Args>(args)...), ISmartComponentListener(name),
          IWindowResizer(steps.mWidth, steps.mHeight)
    {
    }
    ~WindowResizerOf() override
    {
        this->stopTimer();
        this->RemoveListener(this);
    }

    // Tells the state, listens to its own state changes and grows the editor when it is on.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override
    {
        juce::Component::SafePointer<juce::Component> self(this);
        ButtonBase::InitAfterAllGUILoaded(root);
        if (self == nullptr)
            return;
        this->AddListener(this);
        this->ResizeIfOn();
    }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentButtonStateChanged(DeclarativeUI::SmartComponent* component) override
    {
        if (component == this)
            this->Resize(this->GetToggleState() ? +1 : -1);
    }

protected:
    juce::Component& GetResizerComponent() override { return *this; }
    bool IsResizerOn() const override { return this->GetToggleState(); }
};

// The toggle the user clicks ("windowresizerbutton").
class WindowResizerButton : public WindowResizerOf<Button>
{
public:
    WindowResizerButton(const std::string& name, bool isToggle, const SWindowResizeSteps& steps)
        : WindowResizerOf<Button>(steps, name, isToggle)
    {
    }
    static WindowResizerButton* Create(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);
};

// The toggle whose state follows a parameter ("windowresizerbuttoncontrolled").
class WindowResizerButtonControlled : public WindowResizerOf<ButtonControlled>
{
public:
    WindowResizerButtonControlled(const std::string& name, bool isToggle,
                                  DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
                                  const SWindowResizeSteps& steps)
        : WindowResizerOf<ButtonControlled>(steps, name, isToggle, generator, paramId)
    {
    }
    static WindowResizerButtonControlled* Create(const XmlTools::Node* node, const std::string& name,
                                                 IMidiAssignmentManager* midiAssignments,
                                                 DeclarativeUI::SShared& shared);
};
} // namespace JuceKelvoraLib
