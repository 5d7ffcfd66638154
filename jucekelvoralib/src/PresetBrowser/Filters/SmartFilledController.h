#pragma once

// The controller of one filter category: its description, what it asks of its browser
// (CategoryHooks.h), the descriptions of its values, its value lists and the condition its
// selection puts on the preset list. The panels that show the values are attached by the
// browser view.

#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/FilterCategoryInfo.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace juce
{
class Component;
}

namespace JuceKelvoraLib
{
class SmartFilledController
{
public:
    SmartFilledController() = default;
    SmartFilledController(const SmartFilledController&) = delete;
    SmartFilledController& operator=(const SmartFilledController&) = delete;
    // Unlinks the panels that still point here.
    virtual ~SmartFilledController();

    // Links a panel as the first (or second) view of the category and shows the values.
    void AttachPanel(IFilterPanel* panel, bool second);
    // Forgets a panel that goes away.
    virtual void DetachPanel(IFilterPanel* panel);

    // Stores the description and the browser's hooks and loads the descriptions of the
    // category's values from the browser's database (readDescriptions false leaves them for
    // ReadDescriptions).
    virtual void Init(const FilterCategoryInfo& category, ICategoryHooks* hooks, bool readDescriptions = true);
    void ReadDescriptions();

    const std::map<std::string, std::string>& GetDescriptions() const { return mDescriptions; }

    // The condition that keeps the presets having one of the selected values; empty when
    // nothing is selected (or no selected value has a key). A category may add joins.
    virtual void BuildCondition(const std::string& separator, SSqlFragment& condition, std::string& extraJoins);
    // The query that lists the category's values among the presets that `joins` and
    // `conditions` select; rankColumn is the search rank column (empty without a search).
    virtual SSqlFragment BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions,
                                          const std::string& alias, const SSqlFragment& rankColumn) const;
    // Runs a value query and replaces the values; keeps the previous values and selection
    // when the query fails.
    virtual void UpdateValues(const SSqlFragment& query);
    // What UpdateValues does with the values its query read: orders them as the category
    // does, shows them and drops the selected values no longer listed.
    void StoreValues(std::vector<std::string> values);
    virtual void PostProcessValues(std::vector<std::string>& values);
    // Hands the values to the attached panels; nothing while none is attached.
    virtual void UpdateComponent();
    // Shows or hides the category's panels; hidden, a panel with a selection keeps showing
    // the selected items alone.
    void SetPanelsShown(bool shown);
    // Makes the panel the first view and hands it the value names.
    void SetView(IFilterPanel* panel);
    const std::vector<std::string>& GetValueNames() const { return mValues; }
    // Selects or deselects the value (a selection is counted as a usage of the category),
    // then refilters when asked.
    void SelectValue(const std::string& value, bool add, bool notify);
    // Replaces the selection by the values and shows it; with notify the browser refilters.
    void SetSelectedValues(const std::vector<std::string>& values, bool notify);

    // What the smart panels ask of their category.
    void UpdateViews() { UpdateComponent(); }
    // Every one of the names counts as matching the other filters.
    void SetAllMatching(const std::vector<std::string>& names);
    // The browser runs its query again.
    void RequestRefilter();
    // The image of a value as the first view finds it; empty without a view.
    std::string GetValueImage(const std::string& value);
    // An item of the panel was clicked: a single-selection category closes the browser's
    // filter panels, unless Ctrl was held.
    void OnItemClicked(IFilterPanel* panel, int index, bool ctrlDown);
    // The browser view's hover panel shows the item's description, kept inside the view;
    // nothing for a value without one. scale is the panel's (100 at the layout's size).
    void ShowDescription(IFilterPanel* panel, int index, float scale);
    void HideDescription();
    // The keyboard highlight on the first view (-1: none); SelectHighlighted selects the
    // highlighted value.
    virtual void SetHighlightedIndex(int32_t index);
    void SelectHighlighted();
    // The indexes of mValues the panels show: available or selected ones while expanded,
    // only the selected ones while collapsed; empty without a browser.
    std::vector<int> GetShownIndexes() const;
    std::vector<std::string> GetShownValues() const;
    // The indexes of mValues the current filter leaves; empty without a browser.
    std::vector<int> GetAvailableIndexes() const;
    bool HasSelection() const { return !mSelectedValues.empty(); }
    bool ContainsValue(const std::string& value) const;
    // A panel that goes away without detaching through its own destructor.
    virtual void ForgetComponent(IFilterPanel* panel) { DetachPanel(panel); }

    FilterCategoryInfo mCategory;
    ICategoryHooks* mHooks = nullptr;
    std::map<std::string, std::string> mDescriptions;
    bool mEnabled = true;
    // False: the panels show the selected values alone (set with SetPanelsShown).
    bool mExpanded = true;
    std::vector<std::string> mValues;
    std::set<std::string> mSelectedValues;
    std::set<std::string> mAvailableValues;
    bool mPanelsShown = true;
    // The value the browse tree highlights (-1: none).
    int32_t mHighlightedIndex = -1;
    IFilterPanel* mComponent = nullptr;
    IFilterPanel* mSecondComponent = nullptr;

    // The base form of the condition without its enclosing parentheses: "col=k1 OR col=k2".
    std::string BuildKeyTerms(const std::string& separator) const;

protected:
    // Runs the query into mValues; false when it failed (mValues then keeps what it held).
    bool RunValueQuery(const SSqlFragment& query);
public:
    // Replaces the available values by the values and shows them.
    void SetAvailableValues(const std::vector<std::string>& values);
};

// The category holds the name among its selected values.
bool StringSetContains(const SmartFilledController& controller, const std::string& name);

class PacksController : public SmartFilledController
{
public:
    SSqlFragment BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions, const std::string& alias,
                                  const SSqlFragment& rankColumn) const override;
    // One of the packs that are not factory packs.
    virtual bool IsUserBank(const std::string& name);
    // Deletes the bank with its presets, files and folders (a factory bank only in
    // sound-design mode); false when it was refused, or when presets stayed (then the
    // bank's description and shared folder stay too).
    virtual bool DeleteBank(const std::string& name, int32_t index);
    // The presets the last DeleteBank could not delete.
    const std::vector<std::string>& GetKeptByDeletion() const { return mKeptByDeletion; }

protected:
    std::vector<std::string> mKeptByDeletion;
};

class FilterSubtypesController : public SmartFilledController
{
public:
    ~FilterSubtypesController() override;

    void UpdateValues(const SSqlFragment& query) override;
    // The groups of the subtypes by type, each type at its first subtype, and shows them.
    void StoreGroups(std::vector<std::pair<std::string, std::vector<std::string>>> groups);
    // The subtype panels of the types show their own type's subtypes.
    void UpdateComponent() override;
    void DetachPanel(IFilterPanel* panel) override;
    // The highlight goes to the sub-list of the first selected type; the index is not kept.
    void SetHighlightedIndex(int32_t index) override;
    // The sub-list's panel pointer is cleared; its entry stays.
    void ForgetComponent(IFilterPanel* panel) override;
    // The types panel's subtype panel of that type; one registered again replaces its panel,
    // which leaves its parent.
    void RegisterTypeComponent(const std::string& type, IFilterPanel* panel);

    std::vector<std::pair<std::string, std::vector<std::string>>> mSubtypesByType;
    // The subtype panels inside the types panel's items, in the order they were made.
    std::vector<std::pair<std::string, IFilterPanel*>> mTypeComponents;
};

class FilterTypesController : public SmartFilledController
{
public:
    void BuildCondition(const std::string& separator, SSqlFragment& condition, std::string& extraJoins) override;
    // The types of the fixed display order first, in that order, then the others.
    void PostProcessValues(std::vector<std::string>& values) override;

    // The subtypes join the types' condition in one group.
    FilterSubtypesController* mSubtypes = nullptr;
};

class FilterCharacteristicsController : public SmartFilledController
{
public:
    static const std::string kJoins;

    ~FilterCharacteristicsController() override;

    void BuildCondition(const std::string& separator, SSqlFragment& condition, std::string& extraJoins) override;
    SSqlFragment BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions, const std::string& alias,
                                  const SSqlFragment& rankColumn) const override;
    void UpdateValues(const SSqlFragment& query) override;
    // The values and each type's values (the selection stays as it is), and shows them.
    void StoreCharacteristics(std::vector<std::string> values, std::map<std::string, std::vector<std::string>> types);
    void UpdateComponent() override;
    void DetachPanel(IFilterPanel* panel) override;
    // One panel per characteristic type; a type registered again replaces its panel.
    void RegisterTypeComponent(const std::string& type, IFilterPanel* panel);

    std::map<std::string, std::vector<std::string>> mTypeValues;
    std::vector<std::pair<std::string, IFilterPanel*>> mTypeComponents;
};

class FilterVariationsController : public SmartFilledController
{
public:
    static constexpr const char* kMultiValue = "Multi";
    static constexpr const char* kMultiVariationName = "Quodeck";

    void BuildCondition(const std::string& separator, SSqlFragment& condition, std::string& extraJoins) override;
    SSqlFragment BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions, const std::string& alias,
                                  const SSqlFragment& rankColumn) const override;
};

class FilterTagsController : public SmartFilledController
{
public:
    static const std::string kJoins;

    void BuildCondition(const std::string& separator, SSqlFragment& condition, std::string& extraJoins) override;
    SSqlFragment BuildValuesQuery(const std::string& joins, const SSqlFragment& conditions, const std::string& alias,
                                  const SSqlFragment& rankColumn) const override;
};

class FilterDesignersController : public SmartFilledController
{
public:
    static constexpr int32_t kLeastListedPresets = 11;

    void UpdateValues(const SSqlFragment& query) override;
    void PostProcessValues(std::vector<std::string>& values) override;

    std::vector<std::pair<std::string, int32_t>> mDesignerCounts;
};
} // namespace JuceKelvoraLib
