// Reading a "modulationmanager" element: its parameters, colours and flags, its sources,
// destinations and misc components, then the transfers of its "slot" and "signal" children.

#include "jucekelvoralib/src/actions/modulation/ModulationManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/StringUtils.h"

#include <climits>
#include <cmath>
#include <memory>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::NameOf;
using LayoutXml::ValueOf;

namespace
{
// Passed with __LINE__ to the exceptions raised below, so a layout error can be traced to the
// check that refused it.
const char* const kCreateUnit = "jucekelvoralib/src/actions/ModulationManager";

std::string TooBig(const std::string& attribute, size_t value, size_t maximum)
{
    return "attribute " + attribute + " too big: " + std::to_string(value) + " (max " + std::to_string(maximum) + ")";
}

// The limit itself is accepted: 256 "src" nodes pass and the 257th raises. The node counts are
// checked just after they grow, so a layout over the limit stops at the first node too many.
void CheckCount(const char* what, size_t count, size_t maximum)
{
    if (count > maximum)
        throw CException(TooBig(what, count, maximum), kCreateUnit, __LINE__);
}

// Every value of a repeatable attribute, constants resolved.
std::vector<std::string> Occurrences(const XmlTools::Node* node, const char* attribute, const SShared& shared)
{
    std::vector<std::string> values;
    // An element may repeat an attribute, so the walk continues by name until none is left.
    // Document order is kept, and callers depend on it: they pair the n-th value of one attribute
    // with the n-th value of another.
    for (const XmlTools::Attribute* a = node->first_attribute(attribute); a != nullptr;
         a = a->next_attribute(attribute))
        values.push_back(ResolveConstant(ValueOf(a), shared.mStringConstants));
    return values;
}

// Null when no component has that name. Callers test for it themselves, because each words its own
// error.
SmartComponent* Lookup(const SShared& shared, const std::string& name)
{
    return UIBuilderUtils::FindComponent(shared, name);
}

// A source widget that must be parameter-bound; empty when the pass has no occurrence.
SModulationWidget BoundSourceWidget(const std::vector<std::string>& names, size_t pass, const char* label,
                                    const std::string& name, const SShared& shared)
{
    SModulationWidget widget;
    // The lists of one node may differ in length. A pass beyond the end of this one yields an
    // empty widget, whose View() is null, and not an error.
    if (pass >= names.size())
        return widget;
    const std::string& c = names[pass];
    SmartComponent* component = Lookup(shared, c);
    if (component == nullptr)
        throw CException(name + ": " + label + " Component " + c + " not found.", kCreateUnit, __LINE__);
    // The view is another base of the same object, reached by a cross-cast. It is a raw pointer,
    // so it is stored next to the weakly held component, which tells whether it may still be used.
    auto* view = dynamic_cast<IViewControlled*>(component);
    if (view == nullptr)
        throw CException(name + ": " + label + " Component " + c + " doesn't control a parameter.", kCreateUnit,
                         __LINE__);
    widget.mComponent = component;
    widget.mView = view;
    return widget;
}

// One "src" node stands for one source index but may yield several records, one per pass over its
// repeated attributes. With two "title" and one "amount", the first record holds a button and an
// amount widget, the second only a button, and both carry the same mIndex. So mSrcs.size() can
// differ from mNbSrcs, and a position in mSrcs is not a source index.
void AddSource(const XmlTools::Node* node, ModulationManagerAttributes& attributes, const std::string& name,
               SShared& shared)
{
    const int32_t scIndex =
        UIBuilderUtils::CheckAttributeRange<int>("sc-amount-param-index", node, nullptr, 0, shared.mConstants, INT_MAX);
    const int32_t group =
        UIBuilderUtils::CheckAttributeRange<int>("group", node, nullptr, 0, shared.mConstants, INT_MAX);
    const std::vector<std::string> titles = Occurrences(node, "title", shared);
    const std::vector<std::string> amounts = Occurrences(node, "amount", shared);
    const std::vector<std::string> scAmounts = Occurrences(node, "sc-amount", shared);
    const std::vector<std::string> sidechains = Occurrences(node, "sidechain", shared);
    const std::vector<std::string> activateds = Occurrences(node, "activated", shared);
    // The longest list sets the number of records, so no widget is dropped when the others are
    // shorter. A node with none of these attributes gives zero passes and adds no record.
    const size_t passes = std::max({titles.size(), amounts.size(), scAmounts.size(), sidechains.size(),
                                    activateds.size()});
    for (size_t pass = 0; pass < passes; ++pass)
    {
        ModulationSourceEntry record;
        // Taken before the counter moves, so indices start at 0 and all records of this node share
        // one.
        record.mIndex = attributes.mNbSrcs;
        record.mGroup = group;
        record.mScAmountParamIndex = scIndex;
        if (pass < titles.size())
        {
            const std::string& c = titles[pass];
            SmartComponent* component = Lookup(shared, c);
            if (component == nullptr)
                throw CException(name + ": src: Component " + c + " not found.", kCreateUnit, __LINE__);
            auto* button = dynamic_cast<ButtonControlled*>(component);
            if (button == nullptr)
                throw CException(name + ": src: Component " + c + " not a buttoncontrolled.", kCreateUnit, __LINE__);
            record.mTitle.mComponent = component;
            record.mTitle.mButton = button;
        }
        record.mAmount = BoundSourceWidget(amounts, pass, "Amount", name, shared);
        record.mScAmount = BoundSourceWidget(scAmounts, pass, "sc-amount", name, shared);
        record.mSidechain = BoundSourceWidget(sidechains, pass, "sidechain", name, shared);
        record.mActivated = BoundSourceWidget(activateds, pass, "activated", name, shared);
        attributes.mSrcs.push_back(std::move(record));
    }
    // Counted once per node, outside the loop. A node that added no record still uses up its
    // index, which keeps the following sources on their own matrix cells.
    ++attributes.mNbSrcs;
    CheckCount("src", attributes.mNbSrcs, ModulationManagerAttributes::kMaxSources);
}

// Fills the groups from the left and leaves the rest at 0: "2,5" gives {2, 5, 0}, and a missing or
// empty attribute gives three zeros.
std::array<int32_t, 3> ReadDestGroups(const XmlTools::Node* node, const std::string& name, const SShared& shared)
{
    std::array<int32_t, 3> groups{{0, 0, 0}};
    const std::string text = UIBuilderUtils::GetStringAttribute("group", node, nullptr, shared.mStringConstants, "");
    if (text.empty())
        return groups;
    std::vector<std::string> items;
    // The limit given to Split is one above what is accepted, so a list that is too long still
    // shows as four items and is refused below instead of passing for a full one.
    StringUtils::Split(text, items, ",", true, groups.size() + 1);
    if (items.size() > groups.size())
        throw CException(name + ": dests are currently limited to " + "3" + " groups maximum.", kCreateUnit, __LINE__);
    for (size_t i = 0; i < items.size(); ++i)
    {
        // Items are read as plain numbers, not as expressions: "3.7" gives 3 and text that doesn't
        // start with a number gives 0.
        const double value = std::strtod(items[i].c_str(), nullptr);
        // The range is tested before the cast, since converting a double that doesn't fit an
        // int32_t is undefined. Infinite, NaN and too large values become 0 here without an error.
        groups[i] = std::isfinite(value) && std::fabs(value) <= INT_MAX ? static_cast<int32_t>(value) : 0;
    }
    return groups;
}

// One "dest" node stands for one destination index, shared by all its widgets and select buttons.
// Widgets come from every "title", each a ";"-separated list, flattened in order. Select buttons
// are then attached by position: "a;b" with one "select" gives a record with a and the button, and
// one with b alone.
void AddDestination(const XmlTools::Node* node, ModulationManagerAttributes& attributes, const std::string& name,
                    SShared& shared)
{
    const size_t index = attributes.mNbDests;
    bool onlyOneSrc = false;
    if (const XmlTools::Attribute* only = node->first_attribute("only-one-src"))
        onlyOneSrc = XmlTools::GetBoolAttributeWithConstantMaps(only, NameOf(node), shared.mConstants,
                                                                 shared.mStringConstants);
    const std::array<int32_t, 3> groups = ReadDestGroups(node, name, shared);
    const auto lookup = [&](const std::string& c) {
        SmartComponent* component = Lookup(shared, c);
        if (component == nullptr)
            throw CException(name + ": Component " + c + " not found.", kCreateUnit, __LINE__);
        return component;
    };

    std::vector<ModulationDestEntry> records;
    for (const std::string& list : Occurrences(node, "title", shared))
    {
        std::vector<std::string> names;
        StringUtils::Split(list, names, ";", true);
        for (const std::string& c : names)
        {
            SmartComponent* component = lookup(c);
            auto* view = dynamic_cast<IViewControlled*>(component);
            if (view == nullptr)
                throw CException(name + ": Component " + c + " doesn't control a parameter.", kCreateUnit, __LINE__);
            // A destination widget must offer both interfaces: the parameter-bound view and the
            // modulation side. Each failed cast has its own message, so the layout's writer can
            // tell which is lacking.
            auto* dest = dynamic_cast<ModulationManagerDest*>(component);
            if (dest == nullptr)
                throw CException(name + ": Component " + c + " doesn't have a parameter for modulation amount.",
                                 kCreateUnit, __LINE__);
            ModulationDestEntry record;
            record.mComponent.mComponent = component;
            record.mComponent.mView = view;
            record.mDest = dest;
            records.push_back(std::move(record));
            // The widget is told the same zero-based index that its record gets below. The two
            // must stay equal, since both name the same destination of the matrix.
            dest->SetDestIndex(index);
        }
    }
    size_t next = 0;
    for (const std::string& c : Occurrences(node, "select", shared))
    {
        SmartComponent* select = lookup(c);
        // next never exceeds the size, as it advances by one and the vector grows when it is
        // reached. A button beyond the last widget therefore gets a record of its own, with no
        // widget and a null Dest().
        if (next == records.size())
            records.emplace_back();
        records[next++].mSelect = select;
    }
    // The shared values are set last so that records created for surplus select buttons receive
    // them as well.
    for (ModulationDestEntry& record : records)
    {
        record.mIndex = index;
        record.mOnlyOneSrc = onlyOneSrc;
        record.mGroups = groups;
        attributes.mDests.push_back(std::move(record));
    }
    ++attributes.mNbDests;
    CheckCount("dest", attributes.mNbDests, ModulationManagerAttributes::kMaxDestinations);
}

void AddMisc(const XmlTools::Node* node, ModulationManagerAttributes& attributes, const std::string& name,
             SShared& shared)
{
    const std::string c =
        UIBuilderUtils::GetRequiredStringAttribute("title", node, nullptr, shared.mStringConstants, name);
    ModulationMiscEntry record;
    record.mGroup = UIBuilderUtils::GetRequiredAttributeWithMax<int>("group", node, nullptr, shared.mConstants, name,
                                                                     INT_MAX);
    record.mComponent = Lookup(shared, c);
    // Tests the weak holder after the assignment; it compares equal to null when the lookup found
    // nothing.
    if (record.mComponent == nullptr)
        throw CException(name + ": misc: Component " + c + " not found.", kCreateUnit, __LINE__);
    attributes.mMiscs.push_back(std::move(record));
    CheckCount("misc", attributes.mMiscs.size(), ModulationManagerAttributes::kMaxMiscs);
}

juce::Colour ReadSourceColour(const char* attribute, const XmlTools::Node* element, const XmlTools::Node* style,
                              const std::string& name, const SShared& shared)
{
    const XmlTools::Attribute* found = UIBuilderUtils::FindAttribute(attribute, element, style);
    // Transparent white doubles as "not set", which is how Create later tells whether a colour was
    // given.
    if (found == nullptr)
        return juce::Colour(ModulationManagerAttributes::kTransparentWhite);
    const juce::Colour colour = KColour::Instance()->GetColourFromAttribute(found, shared);
    // An explicit 0x00FFFFFF could not be told from a missing attribute, so it is refused. Other
    // fully transparent colours, such as 0x00000000, are accepted.
    if (colour.getARGB() == ModulationManagerAttributes::kTransparentWhite)
        throw CException("Cannot use transparentwhite colour for attribute " + std::string(attribute) +
                             " on component " + name + "as it is the default value",
                         kCreateUnit, __LINE__);
    return colour;
}

// False when neither the element nor its style has the attribute; the null test comes first, so
// the parser is never handed a missing one.
bool ReadFlag(const char* attribute, const XmlTools::Node* element, const XmlTools::Node* style, SShared& shared)
{
    const XmlTools::Attribute* found = UIBuilderUtils::FindAttribute(attribute, element, style);
    return found != nullptr && XmlTools::GetBoolAttributeWithConstantMaps(found, NameOf(element), shared.mConstants,
                                                                           shared.mStringConstants);
}

// A ","-separated list of expressions, each an int.
std::vector<int32_t> ReadGroupList(const XmlTools::Node* node, const char* attribute, const std::string& name,
                                   SShared& shared)
{
    const std::string text =
        UIBuilderUtils::GetRequiredStringAttribute(attribute, node, nullptr, shared.mStringConstants, name);
    std::vector<std::string> items;
    // Asks for one item more than allowed, so that the check after it can see an overflow: 64
    // groups pass, 65 raise.
    StringUtils::Split(text, items, ",", true, ModulationManager::kMaxGroupItems + 1);
    CheckCount(attribute, items.size(), ModulationManager::kMaxGroupItems);
    std::vector<int32_t> groups;
    for (const std::string& item : items)
    {
        // The fraction is cut before the range test, so 2.9 becomes 2 and 2147483647.5 still fits.
        const double value = std::trunc(evaluate(item, shared.mConstants));
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. Unlike the groups of a "dest", a bad value raises here instead of turning into 0.
        if (!(value >= INT_MIN && value <= INT_MAX))
            throw CException(name + ": group " + item + " is not an int", kCreateUnit, __LINE__);
        groups.push_back(static_cast<int32_t>(value));
    }
    return groups;
}

// Needs a constructed manager, as the transfers are registered through its methods. All "slot"
// children are handled before the "signal" ones, whatever their order in the layout.
void AddTransfers(ModulationManager& manager, const XmlTools::Node* element, const std::string& name,
                  SShared& shared)
{
    const auto required = [&](const XmlTools::Node* node, const char* attribute) {
        return UIBuilderUtils::GetRequiredStringAttribute(attribute, node, nullptr, shared.mStringConstants, name);
    };
    UIBuilderUtils::ForEachChildNamed(element, shared, "slot", [&](const XmlTools::Node* node) {
        const std::string title = required(node, "title");
        const std::vector<int32_t> groups = ReadGroupList(node, "transfer-to-group", name, shared);
        const std::string slot = required(node, "slot");
        const std::string type = required(node, "type");
        // Starts as kVoid, so "void" needs no assignment below; it is named in the chain only to
        // keep it out of the error branch.
        ModulationManager::SlotType kind = ModulationManager::SlotType::kVoid;
        if (type == "int")
            kind = ModulationManager::SlotType::kInt;
        else if (type == "string")
            kind = ModulationManager::SlotType::kString;
        else if (type != "void")
            throw CException(name + ": slot \"type\" must be \"string\", \"int\" or \"void\".", kCreateUnit, __LINE__);
        manager.AddSlotToTransfer(title, groups, slot, kind);
    });
    UIBuilderUtils::ForEachChildNamed(element, shared, "signal", [&](const XmlTools::Node* node) {
        const std::string title = required(node, "title");
        const std::vector<int32_t> groups = ReadGroupList(node, "from-group", name, shared);
        const std::string signal = required(node, "signal");
        // The attribute is mandatory although one value is accepted: the forwarded signals are
        // held as signals carrying a single int.
        if (required(node, "type") != "int")
            throw CException(name + ": signal \"type\" only supports \"int\".", kCreateUnit, __LINE__);
        // Handed on as text; the accepted words are not checked at this point.
        const std::string combine = required(node, "combine");
        manager.AddSignalToTransfer(title, groups, signal, ModulationManager::SlotType::kInt, combine);
    });
}
} // namespace

// The order must match the Role enum, since a role is the position of its name here:
// "first-sidechain" is at 5, the value of kFirstSidechain. A new name needs a Role at the same
// position, before kRoleCount.
const std::vector<std::string>& ModulationManager::ExpectedNames()
{
    static const std::vector<std::string> kNames = {"first-amount",        "current-mod-src",
                                                    "current-mod-dest",    "first-activated",
                                                    "first-dest-assigned", "first-sidechain",
                                                    "first-sidechain-amount"};
    return kNames;
}

// May run twice on the same attributes, for the element and then its style; indices go on from the
// counts already reached. They follow document order, so moving a "src" or "dest" node moves its
// cells. Children of other kinds are passed over, among them the "slot" and "signal" ones that
// AddTransfers reads.
void ModulationManager::AddAllSrcAndDst(const XmlTools::Node* element, ModulationManagerAttributes& attributes,
                                        const std::string& name, SShared& shared)
{
    UIBuilderUtils::ForEachChild(element, shared, [&](const XmlTools::Node* child) {
        const std::string kind = NameOf(child);
        if (kind == "src")
            AddSource(child, attributes, name, shared);
        else if (kind == "dest")
            AddDestination(child, attributes, name, shared);
        else if (kind == "misc")
            AddMisc(child, attributes, name, shared);
    });
}

ModulationManager* ModulationManager::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(element, name, shared);
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        element->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);

    ModulationManagerAttributes attributes;
    attributes.mSrcColorAssigned = ReadSourceColour("src-color-assigned", element, style, name, shared);
    attributes.mSrcColorDefault = ReadSourceColour("src-color-default", element, style, name, shared);
    // One colour is enough to turn colouring on; the other then stays transparent white.
    attributes.mUseSrcColors = attributes.mSrcColorAssigned.getARGB() != kTransparentWhite ||
                               attributes.mSrcColorDefault.getARGB() != kTransparentWhite;
    // Only the number of parameters is tested here, not which names they carry.
    if (record.mParamIds.size() < 2)
        throw CException(name + ": ModulationManager requires at least 2 parameters: first mod amount and current "
                                "mod src",
                         kCreateUnit, __LINE__);
    attributes.mHoverOnSrc = ReadFlag("hover-on-src", element, style, shared);
    attributes.mSignalAssignedToDst = ReadFlag("signal-assigned-to-dst", element, style, shared);
    attributes.mAllowRmPopup = ReadFlag("allow-rm-popup", element, style, shared);

    AddAllSrcAndDst(element, attributes, name, shared);
    if (style != nullptr)
    {
        // Counts before the style's nodes are added, to see afterwards whether both places
        // supplied some.
        const size_t dests = attributes.mNbDests;
        const size_t srcs = attributes.mNbSrcs;
        AddAllSrcAndDst(style, attributes, name, shared);
        // With 2 destinations in the element and 1 in the style the count goes from 2 to 3 and
        // this raises. With none in the element the style's are taken. Sources are judged apart,
        // so an element may bring its sources and the style the destinations. Misc components
        // carry no index and may come from both.
        if (dests > 0 && attributes.mNbDests > dests)
            throw CException(name + ": can't have dest nodes in the predefined-style if there are dests in the "
                                    "modulationmanager node. (the order would be ambiguous)",
                             kCreateUnit, __LINE__);
        if (srcs > 0 && attributes.mNbSrcs > srcs)
            throw CException(name + ": can't have src nodes in the predefined-style if there are srcs in the "
                                    "modulationmanager node. (the order would be ambiguous)",
                             kCreateUnit, __LINE__);
    }

    ParamAttributesWithExpectedNames parameters{ExpectedNames(), record.mParamNames, record.mParamIds};
    // Held by a unique_ptr because AddTransfers can raise on a bad child; the manager is then
    // destroyed. Ownership passes to the caller only at release(), once everything has succeeded.
    auto manager = std::make_unique<ModulationManager>(name, shared.mBuilder, std::move(parameters), attributes);
    AddTransfers(*manager, element, name, shared);
    return manager.release();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Adapts the general action arguments to Create. The shared state is dereferenced, so it must not
// be null, and the caller takes ownership of the listener returned.
ISmartComponentListener* CreateModulationManager(const SActionArgs& args)
{
    return ModulationManager::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
