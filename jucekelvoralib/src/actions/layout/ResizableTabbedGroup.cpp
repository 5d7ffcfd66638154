/*
 * Joins a tabbed group to a base component that is resized around the page on show.
 * SetSelectedIndex and SetToggle let TabbedGroup switch the pages first and then fit the base to
 * the result, while resize and deletion callbacks go to the ResizableTabbedGroupBase half. The
 * builder function at the end creates the group and then reads the base's name, margins and flags
 * from the same element.
 */
#include "jucekelvoralib/src/actions/layout/ResizableTabbedGroup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include <limits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ResizableTabbedGroup* ResizableTabbedGroup::Create(const XmlTools::Node* element, const std::string& name,
                                                   SShared& shared)
{
    std::unique_ptr<ResizableTabbedGroup> group(new ResizableTabbedGroup(name));
    // The unique_ptr frees the group if reading throws; the caller gets the raw pointer, and its
    // ownership, only afterwards.
    group->InitFromXml(element, name, shared);
    return group.release();
}

ResizableTabbedGroup::ResizableTabbedGroup(const std::string& name)
    : TabbedGroup(name), ResizableTabbedGroupBase(static_cast<TabbedGroup&>(*this))
{
}

void ResizableTabbedGroup::SetSelectedIndex(int index, bool byClick)
{
    // Outside single-toggle mode an index without a connection throws here, so the base keeps its
    // size.
    SelectIndex(index, byClick);
    // With a single toggle, SelectIndex has already fitted the base through the SetToggle
    // override. Fitting again would go wrong: with one connection, index 1 means on, yet PageOf(1)
    // is null and would shrink the base to its margins.
    if (!IsSingleToggle())
        FitBaseTo(PageOf(index));
}

void ResizableTabbedGroup::SetToggle(bool on)
{
    TabbedGroup::SetToggle(on);
    FitBaseTo(on ? PageOf(0) : mOffPage);
}

void ResizableTabbedGroup::onSmartComponentResized(SmartComponent* component)
{
    Guarded("resize", [&] { FollowResizedPage(component); });
}

void ResizableTabbedGroup::onSmartComponentDeleted(SmartComponent* component)
{
    // Replaces TabbedGroup's handler, which drops the connections on any deletion, so that a dying
    // base does not cost the group its tabs.
    ForgetOnDeletion(component);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
int TruncatedAttribute(const char* name, const XmlTools::Node* element, SShared& shared, int defaultValue)
{
    // Truncated toward zero; a value no int holds is the reader's error, not a wrapped size.
    return UIBuilderUtils::CheckAttributeRange<int>(name, element, nullptr, defaultValue, shared.mConstants,
                                                    std::numeric_limits<int>::max());
}
} // namespace

// The builder's reading: the group, then its base as the layout names it.
ISmartComponentListener* CreateResizableTabbedGroup(const SActionArgs& args)
{
    std::unique_ptr<ResizableTabbedGroup> group(
        ResizableTabbedGroup::Create(args.mElement, args.mTitle, *args.mShared));
    SShared& shared = *args.mShared;
    SmartComponent* base = nullptr;
    // The base must already be in shared.mComponents. Without the attribute, or with an unknown
    // name, base stays null and FitBaseTo does nothing.
    if (const XmlTools::Attribute* name = LayoutXml::Own(args.mElement, "base-component"))
    {
        const auto found = shared.mComponents.find(::ResolveConstant(LayoutXml::ValueOf(name), shared.mStringConstants));
        if (found != shared.mComponents.end())
            base = found->second;
    }
    // With base-h 30 and no other attribute, a page 120 high makes the base 150 high and leaves
    // its width alone.
    group->SetBaseAttributes(base, TruncatedAttribute("base-w", args.mElement, shared, 0),
                             TruncatedAttribute("base-h", args.mElement, shared, 0),
                             TruncatedAttribute("resize-flags", args.mElement, shared, ResizableTabbedGroupBase::kFollowHeight));
    return group.release();
}
} // namespace JuceKelvoraLib::DeclarativeUI
