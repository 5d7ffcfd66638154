/*
 * Adapts PresetPopupMenu to the IPresetListMenu interface, so that the toolbar can use the menu
 * without knowing its class. The adapter holds the menu by value and hands its calls on to it,
 * apart from the minimum width, which it ignores. The class is local to this source file, so
 * MakePresetListMenu is the one way to get an instance.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetListMenu.h"

#include "jucekelvoralib/src/PresetWidgets/PresetPopupMenu.h"

namespace JuceKelvoraLib
{
namespace
{
class PresetListMenu : public IPresetListMenu
{
public:
    PresetListMenu(IPresetManager& manager, juce::Component& owner, std::shared_ptr<IMenuPresenter> presenter)
        : mMenu(manager, PresetPopupMenu::kAllMode, true)
    {
        mMenu.SetOwnerComponent(&owner);
        // A null presenter is not passed on, so the menu keeps the one it has.
        if (presenter != nullptr)
            mMenu.SetMenuPresenter(std::move(presenter));
    }
    void SetAnchor(juce::Component* anchor) override { mMenu.SetAnchorComponent(anchor); }
    // The menu opens at least as wide as its anchor.
    void SetMinimumWidth(int /*width*/) override {}
    void SetCurrentId(const PresetDataId& id) override { mMenu.SetCurrentPresetId(id); }
    PresetDataId GetCurrentId() const override { return mMenu.GetSelectedPreset().mId; }
    // Ids count the entries from 1: the "Filter" run first, then "All Types".
    int GetSecondRunFirstId() const override { return mMenu.mFilterEntryCount + 1; }
    // With 5 filter entries and 8 type entries the second run has the ids 6 to 13.
    int GetSecondRunCount() const override { return mMenu.mAllTypesEntryCount; }
    void ShowAsync(int kind, bool show, std::function<void(int)> callback) override
    {
        mMenu.ShowPopupMenu(kind, show, std::move(callback));
    }

private:
    PresetPopupMenu mMenu;
};
} // namespace

std::unique_ptr<IPresetListMenu> MakePresetListMenu(IPresetManager& manager, juce::Component& owner,
                                                    std::shared_ptr<IMenuPresenter> presenter)
{
    return std::make_unique<PresetListMenu>(manager, owner, std::move(presenter));
}
} // namespace JuceKelvoraLib
