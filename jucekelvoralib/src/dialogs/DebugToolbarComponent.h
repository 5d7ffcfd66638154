#pragma once

// The common base of the developer toolbar's two tools: a target component and named value
// rows, each a label and a text field whose text is read as an arithmetic expression.

#include "jucekelvoralib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// One value row: the name's label (65 wide) and a text field beside it.
class ComponentAttributeEditor : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kWidth = 115;
    static constexpr int kHeight = 30;

    explicit ComponentAttributeEditor(const std::string& name);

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

    // Shows the current target (none included).
    virtual void Refresh() = 0;

    void SetTarget(DeclarativeUI::SmartComponent* target) { mTarget = target; }
    DeclarativeUI::SmartComponent* GetTarget() const { return mTarget.getComponent(); }

    ComponentAttributeEditor* FindAttributeEditor(const std::string& name) const;
    // The row's text, with a change message, as if it had been typed.
    void SetValueText(const std::string& name, const std::string& text);
    // The row's text evaluated and truncated toward zero; 0 for a missing row or an empty
    // text. An invalid expression throws the evaluator's CException.
    int GetValueText(const std::string& name) const;

    // Hands the target to `save`, which writes its place into the layout file; without a
    // target it logs and writes nothing.
    void SaveGuiXml(const std::function<void(DeclarativeUI::SmartComponent&)>& save);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

protected:
    // A row placed at x, made visible and watched.
    ComponentAttributeEditor& AddAttributeEditor(const std::string& name, int x);
    // Refresh writes the rows without change messages.
    void SetRowTextQuietly(const std::string& name, const std::string& text);
    bool IsRefreshing() const { return mRefreshing; }

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTarget;
    std::vector<std::unique_ptr<ComponentAttributeEditor>> mAttributeEditors;
    bool mRefreshing = false;
};
} // namespace JuceKelvoraLib
