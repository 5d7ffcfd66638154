// The parameter editor: the selected widget's current parameter, its value and its display
// name in three rows; a display name typed there is kept, first text only, until the save.

#include "jucekelvoralib/src/dialogs/DebugToolbarTools.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include <algorithm>
#include <charconv>

namespace JuceKelvoraLib
{
namespace
{
// Fixed, four decimals, whatever the process's locale.
std::string FormatValue(float value)
{
    // Wide enough for any finite float: the largest has 39 digits before the point, and with a
    // sign, the point and four decimals that makes 45 characters.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof(text), static_cast<double>(value), std::chars_format::fixed, 4);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr. 0.5 gives
    // "0.5000".
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

IParameterController* CurrentController(juce::Component* component)
{
    // A null component passes through the cast as null, so a missing target and a widget without
    // controlled parameters both end in nullptr.
    auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
    if (view == nullptr || view->GetControlledParams().empty())
        return nullptr;
    // No current entry stands for the first.
    const int32_t index = std::max(view->GetCurrentParamIdx(), 0);
    const auto& params = view->GetControlledParams();
    // An index past the end gives nullptr, not the last entry: with three parameters, -1 gives the
    // first and 3 gives nothing. The entry's own mController can be null too, so callers must test
    // the result.
    return static_cast<size_t>(index) < params.size() ? params[static_cast<size_t>(index)].mController : nullptr;
}
} // namespace

SmartComponentParamEditor::SmartComponentParamEditor(const std::string& name) : DebugToolbarComponent(name)
{
    AddAttributeEditor("param", kParamWidth, kParamEditorWidth, false);
    AddAttributeEditor("val", ComponentAttributeEditor::kWidth, ComponentAttributeEditor::kEditorWidth, false);
    AddAttributeEditor("display_name", kDisplayNameWidth, kDisplayNameEditorWidth, true);
    PlaceRows();
}

void SmartComponentParamEditor::UpdateFromSelection()
{
    IParameterController* controller = CurrentController(GetTarget());
    if (controller == nullptr)
    {
        for (const char* row : {"param", "val", "display_name"})
            SetRowTextQuietly(row, "");
        return;
    }
    const std::string name = controller->GetName();
    // A display name kept in mEditedDisplayNames wins over the controller's own, so it shows again
    // when the selection returns to this parameter.
    const auto edited = mEditedDisplayNames.find(name);
    const std::string displayName = edited != mEditedDisplayNames.end() ? edited->second : controller->GetDisplayName();
    // Remembered for StoreDisplayName, which has only the text and needs the parameter it belongs
    // to.
    mCurrentParamName = name;
    SetRowTextQuietly("param", name);
    SetRowTextQuietly("val", FormatValue(controller->GetValue()));
    SetRowTextQuietly("display_name", displayName);
}

// The handler does not ask which editor called: the text of any editor that reports here is stored
// as a display name.
void SmartComponentParamEditor::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    StoreDisplayName(editor.getText().toStdString());
}

void SmartComponentParamEditor::textEditorFocusLost(juce::TextEditor& editor)
{
    StoreDisplayName(editor.getText().toStdString());
}

void SmartComponentParamEditor::StoreDisplayName(const std::string& text)
{
    // emplace leaves an existing entry alone: after "Bright", a later "Dark" for the same
    // parameter changes nothing.
    if (GetTarget() != nullptr && !mCurrentParamName.empty())
        mEditedDisplayNames.emplace(mCurrentParamName, text);
}
} // namespace JuceKelvoraLib
