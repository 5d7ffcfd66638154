#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowserItem.h"

#include "jucekelvoralib/src/LookAndFeel/KFont.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
constexpr float kLogoShare = 0.9f;
constexpr float kGlyphShare = 0.6f;

juce::Font IconFont()
{
    return KFont::Instance()->GetFontOr(SampleBrowserItem::kIconFont, juce::Font());
}
} // namespace

SampleBrowserItem::SampleBrowserItem(const std::string& name, bool locked, bool showLogo, const SStyle& style,
                                     bool isEmptyEntry, bool removable)
    : SmartComponent(name),
      ISmartComponentListener(name),
      MouseEnterGroup(static_cast<juce::Component&>(*this)),
      mLocked(locked),
      mIsEmptyEntry(isEmptyEntry)
{
    SetEllipsize(true);
    SetText(ShownText(name, style.showExtension));
    if (removable && (IsSoundDesignMode().mEnabled || !locked))
    {
        mRemoveButton = std::make_unique<Button>(name + "_Remove", false);
        mRemoveButton->SetFont(IconFont());
        mRemoveButton->SetText(kRemoveGlyph);
        mRemoveButton->AddListener(this);
        // Shown only while the pointer is over the row.
        addChildComponent(mRemoveButton.get());
    }
    if (locked && showLogo)
    {
        mLogo = std::make_unique<SmartComponent>(name + "_Logo");
        mLogo->SetFont(IconFont());
        mLogo->SetText(kLogoGlyph);
        mLogo->setVisible(true);
        addChildComponent(mLogo.get());
    }
    ApplyStyle(style);
}

SampleBrowserItem::~SampleBrowserItem()
{
    if (mRemoveButton != nullptr)
    {
        mRemoveButton->RemoveListener(this);
        removeChildComponent(mRemoveButton.get());
        mRemoveButton.reset();
    }
    if (mLogo != nullptr)
    {
        removeChildComponent(mLogo.get());
        mLogo.reset();
    }
}

std::string SampleBrowserItem::ShownText(const std::string& name, bool showExtension)
{
    const std::filesystem::path path(name);
    return (showExtension ? path.filename() : path.stem()).string();
}

void SampleBrowserItem::ApplyStyle(const SStyle& style)
{
    SetTextColour(style.textColour);
    SetFont(style.font);
    SetJustification(style.justification);
    SetHoverColour(style.hoverColour);
    if (style.borderThickness > 0)
    {
        SetBorderThickness(style.borderThickness);
        SetBorder(true);
    }
    if (style.cornerSize > 0)
    {
        SetRoundedCorners(kCornerAll);
        SetRoundedCornersSize(style.cornerSize);
    }
    int buttonWidth = 0;
    if (mRemoveButton != nullptr)
    {
        mRemoveButton->SetAlphaHitTest(false);
        mRemoveButton->SetHoverTextColour(style.textColour);
        mRemoveButton->SetActiveTextColour(style.textColour);
        mRemoveButton->SetInactiveTextColour(style.textColour.withAlpha(kIdleAlpha));
        buttonWidth = mRemoveButton->getWidth();
    }
    int logoWidth = 0;
    if (mLogo != nullptr)
    {
        mLogo->SetTextColour(style.textColour);
        logoWidth = static_cast<int>(static_cast<float>(getHeight()) * kLogoShare);
    }
    SetTextX(style.indent + logoWidth);
    SetTextW(getWidth() - buttonWidth - logoWidth - style.indent);
}

void SampleBrowserItem::PaintInColours(juce::Colour text, juce::Colour border, bool repaintRow)
{
    SetTextColour(text);
    if (mLogo != nullptr)
        mLogo->SetTextColour(text);
    if (mRemoveButton != nullptr)
    {
        mRemoveButton->SetHoverTextColour(text);
        mRemoveButton->SetActiveTextColour(text);
        mRemoveButton->SetInactiveTextColour(text.withAlpha(kRecolouredIdleAlpha));
    }
    SetBorderColour(border);
    if (repaintRow)
        repaint();
}

void SampleBrowserItem::LayoutChildren()
{
    const int width = getWidth();
    const int height = getHeight();
    SmartComponent::LayoutChildren();
    const float glyphHeight = kGlyphShare * static_cast<float>(height);
    if (mRemoveButton != nullptr)
    {
        mRemoveButton->setBounds(width - height, 0, height, height);
        mRemoveButton->SetFont(mRemoveButton->GetFont().withHeight(glyphHeight));
    }
    if (mLogo != nullptr)
    {
        mLogo->setBounds(0, 0, height, height);
        mLogo->SetFont(mLogo->GetFont().withHeight(glyphHeight));
    }
}

void SampleBrowserItem::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        if (component != nullptr && component == mRemoveButton.get() && mContainer != nullptr)
            mContainer->onItemRemoved(this);
    });
}

void SampleBrowserItem::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // Destroyed by someone else: forget it without deleting it again.
    if (component != nullptr && component == mRemoveButton.get())
    {
        removeChildComponent(component);
        (void)mRemoveButton.release();
    }
}

void SampleBrowserItem::OnMouseEnteredGroup(const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "OnMouseEnteredGroup", [&] {
        if (mRemoveButton != nullptr)
            mRemoveButton->OpenComponent("");
        SetForcedHover(true);
        repaint();
    });
}

void SampleBrowserItem::OnMouseLeftGroup(const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "OnMouseLeftGroup", [&] {
        if (mRemoveButton != nullptr)
            mRemoveButton->CloseComponent("");
        SetForcedHover(false);
        repaint();
    });
}
} // namespace JuceKelvoraLib
