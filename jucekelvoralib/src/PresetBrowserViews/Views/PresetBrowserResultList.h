#pragma once

// The preset browser's result list: one row per entry of the browser controller, with a
// favourite mark that a click toggles without loading and a featured mark. Its rows are
// dragged out as presets; entries dragged out of a playlist and dropped here leave the playlist.

#include "jucekelvoralib/src/PresetBrowser/Controller/ResultListListeners.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetDragSource.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"
#include "jucekelvoralib/src/widgets/lists/ResultList.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
class PresetBrowserController;

namespace DeclarativeUI
{
struct SShared;
}

class PresetBrowserResultList : public ResultList,
                                public SRows<SBrowserRow>,
                                public juce::DragAndDropTarget,
                                public IPresetDragSource
{
public:
    using IListener = IPresetBrowserResultListListener;
    static constexpr int kFeaturedGlyph = 0xE900;
    static constexpr int kFavoriteHintGlyph = 0xEA3C;
    static constexpr int kFavoriteGlyph = 0xEA3D;
    static constexpr const char* kIconFont = "Kelvora.ttf";

    PresetBrowserResultList(const std::string& name, const SResultListInfos& infos,
                            PresetBrowserController& controller);
    ~PresetBrowserResultList() override;

    static PresetBrowserResultList* Create(const XmlTools::Node* node, const std::string& name,
                                           DeclarativeUI::SShared& shared, IPresetManager& manager);

    void SetFavoriteX(int x) { mFavoriteX = x; }
    // Where the favourite square of every row begins.
    int GetFavoriteX() const;
    // Where the featured square of every row begins.
    int GetFeaturedX() const;
    DeclarativeUI::SmartComponent* GetSearchBar() const { return mSearchBar; }

    // ---- The row model ----
    void RefreshRows() override { OnRowsChanged(); }
    void OnRowsChanged();

    // ---- Component ----
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void PaintBackground(juce::Graphics& graphics) override;
    // Shown in a viewport, the list is as wide as the viewport less its vertical bar, whether
    // the bar shows or not: the rows keep their width as the bar comes and goes, beside it.
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;

    // ---- Dropping playlist entries ----
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    // ---- Dragging rows out ----
    int GetDraggedPresetCount() override;
    std::vector<PresetData> GetDraggedPresets() override;
    std::string GetDraggedPresetPath() override;

    // The slot "OpenRecommendation".
    void OpenRecommendation();

protected:
    void OnMouseClick(int kind) override;
    int GetColumnTextWidth(int column) const override;
    void StartDraggingRows(juce::DragAndDropContainer& container, const juce::ScaledImage& image,
                           juce::Point<int> offset) override;
    // The dragged rows that still name an entry of the controller.
    std::vector<int> DraggedEntryRows() const;

private:
    void PaintMarks(juce::Graphics& graphics, int row);
    void FollowViewportWidth();

    bool mChildrenLoaded = false;
    bool mDragEntered = false;
    PresetBrowserController& mController;
    int mFavoriteX = -1;
    DeclarativeUI::SmartComponent* mSearchBar = nullptr;
    ViewSignal<DeclarativeUI::e_void_void> mStartDraggingPreset;
    ViewSignal<DeclarativeUI::e_void_int> mStartDraggingPresetList;
    ViewSignal<DeclarativeUI::e_void_void> mPresetDropped;
    ViewSignal<DeclarativeUI::e_void_void> mOpenRecommendation;
    ViewSignal<DeclarativeUI::e_void_void> mEscapePressed;
};
} // namespace JuceKelvoraLib
