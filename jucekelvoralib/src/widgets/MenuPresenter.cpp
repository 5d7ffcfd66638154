/*
 * Shows a popup menu without blocking and hands the chosen id to a callback. Show builds the menu
 * and returns at once; the result arrives later on the message thread, where the callback runs
 * only if the target component still exists.
 */
#include "jucekelvoralib/src/widgets/MenuPresenter.h"

#include "basictools/Log.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
namespace
{
class JuceMenuPresenter : public IMenuPresenter
{
public:
    void Show(juce::Component& target, const std::vector<SMenuItem>& items,
              std::function<void(int)> onChosen) override
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel(&target.getLookAndFeel());
        for (const SMenuItem& item : items)
            menu.addItem(item.mId, juce::String::fromUTF8(item.mText.c_str()), true, false);
        // The target can be deleted while the menu is open; the pointer then reads null and the
        // result is dropped.
        juce::Component::SafePointer<juce::Component> guard(&target);
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&target),
                           [guard, onChosen = std::move(onChosen)](int result) {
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

std::shared_ptr<IMenuPresenter> AsyncMenuPresenter()
{
    // The presenter has no state of its own, so one instance, made at the first call, serves all
    // callers.
    static const std::shared_ptr<IMenuPresenter> presenter = std::make_shared<JuceMenuPresenter>();
    return presenter;
}
} // namespace JuceKelvoraLib
