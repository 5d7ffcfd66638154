#pragma once

// The developer toolbar's two tools on the Alt-selected component: the mover, whose rows hold
// the component's x, y, w and h and move it when edited, and the parameter editor, which names
// the component and the parameters it is bound to.

#include "jucekelvoralib/src/dialogs/DebugToolbarComponent.h"

#include <functional>
#include <string>

namespace JuceKelvoraLib
{
class SmartComponentMover : public DebugToolbarComponent
{
public:
    explicit SmartComponentMover(const std::string& name);

    void Refresh() override;
    // Told when the target it watches is deleted.
    void SetOnTargetDeleted(std::function<void()> onDeleted) { mOnTargetDeleted = std::move(onDeleted); }

    void onSmartComponentMoved(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

private:
    std::function<void()> mOnTargetDeleted;
};

class SmartComponentParamEditor : public DebugToolbarComponent
{
public:
    explicit SmartComponentParamEditor(const std::string& name);

    void Refresh() override;
    // "<name>" or "<name>: <parameter>, <parameter>", empty without a target.
    const std::string& GetShownText() const { return mText.GetText(); }

private:
    DeclarativeUI::SmartComponent mText;
};
} // namespace JuceKelvoraLib
