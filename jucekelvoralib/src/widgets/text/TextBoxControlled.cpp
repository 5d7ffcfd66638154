/*
 * Binds a text box to a parameter in both directions. Towards the parameter, a committed text
 * enters through EncodeText, loses its display prefix and goes to WriteDiscrete or WriteData,
 * which open the edit gesture just before they write. Towards the screen, UpdateViewFromModel
 * rebuilds the text from the prefix and the parameter's value. The gesture flag and the remembered
 * parameter id are shared by the writers, the end of an editing and the destructor, so that a
 * begun gesture gets its matching end.
 */
#include "jucekelvoralib/src/widgets/text/TextBoxControlled.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/text/TextBoxNumbers.h"
#include "jucekelvoralib/src/widgets/text/TextBoxUtf8.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kFactorySource = "jucekelvoralib/src/widgets/TextBox";

// The two numeric types share one reading and writing path and differ in the base; other types are
// handled as text.
bool IsNumeric(int dataType)
{
    return dataType == TextBox::kDecimal || dataType == TextBox::kHexadecimal;
}

// A shown index may lie anywhere in 64 bits once the offset is added.
std::string WriteSigned(int64_t value, bool hexadecimal)
{
    // The longest magnitude, 2^64 - 1 in decimal, takes 20 characters, so the conversion cannot
    // run out of room.
    char digits[24];
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // signed counterpart. The sign goes before the base mark: -255 in hexadecimal gives "-0xff".
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, magnitude, hexadecimal ? 16 : 10);
    return std::string(value < 0 ? "-" : "") + (hexadecimal ? "0x" : "") + std::string(digits, written.ptr);
}
} // namespace

TextBoxControlled::TextBoxControlled(const std::string& name, const STextBoxAttribute& attributes,
                                     IParameterControllerGenerator* generator, uint32_t paramId)
    : TextBox(name, attributes), IViewControlled(generator, paramId, this)
{
}

TextBoxControlled::~TextBoxControlled()
{
    // A box deleted in the middle of an editing still closes its gesture. In a destructor the call
    // reaches this class's EndEditGesture, not an override further down.
    Guarded("~TextBoxControlled", [&] { EndEditGesture(); });
}

SmartComponent* TextBoxControlled::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const STextBoxAttribute attributes = GetTextBoxAttribute(node, shared);
    // Looks in the element and in its predefined style, so a style alone can turn the element into
    // a bound box.
    const XmlTools::Attribute* param = UIBuilderUtils::FindAttribute("param", node, style);
    if (param == nullptr)
        return new TextBox(name, attributes);
    // The parameter reader looks at the element only: a parameter named by the style is read
    // from there, or the box would be bound to none.
    const SParameterAttribute params = node->first_attribute("param") != nullptr
                                           ? ParametersAttributes::ReadMultiParam(node, name, shared)
                                           : ParametersAttributes::ReadParamAttribute(node, name, param, shared);
    // Held by a unique_ptr until the checks have passed: a throw below then destroys the
    // half-configured box.
    auto box = std::make_unique<TextBoxControlled>(name, attributes, shared.mBuilder, params.mParamId);
    IParameterController* controller = box->GetParamController(kCurrentParamId);
    // A discrete parameter is shown as an item index, which calls for a list of items and a
    // numeric data type. A data parameter takes any of the types.
    if (!controller->IsDataParameter())
    {
        if (!controller->HasItems())
            throw CException(name + ": TextBox parameter must be data or discrete.", kFactorySource, __LINE__);
        if (!IsNumeric(attributes.dataType))
            throw CException(name + ": TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".",
                             kFactorySource, __LINE__);
    }
    // The first text comes from the parameter, so the box does not wait for a value change to show
    // it.
    box->UpdateViewFromModel(kCurrentParamId);
    return box.release();
}

// Runs at each text change notification. The base class is notified first; the parameter is
// written from the text as it stands after that.
void TextBoxControlled::EncodeText()
{
    // The notification may lead to the deletion of this box. The SafePointer then turns null, and
    // no member may be touched any more.
    juce::Component::SafePointer<juce::Component> self(this);
    TextBox::NotifyTextChanged();
    if (self == nullptr)
        return;
    IParameterController& controller = *GetParamController(kCurrentParamId);
    std::string text = GetText();
    // A prefix is removed once and only at the start: with the prefix "Ch ", both "Ch 5" and "5"
    // store "5".
    if (!mDisplayPrefix.empty() && text.compare(0, mDisplayPrefix.size(), mDisplayPrefix) == 0)
        text.erase(0, mDisplayPrefix.size());
    if (controller.IsDataParameter())
        WriteData(controller, text);
    else
        WriteDiscrete(controller, text);
    // A text set from outside an editing is one gesture of its own.
    if (self != nullptr && !mEditing)
        EndEditGesture();
}

// Later writes of the same editing find the flag set and join the open gesture.
void TextBoxControlled::BeginWriteGesture()
{
    // SetEditable(false) commits outside any editing: its write opens no gesture.
    if (mGestureOpen || !mGestureAllowed)
        return;
    // The id returned here is kept so that the end goes to the same parameter, even if the current
    // one changes meanwhile.
    mGestureParamId = BeginGestureOn(kCurrentParamId);
    mGestureOpen = true;
}

// Turns the typed number into an item index and then into a normalized value. With 5 items and an
// offset of 1, "3" gives index 2 and the value 2 / 4 = 0.5; "9" gives index 8, which is clamped to
// 4 and written as 1.0.
void TextBoxControlled::WriteDiscrete(IParameterController& controller, const std::string& text)
{
    // Texts of ten or more characters are not parsed; they keep the default status kNoDigit and
    // take the same path as a text without digits.
    const STextNumber number =
        text.size() < 10 ? ReadTextNumber(text, mDataType == kHexadecimal) : STextNumber{};
    if (number.mStatus != ETextNumberStatus::kOk)
    {
        // Nothing is written for an unreadable text; the box goes back to the parameter's current
        // value.
        UpdateViewFromModel(kCurrentParamId);
        return;
    }
    // At least one item is assumed, which keeps count - 1 from going negative. A single item gets
    // the value 0 below, as the division would be by zero.
    const int64_t count = std::max(1, controller.GetItemCount());
    int64_t index = static_cast<int64_t>(number.mValue) - mDiscreteOffset;
    const bool outOfRange = index < 0 || index >= count;
    index = std::min(index, count - 1);
    const float value =
        count == 1 ? 0.0f : static_cast<float>(std::max<int64_t>(index, 0)) / static_cast<float>(count - 1);
    BeginWriteGesture();
    // The flag asks the parameter to tell its views, so the clamped value shows at once.
    SetActiveParamsValue(outOfRange, value);
}

void TextBoxControlled::WriteData(IParameterController& controller, const std::string& text)
{
    const size_t size = static_cast<size_t>(controller.GetDataSize());
    // Zero-filled, so a shorter text is followed by zero bytes and no remains of an earlier,
    // longer text survive.
    std::vector<char> bytes(size, '\0');
    if (IsNumeric(mDataType))
    {
        const bool hexadecimal = mDataType == kHexadecimal;
        const STextNumber number = ReadTextNumber(text, hexadecimal);
        LogTextNumberProblem(number, text, hexadecimal, "EncodeText", __LINE__);
        // The number is stored low byte first: 258 becomes 02 01 00 00. A size under four drops
        // the high bytes. Without a digit the bytes stay zero and are still written, so the
        // parameter then holds 0.
        if (number.mStatus != ETextNumberStatus::kNoDigit)
            for (size_t i = 0; i < 4 && i < size; ++i)
                bytes[i] = static_cast<char>((number.mValue >> (8 * i)) & 0xFF);
    }
    else
    {
        // A cut inside a character would be read back as garbage.
        const size_t kept = Utf8PrefixLength(text, size);
        std::memcpy(bytes.data(), text.data(), kept);
    }
    BeginWriteGesture();
    SetActiveParamsData(bytes.data(), static_cast<uint32_t>(size), true);
}

// The reverse of the two writers. For a discrete parameter, 0.5 with 5 items gives 2.5, truncated
// to index 2, and an offset of 1 shows "3".
std::string TextBoxControlled::ReadParameterText(IParameterController& controller)
{
    const bool hexadecimal = mDataType == kHexadecimal;
    if (!controller.IsDataParameter())
    {
        const int32_t count = controller.GetItemCount();
        int64_t index = 0;
        // The value 1.0 multiplies to the count itself, one past the last index, hence the clamp.
        if (count >= 1)
            index = std::clamp<int64_t>(static_cast<int64_t>(controller.GetValue() * static_cast<float>(count)), 0,
                                        count - 1);
        return WriteSigned(index + mDiscreteOffset, hexadecimal);
    }
    const void* data = nullptr;
    uint64_t size = 0;
    controller.GetData(data, size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Absent data counts as empty: a numeric box shows 0, a text box an empty text.
    if (bytes == nullptr)
        size = 0;
    if (IsNumeric(mDataType))
    {
        uint32_t value = 0;
        for (uint64_t i = 0; i < 4 && i < size; ++i)
            value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        return WriteTextNumber(value, hexadecimal);
    }
    return Utf8TextOfData(bytes, size);
}

// The id is ignored because the text is rebuilt from the current parameter in every case.
void TextBoxControlled::UpdateViewFromModel(uint32_t /*paramId*/)
{
    const std::string text = mDisplayPrefix + ReadParameterText(*GetParamController(kCurrentParamId));
    // An unchanged text ends here, which leaves the editor alone when the box is told of a value
    // it already shows.
    if (text == GetText())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // The qualified call bypasses overrides of SetText. The box may be gone afterwards, so the
    // pointer is tested before the editor is updated.
    SmartComponent::SetText(text);
    if (self == nullptr)
        return;
    ShowInEditor(text);
    ShowEditorForText(text);
    repaint();
}

void TextBoxControlled::SetDisplayPrefix(const std::string& prefix)
{
    if (prefix == mDisplayPrefix)
        return;
    // Must be stored before the update, which builds the new text from it.
    mDisplayPrefix = prefix;
    UpdateViewFromModel(kCurrentParamId);
}

void TextBoxControlled::OnParamValueChanged(uint32_t paramId)
{
    Guarded("UpdateViewFromModel", [&] { UpdateViewFromModel(paramId); });
}

void TextBoxControlled::NotifyEditingEnded(bool validated)
{
    juce::Component::SafePointer<juce::Component> self(this);
    // The base class goes first, so that a write it causes still falls inside the open gesture.
    TextBox::NotifyEditingEnded(validated);
    if (self != nullptr)
        EndEditGesture();
}

void TextBoxControlled::EndEditGesture()
{
    if (!mGestureOpen)
        return;
    // Cleared before the call, so that a nested call made while the gesture ends finds nothing
    // left to close.
    mGestureOpen = false;
    EndGestureOn(mGestureParamId);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateTextBoxControlled(const SWidgetArgs& args)
{
    return TextBoxControlled::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
