// The discrete signal and constant converters, their table read from the layout, and the
// builder's wiring of a converter's input and output.

#include "jucekelvoralib/src/actions/dispatchers/DiscreteSignalConverter.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"

#include <climits>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
std::string Prefix(bool paramConverter)
{
    return paramConverter ? "[discrete_param_converter] " : "[discrete_signal_converter] ";
}

int RequiredInt(const char* name, const XmlTools::Node* child, SShared& shared)
{
    return UIBuilderUtils::GetRequiredAttributeWithMax<int>(name, child, nullptr, shared.mConstants, "", INT_MAX);
}
} // namespace

// Children are stored in document order, and a child's position is the index that Convert later
// looks up, so reordering children in the layout changes what each item emits. An element with no
// children gives an empty table, which is accepted. When this throws, the caller's table may be
// partly filled; the Create methods here keep it local, so it is simply dropped.
void GetTypeAndChildrenInfo(const XmlTools::Node* element, const std::string& name, SShared& shared,
                            DiscreteSignalConverter::EType& type, std::vector<DiscreteSignalConverter::SChildInfo>& table,
                            bool paramConverter)
{
    using EType = DiscreteSignalConverter::EType;
    table.clear();
    const XmlTools::Attribute* typeAttribute = Own(element, "type");
    XmlTools::RequireAttribute(typeAttribute, __FILE__, __LINE__, "type", "");
    const std::string typeText = ValueOf(typeAttribute);
    static const std::pair<const char*, EType> kTypes[] = {{"string", DiscreteSignalConverter::e_string},
                                                           {"color", DiscreteSignalConverter::e_color},
                                                           {"int", DiscreteSignalConverter::e_int},
                                                           {"string_int", DiscreteSignalConverter::e_string_int},
                                                           {"int_int", DiscreteSignalConverter::e_int_int}};
    bool known = false;
    // No default type exists: text that matches none of the five names leaves type untouched and
    // ends in the exception below. The comparison is exact, so "Int" is refused.
    for (const auto& [text, value] : kTypes)
        if (typeText == text)
        {
            type = value;
            known = true;
        }
    if (!known)
        throw CException(Prefix(paramConverter) + "Unknown type " + typeText, __FILE__, __LINE__);

    UIBuilderUtils::ForEachChild(
        element, shared,
        [&](const XmlTools::Node* child) {
            const std::string childName = LayoutXml::NameOf(child);
            if (childName != "child")
                throw CException(Prefix(paramConverter) + "Unknown node " + childName, __FILE__, __LINE__);
            DiscreteSignalConverter::SChildInfo entry;
            const XmlTools::Attribute* ignore = Own(child, "ignore");
            // An ignored child still takes a row, so the children after it keep their index. With
            // children A, ignored, C, index 2 still gives C and index 1 emits nothing.
            if (ignore != nullptr && XmlTools::GetBoolAttributeWithConstants(ignore, childName, shared.mConstants))
            {
                entry.mIgnored = true;
                if (Own(child, "string") != nullptr || Own(child, "int") != nullptr || Own(child, "color") != nullptr)
                    throw CException(Prefix(paramConverter) + "ignored child can't have a value." + name, __FILE__,
                                     __LINE__);
                table.push_back(entry);
                return;
            }
            // Each case fills just the fields that Convert reads for the same type; the rest keep
            // their defaults. A new type needs a case here, in Convert and in GetSignalName, plus
            // a registered signal.
            switch (type)
            {
            case DiscreteSignalConverter::e_string:
                entry.mString =
                    UIBuilderUtils::GetRequiredStringAttribute("string", child, nullptr, shared.mStringConstants, "");
                break;
            case DiscreteSignalConverter::e_color:
            {
                const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
                    Own(child, "predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
                const juce::Colour colour =
                    KColour::Instance()->GetRequiredColourAttribute("color", child, style, shared, "");
                // The signal carries text, so the colour is turned into its hexadecimal form with
                // alpha: opaque red becomes "FFFF0000". The ChangeChildValue slot stores the text
                // it receives as it is, without this step.
                entry.mColour = colour.toDisplayString(true).toUpperCase().toStdString();
                break;
            }
            case DiscreteSignalConverter::e_int:
                entry.mInt1 = RequiredInt("int", child, shared);
                break;
            case DiscreteSignalConverter::e_string_int:
                entry.mString =
                    UIBuilderUtils::GetRequiredStringAttribute("string", child, nullptr, shared.mStringConstants, "");
                entry.mInt1 = RequiredInt("int", child, shared);
                break;
            case DiscreteSignalConverter::e_int_int:
                entry.mInt1 = RequiredInt("int1", child, shared);
                entry.mInt2 = RequiredInt("int2", child, shared);
                break;
            }
            table.push_back(entry);
        },
        0);
}

DiscreteSignalConverter* DiscreteSignalConverter::Create(const XmlTools::Node* element, const std::string& name,
                                                         SShared& shared)
{
    // A placeholder value: the reader either overwrites it or throws before it can be used.
    EType type = e_string;
    std::vector<SChildInfo> table;
    GetTypeAndChildrenInfo(element, name, shared, type, table);
    return new DiscreteSignalConverter(name, type, table);
}

// The slots capture this and the signals are registered by the address of their members, so both
// refer to this very object; it has to stay in place for as long as it is wired. The derived
// converters get the same slots and signals through this constructor.
DiscreteSignalConverter::DiscreteSignalConverter(const std::string& name, EType type,
                                                 const std::vector<SChildInfo>& table)
    : ISmartComponentListener(name), mType(type), mTable(table)
{
    RegisterSlot("Convert", e_void_int, SlotOf<e_void_int>([this](int index) { Convert(index); }));
    // A source without an index runs the whole table in order: with three entries and the middle
    // one ignored, two signals go out. With an empty table the loop does not run, so nothing is
    // emitted here, even for the string type, where Convert would send the index as text.
    RegisterSlot("ConvertVoid", e_void_void, SlotOf<e_void_void>([this] {
                     // By index: a connected slot may edit the table while it is walked.
                     for (size_t i = 0; i < mTable.size(); ++i)
                         Convert(static_cast<int>(i));
                 }));
    // The slot's signature follows the type, with the new value first and the index second. The
    // two pair types register no such slot, so their entries cannot be edited through a
    // connection.
    if (type == e_string || type == e_color)
        RegisterSlot("ChangeChildValue", e_void_string_int,
                     SlotOf<e_void_string_int>([this](const std::string& text, int index) {
                         // The negative test comes first because the cast to size_t would turn -1
                         // into a huge number. A bad index is dropped without an error, as in
                         // Convert.
                         if (index < 0 || static_cast<size_t>(index) >= mTable.size())
                             return;
                         // Only the value changes. mIgnored keeps its state, so an entry ignored
                         // in the layout stays silent after an edit, and nothing is emitted until
                         // the next Convert.
                         SChildInfo& entry = mTable[static_cast<size_t>(index)];
                         (mType == e_string ? entry.mString : entry.mColour) = text;
                     }));
    else if (type == e_int)
        RegisterSlot("ChangeChildValue", e_void_int_int, SlotOf<e_void_int_int>([this](int value, int index) {
                         if (index >= 0 && static_cast<size_t>(index) < mTable.size())
                             mTable[static_cast<size_t>(index)].mInt1 = value;
                     }));

    // All five signals exist under their names whatever the type is, but Convert emits only the
    // one that GetSignalName returns for mType. A slot connected by hand to another one would hear
    // nothing from Convert.
    RegisterSignal("IntIntChanged", e_void_int_int, &mIntIntChanged);
    RegisterSignal("StringIntChanged", e_void_string_int, &mStringIntChanged);
    RegisterSignal("StringChanged", e_void_string, &mStringChanged);
    RegisterSignal("ColorChanged", e_void_string, &mColorChanged);
    RegisterSignal("IntChanged", e_void_int, &mIntChanged);
}

// These names must stay equal to the ones registered in the constructor, because ConnectSlot hands
// the result to the connector as the signal to look up.
std::string DiscreteSignalConverter::GetSignalName(EType type)
{
    switch (type)
    {
    case e_string:
        return "StringChanged";
    case e_color:
        return "ColorChanged";
    case e_int:
        return "IntChanged";
    case e_string_int:
        return "StringIntChanged";
    case e_int_int:
        return "IntIntChanged";
    }
    throw CException("[discrete_signal_converter] Unknown type ", __FILE__, __LINE__);
}

void DiscreteSignalConverter::Convert(int index)
{
    // A string converter without children passes the index on as decimal text: 3 gives "3", and -1
    // gives "-1" since no range applies yet. The range check below then returns, because an empty
    // table has no valid index, so the index is sent once.
    if (mTable.empty() && mType == e_string)
        mStringChanged(std::to_string(index));
    if (index < 0 || static_cast<size_t>(index) >= mTable.size())
        return;
    // A copy: a connected slot may edit the table while the signal runs.
    const SChildInfo entry = mTable[static_cast<size_t>(index)];
    if (entry.mIgnored)
        return;
    // The signal chosen here has to be the one GetSignalName gives for the same type; otherwise
    // ConnectSlot would wire an output that never fires.
    switch (mType)
    {
    case e_string:
        mStringChanged(entry.mString);
        break;
    case e_color:
        mColorChanged(entry.mColour);
        break;
    case e_int:
        mIntChanged(entry.mInt1);
        break;
    case e_string_int:
        mStringIntChanged(entry.mString, entry.mInt1);
        break;
    case e_int_int:
        mIntIntChanged(entry.mInt1, entry.mInt2);
        break;
    }
}

// The signature of the source's signal picks the slot: one without arguments carries no index and
// therefore runs every entry. The source is used without a null check, which
// ConnectConverterSource makes beforehand.
bool DiscreteSignalConverter::ConnectSignal(Signals* source, const std::string& signal)
{
    const FunctionType type = source->GetSignalType(signal);
    return SignalConnector(source, this).Connect(signal, type == e_void_void ? "ConvertVoid" : "Convert");
}

bool DiscreteSignalConverter::ConnectSlot(Slots* destination, const std::string& slot)
{
    return SignalConnector(this, destination).Connect(GetSignalName(mType), slot);
}

DiscreteConstantConverter* DiscreteConstantConverter::Create(const XmlTools::Node* element, const std::string& name,
                                                             SShared& shared)
{
    // The table is read before the constant because its size is the bound that the constant is
    // checked against.
    EType type = e_string;
    std::vector<SChildInfo> table;
    GetTypeAndChildrenInfo(element, name, shared, type, table);
    const auto [found, value] = UIBuilderUtils::EvaluateNumericAttribute("constant", element, nullptr, shared.mConstants);
    if (!found)
        throw CException("Attribute (constant) required not defined", __FILE__, __LINE__);
    // Truncated to unsigned: a negative value reads as a very large one and is refused.
    const double truncated = std::trunc(value);
    // Traced: 2.9 becomes 2, and -0.5 truncates to zero and gives 0. -1 passes through int64_t and
    // wraps to the largest uint64_t, so the size check throws. NaN fails both comparisons and also
    // ends at UINT64_MAX. The two limits keep each cast inside its integer type's range, since
    // converting a double that does not fit is undefined.
    uint64_t constant = 0;
    if (!(truncated >= 0))
        constant = truncated >= -9.2e18 ? static_cast<uint64_t>(static_cast<int64_t>(truncated)) : UINT64_MAX;
    else
        constant = truncated < 1.8e19 ? static_cast<uint64_t>(truncated) : UINT64_MAX;
    if (constant > table.size())
        throw CException(": attribute constant too big: " + std::to_string(constant) + " (max " +
                             std::to_string(table.size()) + ")",
                         __FILE__, __LINE__);
    // The inherited constructor has no parameter for the constant, so it is set right after
    // construction, before the converter can be wired.
    auto converter = std::make_unique<DiscreteConstantConverter>(name, type, table);
    converter->mConstant = static_cast<int>(constant);
    return converter.release();
}

bool DiscreteConstantConverter::ConnectSlot(Slots* destination, const std::string& slot)
{
    // Wiring comes first so that the new destination receives the entry. Each further call emits
    // the entry again on the same signal.
    const bool connected = DiscreteSignalConverter::ConnectSlot(destination, slot);
    Convert(mConstant);
    return connected;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateDiscreteSignalConverter(const SActionArgs& args)
{
    return DiscreteSignalConverter::Create(args.mElement, args.mTitle, *args.mShared);
}

ISmartComponentListener* CreateDiscreteConstantConverter(const SActionArgs& args)
{
    return DiscreteConstantConverter::Create(args.mElement, args.mTitle, *args.mShared);
}

bool ConnectConverterSource(ISmartComponentListener* converter, Signals* owner, const std::string& signal)
{
    // The cast also accepts the classes derived from the discrete converter. Another kind of
    // listener, or a null converter or owner, gives false instead of an exception.
    auto* discrete = dynamic_cast<DiscreteSignalConverter*>(converter);
    return discrete != nullptr && owner != nullptr && discrete->ConnectSignal(owner, signal);
}

bool ConnectConverterDestination(ISmartComponentListener* converter, Slots* owner, const std::string& slot)
{
    auto* discrete = dynamic_cast<DiscreteSignalConverter*>(converter);
    // The call is virtual: for a constant converter the destination's slot already runs inside it,
    // so the slot's owner must be ready to receive a value at this point.
    return discrete != nullptr && owner != nullptr && discrete->ConnectSlot(owner, slot);
}
} // namespace JuceKelvoraLib::DeclarativeUI
