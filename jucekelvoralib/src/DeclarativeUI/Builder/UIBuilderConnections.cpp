// The wiring of a layout: "connect" and "multi_connect" join named signals to named slots
// through the signal connector; the discrete converters get their input and output.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <cstdlib>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The value passes through the string constants, so a layout can write a constant where a
// component, signal or slot is named.
std::string Required(const XmlTools::Node* element, const char* name, const SShared& shared)
{
    const XmlTools::Attribute* attribute = LayoutXml::Own(element, name);
    XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, name, "");
    return ResolveConstant(LayoutXml::ValueOf(attribute), shared.mStringConstants);
}

// The connector is a temporary, gone when the line ends. A false is handed to the caller, which
// knows the names to put into the message.
bool Connect(Signals* source, Slots* destination, const std::string& signal, const std::string& slot)
{
    return SignalConnector(source, destination).Connect(signal, slot);
}
} // namespace

// Exact names of sources whose connections are left out in slots other than 0. Both callers look
// at the slot index before asking, so slot 0 is not affected.
bool UIBuilder::IsMainSlotOnlySource(const std::string& name)
{
    return name == "Smart_preset_browser" || name == "Toolbar_Preset_Lib" || name == "Toolbar_MidiConfig_AssignOn" ||
           name == "Tutorial";
}

// The connection texts are the builder's own: these answer null where the throwing look-ups
// of UIBuilderUtils fail.
Signals* UIBuilder::FindSignalSource(const std::string& name) const
{
    // Components are tried first, so a component hides an action of the same name.
    if (SmartComponent* component = UIBuilderUtils::FindComponent(mShared, name))
        return component;
    // The cast gives null both when there is no such action and when the action is not a Signals,
    // so callers see one kind of failure.
    return dynamic_cast<Signals*>(UIBuilderUtils::FindAction(mShared, name));
}

Slots* UIBuilder::FindSlotTarget(const std::string& name) const
{
    // The same order as for sources. An action can serve as a source and still be no target, since
    // the cast here asks for Slots.
    if (SmartComponent* component = UIBuilderUtils::FindComponent(mShared, name))
        return component;
    return dynamic_cast<Slots*>(UIBuilderUtils::FindAction(mShared, name));
}

ISmartComponentListener* UIBuilder::FindAction(const std::string& name) const
{
    return UIBuilderUtils::FindAction(mShared, name);
}

// Works in two ways. A plain dest names one target, which must exist and accept the connection.
// With dest "*" or a positive subname, the tables are searched and all matching names are
// connected.
void UIBuilder::BuildConnectNode(const XmlTools::Node* element, const std::string& /*title*/)
{
    const std::string src = Required(element, "src", mShared);
    // Tested before the look-up, because a source not built in this slot would otherwise end the
    // build as not found.
    if (mShared.mSlotIndex != 0 && IsMainSlotOnlySource(src))
        return;
    Signals* source = FindSignalSource(src);
    if (source == nullptr)
        throw CException("Connector src (" + src + ") not found on component or listener", __FILE__, __LINE__);
    const std::string signal = Required(element, "signal", mShared);
    const std::string slot = Required(element, "slot", mShared);
    const std::string dest = Required(element, "dest", mShared);
    const XmlTools::Attribute* subname = LayoutXml::Own(element, "subname");
    // Only the sign matters: 1 and 7 do the same. A text that is not a number gives 0 from atoi
    // and so keeps the exact match.
    const int subnameValue = subname == nullptr ? 0 : std::atoi(LayoutXml::ValueOf(subname).c_str());
    // Returns the exception instead of throwing it, so that the throw stays visible where it
    // happens.
    auto refused = [&](const std::string& destination) {
        return CException("Cannot connect signal " + signal + " from component  (" + src + ") to slot " + slot +
                              " for component (" + destination + ")",
                          __FILE__, __LINE__);
    };

    if (dest != "*" && subnameValue <= 0)
    {
        Slots* target = FindSlotTarget(dest);
        if (target == nullptr)
            throw CException("Component dest (" + dest + ") not found on component or listener", __FILE__, __LINE__);
        if (!Connect(source, target, signal, slot))
            throw refused(dest);
        return;
    }
    // Finds dest anywhere in the name, with letter case: Knob matches Knob1 and BigKnob but not
    // knob2. An empty dest with a positive subname matches all names.
    auto matches = [&](const std::string& name) { return dest == "*" || name.find(dest) != std::string::npos; };
    // Strict for components: the first match that refuses ends the build, and connections made
    // before it are not undone here. Finding no match at all is no error, unlike a missing single
    // target.
    for (const auto& [name, component] : mShared.mComponents)
        if (component != nullptr && matches(name) && !Connect(source, component, signal, slot))
            throw refused(name);
    for (const auto& [name, action] : mShared.mActions)
    {
        auto* slots = dynamic_cast<Slots*>(action);
        SignalSlotEntry entry;
        // Actions are asked for the slot first, and those without it are passed over, so a wide
        // pattern may cover actions that have nothing to do with the signal.
        if (slots != nullptr && matches(name) && slots->GetSlot(slot, entry))
            Connect(source, slots, signal, slot);
    }
}

// Connects each source to each destination: 2 sources and 3 destinations make 6 connections. The
// names are collected first, so src and dest children may come in any order.
void UIBuilder::BuildMultiConnectNode(const XmlTools::Node* element, const std::string& /*title*/)
{
    const std::string signal = Required(element, "signal", mShared);
    const std::string slot = Required(element, "slot", mShared);
    const XmlTools::Attribute* self = LayoutXml::Own(element, "self_connection");
    // Left out, it counts as true. With A and B on both sides that gives four connections; set to
    // false, only A to B and B to A remain.
    const bool selfConnection =
        self == nullptr || XmlTools::GetBoolAttributeWithConstants(self, "self_connection", mShared.mConstants);

    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = LayoutXml::NameOf(child);
        const XmlTools::Attribute* nameAttribute = LayoutXml::Own(child, "name");
        if ((name != "src" && name != "dest") || nameAttribute == nullptr)
            throw CException("[multi_connect] Unknown node " + name + ", or missing name attribute", __FILE__,
                             __LINE__);
        (name == "src" ? sources : destinations)
            .push_back(ResolveConstant(LayoutXml::ValueOf(nameAttribute), mShared.mStringConstants));
    }
    // With one list empty the loops below would do nothing, so the mistake in the layout is
    // reported instead.
    if (sources.empty() || destinations.empty())
        throw CException("[multi_connect] Missing sources or destinations", __FILE__, __LINE__);

    for (const std::string& src : sources)
        for (const std::string& dest : destinations)
        {
            if (!selfConnection && src == dest)
                continue;
            if (mShared.mSlotIndex != 0 && IsMainSlotOnlySource(src))
                return;
            Signals* source = FindSignalSource(src);
            if (source == nullptr)
                throw CException("[multi_connect] Connector src (" + src + ") not found on component or listener",
                                 __FILE__, __LINE__);
            Slots* target = FindSlotTarget(dest);
            if (target == nullptr)
                throw CException("[multi_connect] Component dest (" + dest + ") not found on component or listener",
                                 __FILE__, __LINE__);
            if (!Connect(source, target, signal, slot))
                throw CException("[multi_connect] Cannot connect signal " + signal + " from component  (" + src +
                                     ") to slot " + slot + " for component (" + dest + ")",
                                 __FILE__, __LINE__);
        }
}

// The source side and the destination side are independent, but the two attributes of a side go
// together: both connect it, neither leaves it open, one alone is an error. The joining itself is
// done by the element table's hooks; title serves only the messages.
void UIBuilder::ConnectConverter(const XmlTools::Node* element, const std::string& title,
                                 ISmartComponentListener* converter)
{
    if (element->first_attribute() == nullptr)
        return;
    const SElementHooks* hooks = mElements == nullptr ? nullptr : &mElements->Hooks();
    // The flag tells an absent attribute from an empty one: src="" counts as present and is looked
    // up.
    auto optional = [&](const char* name) -> std::pair<bool, std::string> {
        const XmlTools::Attribute* attribute = LayoutXml::Own(element, name);
        if (attribute == nullptr)
            return {false, std::string()};
        return {true, ResolveConstant(LayoutXml::ValueOf(attribute), mShared.mStringConstants)};
    };
    const auto [hasSrc, src] = optional("src");
    const auto [hasSignal, signal] = optional("signal");
    if (hasSrc && hasSignal)
    {
        Signals* source = FindSignalSource(src);
        if (source == nullptr)
            throw CException("Connector src (" + src + ") not found on component or listener", __FILE__, __LINE__);
        // Without an element table there is nothing that could join the converter, and this is
        // reported like a refusal by the hook.
        if (hooks == nullptr || !hooks->mConnectConverterSource(converter, source, signal))
            throw CException("Cannot connect signal " + signal + " from component  (" + src +
                                 ") to discrete converter (" + title + ")",
                             __FILE__, __LINE__);
    }
    else if (hasSrc || hasSignal)
    {
        throw CException("[discrete converter] can't have attribute src without attribute signal.", __FILE__,
                         __LINE__);
    }
    const auto [hasDest, dest] = optional("dest");
    const auto [hasSlot, slot] = optional("slot");
    if (hasDest && hasSlot)
    {
        Slots* target = FindSlotTarget(dest);
        if (target == nullptr)
            throw CException("Connector dest (" + dest + ") not found on component or listener", __FILE__, __LINE__);
        // The source side is already joined at this point; a failure here ends the build without
        // undoing it.
        if (hooks == nullptr || !hooks->mConnectConverterDestination(converter, target, slot))
            throw CException("Cannot connect discrete converter (" + title + ") to slot " + slot +
                                 " for component (" + dest + ")",
                             __FILE__, __LINE__);
    }
    else if (hasDest || hasSlot)
    {
        throw CException("[discrete converter] can't have attribute dest without attribute slot.", __FILE__,
                         __LINE__);
    }
}
} // namespace JuceKelvoraLib::DeclarativeUI
