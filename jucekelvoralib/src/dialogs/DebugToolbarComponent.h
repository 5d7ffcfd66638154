#pragma once

// The common base of the developer toolbar's two tools: a target component and named value
// rows, each a label and a text field whose text is read as an arithmetic expression.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// One value row: the name's label and a one-line text field filling the rest of the row.
class ComponentAttributeEditor : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kWidth = 115;
    static constexpr int kHeight = 30;
    static constexpr int kEditorWidth = 50;

    explicit ComponentAttributeEditor(const std::string& name, int width = kWidth, int editorWidth = kEditorWidth);

    juce::TextEditor& GetEditor() { return mEditor; }
    DeclarativeUI::SmartComponent& GetLabel() { return mLabel; }

private:
    DeclarativeUI::SmartComponent mLabel;
    juce::TextEditor mEditor;
};

class DebugToolbarComponent : public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::SmartComponent,
                              public juce::TextEditor::Listener
{
public:
    explicit DebugToolbarComponent(const std::string& name);
    ~DebugToolbarComponent() override;

    // Refills the rows from the target (none included).
    virtual void UpdateFromSelection() = 0;

    void SetTarget(DeclarativeUI::SmartComponent* target) { mTarget = target; }
    DeclarativeUI::SmartComponent* GetTarget() const { return mTarget.getComponent(); }

    ComponentAttributeEditor* FindAttributeEditor(const std::string& name) const;
    // The row's text, with a change message, as if it had been typed.
    void SetValueText(const std::string& name, const std::string& text);
    // The row's text evaluated, limited to the int range and truncated toward zero; 0 for a
    // missing row, an empty text or no number. An invalid expression throws the evaluator's
    // CException.
    int GetValueText(const std::string& name) const;
    bool IsRowEditor(const juce::TextEditor& editor) const;

    // Hands the target to `save`, which writes its place into the layout file; without a
    // target it logs and writes nothing.
    void SaveGuiXml(const std::function<void(DeclarativeUI::SmartComponent&)>& save);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

protected:
    // A row at the end, made visible; its text field watched when `watched`.
    ComponentAttributeEditor& AddAttributeEditor(const std::string& name, int width, int editorWidth, bool watched);
    // Each row after the ones before it, at least a plain row wide; the tool as wide as its
    // rows, where it stands.
    void PlaceRows();
    // UpdateFromSelection writes the rows without change messages.
    void SetRowTextQuietly(const std::string& name, const std::string& text);

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTarget;
    std::vector<std::unique_ptr<ComponentAttributeEditor>> mAttributeEditors;
};
} // namespace JuceKelvoraLib
