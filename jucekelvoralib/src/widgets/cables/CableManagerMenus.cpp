// The cable manager's jack menus. They are shown asynchronously: by the time the choice comes
// back the editor may have been rebuilt, so the choice is checked against the state then.

#include "jucekelvoralib/src/widgets/cables/CableManager.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Both ids stay below kEntryIdBase, so entry 0, offered as 10, cannot be taken for a command. An
// id of 0 matches no branch of the two Apply methods and changes nothing.
constexpr int kBypassId = 1;
constexpr int kRemoveId = 2;
// Submenu entries are offered as their index plus this.
constexpr int kEntryIdBase = 10;

SMenuItem Header(const std::string& text)
{
    SMenuItem item(0, text);
    item.mKind = SMenuItem::kSectionHeader;
    return item;
}

SMenuItem Separator()
{
    SMenuItem item;
    item.mKind = SMenuItem::kSeparator;
    return item;
}

// Whether an enabled entry of an enabled submenu offers `value`.
bool OffersEntry(const std::vector<CableSubMenu>& menus, int value)
{
    for (const CableSubMenu& menu : menus)
        if (menu.mEnabled)
            for (const auto& [entry, enabled] : menu.mEntries)
                if (enabled && entry == value)
                    return true;
    return false;
}
} // namespace

bool CableManager::PlugFits(size_t position, int index)
{
    // Replugging an input leaves its own end as free as before; the output must have room
    // unless the input hangs on it already.
    if (position < mParamIds.size() && GetParamController(mParamIds[position])->GetItemIndex() == index)
        return true;
    // A negative index needs no output and fits. So does an index whose slot has no jack, because
    // TakesACable accepts null.
    return index < 0 || TakesACable(GetOutput(static_cast<size_t>(index)));
}

void CableManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        // This is the reverse of the test in onSmartComponentMouseDrag, so a popup gesture opens a
        // menu and does not drag.
        if (component == nullptr || !IsPopupGesture(event.mods))
            return;
        if (const std::optional<size_t> k = InputPosition(component))
            ShowInputMenu(*k, *component);
        else if (const std::optional<size_t> t = OutputSlot(component))
            ShowOutputMenu(*t, *component);
    });
}

// The entries are input positions, labelled with the names of their parameters; choosing one plugs
// that input into this output. Position 3 is offered with the id 13.
void CableManager::ShowOutputMenu(size_t slot, SmartComponent& jack)
{
    const std::vector<std::string> targets = GetParamController(mParamIds.empty() ? kCurrentParamId : mParamIds.front())->GetItems();
    std::vector<SMenuItem> items;
    items.push_back(Header(slot < targets.size() ? targets[slot] : std::string()));
    for (const CableSubMenu& menu : mInputSubMenus)
    {
        SMenuItem sub(0, menu.mTitle);
        sub.mKind = SMenuItem::kSubMenu;
        sub.mEnabled = menu.mEnabled;
        for (const auto& [k, enabled] : menu.mEntries)
        {
            if (k < 0 || static_cast<size_t>(k) >= mParamIds.size())
                continue;
            SMenuItem entry(k + kEntryIdBase, GetParamController(mParamIds[static_cast<size_t>(k)])->GetName());
            // An input already on this output passes PlugFits even when the output is full, so its
            // entry is not greyed out for lack of room.
            entry.mEnabled = enabled && PlugFits(static_cast<size_t>(k), static_cast<int>(slot));
            sub.mSubItems.push_back(std::move(entry));
        }
        items.push_back(std::move(sub));
    }
    // Removing is offered only when at least one parameter selects this slot.
    bool patched = false;
    for (uint32_t id : mParamIds)
        patched = patched || GetParamController(id)->GetItemIndex() == static_cast<int>(slot);
    if (patched)
    {
        items.push_back(Separator());
        items.emplace_back(kRemoveId, "Remove Connections");
    }
    // The callback can come after the manager or the jack has been destroyed, so both are watched,
    // and the slot travels by value.
    juce::Component::SafePointer<CableManager> self(this);
    juce::Component::SafePointer<juce::Component> target(&jack);
    mMenuPresenter->Show(jack, items, [self, target, slot](int id) {
        if (self != nullptr && target != nullptr)
            GuardGui(*self, "output menu", [&] { self->ApplyOutputMenuChoice(slot, id); });
    });
}

void CableManager::ApplyOutputMenuChoice(size_t slot, int id)
{
    // The table may have been rebuilt with fewer outputs since the menu was shown.
    if (slot >= mOutputs.size())
        return;
    if (id == kRemoveId)
        UnplugInputsAt(static_cast<int>(slot));
    else if (id >= kEntryIdBase)
    {
        const int k = id - kEntryIdBase;
        // The submenus and the room are tested afresh, against the connections at the time of the
        // choice.
        if (static_cast<size_t>(k) < mParamIds.size() && OffersEntry(mInputSubMenus, k) &&
            PlugFits(static_cast<size_t>(k), static_cast<int>(slot)))
            WriteItemIndex(static_cast<size_t>(k), static_cast<int>(slot), true);
    }
}

// Here the entries are item indices, not input positions: item 2 has the id 12, and choosing it
// writes 2 to this input's parameter. The current item is ticked, and so is a submenu that holds
// it.
void CableManager::ShowInputMenu(size_t position, SmartComponent& jack)
{
    IParameterController* controller = GetParamController(mParamIds[position]);
    const std::vector<std::string> names = controller->GetItems();
    const int current = controller->GetItemIndex();
    std::vector<SMenuItem> items;
    items.push_back(Header(controller->GetName()));
    for (const CableSubMenu& menu : mOutputSubMenus)
    {
        SMenuItem sub(0, menu.mTitle);
        sub.mKind = SMenuItem::kSubMenu;
        sub.mEnabled = menu.mEnabled;
        for (const auto& [t, enabled] : menu.mEntries)
        {
            if (t < 0 || static_cast<size_t>(t) >= names.size())
                continue;
            SMenuItem entry(t + kEntryIdBase, names[static_cast<size_t>(t)]);
            entry.mEnabled = enabled && PlugFits(position, t);
            entry.mTicked = t == current;
            sub.mTicked = sub.mTicked || entry.mTicked;
            sub.mSubItems.push_back(std::move(entry));
        }
        items.push_back(std::move(sub));
    }
    items.push_back(Separator());
    const auto& input = static_cast<const CableInput&>(jack);
    // The jack's own none index decides about removing, while the bypass entry goes by the
    // manager's mNoneIndex. ApplyInputMenuChoice repeats the same two tests.
    if (current != input.GetNoneIndex())
        items.emplace_back(kRemoveId, "Remove Connection");
    // A bypass index of -1 means that the jack has no bypass to offer.
    if (input.GetBypassIndex() != -1 && current == mNoneIndex)
        items.emplace_back(kBypassId, "Bypass Default Connection");
    juce::Component::SafePointer<CableManager> self(this);
    juce::Component::SafePointer<CableInput> target(mInputs[position].getComponent());
    mMenuPresenter->Show(jack, items, [self, target, position](int id) {
        if (self != nullptr && target != nullptr)
            GuardGui(*self, "input menu", [&] { self->ApplyInputMenuChoice(position, id); });
    });
}

void CableManager::ApplyInputMenuChoice(size_t position, int id)
{
    const CableInput* input = GetInput(position);
    if (input == nullptr || position >= mParamIds.size())
        return;
    IParameterController* controller = GetParamController(mParamIds[position]);
    // What the menu offered is decided again now: the parameter may have moved meanwhile.
    const int current = controller->GetItemIndex();
    if (id == kBypassId)
    {
        if (input->GetBypassIndex() != -1 && current == mNoneIndex)
            WriteItemIndex(position, input->GetBypassIndex(), true);
    }
    else if (id == kRemoveId)
    {
        if (current != input->GetNoneIndex())
            WriteItemIndex(position, input->GetNoneIndex(), true);
    }
    else if (id >= kEntryIdBase)
    {
        const int t = id - kEntryIdBase;
        // An item past the present end of the list, an entry no longer offered or an output filled
        // in the meantime leaves the parameter as it is.
        if (t < controller->GetItemCount() && OffersEntry(mOutputSubMenus, t) && PlugFits(position, t))
            WriteItemIndex(position, t, true);
    }
}
} // namespace JuceKelvoraLib
