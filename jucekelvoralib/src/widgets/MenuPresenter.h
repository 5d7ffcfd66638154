#pragma once

// How a widget shows a popup menu: asynchronously, so that no modal loop runs inside a mouse
// handler; tests put a presenter of their own in its place.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace juce
{
class Component;
}

namespace JuceKelvoraLib
{
struct SMenuItem
{
    int mId = 0;
    std::string mText;
};

class IMenuPresenter
{
public:
    virtual ~IMenuPresenter() = default;
    // Shows the enabled, unticked items attached to target, with target's look and feel;
    // onChosen later receives the chosen id, 0 when the menu was dismissed. It is called only
    // while target still exists.
    virtual void Show(juce::Component& target, const std::vector<SMenuItem>& items,
                      std::function<void(int)> onChosen) = 0;
};

// The toolkit's popup menu, shown with showMenuAsync.
std::shared_ptr<IMenuPresenter> AsyncMenuPresenter();
} // namespace JuceKelvoraLib
