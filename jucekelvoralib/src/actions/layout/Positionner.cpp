/*
 * Turns XML layouts into component positions stored as fractions of each component's own parent,
 * and applies the layout belonging to a discrete parameter's current item. Create reads the
 * layouts and the ordered item list, Check verifies that list against the parameter, and only then
 * does the object start listening to its parent component. Loading, parameter changes and resizes
 * of that parent go through OnParamValueChanged into Apply. Apply goes from item index to layout
 * name to layout, and reads the stored fractions without altering them, so repeated resizes do not
 * accumulate rounding.
 */
#include "jucekelvoralib/src/actions/layout/Positionner.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/actions/layout/PlacementCoordinate.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
std::string Required(const XmlTools::Node* node, const char* attribute)
{
    const XmlTools::Attribute* found = Own(node, attribute);
    XmlTools::RequireAttribute(found, __FILE__, __LINE__, attribute, "");
    return ValueOf(found);
}

// A position as a fraction of the parent's dimension; a parent without that dimension gives
// no usable fraction, so the component goes to the parent's edge and the author is told.
float Fraction(const XmlTools::Node* node, const char* attribute, int dimension, const std::string& componentName,
               const std::string& name, const SShared& shared)
{
    // Evaluated before the dimension is looked at, so a missing attribute is reported even under a
    // parent of zero size.
    const auto value = static_cast<float>(evaluate(Required(node, attribute), shared.mConstants));
    if (dimension == 0)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[Positionner] ", name, " - component ",
                                          componentName, ": its parent has no ",
                                          std::string(attribute) == "x" ? "width" : "height",
                                          ", position stored as 0");
        return 0.0f;
    }
    // With x at 50 in a parent 200 wide this stores 0.25; once the parent is 400 wide, Apply
    // places the component at 100. The size the parent has during the build thus fixes the scale.
    return value / static_cast<float>(dimension);
}

Positionner::SLayoutInfo ReadLayout(const XmlTools::Node* layoutNode, const std::string& name, SShared& shared)
{
    Positionner::SLayoutInfo layout;
    layout.mName = Required(layoutNode, "name");
    for (XmlTools::NamedChildIterator child(layoutNode, "component"), end; child != end; ++child)
    {
        const std::string componentName = Required(child.Get(), "name");
        // Names are unique within one layout only; the same component may appear in several
        // layouts with different placements.
        const bool duplicate = std::any_of(layout.mComponents.begin(), layout.mComponents.end(),
                                           [&](const Positionner::SComponentInfo& info) { return info.mName == componentName; });
        if (duplicate)
            throw CException("[Positionner] " + name + " - layout " + layout.mName + " - component " + componentName +
                                 " already found",
                             "Create", __LINE__);
        const auto found = shared.mComponents.find(componentName);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw CException("Component " + componentName + " not found for Positionner " + name, "Create", __LINE__);
        SmartComponent* component = found->second;
        // The fractions relate to the component's direct parent, which may differ from the parent
        // whose resizes the positionner watches.
        const juce::Component* parent = component->getParentComponent();
        if (parent == nullptr)
            throw CException("Component " + componentName + " has no parent for Positionner " + name, "Create",
                             __LINE__);
        Positionner::SComponentInfo info;
        info.mName = componentName;
        info.mComponent = component;
        info.mRelX = Fraction(child.Get(), "x", parent->getWidth(), componentName, name, shared);
        info.mRelY = Fraction(child.Get(), "y", parent->getHeight(), componentName, name, shared);
        // The attribute is stored inverted: hide set to true gives mVisible false, and without the
        // attribute the component is shown.
        if (const XmlTools::Attribute* hide = Own(child.Get(), "hide"))
            info.mVisible = !XmlTools::GetBoolAttribute(hide, "component");
        layout.mComponents.push_back(std::move(info));
    }
    return layout;
}
} // namespace

Positionner* Positionner::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const std::string parentName = Required(element, "parent");
    const auto parent = shared.mComponents.find(parentName);
    if (parent == shared.mComponents.end() || parent->second == nullptr)
        throw CException(name + ": Component " + parentName + " not found.", __FILE__, __LINE__);
    const uint32_t paramId = ParametersAttributes::ReadMultiParam(element, name, shared).mParamId;

    std::vector<SLayoutInfo> layouts;
    for (XmlTools::NamedChildIterator child(element, "layout"), end; child != end; ++child)
    {
        const std::string layoutName = Required(child.Get(), "name");
        const bool duplicate = std::any_of(layouts.begin(), layouts.end(),
                                           [&](const SLayoutInfo& layout) { return layout.mName == layoutName; });
        if (duplicate)
            throw CException("[Positionner] " + name + " - layout " + layoutName + " already found", "Create", __LINE__);
        layouts.push_back(ReadLayout(child.Get(), name, shared));
    }
    // The "layouts" list is separate from the "layout" definitions: its entry at index n names the
    // layout for parameter item n. Two items may name the same layout.
    const XmlTools::Node* list = element->first_node("layouts");
    XmlTools::RequireChildNode(list, __FILE__, __LINE__, "layouts", "");
    std::vector<std::string> items;
    for (XmlTools::NamedChildIterator item(list, "item"), end; item != end; ++item)
        items.push_back(Required(item.Get(), "name"));

    std::unique_ptr<Positionner> positionner(
        new Positionner(name, shared.mBuilder, paramId, std::move(layouts), std::move(items), parent->second));
    // The listener is added after Check has passed: if Check throws, the unique_ptr deletes the
    // positionner and the parent has never held a pointer to it.
    positionner->Check();
    positionner->mParent->AddListener(positionner.get());
    return positionner.release();
}

Positionner::Positionner(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId,
                         std::vector<SLayoutInfo> layouts, std::vector<std::string> items, SmartComponent* parent)
    : ISmartComponentListener(name), IViewControlled(generator, paramId, nullptr), mLayouts(std::move(layouts)),
      mItems(std::move(items)), mParent(parent)
{
}

// The listener base leaves the parent while it is still known.
Positionner::~Positionner() = default;

// Makes sure at build time that each parameter item leads to a defined layout. A layout that no
// item names is accepted and simply stays unused.
void Positionner::Check()
{
    const uint32_t id = GetParamIdFromIdx(0);
    if (!IsParamDiscrete(id))
        throw CException("[Positionner] " + mListenerName + " : associated parameter should be discrete", "Positionner",
                         __LINE__);
    const int32_t count = GetParamNbItems(id);
    // The negative case is tested first because casting -1 to size_t would give a huge unsigned
    // number.
    if (count < 0 || static_cast<size_t>(count) != mItems.size())
        throw CException("[Positionner] " + mListenerName + " : expected " + std::to_string(count) +
                             " layouts children",
                         "Positionner", __LINE__);
    for (const std::string& item : mItems)
    {
        const bool known = std::any_of(mLayouts.begin(), mLayouts.end(),
                                       [&](const SLayoutInfo& layout) { return layout.mName == item; });
        if (!known)
            throw CException("[Positionner] " + mListenerName + " - layout " + item + " not found", "Positionner",
                             __LINE__);
    }
}

void Positionner::onSmartComponentResized(SmartComponent* component)
{
    if (component == mParent)
        OnParamValueChanged(GetParamIdFromIdx(0));
}

void Positionner::onSmartComponentDeleted(SmartComponent* component)
{
    // Forgetting the parent ends the resize trigger, but parameter changes still apply, since
    // Apply never uses mParent.
    if (component == mParent)
        mParent = nullptr;
}

void Positionner::onAllGUILoaded()
{
    OnParamValueChanged(GetParamIdFromIdx(0));
}

// The id is ignored because Apply reads the current index from the controller; the load and resize
// handlers rely on this when they call in without a changed value.
void Positionner::OnParamValueChanged(uint32_t /*paramId*/)
{
    Guarded("OnParamValueChanged", [&] { Apply(); });
}

void Positionner::Apply()
{
    // A parameter with no items passes Check with an empty list. Leaving here also protects the
    // clamp below, whose upper bound would be -1 and so under its lower one.
    if (mItems.empty())
        return;
    int index = GetParamController(kCurrentParamId)->GetItemIndex();
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
    {
        // The parameter's items changed since the build matched them to the list.
        const int clamped = std::clamp(index, 0, static_cast<int>(mItems.size()) - 1);
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[Positionner] ", mListenerName, " : item ", index,
                                          " outside its ", mItems.size(), " layouts, layout of item ", clamped,
                                          " applied");
        // With three layouts, index 5 becomes 2 and index -1 becomes 0.
        index = clamped;
    }
    const std::string& layoutName = mItems[static_cast<size_t>(index)];
    const auto layout = std::find_if(mLayouts.begin(), mLayouts.end(),
                                     [&](const SLayoutInfo& each) { return each.mName == layoutName; });
    if (layout == mLayouts.end())
        return;
    for (const SComponentInfo& info : layout->mComponents)
    {
        if (info.mComponent == nullptr)
            continue;
        info.mComponent->setVisible(info.mVisible);
        // Its listeners may have deleted it.
        if (info.mComponent == nullptr)
            continue;
        // Looked up afresh, since the component may have been moved to another parent or taken out
        // of the tree.
        const juce::Component* parent = info.mComponent->getParentComponent();
        if (parent == nullptr)
            continue;
        // Only the position changes; width and height are passed back as they are. A fraction of
        // 0.25 in a parent 150 wide gives 37.5, truncated to 37.
        info.mComponent->setBounds(PlacementCoordinate(static_cast<float>(parent->getWidth()) * info.mRelX),
                                   PlacementCoordinate(static_cast<float>(parent->getHeight()) * info.mRelY),
                                   info.mComponent->getWidth(), info.mComponent->getHeight());
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreatePositionner(const SActionArgs& args)
{
    return Positionner::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
