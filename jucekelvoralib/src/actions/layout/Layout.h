#pragma once

// Direct children of one container packed in a row or a column without gaps: flexible items
// share the room the fixed and ratio-keeping items leave, invisible items take none. The
// layout follows resizes and visibility changes of its components and a tabbed group's page
// changes; the animated layouts override its placement operations.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class TabbedGroup;

namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

class Layout : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    // One child; its length runs along the layout's axis, its cross size across it.
    struct LayoutItem
    {
        DeclarativeUI::SmartComponent* component = nullptr;
        bool fixed = false;
        bool keepRatio = false;
        bool forceUpdate = false;
        int32_t minLength = 0;
        int32_t maxLength = 2147483647;
        float length = 0.0f;
    };
    struct LayoutAttribute
    {
        DeclarativeUI::SmartComponent* component = nullptr;
        std::vector<LayoutItem> items;
        TabbedGroup* tabbedGroup = nullptr;
        bool horizontal = false;
        bool listenComps = true;
        bool fitToScreen = false;
        int32_t fixedHeight = -1;
        int32_t fixedWidth = -1;
    };

    static Layout* Create(const XmlTools::Node* element, const std::string& name, DeclarativeUI::SShared& shared);
    static LayoutAttribute GetLayoutAttribute(const XmlTools::Node* element, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    Layout(const std::string& name, const LayoutAttribute& attribute);
    ~Layout() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* component, bool visible) override;
    // An item or the container itself: the layout forgets them all and does nothing more.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;

    // The placement operations, in the order the animated layouts override them.
    virtual void UpdateLayout(bool stretch);
    virtual void ResizeLayout(DeclarativeUI::SmartComponent* component);
    virtual void SetItemBounds(DeclarativeUI::SmartComponent* component, int x, int y, int width, int height);
    virtual void SetLayoutSize(int width, int height);
    virtual int32_t GetLayoutHeight();
    virtual int32_t GetLayoutWidth();

    DeclarativeUI::SmartComponent* GetComponent() const { return mComponent; }
    const std::vector<LayoutItem>& GetItems() const { return mItems; }
    int32_t GetFixedWidth() const { return mFixedWidth; }
    int32_t GetFixedHeight() const { return mFixedHeight; }
    bool IsFitToScreen() const { return mFitToScreen; }

protected:
    // Main and cross sizes of a component in this layout's orientation.
    int MainOf(const DeclarativeUI::SmartComponent* component) const;
    int CrossOf(const DeclarativeUI::SmartComponent* component) const;
    // The size the component's element declared along the axis.
    int DesignLengthOf(const DeclarativeUI::SmartComponent* component) const;
    float VisibleLengthSum() const;
    void RecordPlacement(DeclarativeUI::SmartComponent* component, int position, int size, int cross);
    // "resize-end": the page index of a tabbed group, which may exceed the items.
    void ResizeItemAt(int index);

    DeclarativeUI::SmartComponent* mComponent = nullptr;
    std::vector<LayoutItem> mItems;
    bool mHorizontal = false;
    int32_t mFixedHeight = -1;
    int32_t mFixedWidth = -1;
    bool mListenComps = true;
    bool mFitToScreen = false;
    TabbedGroup* mTabbedGroup = nullptr;
    bool mIsLoading = false;
    bool mIsUpdating = false;
    bool mIsResizing = false;
};
} // namespace JuceKelvoraLib
