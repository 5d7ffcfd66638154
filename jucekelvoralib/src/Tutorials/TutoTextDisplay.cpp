/*
 * Turns the items of a tutorial step into child components, one below the other, each as wide as
 * the display. SetContent runs a vertical position through the items: the two height helpers set
 * up each child's picture or text and return the height it takes, which moves the position on. The
 * display takes its final height before the new children are attached. The styles are read once,
 * in Create, and an item's style number indexes them.
 */
#include "jucekelvoralib/src/Tutorials/TutoTextDisplay.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include <array>
#include <memory>
#include <string_view>

namespace JuceKelvoraLib
{
namespace
{
// Horizontally justified, and centred in the item's height so that its spacing lies above
// and below the text.
constexpr int32_t kTextJustification = juce::Justification::horizontallyJustified | juce::Justification::verticallyCentred;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search goes on behind the inserted text, so a replacement is not scanned again. An empty
    // search text would never end the loop.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

TutoTextDisplay::TutoTextDisplay(const std::string& name) : SmartComponent(name) {}

TutoTextDisplay::~TutoTextDisplay() = default;

TutoTextDisplay* TutoTextDisplay::Create(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    // Held by a unique_ptr until the end, so that an exception from reading the styles frees the
    // display. The caller owns what is returned.
    auto display = std::make_unique<TutoTextDisplay>(name);
    display->mStyles = ReadTutoTextStyles(node, shared, false);
    return display.release();
}

std::string TutoTextDisplay::DisplayedText(std::string text)
{
    // The blank comes first, because a later step can produce "&amp" itself: ";amp;amp" is shown
    // as "&amp", not as a blank. "&amp;gt;" turns into " ;gt;" and then " >".
    ReplaceAll(text, "&amp", " ");
    ReplaceAll(text, ";amp;", "&");
    ReplaceAll(text, ";gt;", ">");
    ReplaceAll(text, ";lt;", "<");
    return text;
}

bool TutoTextDisplay::IsSafePictureName(const std::string& name)
{
    // The test for empty comes first because front() needs a character. Two dots in a row are
    // refused anywhere, even in "a..b.png", while a subfolder such as "intro/one.png" passes.
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
           name.find('\0') == std::string::npos;
}

float TutoTextDisplay::PictureHeight(SmartComponent& child, const std::string& name, int width) const
{
    // With height 0 the child still exists but takes no room, so the next item starts at the same
    // position.
    if (!IsSafePictureName(name))
        return 0.0f;
    child.SetImage("bg-image", kPictureFolder + name, true);
    const juce::Image picture = child.GetImage("bg-image");
    // A picture that did not load has no size to keep the proportions of.
    if (picture.getWidth() <= 0 || picture.getHeight() <= 0)
        return 0.0f;
    // The picture fills the width and keeps its proportions: 1200 x 800 shown 600 wide gives 600 /
    // 1200 * 800 = 400.
    return static_cast<float>(width) / static_cast<float>(picture.getWidth()) *
           static_cast<float>(picture.getHeight());
}

float TutoTextDisplay::TextHeight(SmartComponent& child, const TutoTextStyle& style, const std::string& text,
                                  int width, float scale) const
{
    const float points = style.fontSize * scale;
    const juce::String shown = juce::String::fromUTF8(text.c_str());
    juce::AttributedString attributed;
    attributed.append(shown, style.font.withPointHeight(points));
    attributed.setJustification(juce::Justification::horizontallyJustified);
    juce::TextLayout layout;
    layout.createLayout(attributed, static_cast<float>(width));

    // The child gets the same text, font and point height that were measured above; a setting
    // changed in one place only would make the text outgrow its box.
    child.SetText(text);
    child.SetFont(style.font);
    child.SetFontSize(points);
    child.SetJustification(kTextJustification);
    child.SetTextMultiline(true);
    child.SetFitted(false, 0);
    child.SetTextColour(style.textColour);
    // The spacing counts twice, above and below: textY 8 at scale 1.5 adds 24 to the height of the
    // laid out text.
    return style.textY * 2.0f * scale + layout.getHeight();
}

void TutoTextDisplay::SetContent(const std::vector<TutorialTextItem>& items, bool append)
{
    std::vector<SmartComponent*> kept;
    if (append)
    {
        // The display's change of height below must not move what it already shows.
        for (size_t i = 0; i < GetRelativeChildCount(); ++i)
        {
            kept.push_back(GetChildWithRelativeBoundsAt(i));
            // Mode 0 lasts only until the new height is set; the loop at the end returns these
            // children to mode 1.
            kept.back()->SetPlacementMode(0);
        }
    }
    else
    {
        RemoveAllChildrenWithRelativeBounds();
    }

    const float scale = GetScale();
    std::array<int, 9> counters{};
    // Appended items start at the present bottom edge of the display, a replacement at the top.
    int y = append ? getHeight() : 0;
    const int width = getWidth();
    std::vector<std::unique_ptr<SmartComponent>> created;
    for (const TutorialTextItem& item : items)
    {
        // This check also guards the counters, which have as many entries as there are styles.
        if (item.style >= mStyles.size())
            continue;
        // Named from counters only: the file's text never names a component.
        const std::string name = std::string(TutorialStyleName(item.style)) + "_" +
                                 std::to_string(counters[item.style]++) + (append ? "a" : "");
        // The counters start from zero in each call, so the "a" keeps appended names apart from
        // those of the replacing call.
        auto child = std::make_unique<SmartComponent>(name);
        if (item.style == kTutorialImageStyle)
        {
            const float height = PictureHeight(*child, item.text, width);
            child->setBounds(0, y, width, static_cast<int>(height));
            y = static_cast<int>(height + static_cast<float>(y));
        }
        else
        {
            const int height =
                static_cast<int>(TextHeight(*child, mStyles[item.style], DisplayedText(item.text), width, scale));
            child->setBounds(0, y, width, height);
            y += height;
        }
        created.push_back(std::move(child));
    }

    // The height must be final before children are added with relative bounds, since those are
    // taken against the display's size.
    SetHeight(y);
    UpdateRelativeBounds(this);
    for (std::unique_ptr<SmartComponent>& child : created)
    {
        addAndMakeVisible(child.get());
        child->setVisible(true);
        // Until release() the vector owns the child, so an exception earlier in the method frees
        // it.
        AddChildWithRelativeBounds(child.release());
    }
    if (append)
    {
        for (SmartComponent* child : kept)
        {
            child->SetPlacementMode(1);
            // The pixel bounds have stayed the same while the display grew, so their relation to
            // its height has to be worked out again.
            UpdateChildRelativeBounds(child, child->getBounds());
        }
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateTutoTextDisplay(const SWidgetArgs& args)
{
    return TutoTextDisplay::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
