// The simple toolbar's filter menu and its deletion of the preset shown.

#include "jucekelvoralib/src/PresetBrowserViews/Views/SimpleBrowserToolbarPreset.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr int kAnyOrigin = 2;
constexpr uint32_t kThisInstrumentKey = 51;
constexpr int kMaximumColumns = 5;

std::string FirstOf(const std::vector<std::string>& selection)
{
    return selection.empty() ? std::string() : selection.front();
}

SMenuItem SubMenu(const std::string& title, std::vector<SMenuItem> items)
{
    SMenuItem menu(0, title);
    menu.mKind = SMenuItem::kSubMenu;
    menu.mEnabled = !items.empty();
    menu.mSubItems = std::move(items);
    return menu;
}

SMenuItem Separator()
{
    SMenuItem item;
    item.mKind = SMenuItem::kSeparator;
    return item;
}
} // namespace

BrowserToolbarPreset* SimpleBrowserToolbarPreset::Create(const XmlTools::Node* node, const std::string& name,
                                                         IPresetManager& manager, const SShared& shared,
                                                         UIBuilder* builder)
{
    return BrowserToolbarPreset::Create(node, name, manager, shared, builder,
                                        [&](const std::string& extension, uint32_t part) {
                                            return std::make_unique<SimpleBrowserToolbarPreset>(name, manager,
                                                                                                extension, false, part);
                                        });
}

SimpleBrowserToolbarPreset::SFilterMenu SimpleBrowserToolbarPreset::BuildFilterMenu()
{
    PresetBrowserController& controller = Controller();
    SFilterMenu menu;
    menu.mBanks = controller.QueryPackNames(kAnyOrigin, PresetBrowserController::kAllModes, kThisInstrumentKey);
    menu.mTypes = controller.QueryPresetTypeNames(PresetBrowserController::kAllModes, std::string(), kAnyOrigin,
                                                  kThisInstrumentKey);
    const std::string bank = FirstOf(controller.Categories().GetSelectedPacks());
    const std::string type = FirstOf(controller.Categories().GetSelectedTypes());
    const auto rows = [](const std::vector<std::string>& names, int firstId, bool kindShown,
                         const std::string& current) {
        std::vector<SMenuItem> items;
        for (size_t i = 0; i < names.size(); ++i)
        {
            SMenuItem item(firstId + static_cast<int>(i), names[i]);
            item.mTicked = kindShown && names[i] == current;
            items.push_back(std::move(item));
        }
        return items;
    };
    const int firstType = 2 + static_cast<int>(menu.mBanks.size());
    SMenuItem all(kAllId, "ALL");
    all.mTicked = mListFilterKind == kAll || (menu.mBanks.empty() && menu.mTypes.empty());
    menu.mItems.push_back(std::move(all));
    menu.mItems.push_back(Separator());
    menu.mItems.push_back(SubMenu("Banks", rows(menu.mBanks, 2, mListFilterKind == kBank, bank)));
    menu.mItems.push_back(SubMenu("Types", rows(menu.mTypes, firstType, mListFilterKind == kType, type)));
    if (GetInlineDelete())
    {
        menu.mItems.emplace_back(kDeleteId, "Delete current");
        menu.mItems.push_back(Separator());
    }
    return menu;
}

void SimpleBrowserToolbarPreset::OpenPresetList()
{
    Button* button = GetPresetButton();
    if (button == nullptr)
        return;
    auto menu = std::make_shared<SFilterMenu>(BuildFilterMenu());
    SMenuOptions options;
    options.mMinimumWidth = button->getWidth();
    options.mMaximumColumns = kMaximumColumns;
    button->SetToggleState(true);
    juce::Component::SafePointer<SimpleBrowserToolbarPreset> self(this);
    MenuPresenter().Show(
        *button, menu->mItems,
        [self, menu](int result) {
            if (self == nullptr)
                return;
            GuardGui(*self, "OpenPresetList", [&] {
                if (Button* pressed = self->GetPresetButton())
                    pressed->SetToggleState(false);
                self->PerformFilterItem(*menu, result);
            });
        },
        options);
}

void SimpleBrowserToolbarPreset::PerformFilterItem(const SFilterMenu& menu, int result)
{
    if (result < 0)
    {
        AskToDeleteShownPreset();
        return;
    }
    const int banks = static_cast<int>(menu.mBanks.size());
    const int types = static_cast<int>(menu.mTypes.size());
    // Ids outside the lists the menu showed (0 for a dismissed menu) change nothing.
    if (result < kAllId || result > 1 + banks + types)
        return;
    PresetBrowserController& controller = Controller();
    if (result == kAllId)
    {
        controller.Categories().SetSelectedPacks({});
        controller.Categories().SetSelectedTypes({});
        mListFilterKind = kAll;
    }
    else if (result <= 1 + banks)
    {
        controller.Categories().SetSelectedPacks({menu.mBanks[static_cast<size_t>(result - 2)]});
        controller.Categories().SetSelectedTypes({});
        mListFilterKind = kBank;
    }
    else
    {
        controller.Categories().SetSelectedPacks({});
        controller.Categories().SetSelectedTypes({menu.mTypes[static_cast<size_t>(result - 2 - banks)]});
        mListFilterKind = kType;
    }
    controller.Refilter(true, true);
}

void SimpleBrowserToolbarPreset::InitAfterAllGUILoaded(SmartComponent* root)
{
    BrowserToolbarPreset::InitAfterAllGUILoaded(root);
    if (GetPartIndex() != 0 && root != nullptr)
        mPartMessagePopup = dynamic_cast<MessagePopup*>(root->FindOptionalChild("MessagePopup", true));
}

void SimpleBrowserToolbarPreset::AskToDeleteShownPreset()
{
    MessagePopup* popup = LiveMessagePopup() != nullptr ? LiveMessagePopup() : mPartMessagePopup.getComponent();
    if (popup == nullptr)
        return;
    // The target is fixed now: a preset change while the question is open must not change
    // what Ok deletes.
    const PresetDataId target = DisplayedId();
    popup->ShowInfo();
    popup->SetTitleText("Delete Presets");
    if (target.mFactory && !PresetManager().GetSoundDesignMode())
    {
        popup->SetMessage("You are not allowed to delete the selected preset");
        popup->SetButton(0, "Ok", nullptr, true, true);
        popup->OpenComponent(std::string());
        return;
    }
    const std::string path = Controller().FindPresetFilePath(target, true);
    popup->SetMessage("Are you sure you want to delete preset " + target.mName + "?");
    juce::Component::SafePointer<SimpleBrowserToolbarPreset> self(this);
    popup->SetButton(
        0, "Ok",
        [self, target, path] {
            if (self == nullptr)
                return true;
            PresetBrowserController& controller = self->Controller();
            if (path.empty())
            {
                CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, LOG_SOURCE,
                                                  " No file to delete for preset ", target.mPack, "/", target.mName);
                return true;
            }
            controller.DeletePresetAtPath(path);
            controller.Refilter(true, true);
            return true;
        },
        true, true);
    popup->SetButton(1, "Cancel", nullptr, true, true);
    popup->OpenComponent(std::string());
}

namespace DeclarativeUI
{
SmartComponent* CreateSimpleBrowserToolbarPreset(const SWidgetArgs& args)
{
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return SimpleBrowserToolbarPreset::Create(args.mElement, args.mComponentName, *args.mPresetManager,
                                              *args.mShared, args.mBuilder);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
