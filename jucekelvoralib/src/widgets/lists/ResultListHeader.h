#pragma once

// The column titles above a ResultList: an optional title and subtitle, one title per column,
// separators and an underline bar. A column may have a sort button (picks the sort column,
// flips its direction) and a select button (a menu of what the column shows), both found
// among the header's children by name. A column with a sort button shows its direction as an
// arrow in the icon face right of its title, lit in the sort column, grey in the others. A
// column whose sort button the layout places starts at that button; the list below takes the
// header's shares (ResultList::FollowColumnWidths).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/lists/ResultList.h"
#include "jucekelvoralib/src/widgets/lists/ResultListListeners.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ResultListHeader : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    using IListener = IResultListHeaderListener;

    // The sort arrows' glyphs in the icon face.
    static constexpr const char* kSortUpGlyph = "\xEF\x83\x98";
    static constexpr const char* kSortDownGlyph = "\xEF\x83\x97";
    // The space between a title and its arrow, a share of the text height.
    static constexpr float kSortArrowGap = 0.6f;

    ResultListHeader(const std::string& name, const SResultListInfos& infos);
    ~ResultListHeader() override;

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

    using SmartComponent::AddListener;
    using SmartComponent::RemoveListener;
    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);

    void SetTitle(std::string title) { mTitle = std::move(title); }
    void SetSubtitle(std::string subtitle) { mSubtitle = std::move(subtitle); }
    void SetColumns(std::vector<SResultListColumn> columns) { mColumns = std::move(columns); }
    const std::vector<SResultListColumn>& GetColumns() const { return mColumns; }
    size_t GetSortColumn() const { return mSortColumn; }
    // Whether the columns' shares come from sort buttons the layout places.
    bool FollowsSortButtons() const { return mFollowsSortButtons; }

    // Ignored for a column that does not exist.
    void SetSortColumn(size_t column);
    // Sets the direction and its glyph, makes it the sort column and tells the listeners;
    // ignored for a column that does not exist.
    void SetSortDirection(size_t column, bool up);
    // The same without telling the listeners (a sort restored where they already hold it).
    void ShowSortDirection(size_t column, bool up);
    // No notification, no repaint.
    void SetColumnChoice(size_t column, size_t choice);
    // 0 for a column that does not exist.
    size_t GetColumnChoice(size_t column) const;

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    bool RegisterSlotImpl(const std::string& name) override;

protected:
    float TitleHeight() const;
    float TextHeight() const;
    // Where the band of the column titles begins: below the title's band, at the top without
    // a title.
    virtual int ColumnTitlesTop() const;
    template <class Tell>
    void TellListeners(Tell&& tell)
    {
        TellEachListener(*this, mListeners, tell);
    }

    SResultListInfos mInfos;
    std::vector<SResultListColumn> mColumns;

private:
    // The shares of the columns whose sort buttons the layout places: each such column
    // starts at its button, the column before it ends there.
    void FollowSortButtons();
    // -1 for a child under a component that is no smart component.
    int LayoutXOf(const juce::Component& child) const;
    // The sort column's arrow in the header's text colour, the others' in the grey one.
    juce::Colour SortColour(size_t column) const;
    void PaintSortArrows(juce::Graphics& graphics, const juce::Font& titleFont, int top) const;
    void ShowChoices(size_t column);
    void ApplyChoice(size_t column, int result);
    juce::Font FontOf(const std::string& name, float height) const;
    int DeclaredWidth() const;

    std::set<IListener*> mListeners;
    bool mInitialised = false;
    bool mFollowsSortButtons = false;
    std::string mTitle;
    std::string mSubtitle;
    size_t mSortColumn = 0;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
};
} // namespace JuceKelvoraLib
