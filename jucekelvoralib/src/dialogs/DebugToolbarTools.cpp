/*
 * Fills and applies the contents of two toolbar tools that work on the target component held by
 * their base class. The mover writes the target's bounds into four rows, rewrites them when the
 * target reports a move or resize, and turns typed text back into setBounds. The parameter editor
 * shows the target's name together with the names of the parameters bound to it. A null target
 * leaves both blank.
 */
#include "jucekelvoralib/src/dialogs/DebugToolbarTools.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <exception>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

namespace
{
const char* const kBoundsRows[] = {"x", "y", "w", "h"};
constexpr int kRowPitch = ComponentAttributeEditor::kWidth + 5;
} // namespace

SmartComponentMover::SmartComponentMover(const std::string& name) : DebugToolbarComponent(name)
{
    for (int i = 0; i < 4; ++i)
        AddAttributeEditor(kBoundsRows[i], 10 + i * kRowPitch);
}

void SmartComponentMover::Refresh()
{
    const SmartComponent* target = GetTarget();
    const juce::Rectangle<int> bounds = target != nullptr ? target->getBounds() : juce::Rectangle<int>();
    const int values[] = {bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()};
    for (int i = 0; i < 4; ++i)
        SetRowTextQuietly(kBoundsRows[i], target != nullptr ? std::to_string(values[i]) : std::string());
}

void SmartComponentMover::onSmartComponentMoved(SmartComponent* component)
{
    if (component == GetTarget())
        Refresh();
}

void SmartComponentMover::onSmartComponentResized(SmartComponent* component)
{
    if (component == GetTarget())
        Refresh();
}

// The target is cleared before the callback runs, so a handler that asks for it gets null and not
// the component being deleted. Without a handler, the refresh blanks the rows.
void SmartComponentMover::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != GetTarget())
        return;
    SetTarget(nullptr);
    if (mOnTargetDeleted)
        mOnTargetDeleted();
    else
        Refresh();
}

void SmartComponentMover::textEditorTextChanged(juce::TextEditor&)
{
    SmartComponent* target = GetTarget();
    // Rows changed during a refresh must not travel back into setBounds.
    if (IsRefreshing() || target == nullptr)
        return;
    try
    {
        // All four rows are evaluated before setBounds, so one that throws leaves the component's
        // bounds untouched.
        const juce::Rectangle<int> bounds(GetValueText("x"), GetValueText("y"), GetValueText("w"), GetValueText("h"));
        target->setBounds(bounds);
    }
    catch (const std::exception& error)
    {
        // Half-typed expressions are common: the component stays where it is.
        CSingleton<CLog>::Instance()->Log("gui", CLog::kDebug, getName().toStdString(), ": ", error.what());
    }
}

SmartComponentParamEditor::SmartComponentParamEditor(const std::string& name)
    : DebugToolbarComponent(name), mText(name + "_text")
{
    mText.SetTextColour(KColour::Instance()->GetColour("popupmenu-text"));
    addAndMakeVisible(mText);
}

void SmartComponentParamEditor::Refresh()
{
    mText.setBounds(getLocalBounds().withTrimmedLeft(10));
    SmartComponent* target = GetTarget();
    if (target == nullptr)
    {
        mText.SetText("");
        mText.repaint();
        return;
    }
    std::string text = target->getName().toStdString();
    if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(target))
    {
        // A component named knob bound to cutoff and resonance reads "knob: cutoff, resonance";
        // with no controller bound it stays "knob".
        std::string names;
        for (const DeclarativeUI::SControlledParam& param : view->GetControlledParams())
            if (param.mController != nullptr)
                names += (names.empty() ? "" : ", ") + param.mController->GetName();
        if (!names.empty())
            text += ": " + names;
    }
    mText.SetText(text);
    mText.repaint();
}
} // namespace JuceKelvoraLib
