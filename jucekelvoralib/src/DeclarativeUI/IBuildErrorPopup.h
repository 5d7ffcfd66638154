#pragma once

#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
// The layout's "MessagePopup" as the root view uses it to show a failed build: an
// information popup with the title and the text, without its "Ok" button, that stays open
// when clicked outside its buttons.
class IBuildErrorPopup
{
public:
    virtual ~IBuildErrorPopup() = default;
    // false when the popup lacks what it shows them in (its own build failed): the caller
    // shows the error another way.
    virtual bool ShowBuildError(const std::string& title, const std::string& text) = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
