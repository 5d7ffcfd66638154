// Building a text box's record from its layout element, and the text box's attribute table.

#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/SetColourAttribute.h"

#include "basictools/Exception.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
using LayoutXml::NameOf;
using LayoutXml::ValueOf;

namespace
{
const char* const kAttributeSource = "jucekelvoralib/src/widgets/TextBox";

// The index of the matching name is returned as the type, so "dec" at index 3 gives kDecimal. The
// comparison is exact: "Dec" or an empty value raises.
int DataTypeNamed(const std::string& value, const std::string& element)
{
    // Must stay in the order of TextBox::EDataType, and the loop's bound must equal the number of
    // names. A type added to the enum needs both changed here.
    const char* const names[] = {"string", "filename", "limited-string", "dec", "hex"};
    for (int type = 0; type < 5; ++type)
        if (value == names[type])
            return type;
    throw CException(element + ": unknown data type '" + value + "'", kAttributeSource, __LINE__);
}

// One UTF-16 unit: a character of the basic multilingual plane.
uint32_t PasswordCharacter(const std::string& value, const std::string& element)
{
    const juce::String text = juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
    // The length counts whole characters, not bytes: U+2022 takes three bytes in UTF-8 but has
    // length 1 and passes, while "**" has length 2 and raises. A single character such as U+1F600
    // passes the length test and is stopped by the second one.
    if (text.length() != 1 || text[0] > 0xFFFF)
        throw CException(element + ": password-char: must be only one unicode character.", kAttributeSource, __LINE__);
    return static_cast<uint32_t>(text[0]);
}
} // namespace

// Starts from the defaults of STextBoxAttribute and overwrites only what the layout gives. The
// method is static and touches no box, so when a value raises, the caller gets no half-filled
// record.
TextBox::STextBoxAttribute TextBox::GetTextBoxAttribute(const XmlTools::Node* node, SShared& shared)
{
    const std::string element = NameOf(node);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    auto find = [&](const char* name) { return Utils::FindAttribute(name, node, style); };
    // An absent attribute leaves the field alone. This matters for immediateTextUpdate, whose
    // default is true.
    auto boolean = [&](const char* name, bool& field) {
        if (const XmlTools::Attribute* attribute = find(name))
            field = XmlTools::GetBoolAttribute(attribute, element);
    };

    STextBoxAttribute record;
    if (const XmlTools::Attribute* type = find("data-type"))
        record.dataType = DataTypeNamed(ValueOf(type), element);
    const std::string password =
        Utils::GetStringAttribute("password-char", node, style, shared.mStringConstants, std::string());
    // An empty string counts as no password character and leaves the field at 0. Without this test
    // it would raise, because its length is not 1.
    if (!password.empty())
        record.passwordChar = PasswordCharacter(password, element);
    // Unlike the flags read through the lambda above, these two are parsed with the shared
    // constants at hand.
    for (auto [name, field] : {std::pair{"editable", &record.editable}, {"show-scrollbar", &record.showScrollbar}})
        if (const XmlTools::Attribute* attribute = find(name))
            *field = XmlTools::GetBoolAttributeWithConstants(attribute, element, shared.mConstants);
    // The input filter allocates by the maximum: a negative value is no limit, a huge one refused.
    record.maxLength = std::max(
        0, Utils::CheckAttributeRange<int>("max-length", node, style, 0, shared.mConstants, kMaxLengthLimit));
    // The presence of "multiline" decides here, not its value: with multiline="false" the return
    // setting is still read, and without the attribute it is ignored and stays false.
    if (find("multiline") != nullptr)
    {
        boolean("multiline", record.multiline);
        boolean("return-starts-new-line", record.returnStartsNewLine);
    }
    boolean("immediate-text-update", record.immediateTextUpdate);
    const std::pair<const char*, juce::Colour*> colours[] = {
        {"highlight-color", &record.highlightColour},
        {"highlighted-text-color", &record.highlightedTextColour},
        {"focused-border-color", &record.focusedBorderColour},
    };
    // A colour that is not given keeps kUnsetColour in the record.
    for (const auto& [name, colour] : colours)
    {
        const XmlTools::Attribute* attribute = find(name);
        if (attribute == nullptr)
            continue;
        *colour = ReadSetColour(attribute, name, element, shared, "GetTextBoxAttribute");
    }
    if (const XmlTools::Attribute* empty = find("empty-text"))
        record.emptyText = ResolveConstant(ValueOf(empty), shared.mStringConstants);
    boolean("dont-edit-on-simple-click", record.dontEditOnSimpleClick);
    // The upper bound is the largest 32-bit int, so no tighter limit applies here as it does for
    // "max-length".
    record.discreteOffset =
        Utils::CheckAttributeRange<int>("discrete-offset", node, style, 0, shared.mConstants, 2147483647);
    boolean("ellipsize", record.ellipsize);
    boolean("hide-editor-if-not-focused", record.hideEditorIfNotFocused);
    return record;
}

const AttributesMap& TextBox::GetAttributesMap() const
{
    // Built once, on the first call, and then shared by all text boxes. The accessors therefore
    // take the box as a parameter; one that captured this would keep acting on the box that
    // happened to come first.
    static const AttributesMap table = [this] {
        using T = TextBox;
        // The qualified call skips virtual dispatch. An unqualified one would enter this method
        // again while its static is still being initialised.
        AttributesMap map("textbox", SmartComponent::GetAttributesMap());
        // The entry's type is derived from the default value, so the default must be built from
        // the right C++ type: false for a flag, 0 for an integer, std::string() for a text.
        auto computed = [&map](std::string_view name, const AttributeValue& defaultValue, auto get, auto set) {
            AttributesMap::Entry entry;
            entry.mDefault = defaultValue;
            entry.mType = AttributeTypeOf(entry.mDefault);
            entry.mGetter = AttributesMap::WrapGetter<T>(get, classic_function_tag{});
            entry.mSetter = AttributesMap::WrapSetter<T>(set, classic_function_tag{});
            map.SetEntry(name, std::move(entry));
        };
        const juce::Colour unset(kUnsetColour);
        // Reading and writing are not symmetric: after true is set on a box that is disabled, or
        // has a disabled parent, the getter still returns false.
        computed(
            "editable", AttributeValue(false), [](const T& t) { return t.IsEditableAndEnabled(); },
            [](T& t, const AttributeValue& v) { t.SetEditable(v.ToBool()); });
        computed(
            "show-scrollbar", AttributeValue(false), [](const T& t) { return t.mShowScrollbar; },
            [](T& t, const AttributeValue& v) { t.mShowScrollbar = v.ToBool(); });
        // The id is captured by value because the accessors outlive the loop. The getter asks the
        // editor, so a colour never set on it comes from the look and feel, not from the unset
        // default.
        for (int id : {juce::TextEditor::highlightColourId, juce::TextEditor::highlightedTextColourId})
            computed(
                id == juce::TextEditor::highlightColourId ? "highlight-color" : "highlighted-text-color",
                AttributeValue(unset), [id](const T& t) { return t.mEditor.findColour(id); },
                [id](T& t, const AttributeValue& v) { t.mEditor.setColour(id, v.ToColourValue()); });
        computed(
            "focused-border-color", AttributeValue(unset), [](const T& t) { return t.mFocusedBorderColour; },
            [](T& t, const AttributeValue& v) { t.mFocusedBorderColour = v.ToColourValue(); });
        // The second argument turns word wrap on, so long lines break at the editor's width in
        // multiline mode.
        computed(
            "multiline", AttributeValue(false), [](const T& t) { return t.mEditor.isMultiLine(); },
            [](T& t, const AttributeValue& v) { t.mEditor.setMultiLine(v.ToBool(), true); });
        // While this is on, the JUCE editor inserts a line break on return instead of calling its
        // listeners, so textEditorReturnKeyPressed does not run.
        computed(
            "return-starts-new-line", AttributeValue(false),
            [](const T& t) { return t.mEditor.getReturnKeyStartsNewLine(); },
            [](T& t, const AttributeValue& v) { t.mEditor.setReturnKeyStartsNewLine(v.ToBool()); });
        computed(
            "immediate-text-update", AttributeValue(true), [](const T& t) { return t.mImmediateTextUpdate; },
            [](T& t, const AttributeValue& v) { t.mImmediateTextUpdate = v.ToBool(); });
        computed(
            "empty-text", AttributeValue(std::string()), [](const T& t) { return t.mPlaceholderText; },
            [](T& t, const AttributeValue& v) { t.SetPlaceholderText(v.ToStringRef()); });
        computed(
            "discrete-offset", AttributeValue(0), [](const T& t) { return t.mDiscreteOffset; },
            [](T& t, const AttributeValue& v) { t.mDiscreteOffset = v.ToIntValue(); });
        computed(
            "ellipsize", AttributeValue(false), [](const T& t) { return t.mEllipsizeText; },
            [](T& t, const AttributeValue& v) { t.mEllipsizeText = v.ToBool(); });
        return map;
    }();
    return table;
}
} // namespace JuceKelvoraLib
