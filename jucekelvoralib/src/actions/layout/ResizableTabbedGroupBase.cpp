/*
 * Sizes a base component to a page plus stored margins. Setting a base registers the group as its
 * listener; selections and page resizes then lead to FitBaseTo, and deletions clear the pointers
 * it works with. The components are held as plain pointers and not owned, so the deletion callback
 * is what keeps them valid.
 */
#include "jucekelvoralib/src/actions/layout/ResizableTabbedGroupBase.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

void ResizableTabbedGroupBase::SetBaseComponent(SmartComponent* base, int baseWidth, int baseHeight)
{
    mBaseComponent = base;
    if (base == nullptr)
        return;
    // The value is a margin added to the page, so a base 100 wide given 0 here becomes 400 wide
    // around a page of 300 when the width is followed.
    mBaseWidth = baseWidth < 1 ? base->getWidth() : baseWidth;
    mBaseHeight = baseHeight < 1 ? base->getHeight() : baseHeight;
    base->AddListener(&mGroup);
}

void ResizableTabbedGroupBase::SetBaseAttributes(SmartComponent* base, int baseWidth, int baseHeight, int resizeFlags)
{
    mBaseComponent = base;
    mBaseWidth = baseWidth;
    mBaseHeight = baseHeight;
    mResizeFlags = resizeFlags;
    // Listened to as SetBaseComponent does: a base dying before the group (an editor frees
    // its tree before the builder) is then forgotten before its pages die inside it.
    if (base != nullptr)
        base->AddListener(&mGroup);
}

void ResizableTabbedGroupBase::FitBaseTo(SmartComponent* page)
{
    mCurrentPage = page;
    if (mBaseComponent == nullptr)
        return;
    // Computed from the stored margin and not from the base's present size, so repeated fits do
    // not add up. A dimension whose flag is unset keeps its current value.
    const int width = (mResizeFlags & kFollowWidth) != 0 ? mBaseWidth + (page != nullptr ? page->getWidth() : 0)
                                                         : mBaseComponent->getWidth();
    const int height = (mResizeFlags & kFollowHeight) != 0 ? mBaseHeight + (page != nullptr ? page->getHeight() : 0)
                                                           : mBaseComponent->getHeight();
    mBaseComponent->setBounds(mBaseComponent->getX(), mBaseComponent->getY(), width, height);
}

void ResizableTabbedGroupBase::FollowResizedPage(SmartComponent* component)
{
    if (component == nullptr)
        return;
    SmartComponent* visible = nullptr;
    SmartComponent* offPage = mGroup.GetOffPage();
    if (offPage != nullptr && offPage->GetRequestedVisible())
        visible = offPage;
    // The off page comes first, then the lowest connection requested visible. If pages 0 and 2 are
    // both open, only a resize of page 0 refits the base.
    for (size_t i = 0; visible == nullptr && i < mGroup.GetConnections().size(); ++i)
    {
        SmartComponent* page = mGroup.GetConnections()[i].mPage;
        if (page != nullptr && page->GetRequestedVisible())
            visible = page;
    }
    if (visible != nullptr && visible == component)
        FitBaseTo(visible);
}

void ResizableTabbedGroupBase::ForgetOnDeletion(SmartComponent* dying)
{
    // Tested first, because the code below would drop the tabs as well.
    if (dying == mBaseComponent)
    {
        mBaseComponent = nullptr;
        return;
    }
    mCurrentPage = nullptr;
    mGroup.ForgetConnections(dying);
    // ForgetConnections stops listening to the components it drops. Should the base be one of
    // them, this registers the group again, so the base's own deletion is still heard.
    if (mBaseComponent != nullptr)
        mBaseComponent->AddListener(&mGroup);
}
} // namespace JuceKelvoraLib
