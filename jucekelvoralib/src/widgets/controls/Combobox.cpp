/*
 * Ties a text box to a discrete parameter, using two numberings: the item index, which the
 * parameter's value stands for, and the display position in mDisplayValue, which mOrder
 * translates. Parameter changes enter through UpdateViewFromModel, which sets the position and
 * lets UpdateTextValue refresh the text and send signals. Writes leave through
 * UpdateModelFromView, which starts from the position, or through WriteItem, which starts from an
 * item index. Signal handlers and parameter writes may delete the box, so the code after them
 * checks a SafePointer or a returned flag before it uses a member.
 */
#include "jucekelvoralib/src/widgets/controls/Combobox.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kComboboxFile = "Combobox.cpp";
} // namespace

// Cuts n * value to a whole number and clamps it. With 4 items, 0.5 gives 2, and 1.0 gives 4,
// which is clamped to 3. ValueOfItem's results come back to the same item: item 1 of 4 is 0.333,
// read as 1.33 and cut to 1.
int ComboboxItemOf(float value, size_t n)
{
    if (n < 1)
        return 0;
    // The negated comparison also catches NaN, which fails every comparison; converting NaN to int
    // would be undefined.
    const float v = !(value >= 0.0f) ? 0.0f : std::min(value, 1.0f);
    return std::clamp(static_cast<int>(v * static_cast<float>(n)), 0, static_cast<int>(n) - 1);
}

// Counts code points but cuts at bytes, so no character is split: a limit of 2 on an "n", a
// two-byte "é" and a "!" keeps three bytes. A limit of 0 gives an empty text.
std::string CutToCodePoints(const std::string& text, int maxChars)
{
    if (maxChars < 0)
        return text;
    size_t end = 0;
    for (int count = 0; end < text.size() && count < maxChars; ++count)
    {
        // One byte is taken unconditionally, so the loop moves on even when the text starts with a
        // continuation byte.
        ++end;
        // Continuation bytes belong to the code point before them.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

// The discrete check comes first, because the rest relies on an item list. mOrder gets its
// identity order before UpdateViewFromModel looks up a position in it. The virtual calls made here
// reach Combobox's own versions, even when a derived class is being built.
Combobox::Combobox(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this), mBoundParamId(paramId)
{
    CheckParamIsDiscrete(kCurrentParamId);
    SetClickOnMouseDown(true);
    mOrder.ResetIdentity(ItemCount());
    mDisplayValue = 0;
    UpdateViewFromModel(kCurrentParamId);
    UpdateTextValue();
}

Combobox::~Combobox() = default;

IParameterController* Combobox::Controller()
{
    return BoundParamController(*this);
}

std::vector<std::string> Combobox::ItemTexts()
{
    IParameterController* controller = Controller();
    return controller != nullptr ? controller->GetItems() : std::vector<std::string>();
}

size_t Combobox::ItemCount()
{
    IParameterController* controller = Controller();
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    return controller != nullptr ? static_cast<size_t>(std::max(controller->GetItemCount(), 0)) : 0;
}

// Spreads the items evenly over 0 to 1: item 2 of 5 gives 2 / 4 = 0.5. One item or none gives 0,
// which avoids a division by zero. The index is not checked here, so callers must pass one inside
// the list.
float Combobox::ValueOfItem(int itemIndex)
{
    const size_t n = ItemCount();
    return n <= 1 ? 0.0f : static_cast<float>(itemIndex) / static_cast<float>(n - 1);
}

void Combobox::LogCallbackFailure(const char* function, const char* what) const
{
    // __LINE__ is the line of this call, whoever reports the failure, so the function name passed
    // in is what tells the callers apart.
    CLog::Instance()->Log("gui", CLog::kError, kComboboxFile, ":", __LINE__, " [ ", function, " ] ", "Combobox ",
                          getName().toStdString(), ": ", what);
}

// The unique_ptr keeps ownership while the attributes are read, since SetComboboxAttributes can
// throw; release then hands the box to the caller.
Combobox* Combobox::Create(const XmlTools::Node* node, const std::string& name, IMidiAssignmentManager* midiAssignments,
                           SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    auto combobox = std::make_unique<Combobox>(name, shared.mBuilder, params.mParamId);
    combobox->SetComboboxAttributes(node, shared, params, midiAssignments);
    return combobox.release();
}

// Reads the attributes from the node and its predefined style, then refreshes the view once all
// are set. The order of the reads matters in places: uses-icon decides whether bg-active-color is
// looked at, and the item texts must be fetched before the index lists and names that refer to
// them.
void Combobox::SetComboboxAttributes(const XmlTools::Node* node, SShared& shared, const SParameterAttribute& params,
                                     IMidiAssignmentManager* midiAssignments)
{
    const std::string element = LayoutXml::NameOf(node);
    const std::string name = getName().toStdString();
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    auto find = [&](const char* attribute) { return Utils::FindAttribute(attribute, node, style); };
    auto text = [&](const XmlTools::Attribute* attribute) {
        return ResolveConstant(LayoutXml::ValueOf(attribute), shared.mStringConstants);
    };
    auto boolean = [&](const XmlTools::Attribute* attribute) {
        return XmlTools::GetBoolAttributeWithConstants(attribute, element, shared.mConstants);
    };

    ParametersAttributes::InitViewControlled(node, name, shared, params, *this, false);
    InitMidiAssignables(midiAssignments, this);

    if (const XmlTools::Attribute* attribute = find("nb-char-max"))
        mNbCharMax = std::atoi(LayoutXml::ValueOf(attribute).c_str());
    if (const XmlTools::Attribute* attribute = find("item-height"))
    {
        const double height = evaluate(text(attribute), shared.mConstants);
        // Casting a double outside the int range is undefined, so an infinite, NaN or too large
        // height falls back to -1, the member's initial value. A height of 24.7 becomes 24.
        mItemHeight = std::isfinite(height) && std::abs(height) < 2147483647.0 ? static_cast<int>(height) : -1;
    }
    if (const XmlTools::Attribute* attribute = find("header"))
        mHeader = boolean(attribute);
    if (const XmlTools::Attribute* attribute = find("default-text"))
        mDefaultText = text(attribute);
    if (const XmlTools::Attribute* attribute = find("uses-icon"))
        mUsesIcon = boolean(attribute);
    if (mUsesIcon)
        if (const XmlTools::Attribute* attribute = find("bg-active-color"))
            mBgActiveColour = KColour::Instance()->GetColourFromAttribute(attribute, shared);
    if (const XmlTools::Attribute* attribute = find("header-name"))
        if (!text(attribute).empty())
            mHeaderName = text(attribute);

    const std::vector<std::string> texts = ItemTexts();
    const XmlTools::Attribute* displayOrder = find("display-order");
    const XmlTools::Attribute* exclude = find("exclude-elements");
    // Both attributes supply the whole display order through SetDisplayOrder, so a layout may give
    // one of them at most.
    if (displayOrder != nullptr && exclude != nullptr)
        throw CException(name + ": display-order and exclude-elements are not compatible", kComboboxFile, __LINE__);
    if (displayOrder != nullptr)
        SetDisplayOrder(ComboboxOrder::ParseIndexList(text(displayOrder), texts.size(), name));
    if (exclude != nullptr)
        SetDisplayOrder(ComboboxOrder::OrderExcluding(texts, text(exclude), name));
    if (const XmlTools::Attribute* attribute = find("disable-elements"))
        if (!text(attribute).empty())
            mOrder.DisableNamed(texts, text(attribute), name);

    for (const XmlTools::Node* child = node->first_node("submenu"); child != nullptr;
         child = child->next_sibling("submenu"))
    {
        const XmlTools::Attribute* title = child->first_attribute("title");
        const XmlTools::Attribute* order = child->first_attribute("display-order");
        // A submenu without a title or an order, or with one that resolves to an empty text, is
        // skipped and the others are still added.
        if (title == nullptr || order == nullptr || text(title).empty() || text(order).empty())
            continue;
        const std::string value = text(order);
        mOrder.AddSubMenu(text(title), ComboboxOrder::ParseIndexList(value, texts.size(), name), value, name);
    }

    if (const XmlTools::Attribute* attribute = find("show-popup"))
        mShowPopup = boolean(attribute);
    if (const XmlTools::Attribute* attribute = find("display-drop-down"))
    {
        const XmlTools::Attribute* colour = find("drop-down-color");
        // The colour is demanded as soon as display-drop-down is present, even when its value is
        // false.
        XmlTools::RequireAttribute(colour, kComboboxFile, __LINE__, "drop-down-color", "");
        mDisplayDropDown = boolean(attribute);
        mDropDownColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
        // A missing font is not fatal: the failure is logged and mDropDownFont keeps the font it
        // had.
        try
        {
            mDropDownFont = KFont::Instance()->GetFont("Kelvora.ttf");
        }
        catch (const CException& error)
        {
            CLog::Instance()->Log("gui", CLog::kWarning, kComboboxFile, ":", __LINE__, " [ SetComboboxAttributes ] ",
                                  error.what());
        }
    }
    if (const XmlTools::Attribute* attribute = find("update-selected-text"))
        mUpdateSelectedText = boolean(attribute);
    if (const XmlTools::Attribute* attribute = find("force-notify-param"))
        mForceNotifyParam = boolean(attribute);
    ParametersAttributes::ApplyTooltipOptions(params, this, *this, shared);
    UpdateViewFromModel(kCurrentParamId);
    // UpdateViewFromModel skips the text when update-selected-text is off, so this call makes sure
    // that the default text and the length limit take effect at least once.
    UpdateTextValue();
}

void Combobox::SetDisplayOrder(const std::vector<int>& order)
{
    mOrder.SetDisplayOrder(order, getName().toStdString());
    // The parameter has not moved, but its item may now sit at another position, so mDisplayValue
    // is worked out again.
    UpdateViewFromModel(kCurrentParamId);
}

// Takes the parameter's value to an item and on to a display position, without writing to the
// parameter. A missing controller counts as value 0, and a value outside 0 to 1 is logged and
// brought to the nearer end.
void Combobox::UpdateViewFromModel(uint32_t /*paramId*/)
{
    IParameterController* controller = Controller();
    const size_t n = ItemCount();
    // The list may have changed its length since the last call; an order made for another count
    // would no longer match the items, so it starts again from identity.
    if (mOrder.ItemCount() != n)
        mOrder.ResetIdentity(n);
    float v = controller != nullptr ? controller->GetValue() : 0.0f;
    // Written as a negation so that NaN also lands here and becomes 0.
    if (!(v >= 0.0f))
    {
        CLog::Instance()->Log("gui", CLog::kError, kComboboxFile, ":", __LINE__, " [ UpdateViewFromModel ] ",
                              "Combobox updated to a negative value", "\n[LOG] ## getName() = ", getName().toStdString(),
                              "\n[LOG] ## param_value = ", v);
        v = 0.0f;
    }
    else if (v > 1.0f)
    {
        CLog::Instance()->Log("gui", CLog::kError, kComboboxFile, ":", __LINE__, " [ UpdateViewFromModel ] ",
                              "Combobox updated to a > 1 value", "\n[LOG] ## getName() = ", getName().toStdString(),
                              "\n[LOG] ## param_value = ", v);
        v = 1.0f;
    }
    const int item = ComboboxItemOf(v, n);
    mDisplayValue = mOrder.ParamToDisplay().empty() ? 0u : static_cast<uint32_t>(mOrder.DisplayOf(item));
    juce::Component::SafePointer<juce::Component> self(this);
    // When this is off, a parameter change still moves mDisplayValue and sends the signal below,
    // but TextChanged and SwitchIdx are not sent.
    if (mUpdateSelectedText)
    {
        UpdateTextValue();
        if (self == nullptr)
            return;
    }
    // Listeners get the item index, not the display position, and they get it even when the item
    // is the same as before.
    if (mDiscreteParameterValueChangedSignal != nullptr)
        (*mDiscreteParameterValueChangedSignal)(item);
}

// Works from the parameter's current value and not from mDisplayValue. Besides setting the text it
// sends TextChanged and then SwitchIdx, so a call has effects outside the box even when nothing
// has changed.
void Combobox::UpdateTextValue()
{
    IParameterController* controller = Controller();
    const std::vector<std::string> texts = ItemTexts();
    // -1 stands for a missing controller and leads to a plain repaint; an empty list gives item 0
    // and is caught by the size check below, which logs it.
    const int item = controller != nullptr ? ComboboxItemOf(controller->GetValue(), texts.size()) : -1;
    if (item < 0)
    {
        repaint();
        return;
    }
    if (texts.empty() || static_cast<size_t>(item) >= texts.size())
    {
        CLog::Instance()->Log("parameters", CLog::kError, kComboboxFile, ":", __LINE__, " [ UpdateTextValue ] ",
                              "Combobox::UpdateTextValue failed", "\n[LOG] ## item_index = ", item,
                              "\n[LOG] ## getName() = ", getName().toStdString(),
                              "\n[LOG] ## GetParameterController().GetTextArray().size() = ", texts.size());
        repaint();
        return;
    }
    const std::string text = CutToCodePoints(mOrder.TextOf(item, texts), mNbCharMax);
    // The drawable's own setter: "TextChanged" then carries the item's text once, also while
    // the default text is shown.
    KDrawable::SetText(mDefaultText.empty() ? text : mDefaultText);
    // Taken before the first signal goes out, since a handler of either one may delete the box.
    juce::Component::SafePointer<juce::Component> self(this);
    if (!EmitString("TextChanged", text))
        return;
    if (mSwitchIdxSignal != nullptr)
    {
        (*mSwitchIdxSignal)(item);
        if (self == nullptr)
            return;
    }
    repaint();
}

// Goes from display position to item to value. With an empty order the item is 0, and a position
// without an item writes nothing.
void Combobox::UpdateModelFromView()
{
    const int item = mOrder.DisplayToParam().empty() ? 0 : mOrder.ItemAt(mDisplayValue);
    IParameterController* controller = Controller();
    if (item < 0 || controller == nullptr)
        return;
    // The id and the value are copied now, because the controller may not outlive the write and
    // the signal still needs both.
    const uint32_t id = controller->mParamId;
    const float value = ValueOfItem(item);
    // Every voice the box writes is inside a gesture of its own; the write may rebuild the
    // interface: the destructor then ends the gestures.
    std::vector<uint32_t> ids = GetActiveParamIds();
    ids.push_back(id);
    // The exact comparison also pulls a value between items into place: with 4 items, 0.3 shows
    // item 1, whose value is 0.333, so it is written. Without a write the signal below is still
    // sent.
    const bool write = mForceNotifyParam || value != controller->GetValue();
    // A false result means that no member may be used any more, so the signal is left out.
    if (!WriteInOwnGestures(ids, [&] {
            if (write)
                SetActiveParamsValue(true, value);
        }))
        return;
    if (mParameterValueChangedWithParamIdSignal != nullptr)
        (*mParameterValueChangedWithParamIdSignal)(static_cast<int>(id), value);
}

// Unlike UpdateModelFromView, this writes even when the value is already the current one, and it
// leaves mDisplayValue to UpdateViewFromModel. The caller must have checked the index.
void Combobox::WriteItem(int itemIndex)
{
    IParameterController* controller = Controller();
    if (controller == nullptr)
        return;
    const uint32_t id = controller->mParamId;
    const float value = ValueOfItem(itemIndex);
    // An edit of its own, so the host records one touch and one undo step.
    std::vector<uint32_t> ids = GetActiveParamIds();
    ids.push_back(id);
    if (!WriteInOwnGestures(ids, [&] { SetActiveParamsValue(true, value); }))
        return;
    if (mParameterValueChangedWithParamIdSignal != nullptr)
        (*mParameterValueChangedWithParamIdSignal)(static_cast<int>(id), value);
}

// Takes an item index, not a display position. With 4 items, index 4 would give 4 / 3, so it is
// logged and dropped. The write goes through WriteItem and therefore runs inside gestures.
void Combobox::SwitchToIdx(int itemIndex)
{
    // An index past the items would write a value outside 0..1.
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= ItemCount())
    {
        CLog::Instance()->Log("gui", CLog::kError, kComboboxFile, ":", __LINE__, " [ SwitchToIdx ] ", "index ", itemIndex,
                              " out of the items of combobox ", getName().toStdString(), " ignored");
        return;
    }
    WriteItem(itemIndex);
}

void Combobox::SetItemDisabled(int itemIndex, bool disabled)
{
    mOrder.SetDisabled(itemIndex, disabled);
}

// Translates the display position back to an item index, with -1 for no position or one past the
// order. An empty order at position 0 answers 0, the same item that UpdateModelFromView falls back
// to.
int Combobox::GetParamIdxDisplayed() const
{
    if (mDisplayValue == ComboboxOrder::kNoPosition)
        return -1;
    const std::vector<int>& order = mOrder.DisplayToParam();
    if (order.empty() && mDisplayValue == 0)
        return 0;
    if (mDisplayValue >= order.size())
    {
        CLog::Instance()->Log("parameters", CLog::kError, kComboboxFile, ":", __LINE__, " [ GetParamIdxDisplayed ] ",
                              "Combobox::UpdateTextValue failed - invalid mDisplayValue", "\n[LOG] ## mDisplayValue = ",
                              mDisplayValue, "\n[LOG] ## mDisplayToParam.size() = ", order.size());
        return -1;
    }
    return order[mDisplayValue];
}

// A press first goes to the MIDI assignment check, which may use it up or delete the box. What is
// left opens the menu if the box is enabled and has items; a disabled box or a used press with a
// valid controller ends quietly.
void Combobox::mouseDown(const juce::MouseEvent& event)
{
    // A toolkit callback: nothing may leave it.
    try
    {
        juce::Component::SafePointer<juce::Component> self(this);
        IParameterController* controller = Controller();
        const bool taken = PressEndsInAssignment(*this, *this, event);
        if (self == nullptr)
            return;
        if (isEnabled() && !taken && controller != nullptr && !ItemTexts().empty())
        {
            // The base handler runs before the menu and may delete the box, hence the second check
            // of self. With show-popup off, the press still reaches the base handler.
            SmartComponent::mouseDown(event);
            if (self != nullptr && mShowPopup)
                OpenDropDown();
        }
        else if (controller == nullptr)
        {
            CLog::Instance()->Log("parameters", CLog::kError, kComboboxFile, ":", __LINE__, " [ mouseDown ] ",
                                  "invalid controller for param ", mBoundParamId);
        }
    }
    catch (const std::exception& error)
    {
        LogCallbackFailure("mouseDown", error.what());
    }
}

// Creates a signal object when its name is first asked for, which is why the senders test for
// null. A later request for the same name registers the existing object again, so connections
// already made to it stay valid. Other names go to the base class.
bool Combobox::RegisterSignalImpl(const std::string& name)
{
    auto intSignal = [&](std::unique_ptr<SignalOf<e_void_int>>& member) {
        if (member == nullptr)
            member = std::make_unique<SignalOf<e_void_int>>();
        RegisterSignal(name, e_void_int, member.get());
        return true;
    };
    if (name == "SwitchIdx")
        return intSignal(mSwitchIdxSignal);
    if (name == "ClickOnItem")
        return intSignal(mClickOnItemSignal);
    if (name == "ClickOnItemString")
    {
        if (mClickOnItemStringSignal == nullptr)
            mClickOnItemStringSignal = std::make_unique<SignalOf<e_void_string>>();
        RegisterSignal(name, e_void_string, mClickOnItemStringSignal.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(name);
}

// Binds the slot names to the box's methods and passes unknown names to the base class. The slots
// run long after this call has returned, so they capture guarded and next by value; references to
// these locals would dangle. The inner lambdas may capture by reference because guarded calls them
// at once.
bool Combobox::RegisterSlotImpl(const std::string& name)
{
    // Slots run from other widgets' signals: nothing may leave them.
    auto guarded = [this](const char* function, auto&& call) {
        try
        {
            call();
        }
        catch (const std::exception& error)
        {
            LogCallbackFailure(function, error.what());
        }
    };
    if (name == "SetNextItem" || name == "SetPreviousItem")
    {
        const bool next = name == "SetNextItem";
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this, next, guarded] {
                         guarded(next ? "SetNextItem" : "SetPreviousItem", [&] {
                             // With no item assigned to a position there is nothing to step to, so
                             // the parameter stays untouched.
                             if (mOrder.AssignedCount() == 0)
                                 return;
                             // The position moves first, because UpdateModelFromView reads the
                             // item to write from mDisplayValue.
                             mDisplayValue = next ? mOrder.Next(mDisplayValue) : mOrder.Previous(mDisplayValue);
                             UpdateModelFromView();
                         });
                     }));
    }
    else if (name == "SwitchToIdx")
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this, guarded](int index) {
                         guarded("SwitchToIdx", [&] { SwitchToIdx(index); });
                     }));
    else if (name == "SetItemDisabled")
        RegisterSlot(name, e_void_int_int, SlotOf<e_void_int_int>([this](int index, int disabled) {
                         SetItemDisabled(index, disabled != 0);
                     }));
    else if (name == "SetAllItemDisabled")
        RegisterSlot(name, e_void_int,
                     SlotOf<e_void_int>([this](int disabled) { mOrder.SetAllDisabled(disabled != 0); }));
    else if (name == "SetItemText")
        RegisterSlot(name, e_void_string_int,
                     SlotOf<e_void_string_int>([this, guarded](const std::string& text, int index) {
                         guarded("SetItemText", [&] {
                             // The new text may belong to the item on show, so the text is
                             // refreshed; this also sends TextChanged and SwitchIdx again,
                             // although the parameter has not moved.
                             mOrder.SetCustomText(index, text);
                             UpdateTextValue();
                         });
                     }));
    else if (name == "OpenDropDown")
        RegisterSlot(name, e_void_void, SlotOf<e_void_void>([this, guarded] {
                         guarded("OpenDropDown", [&] { OpenDropDown(); });
                     }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

const AttributesMap& Combobox::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all boxes. That works because the entries are
    // member pointers, not values of the box that happened to build it; this is captured just for
    // the call to the base class's map.
    static const AttributesMap table = [this] {
        using C = Combobox;
        AttributesMap map("combobox", SmartComponent::GetAttributesMap());
        // The last argument of each entry repeats the member's initialiser in the class, so the
        // two must be changed together.
        map.DefReadWrite("nb-char-max", &C::mNbCharMax, -1)
            .DefReadWrite("header", &C::mHeader, true)
            .DefReadWrite("header-name", &C::mHeaderName, std::string())
            .DefReadWrite("show-popup", &C::mShowPopup, true)
            .DefReadWrite("uses-icon", &C::mUsesIcon, false)
            .DefReadWrite("bg-active-color", &C::mBgActiveColour, juce::Colour(kUnsetColour))
            .DefReadWrite("default-text", &C::mDefaultText, std::string())
            .DefReadWrite("item-height", &C::mItemHeight, -1);
        return map;
    }();
    return table;
}
} // namespace JuceKelvoraLib
