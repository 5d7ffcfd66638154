#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectRefusalPopup.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"

namespace JuceKelvoraLib
{
void ShowProjectRefusal(DeclarativeUI::IMessagePopup* popup, const std::string& text)
{
    if (popup == nullptr)
        return;
    popup->ShowInfo();
    popup->SetTitleText("Action canceled");
    popup->GetMessageComponent().SetTextMultiline(true);
    popup->SetMessage(text);
    popup->SetButton(1, "Ok", [] { return true; }, false, true);
    popup->OpenComponent(std::string());
}
} // namespace JuceKelvoraLib
