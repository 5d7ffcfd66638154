#pragma once

// How a widget shows a popup menu: asynchronously, so that no modal loop runs inside a mouse
// handler; tests put a presenter of their own in its place.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace juce
{
class Component;
class Drawable;
}

namespace JuceKelvoraLib
{
struct SMenuItem
{
    enum EKind
    {
        kItem,
        kSectionHeader,
        kSubMenu,
        // A row drawn by mCustomComponent; choosing it gives mId.
        kCustom,
        kSeparator,
    };

    SMenuItem() = default;
    SMenuItem(int id, std::string text) : mId(id), mText(std::move(text)) {}

    int mId = 0;
    std::string mText;
    EKind mKind = kItem;
    bool mEnabled = true;
    bool mTicked = false;
    // A sub-menu's rows; its title is mText. A sub-menu takes mEnabled and mTicked too.
    std::vector<SMenuItem> mSubItems;
    // Not owned: the widget keeps it alive until onChosen has run.
    juce::Component* mCustomComponent = nullptr;
    int mCustomWidth = 0;
    int mCustomHeight = 0;
    // Drawn before the text (a glyph of the icon font, say); the menu draws its own copy.
    std::shared_ptr<const juce::Drawable> mIcon;
};

struct SMenuOptions
{
    // 0 leaves the toolkit's choice.
    int mMaximumColumns = 0;
    int mStandardItemHeight = 0;
    // 0 leaves the toolkit's choice.
    int mMinimumWidth = 0;
    // Opens at the mouse pointer rather than beside the target (which still gives the look
    // and ends the menu when it goes).
    bool mAtMousePosition = false;
};

// Whether choosing in the rows can give an id: an enabled row, or a sub-menu holding one.
bool HasActiveItem(const std::vector<SMenuItem>& items);

class IMenuPresenter
{
public:
    virtual ~IMenuPresenter() = default;
    // Shows the items attached to target, with target's look and feel; onChosen later
    // receives the chosen id, 0 when the menu was dismissed. It is called only while target
    // still exists, and is released only once the menu has closed.
    virtual void Show(juce::Component& target, const std::vector<SMenuItem>& items,
                      std::function<void(int)> onChosen, const SMenuOptions& options) = 0;
    void Show(juce::Component& target, const std::vector<SMenuItem>& items, std::function<void(int)> onChosen)
    {
        Show(target, items, std::move(onChosen), SMenuOptions{});
    }
};

// The toolkit's popup menu, shown with showMenuAsync.
std::shared_ptr<IMenuPresenter> AsyncMenuPresenter();

// While set (message thread only), the toolkit's presenter hands every menu to this one
// instead: a test sees and answers the menus of a whole editor, whichever widget shows them.
// Null puts the toolkit back.
void SetToolkitMenuStandIn(std::shared_ptr<IMenuPresenter> presenter);
} // namespace JuceKelvoraLib
