#pragma once

// The common base of the sample browser's lists: rows made from one folder, their look taken
// from the list's own drawable, selection by name and by click, and removal guarded by the
// layout's message popup. The list sits in a zoomable component, which scrolls it; it is as
// tall as its rows.

#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowserItem.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IMessagePopup;
struct SShared;
} // namespace DeclarativeUI
class ZoomableComponent;

// Posted by the browser to itself after a removal, so that its lists are rebuilt once the
// popup's callback has returned.
class SampleBrowserMessage : public juce::Message
{
public:
    static constexpr int32_t kBankRemoved = 0;
    static constexpr int32_t kSampleRemoved = 1;

    explicit SampleBrowserMessage(int32_t kind) : mKind(kind) {}
    int32_t mKind;
};

class SampleBrowserList : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public SampleBrowserItem::Container
{
public:
    static constexpr const char* kPopupName = "MessagePopup";
    static constexpr const char* kFactoryFolder = "Factory";
    static constexpr const char* kUserFolder = "User";
    static constexpr const char* kSampleTypeAttribute = "sample-type";
    static constexpr const char* kDefaultSampleType = "sample";
    static constexpr const char* kSelectedTextColourAttribute = "text-color-selected";
    static constexpr const char* kSelectedBorderColourAttribute = "border-color-selected";

    ~SampleBrowserList() override;

    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error without the popup or with another parent than a zoomable one.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onItemRemoved(SampleBrowserItem* item) override;

    // Places every row, applies the style to it and returns the height the rows need.
    virtual int32_t LayoutItems() = 0;
    // Makes the rows of mFolder; the flags are the concrete list's.
    virtual void Populate(bool flag1, bool flag2) = 0;
    // The user confirmed the removal of that entry.
    virtual void RemoveItem(const std::string& name) = 0;
    // The user picked that row.
    virtual void SelectItem(SampleBrowserItem* item) = 0;
    virtual std::string GetRemoveMessage(const std::string& name) = 0;

    // Shows a folder: nothing for a missing one, nothing for the current one unless forced.
    void SetFolder(const std::string& path, bool force, bool flag1, bool flag2);
    // Marks the row of that name; an empty name clears the selection.
    void Select(const std::string& name);

    const std::string& GetFolder() const { return mFolder; }
    const std::string& GetSelectedName() const { return mSelectedName; }
    const std::string& GetSampleType() const { return mSampleType; }
    const SampleBrowserItem::SStyle& GetItemStyle() const { return mItemStyle; }
    DeclarativeUI::IMessagePopup* GetPopup() const { return mPopup; }
    ZoomableComponent* GetZoomableParent() const { return mZoomableParent; }
    SampleBrowserItem* GetItem(size_t index) const { return index < mItems.size() ? mItems[index].get() : nullptr; }
    size_t GetItemCount() const { return mItems.size(); }

    // Read and written by the browser when it steps through the entries.
    int64_t mSelectedIndex = -1;
    std::vector<std::unique_ptr<SampleBrowserItem>> mItems;

protected:
    explicit SampleBrowserList(const std::string& name);

    // The attributes both lists read: "sample-type" and the two selected colours.
    void ReadListAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    // Shows, adopts and listens to a new row; removable rows report to this list.
    SampleBrowserItem* AddItem(std::unique_ptr<SampleBrowserItem> item, bool removable, size_t position);
    // Asks the zoomable parent to bring the row into view.
    void ScrollIntoView(const SampleBrowserItem& item);
    // Paints the rows whose comparison form matches; used by both selection forms.
    template <class Matches>
    void SelectWhere(const std::string& name, Matches&& matches);
    void RemoveAllItems();

    std::string mFolder;
    std::string mSelectedName;
    std::string mSampleType;
    ZoomableComponent* mZoomableParent = nullptr;
    SampleBrowserItem::SStyle mItemStyle;
    bool mLayoutSuspended = false;
    DeclarativeUI::IMessagePopup* mPopup = nullptr;

private:
    void CaptureLayoutMetrics();
};

template <class Matches>
void SampleBrowserList::SelectWhere(const std::string& name, Matches&& matches)
{
    mSelectedName.clear();
    mSelectedIndex = -1;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        SampleBrowserItem& item = *mItems[i];
        if (matches(item))
        {
            mSelectedName = name;
            mSelectedIndex = static_cast<int64_t>(i);
            item.PaintInColours(mItemStyle.selectedTextColour, mItemStyle.selectedBorderColour, true);
        }
        else
        {
            item.PaintInColours(mItemStyle.textColour, mItemStyle.borderColour, true);
        }
    }
}
} // namespace JuceKelvoraLib
