/*
 * Places a target component against a reference according to an ordered list of rules. Create
 * resolves component names and builds the rules through GetInfo; the constructor then listens to
 * each rule's reference and gate. Events from those components, the end of loading and the
 * "reposition" slot lead to Reposition, which tries the rules in order until ApplyInfo reports one
 * as applied. Rules hold raw pointers, so the deletion of a listened component sets mDead and
 * stops the positionner for good.
 */
#include "jucekelvoralib/src/actions/layout/RelativePositionner.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/layout/PlacementCoordinate.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
SmartComponent* FindNamed(const XmlTools::Attribute* attribute, const std::string& name, const SShared& shared,
                          const char* where)
{
    const std::string value = ResolveConstant(ValueOf(attribute), shared.mStringConstants);
    const auto found = shared.mComponents.find(value);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw CException("Component " + value + " not found for Positionner " + name, where, __LINE__);
    return found->second;
}

// The leading decimal number of the text in the C locale's digits whatever the process's
// numeric locale, 0 when there is none: what the layouts written so far mean by it.
float ParseOffset(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars skips no white space and refuses a leading plus sign, so both are consumed
    // here first.
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    // Text after the number is ignored, so "+0.5x" gives 0.5; text without a number, or with one
    // out of double's range, gives 0.
    if (result.ec != std::errc())
        return 0.0f;
    return static_cast<float>(value);
}

int Margin(int size, float offset)
{
    // Rounds to the nearest integer, halves upward: size 25 with offset 0.5 gives 13. The floor
    // matters for negative offsets: size 10 with -0.26 gives -2.1 after adding the half, hence -3,
    // where truncation alone would give -2.
    return PlacementCoordinate(std::floor(static_cast<float>(size) * offset + 0.5f));
}
} // namespace

RelativePositionner* RelativePositionner::Create(const XmlTools::Node* element, const std::string& name,
                                                 SShared& shared)
{
    const XmlTools::Attribute* comp = Own(element, "comp");
    XmlTools::RequireAttribute(comp, __FILE__, __LINE__, "comp", "");
    SmartComponent* target = FindNamed(comp, name, shared, "Create");
    std::vector<SRelativePositionnerInfo> rules;
    for (XmlTools::NamedChildIterator condition(element, "condition"), end; condition != end; ++condition)
        rules.push_back(GetInfo(condition.Get(), name, shared));
    // Without a "condition" child the element itself is read as the single rule; as soon as one
    // exists, rule attributes on the element are not read.
    if (element->first_node("condition") == nullptr)
        rules.push_back(GetInfo(element, name, shared));
    return new RelativePositionner(name, target, rules);
}

RelativePositionner::SRelativePositionnerInfo RelativePositionner::GetInfo(const XmlTools::Node* node,
                                                                           const std::string& name, SShared& shared)
{
    SRelativePositionnerInfo rule;
    if (const XmlTools::Attribute* reference = Own(node, "reference_comp"))
        rule.mReferenceComp = FindNamed(reference, name, shared, "GetInfo");
    if (const XmlTools::Attribute* gate = Own(node, "if_comp"))
        rule.mIfComp = FindNamed(gate, name, shared, "GetInfo");
    const XmlTools::Attribute* direction = Own(node, "direction");
    if (direction != nullptr)
    {
        const std::string value = ResolveConstant(ValueOf(direction), shared.mStringConstants);
        static const char* const kDirections[] = {"top", "bottom", "left", "right"};
        // -1 marks a name not yet matched; a match stores its index in kDirections, so "left"
        // gives 2. Without the attribute the default 0, top, stays.
        rule.mDirection = -1;
        for (int32_t i = 0; i < 4; ++i)
            if (value == kDirections[i])
                rule.mDirection = i;
        if (rule.mDirection < 0)
            throw CException("Direction " + value + " unknown for Positionner " + name, "GetInfo", __LINE__);
    }
    const XmlTools::Attribute* offset = Own(node, "offset");
    if (offset != nullptr)
        rule.mOffset = ParseOffset(ValueOf(offset));
    const XmlTools::Attribute* adaptSize = Own(node, "adapt_size");
    if (adaptSize != nullptr)
        rule.mAdaptSize = XmlTools::GetBoolAttribute(adaptSize, name);
    const XmlTools::Attribute* adaptVisibility = Own(node, "adapt_visibility");
    if (adaptVisibility != nullptr)
        rule.mAdaptVisibility = XmlTools::GetBoolAttribute(adaptVisibility, name);
    // Presence counts here, not value: adapt_size set to false still demands a reference. A rule
    // with just if_comp is valid and, while its gate is visible, ends the search without moving
    // the target.
    const bool options = direction != nullptr || offset != nullptr || adaptSize != nullptr || adaptVisibility != nullptr;
    if (rule.mReferenceComp == nullptr && options)
        throw CException("reference_comp is mandatory for repositionner " + name, "GetInfo", __LINE__);
    return rule;
}

RelativePositionner::RelativePositionner(const std::string& name, SmartComponent* target,
                                         const std::vector<SRelativePositionnerInfo>& rules)
    : ISmartComponentListener(name), mTarget(target), mInfos(rules)
{
    RegisterSlot("reposition", e_void_void, SlotOf<e_void_void>([this] { Reposition(); }));
    for (const SRelativePositionnerInfo& rule : mInfos)
    {
        if (rule.mReferenceComp != nullptr)
            rule.mReferenceComp->AddListener(this);
        if (rule.mIfComp != nullptr)
            rule.mIfComp->AddListener(this);
    }
}

// The listener base leaves every reference and gate still alive, after a deletion too.
RelativePositionner::~RelativePositionner() = default;

void RelativePositionner::onSmartComponentDeleted(SmartComponent* component)
{
    // Clearing mInfos is not enough, because a Reposition under way works on its own copy of the
    // rules; this flag keeps it from following a pointer to the deleted component.
    mDead = true;
    mInfos.clear();
    StopObservingAllBut(component);
}

void RelativePositionner::Reposition()
{
    Guarded("reposition", [&] {
        // By value: placing the target may reach back into this positionner.
        const std::vector<SRelativePositionnerInfo> rules = mInfos;
        for (const SRelativePositionnerInfo& rule : rules)
            if (mDead || ApplyInfo(rule))
                return;
    });
}

bool RelativePositionner::ApplyInfo(const SRelativePositionnerInfo& rule)
{
    if (mDead || mTarget == nullptr)
        return false;
    if (rule.mIfComp != nullptr && !rule.mIfComp->GetRequestedVisible())
        return false;
    // A rule without a reference has nothing to place against: it applies and changes nothing.
    if (rule.mReferenceComp == nullptr)
        return true;
    if (rule.mAdaptVisibility)
    {
        mTarget->setVisible(rule.mReferenceComp->GetRequestedVisible());
        // Changing visibility can run listeners that delete the target or the reference, so both
        // are checked before the raw reference pointer is used again. Returning true keeps later
        // rules from being tried.
        if (mDead || mTarget == nullptr)
            return true;
    }
    if (!mTarget->GetRequestedVisible())
        return true;
    // Both rectangles are relative to their component's own parent, so the arithmetic expects
    // target and reference to share one.
    const juce::Rectangle<int> T = mTarget->getBounds();
    const juce::Rectangle<int> R = rule.mReferenceComp->getBounds();
    juce::Rectangle<int> placed = T;
    switch (rule.mDirection)
    {
    case 0:
    case 1: {
        // The margin is added in both directions, so a positive offset moves the target down.
        // Target height 20 and offset 0.5 give 10: with the reference at y 100 and 50 high, top
        // places it at 90, overlapping by 10, and bottom at 160. It derives from the height, which
        // adapt_size leaves alone here, so repeated calls give the same result.
        const int m = Margin(T.getHeight(), rule.mOffset);
        placed.setX(rule.mAdaptSize ? R.getX() : T.getX());
        placed.setY(rule.mDirection == 0 ? R.getY() - T.getHeight() + m : R.getBottom() + m);
        placed.setWidth(rule.mAdaptSize ? R.getWidth() : T.getWidth());
        placed.setHeight(T.getHeight());
        break;
    }
    default: {
        // Directions 2 and 3, with the axes exchanged: target width 40 and offset 0.25 give 10, so
        // beside a reference at x 200 and 60 wide, left places it at 170 and right at 270.
        const int m = Margin(T.getWidth(), rule.mOffset);
        placed.setX(rule.mDirection == 2 ? R.getX() - T.getWidth() + m : R.getRight() + m);
        placed.setY(rule.mAdaptSize ? R.getY() : T.getY());
        placed.setWidth(T.getWidth());
        placed.setHeight(rule.mAdaptSize ? R.getHeight() : T.getHeight());
        break;
    }
    }
    mTarget->setBounds(placed);
    return true;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateRelativePositionner(const SActionArgs& args)
{
    return RelativePositionner::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
