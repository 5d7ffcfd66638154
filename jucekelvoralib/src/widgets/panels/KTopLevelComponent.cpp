/*
 * Shows a panel above its parent component, with a transparent sheet behind it that covers the
 * parent and catches clicks. The flags read from the layout decide whether the sheet darkens,
 * whether the panel is centred, and whether a click on the sheet or the escape key closes it.
 * UpdateAfterChildrenLoading has to find the parent first; until then opening and centring do
 * nothing. Opening and closing switch sheet and panel together.
 */
#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

KTopLevelComponent::KTopLevelComponent(const std::string& name, uint8_t flags)
    : OpenGLRenderedSmartComponent(name), ISmartComponentListener(name), mTransparentPanel(name + "_TransparentPanel"),
      mFlags(flags)
{
    mTransparentPanel.setVisible(false);
    mTransparentPanel.SetClickOnMouseDown(true);
    mTransparentPanel.AddListener(this);
}

KTopLevelComponent::~KTopLevelComponent()
{
    mTransparentPanel.RemoveListener(this);
}

KTopLevelComponent* KTopLevelComponent::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    // Held by a unique_ptr so that an exception while reading the attributes frees the panel.
    auto panel = std::make_unique<KTopLevelComponent>(name, kCenterOnOpening);
    panel->LoadAttributes(node, name, shared);
    return panel.release();
}

void KTopLevelComponent::LoadAttributes(const XmlTools::Node* node, const std::string& /*name*/, SShared& shared)
{
    const std::string element = LayoutXml::NameOf(node);
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const std::pair<const char*, uint8_t> flags[] = {
        {"close-on-click", kCloseOnClick},
        {"close-on-escape", kCloseOnEscape},
        {"darkening-parent", kDarkenParent},
        {"center-on-opening", kCenterOnOpening},
    };
    // An absent attribute leaves its bit as it was, so centring, set by Create, stays on unless
    // the layout turns it off explicitly.
    for (const auto& [name, bit] : flags)
        if (const XmlTools::Attribute* attribute = UIBuilderUtils::FindAttribute(name, node, style))
        {
            if (XmlTools::GetBoolAttribute(attribute, element))
                mFlags = static_cast<uint8_t>(mFlags | bit);
            else
                mFlags = static_cast<uint8_t>(mFlags & ~bit);
        }
    if ((mFlags & kDarkenParent) != 0)
        if (const XmlTools::Attribute* colour = UIBuilderUtils::FindAttribute("darkening-color", node, style))
            mDarkeningColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
}

void KTopLevelComponent::UpdateAfterChildrenLoading()
{
    mParent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mParent == nullptr)
        throw CException("The parent component of toplevel " + getName().toStdString() +
                             " should be a smartcomponent",
                         __FILE__, __LINE__);
    // The sheet becomes a sibling of this panel, not its child, so it can cover the parent's whole
    // area. It remains a member here; the parent only refers to it.
    mParent->addChildComponent(&mTransparentPanel, -1);
    mTransparentPanel.AttachToOpenGLRenderState();
}

void KTopLevelComponent::CentreInParent()
{
    if (mParent == nullptr)
        return;
    // Both halves are rounded down separately: a panel 301 wide in a parent 800 wide goes to x =
    // 400 - 150 = 250.
    setTopLeftPosition(mParent->getWidth() / 2 - getWidth() / 2, mParent->getHeight() / 2 - getHeight() / 2);
}

void KTopLevelComponent::LayoutChildren()
{
    // The base layout may end in the deletion of this panel; the safe pointer then turns null and
    // no member is touched afterwards.
    juce::Component::SafePointer<juce::Component> self(this);
    OpenGLRenderedSmartComponent::LayoutChildren();
    if (self == nullptr)
        return;
    // A layout while on screen runs the opening again, which fits the sheet to the parent's
    // current size and recentres the panel.
    if (isShowing())
    {
        OpenComponent(std::string());
        return;
    }
    if ((mFlags & kCenterOnOpening) != 0)
        CentreInParent();
}

void KTopLevelComponent::OpenComponent(const std::string& effect)
{
    if (mParent == nullptr)
        return;
    mTransparentPanel.setSize(mParent->getWidth(), mParent->getHeight());
    mTransparentPanel.SetBgColour((mFlags & kDarkenParent) != 0 ? mDarkeningColour : juce::Colour(kUnsetColour));
    mTransparentPanel.setVisible(true);
    if ((mFlags & kCenterOnOpening) != 0)
        CentreInParent();
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::OpenComponent(effect);
    if (self == nullptr)
        return;
    // The sheet comes forward first and the panel, being always on top, ends above it. Were the
    // sheet in front, it would take the clicks meant for the panel.
    mTransparentPanel.toFront(false);
    setAlwaysOnTop(true);
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

void KTopLevelComponent::CloseComponent(const std::string& effect)
{
    mTransparentPanel.setVisible(false);
    setAlwaysOnTop(false);
    SmartComponent::CloseComponent(effect);
}

bool KTopLevelComponent::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    // Only a bare escape closes. With a modifier held, or without the flag, the key is reported as
    // unhandled and can travel on to the parents.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !mods.isShiftDown() && !mods.isCtrlDown() &&
        !mods.isAltDown() && !mods.isCommandDown() && (mFlags & kCloseOnEscape) != 0)
    {
        CloseComponent(std::string());
        return true;
    }
    return false;
}

void KTopLevelComponent::onSmartComponentClicked(SmartComponent* sender, const juce::MouseEvent& /*event*/)
{
    if (sender != &mTransparentPanel)
        return;
    CLog::Instance()->Log("gui", CLog::kInfo, "Click on transparent panel ", mTransparentPanel.getName().toStdString());
    if ((mFlags & kCloseOnClick) != 0)
        CloseComponent(std::string());
}
} // namespace JuceKelvoraLib
