/*
 * Shows a layout panel as the drop-down of a combo box and writes the item whose button is
 * clicked. Create reads the attributes and finds the panel by name, Init registers the box as
 * listener of the panel and its buttons, and UpdateAfterChildrenLoading works out the position. A
 * press runs OpenCustomComp, which refreshes the buttons and places the panel; the click on a
 * button comes back through the listener calls, writes the item and starts the closing timer.
 * mOpen links these steps: clicks count while it is set. Panel and buttons are not owned, so their
 * pointers are cleared on deletion.
 */
#include "jucekelvoralib/src/widgets/controls/ComboboxCustom.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kCustomFile = "ComboboxCustom.cpp";
const char* const kPositionPlace = "UpdateAfterChildrenLoading";

std::string BadPlacement(const std::string& quoted)
{
    return "bad placement for custom comp: \"" + quoted + "\"";
}

// One code of the placement at position i; advances i.
int ReadPlacementCode(const std::string& value, size_t& i)
{
    // Centre is a single letter worth 0: it leaves both bit groups clear, which
    // UpdateAfterChildrenLoading handles in its default cases.
    if (value[i] == 'C')
    {
        ++i;
        return 0;
    }
    if (i + 1 >= value.size())
        throw CException(BadPlacement(value), kCustomFile, __LINE__);
    const char direction = value[i];
    const bool outside = value[i + 1] == 'O';
    const std::string pair = value.substr(i, 2);
    i += 2;
    // Vertical codes use the low three bits (1 to 4) and horizontal ones the next three (8, 16, 24
    // and 32 are 1 to 4 shifted left by 3), so one of each can be added without disturbing the
    // other.
    switch (direction)
    {
    case 'T':
        return outside ? 1 : 2;
    case 'B':
        return outside ? 3 : 4;
    case 'L':
        return outside ? 8 : 16;
    case 'R':
        return outside ? 32 : 24;
    default:
        throw CException(BadPlacement(pair), kCustomFile, __LINE__);
    }
}
} // namespace

std::string SixDecimals(double value)
{
    // Large enough for a float, the type the callers here pass: at most 39 digits, a sign, a point
    // and six decimals. -12.5 gives "-12.500000".
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

// Adds up to two codes. "BOLI" gives 3 + 16 = 19, which UpdateAfterChildrenLoading splits again
// into 19 & 7 = 3 and (19 >> 3) & 7 = 2.
int ComboboxCustom::ParsePlacement(const std::string& value)
{
    // Has to come before the letter codes, because '0' is no direction and would throw there.
    if (value == "0")
        return kNoPlacement;
    // ReadPlacementCode reads value[i] at once, so an empty text must be stopped here.
    if (value.empty())
        throw CException(BadPlacement(value), kCustomFile, __LINE__);
    size_t i = 0;
    int code = ReadPlacementCode(value, i);
    if (i < value.size())
        code += ReadPlacementCode(value, i);
    return code;
}

// The panel must already exist: Init throws when the pointer is null, and the box is then not
// created.
ComboboxCustom::ComboboxCustom(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId,
                               SmartComponent* panel)
    : Combobox(name, generator, paramId), ISmartComponentListener(name + "_Listener"), mCustomComponent(panel)
{
    Init();
}

// The panel and its buttons can outlive the box, so it must leave their listener lists before it
// goes. The close button is handled apart because StopListeningToItems skips it.
ComboboxCustom::~ComboboxCustom()
{
    stopTimer();
    StopListeningToItems();
    if (mCustomComponent != nullptr)
        mCustomComponent->RemoveListener(this);
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
}

ComboboxCustom* ComboboxCustom::Create(const XmlTools::Node* node, const std::string& name,
                                       IMidiAssignmentManager* midiAssignments, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    auto find = [&](const char* attribute) { return Utils::FindAttribute(attribute, node, style); };
    auto text = [&](const XmlTools::Attribute* attribute) {
        return ResolveConstant(LayoutXml::ValueOf(attribute), shared.mStringConstants);
    };
    // Evaluates the text as an expression and cuts it to a whole number, 12.9 to 12. A result that
    // is not finite or does not fit an int becomes -1, the same mark as a position that was not
    // given.
    auto whole = [&](const XmlTools::Attribute* attribute) {
        const double value = evaluate(text(attribute), shared.mConstants);
        return std::isfinite(value) && std::abs(value) < 2147483647.0 ? static_cast<int>(value) : -1;
    };

    const XmlTools::Attribute* customComp = find("custom-comp");
    XmlTools::RequireAttribute(customComp, kCustomFile, __LINE__, "custom-comp", "");
    const std::string panelName = text(customComp);
    // The panel is looked up among components already built, so it has to be defined earlier in
    // the layout than this box.
    if (shared.mRootComponent == nullptr || shared.mRootComponent->GetRelativeChildCount() == 0)
        throw CException("The RootComponent has not yet loaded its children so the custom component " + panelName +
                             " cannot be found. \nPlease move the custom component definition outside of this "
                             "component",
                         kCustomFile, __LINE__);
    const auto found = shared.mComponents.find(panelName);
    if (found == shared.mComponents.end())
        throw CException("The custom component " + panelName + " has not been found.", kCustomFile, __LINE__);

    const XmlTools::Attribute* xRel = find("custom-comp-x-rel");
    const XmlTools::Attribute* x = find("custom-comp-x");
    const XmlTools::Attribute* yRel = find("custom-comp-y-rel");
    const XmlTools::Attribute* y = find("custom-comp-y");
    // The plain attribute wins over its -rel twin when both are present.
    const float layoutX = static_cast<float>(x != nullptr ? whole(x) : xRel != nullptr ? whole(xRel) : -1);
    const float layoutY = static_cast<float>(y != nullptr ? whole(y) : yRel != nullptr ? whole(yRel) : -1);
    int placement = kNoPlacement;
    if (const XmlTools::Attribute* attribute = find("custom-comp-placement"))
    {
        placement = ParsePlacement(text(attribute));
        // A placement computes both coordinates itself, so explicit ones would contradict it. The
        // value "0" means no placement and may stand beside them.
        if (placement != kNoPlacement && (xRel != nullptr || x != nullptr || yRel != nullptr || y != nullptr))
            throw CException(name + " : custom-comp-placement is not compatible with custom-comp-{x|y}[-rel]", kCustomFile,
                             __LINE__);
    }
    const int padding =
        Utils::CheckAttributeRange<int>("padding-around-comp", node, style, 0, shared.mConstants, 2147483647);
    bool changePosition = true;
    if (const XmlTools::Attribute* attribute = find("change-comp-pos"))
        changePosition =
            XmlTools::GetBoolAttributeWithConstants(attribute, LayoutXml::NameOf(node), shared.mConstants);

    // Held by a unique_ptr because the attribute reads below can throw; ownership passes to the
    // caller at release().
    auto combobox = std::make_unique<ComboboxCustom>(name, shared.mBuilder, params.mParamId, found->second);
    combobox->mX = placement != kNoPlacement ? -1.0f : layoutX;
    combobox->mY = placement != kNoPlacement ? -1.0f : layoutY;
    // One flag serves both axes: a single -rel attribute makes x and y offsets from the corner of
    // the box.
    combobox->mRelative = xRel != nullptr || yRel != nullptr;
    combobox->mPlacement = placement;
    combobox->mPadding = padding;
    combobox->mChangeCompPos = changePosition;
    combobox->SetComboboxAttributes(node, shared, params, midiAssignments);

    if (const XmlTools::Attribute* attribute = find("close-on-click"))
        combobox->mCloseOnClick = whole(attribute) > 0;
    if (const XmlTools::Attribute* attribute = find("set-item-text"))
        combobox->mSetItemText =
            XmlTools::GetBoolAttributeWithConstants(attribute, LayoutXml::NameOf(node), shared.mConstants);
    if (const XmlTools::Attribute* attribute = find("custom-comp-text"))
        combobox->mCustomCompText = text(attribute);
    if (const XmlTools::Attribute* attribute = find("close-on-double-click"))
        combobox->mCloseOnDoubleClick = whole(attribute) > 0;
    const int closeTimer = Utils::CheckAttributeRange<int>("close-timer", node, style, -1, shared.mConstants, 2147483647);
    // A negative result keeps the 300 ms default of the member.
    if (closeTimer >= 0)
        combobox->mCloseTimer = closeTimer;
    return combobox.release();
}

void ComboboxCustom::Init()
{
    if (mCustomComponent == nullptr)
        throw CException("The window associated to ComboboxCustom " + getName().toStdString() +
                             " has not been found. It needs to be defined in the root XML",
                         kCustomFile, __LINE__);
    mCustomComponent->AddListener(this);
    const std::string panel = mCustomComponent->getName().toStdString();
    // The close button is optional: the pointer stays null when the child is absent or is not a
    // Button.
    mCloseButton = dynamic_cast<Button*>(mCustomComponent->FindChild(panel + "_Close", true));
    if (mCloseButton != nullptr)
        mCloseButton->AddListener(this);
    RegisterSlot("OpenCustomComp", e_void_string, SlotOf<e_void_string>([this](const std::string&) {
                     try
                     {
                         OpenCustomComp();
                     }
                     catch (const std::exception& error)
                     {
                         LogCallbackFailure("OpenCustomComp", error.what());
                     }
                 }));
    RegisterSlot("CloseCustomComp", e_void_void, SlotOf<e_void_void>([this] { CloseCustomComp(); }));
    CollectItems();
}

// The close button keeps its registration, since Init adds it once and CollectItems, which calls
// this, does not add it again.
void ComboboxCustom::StopListeningToItems()
{
    for (Button* button : mItemButtons)
        if (button != nullptr && button != mCloseButton)
            button->RemoveListener(this);
}

// Rebuilds the button list for the current item count. Entry i belongs to item i, and the child
// names count from 1: for a panel named P, item 0 is the button P_Item1.
void ComboboxCustom::CollectItems()
{
    // Old registrations go first, otherwise a button found again would be registered anew on top
    // of the earlier one.
    StopListeningToItems();
    mItemButtons.clear();
    if (mCustomComponent == nullptr)
        return;
    const std::string panel = mCustomComponent->getName().toStdString();
    const size_t n = ItemCount();
    for (size_t k = 1; k <= n; ++k)
    {
        auto* button = dynamic_cast<Button*>(mCustomComponent->FindChild(panel + "_Item" + std::to_string(k), true));
        if (button != nullptr)
            button->AddListener(this);
        // A missing button is stored as null so that later entries keep their item index and the
        // list size still equals ItemCount(), which OpenCustomComp compares.
        mItemButtons.push_back(button);
    }
}

// Without a placement, mX and mY come in as layout pixels and leave as fractions of the parent's
// size, so this step is meant to run once per box, after the children and their sizes are known.
// Also checks that displayed items have a button.
void ComboboxCustom::UpdateAfterChildrenLoading()
{
    Combobox::UpdateAfterChildrenLoading();
    if (mCustomComponent == nullptr)
        return;
    const std::string name = getName().toStdString();
    juce::Component* parent = mCustomComponent->getParentComponent();
    if (mChangeCompPos)
    {
        // The panel may have another parent than the box, so the box's top left corner is
        // converted to the coordinates in which the panel will be placed.
        const juce::Point<int> corner =
            parent != nullptr ? parent->getLocalPoint(this, juce::Point<int>()) : getScreenPosition();
        const float px = static_cast<float>(corner.x);
        const float py = static_cast<float>(corner.y);
        const float W = static_cast<float>(getWidth());
        const float H = static_cast<float>(getHeight());
        const float w = static_cast<float>(mCustomComponent->getWidth());
        const float h = static_cast<float>(mCustomComponent->getHeight());
        const float PW = parent != nullptr ? static_cast<float>(parent->getWidth()) : 0.0f;
        const float PH = parent != nullptr ? static_cast<float>(parent->getHeight()) : 0.0f;
        const float p = static_cast<float>(mPadding);
        float x = mX;
        float y = mY;
        if (mPlacement == kNoPlacement)
        {
            // Neither coordinate was given: the panel sits directly above the box, with left edges
            // aligned.
            if (x == -1.0f && y == -1.0f)
            {
                x = px;
                y = py - h;
            }
            else if (mRelative)
            {
                x += px;
                y += py;
            }
        }
        else
        {
            // Example: box at (100, 50) sized 80 x 20, panel 60 x 90, padding 2, code 19. The
            // vertical part 3 gives y = 50 + 20 - 2 = 68, and the horizontal part 2 gives x = 100
            // + 80 - 60 + 2 = 122. Outside codes put the panel beyond the edge of the box, inside
            // codes align it with an edge; the padding shifts it back over that edge or past it.
            switch (mPlacement & 7)
            {
            case 1: y = py - h + p; break;
            case 2: y = py + H - h + p; break;
            case 3: y = py + H - p; break;
            case 4: y = py - p; break;
            default: y = py + (H - h) * 0.5f; break;
            }
            switch ((mPlacement >> 3) & 7)
            {
            case 1: x = px - w + p; break;
            case 2: x = px + W - w + p; break;
            case 3: x = px - p; break;
            case 4: x = px + W - p; break;
            default: x = px + (W - w) * 0.5f; break;
            }
        }
        const bool sized = PW > 0 && PH > 0;
        if (mPlacement != kNoPlacement && sized)
        {
            // A computed placement is pushed back inside the parent, whereas explicit coordinates
            // go unchanged to the checks below. A panel larger than its parent still fails there:
            // height 320 in a parent of 300 gives min(y, -20), which is negative.
            y = y < 0 ? 0 : std::min(y, PH - h);
            x = x < 0 ? 0 : std::min(x, PW - w);
        }
        if (x < 0)
            throw CException("Custom Component not well positionned - x:" + SixDecimals(x), kPositionPlace, __LINE__);
        if (sized && x + w > PW)
            throw CException("Custom Component too large - x:" + SixDecimals(x) + " w:" + std::to_string(int(w)) +
                                 " pw:" + std::to_string(int(PW)) + " for component " + name,
                             kPositionPlace, __LINE__);
        if (y < 0)
            throw CException("Custom Component not well positionned - y:" + SixDecimals(y), kPositionPlace, __LINE__);
        if (sized && y + h > PH)
            throw CException("Custom Component too high - y:" + SixDecimals(y) + " h:" + std::to_string(int(h)) +
                                 " ph:" + std::to_string(int(PH)) + " for component " + name,
                             kPositionPlace, __LINE__);
        // A parent without a size would give infinite fractions: the layout pixels stay.
        mFractions = sized;
        // Fractions let the panel follow a resized parent: x = 100 in a parent 400 wide is stored
        // as 0.25, and PlacePanel puts it at 200 once the parent is 800 wide.
        mX = sized ? x / PW : x;
        mY = sized ? y / PH : y;
    }
    const std::string panel = mCustomComponent->getName().toStdString();
    // Items without a display position may lack a button, because nothing would show them.
    for (size_t i = 0; i < mItemButtons.size(); ++i)
        if (mOrder.DisplayOf(static_cast<int>(i)) >= 0 && mItemButtons[i] == nullptr)
            throw CException("The item has not been defined " + panel + "_Item" + std::to_string(i + 1) +
                                 " for component " + name,
                             kPositionPlace, __LINE__);
}

void ComboboxCustom::PlacePanel()
{
    if (mCustomComponent == nullptr)
        return;
    juce::Component* parent = mCustomComponent->getParentComponent();
    const int PW = parent != nullptr ? parent->getWidth() : 0;
    const int PH = parent != nullptr ? parent->getHeight() : 0;
    // The parent had no size when the layout was loaded, so the stored pixels are converted at the
    // first placement that finds one. The flag stops a second division.
    if (!mFractions && PW > 0 && PH > 0)
    {
        mX /= static_cast<float>(PW);
        mY /= static_cast<float>(PH);
        mFractions = true;
    }
    const int x = mFractions ? static_cast<int>(static_cast<float>(PW) * mX) : static_cast<int>(mX);
    const int y = mFractions ? static_cast<int>(static_cast<float>(PH) * mY) : static_cast<int>(mY);
    // Position alone changes; the panel keeps its own size.
    mCustomComponent->setBounds(x, y, mCustomComponent->getWidth(), mCustomComponent->getHeight());
}

// Runs from a press or from the OpenCustomComp slot. Buttons are refreshed before the panel shows,
// and the panel is placed after it has opened.
void ComboboxCustom::OpenCustomComp()
{
    if (mCustomComponent == nullptr)
        return;
    // A close still pending from the last choice would shut the reopened panel under the pointer.
    stopTimer();
    mOpen = true;
    // The number of items can have changed since the last collection, and the list must match it
    // before UpdateItems runs.
    if (mItemButtons.size() != ItemCount())
        CollectItems();
    UpdateItems();
    // Opening the panel runs code outside this class that may delete the box, so members are read
    // afterwards only if it still exists.
    juce::Component::SafePointer<juce::Component> self(this);
    mCustomComponent->OpenComponent(std::string());
    if (self != nullptr && mChangeCompPos)
        PlacePanel();
}

// Leaves mOpen alone: the callers clear it, or onSmartComponentVisibilityChanging does when the
// panel reports that it is being hidden.
void ComboboxCustom::CloseCustomComp()
{
    if (mCustomComponent != nullptr)
        mCustomComponent->CloseComponent(std::string());
}

void ComboboxCustom::LayoutChildren()
{
    Combobox::LayoutChildren();
    // The parent's size may have changed, so an open panel is placed again from its fractions. A
    // closed one is placed when it opens.
    if (mOpen && mChangeCompPos)
        PlacePanel();
}

// Brings the buttons in line with the parameter and the order: the current item is toggled on,
// disabled items are greyed, and items without a display position are hidden.
void ComboboxCustom::UpdateItems()
{
    if (mCustomComponent == nullptr)
        return;
    if (!mCustomCompText.empty())
        mCustomComponent->SetText(mCustomCompText);
    const int current = GetParamIdxDisplayed();
    const std::vector<std::string> texts = ItemTexts();
    for (size_t i = 0; i < mItemButtons.size(); ++i)
    {
        Button* button = mItemButtons[i];
        if (button == nullptr)
            continue;
        const int item = static_cast<int>(i);
        button->SetToggleState(item == current);
        button->setEnabled(!mOrder.IsDisabled(item));
        button->setVisible(mOrder.DisplayOf(item) >= 0);
        // The text list may be shorter than the button list, hence the bound.
        if (mSetItemText && i < texts.size())
            button->SetText(texts[i]);
    }
    if (current >= 0 && static_cast<size_t>(current) < mItemButtons.size() &&
        mItemButtons[static_cast<size_t>(current)] != nullptr)
        mItemButtons[static_cast<size_t>(current)]->SetToggleState(true);
}

void ComboboxCustom::mouseDown(const juce::MouseEvent& event)
{
    // A toolkit callback: nothing may leave it.
    try
    {
        juce::Component::SafePointer<juce::Component> self(this);
        IParameterController* controller = Controller();
        const bool taken = PressEndsInAssignment(*this, *this, event);
        // The call above can delete the box, so self is tested before a member is touched.
        if (self == nullptr || taken)
            return;
        if (isEnabled() && controller != nullptr && !ItemTexts().empty())
        {
            // Calls the SmartComponent handler directly and so passes over Combobox::mouseDown,
            // since the panel opens here instead.
            SmartComponent::mouseDown(event);
            if (self != nullptr)
                OpenCustomComp();
            return;
        }
        // Also reached when the item list is empty, in which case both values logged can be 1.
        CLog::Instance()->Log("parameters", CLog::kError, kCustomFile, ":", __LINE__, " [ mouseDown ] ",
                              "\n[LOG] ## isEnabled() = ", isEnabled() ? 1 : 0,
                              "\n[LOG] ## GetParameterController().IsValid() = ", controller != nullptr ? 1 : 0);
    }
    catch (const std::exception& error)
    {
        LogCallbackFailure("mouseDown", error.what());
    }
}

int ComboboxCustom::ItemOfSender(const SmartComponent* sender) const
{
    // Missing buttons are null entries in the list, so a null sender would otherwise match one of
    // them.
    if (sender == nullptr)
        return -1;
    for (size_t i = 0; i < mItemButtons.size(); ++i)
        if (mItemButtons[i] == sender)
            return static_cast<int>(i);
    return -1;
}

// Writes the item, then either waits for a double click or starts the delayed close.
void ComboboxCustom::ChooseItem(int item)
{
    juce::Component::SafePointer<juce::Component> self(this);
    WriteItem(item);
    // Writing the parameter notifies others, and one of them may delete the box.
    if (self == nullptr)
        return;
    // In double-click mode a single click selects and the panel stays open, so the toggles must be
    // refreshed now.
    if (mCloseOnDoubleClick)
        UpdateItems();
    else
    {
        startTimer(mCloseTimer);
        // Cleared before the panel is really gone, so that further clicks during the delay are
        // ignored.
        mOpen = false;
    }
    if (mClickOnItemSignal != nullptr)
        (*mClickOnItemSignal)(item);
}

void ComboboxCustom::onSmartComponentClicked(SmartComponent* sender, const juce::MouseEvent& /*event*/)
{
    // Listener calls come from the panel's mouse handlers: nothing may leave them.
    try
    {
        // If two boxes name the same panel, both receive its clicks; this lets the one that opened
        // it react.
        if (!mOpen)
            return;
        // Clicks on the panel's own surface close it if close-on-click is set; the close button
        // works regardless of that setting.
        if ((mCloseOnClick && sender == mCustomComponent) || (sender != nullptr && sender == mCloseButton))
        {
            CloseCustomComp();
            mOpen = false;
            return;
        }
        const int item = ItemOfSender(sender);
        if (item >= 0)
            ChooseItem(item);
    }
    catch (const std::exception& error)
    {
        LogCallbackFailure("onSmartComponentClicked", error.what());
    }
}

// Acts when close-on-double-click is set: writes the item again and then closes as ChooseItem does
// in the other mode.
void ComboboxCustom::onSmartComponentDoubleClicked(SmartComponent* sender, const juce::MouseEvent& /*event*/)
{
    try
    {
        const int item = ItemOfSender(sender);
        if (!mOpen || !mCloseOnDoubleClick || item < 0)
            return;
        juce::Component::SafePointer<juce::Component> self(this);
        WriteItem(item);
        if (self == nullptr)
            return;
        startTimer(mCloseTimer);
        mOpen = false;
        if (mClickOnItemSignal != nullptr)
            (*mClickOnItemSignal)(item);
    }
    catch (const std::exception& error)
    {
        LogCallbackFailure("onSmartComponentDoubleClicked", error.what());
    }
}

// The panel can be hidden by something other than this box; without this, mOpen would stay set and
// LayoutChildren would go on placing a hidden panel.
bool ComboboxCustom::onSmartComponentVisibilityChanging(SmartComponent* sender, bool visible)
{
    if (mOpen && sender == mCustomComponent && !visible)
        mOpen = false;
    return true;
}

void ComboboxCustom::onSmartComponentDeleted(SmartComponent* sender)
{
    // Only the deleted one is forgotten: the others still report to this box.
    if (sender == mCustomComponent)
    {
        mCustomComponent = nullptr;
        mOpen = false;
        // A pending close has no panel left to act on.
        stopTimer();
    }
    if (sender == mCloseButton)
        mCloseButton = nullptr;
    for (Button*& button : mItemButtons)
        if (button == sender)
            button = nullptr;
}

void ComboboxCustom::timerCallback()
{
    // A JUCE timer repeats until stopped, and one close per choice is enough.
    stopTimer();
    CloseCustomComp();
}
} // namespace JuceKelvoraLib
