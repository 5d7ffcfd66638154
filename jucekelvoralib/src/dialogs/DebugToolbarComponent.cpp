/*
 * Gives a toolbar tool its named rows of label and text field, and turns their text into numbers.
 * AddAttributeEditor creates the rows, PlaceRows sets them side by side, and the other methods
 * find them by name. Text set through SetValueText reaches the listeners of the field as if typed,
 * while SetRowTextQuietly leaves them unaware.
 */
#include "jucekelvoralib/src/dialogs/DebugToolbarComponent.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

ComponentAttributeEditor::ComponentAttributeEditor(const std::string& name, int width, int editorWidth)
    : SmartComponent(name), mLabel(name + "_label")
{
    // The field keeps its width and the label takes the rest, by default 115 - 50 = 65. A field
    // wider than the row leaves a label of width 0, not a negative one.
    const int labelWidth = std::max(width - editorWidth, 0);
    mLabel.setBounds(0, 0, labelWidth, kHeight);
    mLabel.SetTextColour(KColour::Instance()->GetColour("popupmenu-text"));
    mLabel.SetText(name);
    addAndMakeVisible(mLabel);
    mEditor.setBounds(labelWidth, 5, editorWidth, 20);
    addAndMakeVisible(mEditor);
    setSize(width, kHeight);
}

DebugToolbarComponent::DebugToolbarComponent(const std::string& name)
    : ISmartComponentListener(name), SmartComponent(name)
{
}

DebugToolbarComponent::~DebugToolbarComponent()
{
    if (SmartComponent* target = mTarget.getComponent())
        target->RemoveListener(this);
    // JUCE ignores the removal of a listener that was not added, so rows that are not watched need
    // no special case.
    for (const auto& row : mAttributeEditors)
        row->GetEditor().removeListener(this);
}

ComponentAttributeEditor* DebugToolbarComponent::FindAttributeEditor(const std::string& name) const
{
    // Where two rows share a name the first one wins, and the later one cannot be reached by name.
    for (const auto& row : mAttributeEditors)
        if (row->getName().toStdString() == name)
            return row.get();
    return nullptr;
}

void DebugToolbarComponent::SetValueText(const std::string& name, const std::string& text)
{
    if (ComponentAttributeEditor* row = FindAttributeEditor(name))
        row->GetEditor().setText(juce::String::fromUTF8(text.c_str()), true);
}

void DebugToolbarComponent::SetRowTextQuietly(const std::string& name, const std::string& text)
{
    // With a change message, a refresh from the target would come back to this listener as if the
    // user had edited the row.
    if (ComponentAttributeEditor* row = FindAttributeEditor(name))
        row->GetEditor().setText(juce::String::fromUTF8(text.c_str()), false);
}

int DebugToolbarComponent::GetValueText(const std::string& name) const
{
    ComponentAttributeEditor* row = FindAttributeEditor(name);
    if (row == nullptr)
        return 0;
    const std::string text = row->GetEditor().getText().toStdString();
    if (text.empty())
        return 0;
    const double value = evaluate(text, {});
    // A double outside the int range does not convert.
    if (std::isnan(value))
        return 0;
    // A result of 57.5 gives 57, -3.5 gives -3 and 3e9 gives 2147483647. NaN has to be ruled out
    // beforehand, because clamp would hand it on to the cast.
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

bool DebugToolbarComponent::IsRowEditor(const juce::TextEditor& editor) const
{
    for (const auto& row : mAttributeEditors)
        if (&row->GetEditor() == &editor)
            return true;
    return false;
}

void DebugToolbarComponent::SaveGuiXml(const std::function<void(SmartComponent&)>& save)
{
    SmartComponent* target = mTarget.getComponent();
    if (target == nullptr)
    {
        CSingleton<CLog>::Instance()->Log(
            "gui", CLog::kError, "Could not save the current component's position since no current component is set");
        return;
    }
    save(*target);
}

ComponentAttributeEditor& DebugToolbarComponent::AddAttributeEditor(const std::string& name, int width,
                                                                      int editorWidth, bool watched)
{
    mAttributeEditors.push_back(std::make_unique<ComponentAttributeEditor>(name, width, editorWidth));
    // The vector may reallocate later, but it moves only the pointers, so this reference and the
    // parent's link to its child stay valid.
    ComponentAttributeEditor& row = *mAttributeEditors.back();
    if (watched)
        row.GetEditor().addListener(this);
    addAndMakeVisible(row);
    return row;
}

void DebugToolbarComponent::PlaceRows()
{
    int x = 0;
    for (const auto& row : mAttributeEditors)
    {
        // Rows of width 115, 200 and 50 land at 0, 115 and 315; the last is widened to 115, and
        // the tool ends up 430 wide.
        const int width = std::max(row->getWidth(), ComponentAttributeEditor::kWidth);
        row->setBounds(x, 0, width, ComponentAttributeEditor::kHeight);
        x += width;
    }
    setBounds(getX(), getY(), x, ComponentAttributeEditor::kHeight);
}
} // namespace JuceKelvoraLib
