#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/Log.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
namespace
{
// Calls itself for a submenu's items, so nesting may go to any depth and the order of the list is
// kept.
void AddItems(juce::PopupMenu& menu, const std::vector<SMenuItem>& items)
{
    for (const SMenuItem& item : items)
    {
        const juce::String text = juce::String::fromUTF8(item.mText.c_str());
        switch (item.mKind)
        {
        case SMenuItem::kSectionHeader:
            menu.addSectionHeader(text);
            break;
        case SMenuItem::kSubMenu:
        {
            juce::PopupMenu sub;
            AddItems(sub, item.mSubItems);
            // The last argument, 0, gives the submenu's own row no result, so clicking it picks
            // nothing.
            menu.addSubMenu(text, sub, item.mEnabled, nullptr, item.mTicked, 0);
            break;
        }
        case SMenuItem::kSeparator:
            menu.addSeparator();
            break;
        case SMenuItem::kCustom:
            // The menu refers to the component without owning it, so the component must live until
            // the menu has closed. An item without a component adds no row.
            if (item.mCustomComponent != nullptr)
                menu.addCustomItem(item.mId, *item.mCustomComponent, item.mCustomWidth, item.mCustomHeight, true,
                                   nullptr, text);
            break;
        case SMenuItem::kItem:
            // The menu takes ownership of the drawable it is given, hence a copy; the item keeps
            // its own icon.
            if (item.mIcon != nullptr)
                menu.addItem(item.mId, text, item.mEnabled, item.mTicked, item.mIcon->createCopy());
            else
                menu.addItem(item.mId, text, item.mEnabled, item.mTicked);
            break;
        }
    }
}

std::shared_ptr<IMenuPresenter>& StandIn()
{
    static std::shared_ptr<IMenuPresenter> presenter;
    return presenter;
}

class JuceMenuPresenter : public IMenuPresenter
{
public:
    using IMenuPresenter::Show;
    void Show(juce::Component& target, const std::vector<SMenuItem>& items, std::function<void(int)> onChosen,
              const SMenuOptions& options) override
    {
        if (const std::shared_ptr<IMenuPresenter> standIn = StandIn())
        {
            standIn->Show(target, items, std::move(onChosen), options);
            return;
        }
        juce::PopupMenu menu;
        menu.setLookAndFeel(&target.getLookAndFeel());
        AddItems(menu, items);
        juce::Component::SafePointer<juce::Component> guard(&target);
        juce::PopupMenu::Options placement = juce::PopupMenu::Options()
                                                 .withTargetComponent(&target)
                                                 .withMaximumNumColumns(options.mMaximumColumns)
                                                 .withStandardItemHeight(options.mStandardItemHeight)
                                                 .withMinimumWidth(options.mMinimumWidth);
        if (options.mAtMousePosition)
            placement = placement.withMousePosition();
        menu.showMenuAsync(placement,
                           [guard, onChosen = std::move(onChosen)](int result) {
                               // The target may be deleted while the menu is open, and then the
                               // choice is dropped. Closing the menu without a choice gives 0,
                               // which is passed on, so onChosen has to tell 0 from an item's id.
                               if (guard == nullptr || !onChosen)
                                   return;
                               // A toolkit callback: nothing may leave it.
                               try
                               {
                                   onChosen(result);
                               }
                               catch (const std::exception& error)
                               {
                                   CLog::Instance()->Log("gui", CLog::kError, "[ menu ] ", error.what());
                               }
                           });
    }
};
} // namespace

// An enabled submenu counts through its contents alone: a header plus a submenu holding nothing
// but disabled items gives false, as does an empty list. A disabled submenu is skipped together
// with all it holds.
bool HasActiveItem(const std::vector<SMenuItem>& items)
{
    for (const SMenuItem& item : items)
    {
        if (!item.mEnabled)
            continue;
        if (item.mKind == SMenuItem::kSubMenu ? HasActiveItem(item.mSubItems)
                                              : item.mKind == SMenuItem::kItem || item.mKind == SMenuItem::kCustom)
            return true;
    }
    return false;
}

// Also affects callers that already hold the shared presenter, from their next Show on; null
// brings the toolkit's menu back. Passing the presenter from AsyncMenuPresenter would make its
// Show forward to itself without end.
void SetToolkitMenuStandIn(std::shared_ptr<IMenuPresenter> presenter)
{
    StandIn() = std::move(presenter);
}

std::shared_ptr<IMenuPresenter> AsyncMenuPresenter()
{
    static const std::shared_ptr<IMenuPresenter> presenter = std::make_shared<JuceMenuPresenter>();
    return presenter;
}
} // namespace JuceKelvoraLib
