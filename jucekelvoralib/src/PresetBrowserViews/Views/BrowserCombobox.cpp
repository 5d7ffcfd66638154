/*
 * Joins a text box and a button into one control, and passes the text box's editing events on to
 * its own listeners. UpdateAfterChildrenLoading finds the two children and listens to them; both
 * pointers are null until then. A click on the button opens the menu. In Types mode the box is
 * read-only except while a new subtype is typed, and TextIsEditable tells the outside with 1 or 0.
 * The text box gives up width for the button when narrowed, and mNarrowed records which of the two
 * widths is in force.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/XmlTools.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

BrowserCombobox::BrowserCombobox(const std::string& name, IPresetManager& manager, PresetBrowserController& controller,
                                 EMode mode, bool fixedButtonWidth)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mPresetManager(manager),
      mController(controller), mMode(mode), mFixedButtonWidth(fixedButtonWidth),
      mTextIsEditable(*this, "TextIsEditable")
{
    // The slots are called from outside, so each body runs inside GuardGui.
    RegisterSlot("SetEllipsis", e_void_void,
                 SlotOf<e_void_void>([this] { GuardGui(*this, "SetEllipsis", [&] { SetEllipsis(); }); }));
    RegisterSlot("SetNoEllipsis", e_void_void,
                 SlotOf<e_void_void>([this] { GuardGui(*this, "SetNoEllipsis", [&] { SetNoEllipsis(); }); }));
}

// Takes this listener off both children, which would otherwise keep a pointer to a destroyed
// object.
BrowserCombobox::~BrowserCombobox()
{
    if (mTextBox != nullptr)
        mTextBox->RemoveListener(this);
    if (mButton != nullptr)
        mButton->RemoveListener(this);
}

BrowserCombobox* BrowserCombobox::Create(const XmlTools::Node* node, const std::string& name, SShared& shared,
                                         IPresetManager& manager)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const bool fixed = UIBuilderUtils::GetBoolAttribute("fixed-button-w", node, style, false, shared.mConstants);
    PresetBrowserController& controller = BrowserControllerOf(manager);
    const XmlTools::Attribute* itemType = UIBuilderUtils::FindAttribute("item-type", node, style);
    // Has to come before the value is read, since the attribute may be absent.
    XmlTools::RequireAttribute(itemType, __FILE__, __LINE__, "item-type", "");
    const std::string type(itemType->value(), itemType->value_size());
    // The match is exact and case-sensitive: "types" would give kNone.
    const EMode mode = type == "Types" ? EMode::kTypes : type == "Packs" ? EMode::kPacks : EMode::kNone;
    return new BrowserCombobox(name, manager, controller, mode, fixed);
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    for (juce::Component* child : getChildren())
    {
        const std::string name = child->getName().toStdString();
        // Children are told apart by a part of their name. "text" is tested first, so a child
        // named "text-button" would have to be a TextBox, or loading ends with an exception.
        if (name.find("text") != std::string::npos)
        {
            mTextBox = dynamic_cast<TextBox*>(child);
            if (mTextBox == nullptr)
                throw std::runtime_error("TextBox is nullptr");
            mTextBox->SetInputRestrictions(0, kPresetNameCharacters);
            mTextBox->mGrabFocusOnStateChange = false;
            mTextBox->setEnabled(true);
            mTextBox->AddListener(this);
        }
        else if (name.find("button") != std::string::npos)
        {
            mButton = dynamic_cast<Button*>(child);
            if (mButton == nullptr)
                throw std::runtime_error("button is nullptr");
            mButton->AddListener(this);
        }
    }
}

void BrowserCombobox::SetText(std::string_view text)
{
    if (mTextBox != nullptr)
        mTextBox->SetText(std::string(text));
}

std::string BrowserCombobox::GetBoxText() const
{
    return mTextBox != nullptr ? mTextBox->GetText() : std::string();
}

void BrowserCombobox::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        juce::Component::SafePointer<juce::Component> self(this);
        SmartComponent::mouseUp(event);
        // The base class's mouseUp may destroy this control, so self is tested before mButton is
        // read. The null test keeps a null component from matching a button that was never found.
        if (self != nullptr && component != nullptr && component == mButton)
            ShowMenu();
    });
}

void BrowserCombobox::onSmartComponentDoubleClicked(SmartComponent* /*component*/, const juce::MouseEvent& event)
{
    GuardGui(*this, "onSmartComponentDoubleClicked", [&] { SmartComponent::mouseDoubleClick(event); });
}

// Reached after typing and also from a menu choice, through ChooseText. Listeners are told first,
// with this control as the sender, and only then does Types mode lock the box.
void BrowserCombobox::onTextBoxEditingEnded(SmartComponent* component, bool validated)
{
    if (component != mTextBox || mTextBox == nullptr)
        return;
    GuardGui(*this, "onTextBoxEditingEnded", [&] {
        // A new subtype left empty belongs to no new type: the type held before comes back.
        if (mMode == EMode::kTypes && mTextBox->GetText().empty() && !mPreviousType.empty())
            mChosenType = mPreviousType;
        // False ends the handler before mMode or the text box is touched again.
        if (!NotifyListeners([&](ISmartComponentListener* listener) { listener->onTextBoxEditingEnded(this, validated); }))
            return;
        if (mMode == EMode::kTypes)
            EndTextEntry();
    });
}

void BrowserCombobox::onTextBoxReturnKeyPressed(SmartComponent* component)
{
    if (component != mTextBox)
        return;
    GuardGui(*this, "onTextBoxReturnKeyPressed", [&] {
        NotifyListeners([&](ISmartComponentListener* listener) { listener->onTextBoxReturnKeyPressed(this); });
    });
}

// The box is already read-only when TextIsEditable sends 0, so receivers find the new state in
// place.
void BrowserCombobox::EndTextEntry()
{
    if (mTextBox == nullptr)
        return;
    mTextBox->SetEditable(false);
    mTextIsEditable.Emit(*this, 0);
}

// False without a text box, which makes it the null check that Widen and Narrow rely on.
bool BrowserCombobox::EllipsizesText() const
{
    return mTextBox != nullptr && mTextBox->GetEllipsizeText();
}

// Reverses Narrow by giving the text box back one control height of width. It needs a text box,
// and mNarrowed must be true beforehand, or the box would grow with each call.
void BrowserCombobox::Widen()
{
    mNarrowed = false;
    mTextBox->setSize(mTextBox->getWidth() + getHeight(), mTextBox->getHeight());
    if (!mFixedButtonWidth && mButton != nullptr)
        mButton->setSize(getHeight(), mButton->getHeight());
}

// Makes room for a button as wide as the control is high: at height 24, a text box of 200 shrinks
// to 176, and Widen brings it back to 200. The width is held at 0 or more, and a fixed-width
// button keeps its size.
void BrowserCombobox::Narrow()
{
    mNarrowed = true;
    mTextBox->setSize(std::max(0, mTextBox->getWidth() - getHeight()), mTextBox->getHeight());
    if (!mFixedButtonWidth && mButton != nullptr)
        mButton->setSize(getHeight(), mButton->getHeight());
}

void BrowserCombobox::SetEllipsis()
{
    // A repeated call does nothing, so the width is not taken off twice.
    if (mNarrowed || !EllipsizesText())
        return;
    Narrow();
}

void BrowserCombobox::SetNoEllipsis()
{
    if (!mNarrowed || !EllipsizesText())
        return;
    Widen();
}

void BrowserCombobox::enablementChanged()
{
    GuardGui(*this, "enablementChanged", [&] {
        if (mTextBox != nullptr)
        {
            // The toolkit calls this for every change in the parent chain: the width changes
            // only between the narrowed and the wide state, never twice the same way.
            if (!isEnabled())
            {
                mTextBox->setEnabled(false);
                mTextBox->SetEditingState(false);
                if (mButton != nullptr)
                {
                    mButton->setEnabled(false);
                    mButton->setVisible(false);
                }
                // The button is hidden now, so the text takes over its space.
                if (EllipsizesText() && mNarrowed)
                    Widen();
            }
            else
            {
                // In Types mode, enabling the control still leaves the text read-only; typing
                // starts only from the menu's entry for a new subtype.
                const bool editable = mMode != EMode::kTypes;
                mTextBox->SetEditable(editable);
                juce::Component::SafePointer<juce::Component> self(this);
                // The signal's receivers run here. On false the short circuit keeps mTextBox from
                // being read, and the rest of the change is dropped.
                if (!mTextIsEditable.Emit(*this, editable ? 1 : 0) || mTextBox == nullptr)
                    return;
                mTextBox->setEnabled(true);
                mTextBox->SetEditingState(true);
                if (mButton != nullptr)
                {
                    mButton->setEnabled(true);
                    mButton->setVisible(true);
                }
                // mNarrowed starts out false, so the first enabling narrows the box.
                if (EllipsizesText() && !mNarrowed)
                    Narrow();
            }
        }
        SmartComponent::enablementChanged();
    });
}

namespace DeclarativeUI
{
// Manager and shared data are dereferenced here, so both must be set.
SmartComponent* CreateBrowserCombobox(const SWidgetArgs& args)
{
    return BrowserCombobox::Create(args.mElement, args.mComponentName, *args.mShared, *args.mPresetManager);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
