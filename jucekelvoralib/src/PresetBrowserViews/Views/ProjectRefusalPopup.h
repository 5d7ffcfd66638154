#pragma once

// The project views' one way of telling the user why an action did nothing: the layout's
// message popup, titled "Action canceled", with an "Ok" button.

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IMessagePopup;
}

// Does nothing without a popup (the caller has warned of it).
void ShowProjectRefusal(DeclarativeUI::IMessagePopup* popup, const std::string& text);
} // namespace JuceKelvoraLib
