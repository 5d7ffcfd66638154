#pragma once

// Which items of a discrete parameter a combo box shows, in which order and under which
// sub-menu, which are greyed out and which carry a text of their own. A value class: the
// combo box owns one, its derived boxes read it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace JuceKelvoraLib
{
struct SComboboxSubMenu
{
    std::string mTitle;
    std::vector<unsigned> mPositions;
    bool mEnabled = true;
};

class ComboboxOrder
{
public:
    // A display position that shows no item.
    static constexpr uint32_t kNoPosition = 0xFFFFFFFFu;

    // Every item shown once, in item order; no sub-menu, nothing disabled.
    void ResetIdentity(size_t itemCount);

    // The order of the main list; CException for an item outside 0 ... N-1 or an order longer
    // than N. A repeated item keeps its last position.
    void SetDisplayOrder(const std::vector<int>& order, const std::string& componentName);
    // Appends a sub-menu taking the positions after those assigned so far.
    void AddSubMenu(const std::string& title, const std::vector<int>& items, const std::string& layoutValue,
                    const std::string& componentName);

    // A "_"-separated list of item indices as the layout writes it ("2_0"); CException for a
    // piece that is not a whole number or for more pieces than items.
    static std::vector<int> ParseIndexList(const std::string& value, size_t itemCount,
                                           const std::string& componentName);
    // Every item whose text is not among the ","-separated names, in item order.
    static std::vector<int> OrderExcluding(const std::vector<std::string>& texts, const std::string& names,
                                           const std::string& componentName);
    // Sets the disabled flag of every item whose text is among the ","-separated names.
    void DisableNamed(const std::vector<std::string>& texts, const std::string& names,
                      const std::string& componentName);

    size_t ItemCount() const { return mParamToDisplay.size(); }
    // -1 for an item not shown or outside the list.
    int DisplayOf(int item) const;
    // -1 for a position outside the list or unassigned.
    int ItemAt(uint32_t position) const;
    const std::vector<int>& DisplayToParam() const { return mDisplayToParam; }
    const std::vector<int>& ParamToDisplay() const { return mParamToDisplay; }
    uint32_t AssignedCount() const { return mAssignedCount; }
    size_t MainCount() const { return mMainCount; }
    const std::vector<SComboboxSubMenu>& SubMenus() const { return mSubMenus; }

    // The cyclic neighbours over every assigned position; the position itself when none is.
    uint32_t Next(uint32_t position) const;
    uint32_t Previous(uint32_t position) const;

    // False for an item outside the list.
    bool SetDisabled(int item, bool disabled);
    void SetAllDisabled(bool disabled);
    bool IsDisabled(int item) const;

    void SetCustomText(int item, const std::string& text) { mCustomTexts[item] = text; }
    // The custom text of the item, else the given item text.
    const std::string& TextOf(int item, const std::vector<std::string>& texts) const;

private:
    std::vector<int> mParamToDisplay;
    std::vector<int> mDisplayToParam;
    uint32_t mAssignedCount = 0;
    size_t mMainCount = 0;
    std::vector<bool> mDisabled;
    std::unordered_map<int, std::string> mCustomTexts;
    std::vector<SComboboxSubMenu> mSubMenus;
};
} // namespace JuceKelvoraLib
