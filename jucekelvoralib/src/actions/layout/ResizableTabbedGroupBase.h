#pragma once

// The part of a resizable tabbed group that fits a base component around the visible page:
// the base's width and height become the page's plus a fixed margin, in the dimensions the
// flags name.

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class SmartComponent;
}
class TabbedGroup;

class ResizableTabbedGroupBase
{
public:
    static constexpr int kFollowWidth = 1;
    static constexpr int kFollowHeight = 2;

    // The group whose pages the base follows, and which listens to the base.
    explicit ResizableTabbedGroupBase(TabbedGroup& group) : mGroup(group) {}
    virtual ~ResizableTabbedGroupBase() = default;
    ResizableTabbedGroupBase(const ResizableTabbedGroupBase&) = delete;
    ResizableTabbedGroupBase& operator=(const ResizableTabbedGroupBase&) = delete;
    // A width or height below 1 takes the base's own; the group listens to the base.
    virtual void SetBaseComponent(DeclarativeUI::SmartComponent* base, int baseWidth, int baseHeight);

    // As a layout gives them: stored as read; the group listens to the base.
    void SetBaseAttributes(DeclarativeUI::SmartComponent* base, int baseWidth, int baseHeight, int resizeFlags);
    DeclarativeUI::SmartComponent* GetBaseComponent() const { return mBaseComponent; }
    int GetResizeFlags() const { return mResizeFlags; }

protected:
    // Fits the base around the page (null: the margins alone) and remembers the page.
    void FitBaseTo(DeclarativeUI::SmartComponent* page);
    // A resized component that is the group's visible page refits the base.
    void FollowResizedPage(DeclarativeUI::SmartComponent* component);
    // A dying base is forgotten alone; any other connected component makes the group forget
    // its connections, while the base stays fitted to later pages.
    void ForgetOnDeletion(DeclarativeUI::SmartComponent* dying);

    TabbedGroup& mGroup;
    DeclarativeUI::SmartComponent* mBaseComponent = nullptr;
    int mBaseWidth = 0;
    int mBaseHeight = 0;
    int mResizeFlags = kFollowHeight;
    DeclarativeUI::SmartComponent* mCurrentPage = nullptr;
};
} // namespace JuceKelvoraLib
