/*
 * Selects a component by Alt-click and points two editing tools at it. SetRootComponent ties the
 * toolbar to a layout's root: it detaches the old buttons, then makes new buttons and tools.
 * Clicks arrive in onSmartComponentClicked, which serves the Save button or passes the component
 * to Select, and RetargetTools hands the selection to both tools. Root and selection are held
 * through SafePointer, so they read as null once deleted.
 */
#include "jucekelvoralib/src/dialogs/DebugToolbar.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"

namespace JuceKelvoraLib
{
using DeclarativeUI::ISmartComponentListener;
using DeclarativeUI::SmartComponent;

DebugToolbar::DebugToolbar() : ISmartComponentListener("Debug Toolbar Listener"), SmartComponent("Debug Toolbar")
{
    SetBgColour(KColour::Instance()->GetColour("bg-darkblue"));
    setWantsKeyboardFocus(true);
    setSize(kWidth, kHeight);
}

DebugToolbar::~DebugToolbar()
{
    // With a null root this only detaches listeners and drops the buttons; ClearSelection then
    // takes the highlight off a component that outlives the toolbar.
    SetRootComponent(nullptr);
    ClearSelection();
}

void DebugToolbar::SetRootComponent(SmartComponent* root)
{
    if (SmartComponent* old = mRoot.getComponent())
    {
        // AddButton also registered the root on each button if it is a listener, so this has to
        // run while mRoot and mButtons still hold the old set.
        auto* oldListener = dynamic_cast<ISmartComponentListener*>(old);
        for (const auto& button : mButtons)
        {
            button->RemoveListener(this);
            if (oldListener != nullptr)
                button->RemoveListener(oldListener);
        }
    }
    if (SmartComponent* selected = mSelected.getComponent())
    {
        if (mParamEditor != nullptr)
            selected->RemoveListener(mParamEditor.get());
        if (mMover != nullptr)
            selected->RemoveListener(mMover.get());
    }
    mButtons.clear();
    mRoot = root;
    if (root == nullptr)
        return;

    AddButton("Save");
    AddButton("Rebuild");
    mMover = std::make_unique<SmartComponentMover>("Component Mover");
    mMover->SetOnTargetDeleted([this] { ClearSelection(); });
    mParamEditor = std::make_unique<SmartComponentParamEditor>("Component Param Editor");
    mMover->setTopLeftPosition(0, 0);
    // The two tools are stacked in rows of 30, which together fill the toolbar's height of 60.
    mParamEditor->setTopLeftPosition(0, ComponentAttributeEditor::kHeight);
    for (DebugToolbarComponent* tool : {static_cast<DebugToolbarComponent*>(mMover.get()),
                                        static_cast<DebugToolbarComponent*>(mParamEditor.get())})
    {
        addAndMakeVisible(*tool);
        tool->UpdateAfterChildrenLoading();
        tool->resized();
        tool->repaint();
    }
    // A selection that still exists becomes the target of the newly made tools.
    RetargetTools();
    UpdateAfterChildrenLoading();
}

void DebugToolbar::AddButton(const std::string& name)
{
    KColour& colours = *KColour::Instance();
    auto button = std::make_unique<Button>(name + "_Button", false);
    button->SetText(name);
    button->SetBgColour(colours.GetColour("popupmenu-bg"));
    button->SetHoverColour(colours.GetColour("popupmenu-active-bg"));
    button->SetTextColour(colours.GetColour("popupmenu-text"));
    button->SetHoverTextColour(colours.GetColour("popupmenu-active-text"));
    // The place follows from the number of buttons already stored, so it is computed before
    // push_back: Save stands at 900 and Rebuild at 1002, with a gap of 2.
    button->setBounds(kFirstButtonX + kButtonPitch * static_cast<int>(mButtons.size()), 0, kButtonWidth, getHeight());
    // The root's side (rebuild, save) and the toolbar both hear the buttons.
    if (auto* rootListener = dynamic_cast<ISmartComponentListener*>(mRoot.getComponent()))
        button->AddListener(rootListener);
    // Added after the root's listener, because the click handler counts on the root hearing Save
    // first.
    button->AddListener(this);
    addAndMakeVisible(*button);
    button->UpdateAfterChildrenLoading();
    mButtons.push_back(std::move(button));
}

bool DebugToolbar::IsOwnButton(const SmartComponent* component) const
{
    for (const auto& button : mButtons)
        if (button.get() == component)
            return true;
    return false;
}

void DebugToolbar::SaveGuiXml(const std::function<void(SmartComponent&)>& save)
{
    // RetargetTools gives both tools the same target, so the parameter editor's target is the
    // current selection. Before a first root is set there is no editor, and save is not called.
    if (mParamEditor != nullptr)
        mParamEditor->SaveGuiXml(save);
}

void DebugToolbar::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    // The layout file is the root's to write (it knows it), and the root hears Save first;
    // the display names are the parameter editor's.
    if (component != nullptr && IsOwnButton(component) && component->getName() == "Save_Button" &&
        mParamEditor != nullptr)
        mParamEditor->SaveDisplayNames();
    if (component == nullptr || IsOwnButton(component) || !event.mods.isAltDown())
        return;
    Select(component);
}

// The component must not be null, which the click handler has checked. Taking the mover off the
// previous component first keeps it registered just once when the same component is selected
// again.
void DebugToolbar::Select(SmartComponent* component)
{
    if (SmartComponent* previous = mSelected.getComponent())
    {
        previous->SetHighlighted(false);
        previous->repaint();
        if (mParamEditor != nullptr)
            previous->RemoveListener(mParamEditor.get());
        if (mMover != nullptr)
            previous->RemoveListener(mMover.get());
    }
    mSelected = component;
    component->SetHighlighted(true);
    component->repaint();
    // JUCE expects a component to be showing when it asks for keyboard focus.
    if (isShowing())
        grabKeyboardFocus();
    RetargetTools();
    if (mMover != nullptr)
        component->AddListener(mMover.get());
}

void DebugToolbar::RetargetTools()
{
    SmartComponent* selected = mSelected.getComponent();
    for (DebugToolbarComponent* tool : {static_cast<DebugToolbarComponent*>(mParamEditor.get()),
                                        static_cast<DebugToolbarComponent*>(mMover.get())})
        if (tool != nullptr)
        {
            // The target goes first, because UpdateFromSelection refills the rows from it; null
            // stands for no selection.
            tool->SetTarget(selected);
            tool->UpdateFromSelection();
        }
}

void DebugToolbar::ClearSelection()
{
    // A deleted component reads as null here and is not touched, but the tools are reset in both
    // cases.
    if (SmartComponent* selected = mSelected.getComponent())
    {
        selected->SetHighlighted(false);
        if (mMover != nullptr)
            selected->RemoveListener(mMover.get());
    }
    mSelected = nullptr;
    RetargetTools();
}

void DebugToolbar::onSmartComponentDeleted(SmartComponent* component)
{
    // The match needs a SafePointer that still resolves; after it has gone null nothing is done
    // here. The mover's deletion callback leads to ClearSelection too, and a second call merely
    // resets the tools to no target again.
    if (component != nullptr && component == mSelected.getComponent())
        ClearSelection();
}
} // namespace JuceKelvoraLib
