/*
 * Builds a dialog with three buttons on top of KelvoraDialog and guards its "Ok" with a name
 * check. A click on "Ok" collects the values and checks the editor rows; the first bad name shows
 * an error and disables "Ok", otherwise the click goes on to the base class. Typing text enables
 * "Ok" again. Return and Escape in an editor are turned into clicks on "Ok" and "Cancel", so
 * keyboard and mouse take the same path.
 */
#include "jucekelvoralib/src/dialogs/OkCancelDialog.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/NameCheck.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
std::string Or(std::string text, const char* fallback)
{
    return text.empty() ? std::string(fallback) : text;
}

bool Accept(KelvoraDialog*)
{
    return true;
}
} // namespace

// The order of the AddButton calls must match kDontShowAgain, kCancel and kOk, because the buttons
// are fetched by those indices. The first button is hidden rather than left out, so "Cancel" stays
// at 1 and "Ok" at 2.
OkCancelDialog::OkCancelDialog(std::string name, juce::String description, Callback okCallback, std::string okText,
                               std::string cancelText, bool showDontShowAgain, Callback dontShowAgainCallback,
                               std::string dontShowAgainText)
    : KelvoraDialog(std::move(name), 400, 200, nullptr, true)
{
    SetDescription(description, -1);
    AddButton(juce::String::fromUTF8(Or(std::move(dontShowAgainText), "Don't show this again").c_str()),
              std::move(dontShowAgainCallback));
    AddButton(juce::String::fromUTF8(Or(std::move(cancelText), "Cancel").c_str()), Accept);
    AddButton(juce::String::fromUTF8(Or(std::move(okText), "Ok").c_str()), std::move(okCallback));
    GetButton(kDontShowAgain)->setVisible(showDontShowAgain);
}

// Attributes are looked up in the element and its predefined style. A missing "label" gives an
// empty description. The caller owns the returned dialog; until release, the unique_ptr frees it
// if setting the title throws.
OkCancelDialog* OkCancelDialog::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const XmlTools::Attribute* title = UIBuilderUtils::FindAttribute("window-title", node, style);
    XmlTools::RequireAttribute(title, __FILE__, __LINE__, "window-title", std::string());
    const XmlTools::Attribute* label = UIBuilderUtils::FindAttribute("label", node, style);
    const std::string description = label != nullptr ? LayoutXml::ValueOf(label) : std::string();
    auto dialog = std::make_unique<OkCancelDialog>(name, juce::String::fromUTF8(description.c_str()), Accept,
                                                   std::string(), std::string(), false, Accept, std::string());
    dialog->SetTitle(LayoutXml::ValueOf(title));
    return dialog.release();
}

void OkCancelDialog::ShowError(const juce::String& text, bool okEnabled)
{
    if (GetOkButton().isEnabled() != okEnabled)
        GetOkButton().setEnabled(okEnabled);
    KelvoraDialog::ShowError(text, okEnabled);
}

void OkCancelDialog::EnableOk()
{
    if (!GetOkButton().isEnabled())
        GetOkButton().setEnabled(true);
}

void OkCancelDialog::buttonClicked(juce::Button* button)
{
    // Other buttons skip the check, so "Cancel" works whatever the rows hold.
    if (button == &GetOkButton())
    {
        CollectValues();
        for (size_t i = 0; i < GetTextEditorCount(); ++i)
        {
            if (SkipsNameCheck(i))
                continue;
            std::string message;
            if (!CheckName(GetTextEditor(i)->getText().toStdString(), GetEditLength(), message))
            {
                // Stops at the first bad row: with rows 0 and 1 both bad, the message is about row
                // 0, and the base class does not see the click.
                ShowError(juce::String::fromUTF8(message.c_str()), false);
                return;
            }
        }
    }
    KelvoraDialog::buttonClicked(button);
}

void OkCancelDialog::textEditorTextChanged(juce::TextEditor& editor)
{
    // Clearing the field leaves "Ok" as it was, so after an error it stays disabled until there is
    // text.
    if (editor.getText().isNotEmpty())
        EnableOk();
}

void OkCancelDialog::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    if (editor.getText().isEmpty())
        return;
    // A disabled JUCE button ignores triggerClick, so "Ok" is enabled first. The name is still
    // checked when the click arrives, and a bad one disables the button again.
    EnableOk();
    GetOkButton().triggerClick();
}

void OkCancelDialog::textEditorEscapeKeyPressed(juce::TextEditor& /*editor*/)
{
    GetCancelButton().triggerClick();
}

namespace DeclarativeUI
{
SmartComponent* CreateOkCancelDialog(const SWidgetArgs& args)
{
    return OkCancelDialog::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
