/*
 * Turns a layout node into the attributes of a title-bar window, builds the window from them and
 * paints the bar over the background that KTopLevelComponent draws. The close button is made in
 * the constructor, but gets its font, place and relative bounds in UpdateAfterChildrenLoading,
 * once the window's own font and size are known. The title height starts as pixels and becomes a
 * share of the window's height at the first non-zero one, so the bar then scales with the window.
 * A click on the close button arrives through the listener interface and ends in CloseComponent.
 */
#include "jucekelvoralib/src/widgets/panels/KWindow.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cfloat>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// The close glyph, U+E905 of the library's own face.
const char* const kCloseGlyph = "\xEE\xA4\x85";

juce::Font CloseGlyphFont()
{
    try
    {
        return KFont::Instance()->GetFont("Kelvora.ttf");
    }
    catch (const CException&)
    {
        // Falls back to the toolkit's default face, so that a CException from the font lookup does
        // not stop the window from being built. UpdateAfterChildrenLoading later replaces the
        // height but keeps the face chosen here.
        return juce::Font(15.0f);
    }
}
} // namespace

// ReadAttributes passes these palette colours as its defaults, so a colour missing from both the
// node and its style keeps the value set here.
KWindow::KWindowAttributes::KWindowAttributes()
    : titleBackgroundColour(KColour::Instance()->GetColour("window-title-bg")),
      titleTextColour(KColour::Instance()->GetColour("window-title-text")),
      titleSeparatorColour(KColour::Instance()->GetColour("window-title-text-inactive"))
{
}

KWindow::KWindow(const std::string& name, const KWindowAttributes& attributes)
    : KTopLevelComponent(name, kCenterOnOpening), mTitle(attributes.title), mTitleHeight(attributes.titleHeight),
      mShowCloseButton(attributes.showCloseButton), mTitleTextX(attributes.titleTextX),
      mTitleBackgroundColour(attributes.titleBackgroundColour), mTitleTextColour(attributes.titleTextColour),
      mTitleSeparatorColour(attributes.titleSeparatorColour)
{
    SetBgColour(KColour::Instance()->GetColour("window-bg"));
    const int side =
        attributes.closeButtonSize > 0 ? attributes.closeButtonSize : std::max(attributes.titleHeight - 10, 40);
    auto close = std::make_unique<Button>(name + "_Close", false);
    close->setSize(side, side);
    close->SetTextColour(attributes.titleTextColour);
    close->SetStateTextColours(attributes.titleTextColour, attributes.titleTextColour);
    if (attributes.titleTextColour.getAlpha() != 0)
        close->SetHoverTextColour(attributes.closeButtonHoverColour);
    close->SetFont(CloseGlyphFont());
    close->SetText(kCloseGlyph);
    close->SetBgColour(attributes.titleBackgroundColour);
    close->setVisible(attributes.showCloseButton);
    mCloseButton = close.get();
    addChildComponent(mCloseButton, -1);
    mOwnedCloseButton = std::move(close);
    mCloseButton->AddListener(this);
}

KWindow::~KWindow()
{
    // The destructor body runs before mOwnedCloseButton and the base parts are destroyed, so the
    // button can still be reached here, whichever of them owns it.
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
}

void KWindow::ReadAttributes(const XmlTools::Node* node, const std::string& name, SShared& shared,
                             KWindowAttributes& attributes)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    attributes.title = Utils::GetRequiredStringAttribute("window-title", node, style, shared.mStringConstants, name);
    attributes.titleHeight =
        Utils::CheckAttributeRange<int>("title-height", node, style, 26, shared.mConstants, 2147483647);
    attributes.showCloseButton =
        Utils::GetBoolAttribute("show-close-button", node, style, true, shared.mConstants);
    KColour* colours = KColour::Instance();
    attributes.titleBackgroundColour =
        colours->GetColourAttributeOr("title-bg-color", node, style, attributes.titleBackgroundColour, shared);
    attributes.titleTextColour =
        colours->GetColourAttributeOr("title-text-color", node, style, attributes.titleTextColour, shared);
    attributes.titleSeparatorColour =
        colours->GetColourAttributeOr("title-separator-color", node, style, attributes.titleSeparatorColour, shared);
    attributes.titleTextX = Utils::GetFloatAttribute("title-text-x", node, style, -1.0f, shared.mConstants, FLT_MAX);
    attributes.closeButtonHoverColour = colours->GetColourAttributeOr("close-button-hover-color", node, style,
                                                                      attributes.closeButtonHoverColour, shared);
    attributes.closeButtonSize =
        Utils::CheckAttributeRange<int>("close-button-size", node, style, 0, shared.mConstants, 2147483647);
}

KWindow* KWindow::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    KWindowAttributes attributes;
    ReadAttributes(node, name, shared, attributes);
    // The unique_ptr deletes the window if LoadAttributes throws; on success the caller receives a
    // raw pointer and must take ownership.
    auto window = std::make_unique<KWindow>(name, attributes);
    window->LoadAttributes(node, name, shared);
    return window.release();
}

void KWindow::FixTitleHeightRatio()
{
    // A 26 pixel bar in a window first seen 260 high gives 0.1, so at 520 the bar is 52 high. Once
    // above 0 the ratio is not taken again, so whichever of the three callers first sees a height
    // settles it.
    if (mTitleHeightRatio == 0 && getHeight() > 0)
        mTitleHeightRatio = static_cast<float>(mTitleHeight) / static_cast<float>(getHeight());
}

int KWindow::GetTitleBarHeight() const
{
    return mTitleHeightRatio > 0 ? static_cast<int>(static_cast<float>(getHeight()) * mTitleHeightRatio)
                                 : mTitleHeight;
}

void KWindow::UpdateAfterChildrenLoading()
{
    KTopLevelComponent::UpdateAfterChildrenLoading();
    mCloseButton->setVisible(mShowCloseButton);
    const juce::Font windowFont = GetFont();
    mCloseButton->SetFont(mCloseButton->GetFont().withHeight(windowFont.getHeight() *
                                                             windowFont.getTypefacePtr()->getHeightToPointsFactor()));
    mCloseButton->SetAlphaHitTest(false);
    // Children loaded from the layout may lie above the button, which was added in the
    // constructor; false leaves the keyboard focus alone.
    mCloseButton->toFront(false);
    // The same gap is used above and to the right: a 50 pixel button in a 60 pixel bar gives 5, so
    // it sits at x = width - 55, y = 5.
    const int g = (mTitleHeight - mCloseButton->getHeight()) / 2;
    mCloseButton->setTopLeftPosition(getWidth() - mCloseButton->getWidth() - g, g);
    // Ownership is given up on the first call; a repeated call finds the unique_ptr empty and
    // passes the raw pointer again.
    AddChildWithRelativeBounds(mOwnedCloseButton != nullptr ? mOwnedCloseButton.release() : mCloseButton);
    FixTitleHeightRatio();
}

void KWindow::LayoutChildren()
{
    FixTitleHeightRatio();
    KTopLevelComponent::LayoutChildren();
}

void KWindow::PaintBackground(juce::Graphics& graphics)
{
    KTopLevelComponent::PaintBackground(graphics);
    FixTitleHeightRatio();
    const int W = getWidth();
    const int bar = GetTitleBarHeight();
    graphics.setColour(mTitleBackgroundColour);
    graphics.fillRect(0, 0, W, bar);
    if (mTitleSeparatorColour.getAlpha() != 0)
    {
        graphics.setColour(mTitleSeparatorColour);
        const float y = mTitleHeightRatio > 0 ? static_cast<float>(getHeight()) * mTitleHeightRatio
                                              : static_cast<float>(mTitleHeight);
        graphics.fillRect(16.0f, y, static_cast<float>(W - 32), 1.0f);
    }
    graphics.setColour(mTitleTextColour);
    graphics.setFont(GetFont());
    const juce::String title = juce::String::fromUTF8(mTitle.c_str());
    // A negative position, such as the default -1, centres the title. Otherwise a position of 10
    // at a scale of 1.5 starts the text at 15, and the width shrinks by the same 15 so that the
    // text area ends at the window's edge.
    if (mTitleTextX < 0)
    {
        graphics.drawText(title, 0, 0, W, bar, juce::Justification::centred, false);
    }
    else
    {
        const int x = static_cast<int>(GetScale() * mTitleTextX);
        graphics.drawText(title, x, 0, W - x, bar, juce::Justification::centredLeft, false);
    }
}

bool KWindow::RegisterSlotImpl(const std::string& name)
{
    if (name != "CloseOrOpenCloseButton")
        return KTopLevelComponent::RegisterSlotImpl(name);
    // The slot shows the button for 0 and hides it for other values. It captures this, so it must
    // not be called once the window is destroyed.
    RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this](int value) {
                     if (mCloseButton != nullptr)
                         mCloseButton->setVisible(value == 0);
                 }));
    return true;
}

void KWindow::onSmartComponentClicked(SmartComponent* sender, const juce::MouseEvent& event)
{
    // The null test keeps a null sender from matching a null mCloseButton. The return below keeps
    // the base from handling the same click.
    if (sender == mCloseButton && sender != nullptr)
    {
        CloseComponent(std::string());
        return;
    }
    KTopLevelComponent::onSmartComponentClicked(sender, event);
}
} // namespace JuceKelvoraLib
