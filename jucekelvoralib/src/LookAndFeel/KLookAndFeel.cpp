// The look and feel's life, its configuration from the layout, its fonts and glows.
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "jucekelvoralib/src/LookAndFeel/ClassicAtof.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

namespace JuceKelvoraLib
{
namespace
{
// The locations its layout errors name.
const char* const kUnit = "KLookAndFeel.cpp";
constexpr int kLineColourName = 83;
constexpr int kLineColourValue = 84;
constexpr int kLineConstantName = 88;
constexpr int kLineConstantValue = 89;
constexpr int kLineConstantUnknown = 92;
constexpr int kLineSkinName = 97;
constexpr int kLineInvalidNode = 102;

constexpr juce::juce_wchar kCloseMark = 0xE905;
const char* const kDefaultFontFile = "Kelvora.ttf";

// Whether the library's face file is where the fonts are looked up; nothing is logged.
bool HasLibraryFontFile(const char* file)
{
    std::string folder;
    return Resources::Instance()->FindFile(std::string("fonts/") + file, folder, false);
}
} // namespace

KLookAndFeel::KLookAndFeel()
{
    // No native alert windows exist for the toolkit on Linux: alerts are drawn by drawAlertBox.
    setUsingNativeAlertWindows(true);
    mPopupMenuFont = juce::Font();
    SetColours();
    for (const auto& [name, value] : {std::pair<const char*, float>{"combo-roundedcorner", 5.0f},
                                      {"combo-two-triangles", 0.0f},
                                      {"combo-txt-padding", 2.0f},
                                      {"scrollbar-roundedcorner", 0.0f},
                                      {"scrollbar-thumbindent", 2.0f},
                                      {"popupmenu-item-height", 32.0f}})
        mAttributes.emplace(name, value);
    // Making a face scans every typeface of the system, which a plug-in that never shows a window
    // need not pay while the host loads it: the glyphs wait for their first use. A missing face
    // is still reported at once, where the start-up's log tells why the glyphs fall back.
    if (!HasLibraryFontFile(kDefaultFontFile))
        CloseGlyphs();
}

juce::DrawableText* KLookAndFeel::CloseGlyphs() const
{
    std::call_once(mCloseGlyphsMade, [this] {
        const juce::Font face = const_cast<KLookAndFeel*>(this)->KLookAndFeel::GetDefaultFont();
        for (juce::DrawableText& glyph : mCloseGlyphs)
        {
            glyph.setFont(face, true);
            glyph.setBoundingBox(juce::Parallelogram<float>(juce::Rectangle<float>(0, 0, 60, 60)));
            glyph.setFontHeight(60.0f);
            const juce::String mark = juce::String::charToString(kCloseMark);
            if (glyph.getText() != mark)
                glyph.setText(mark);
            glyph.setColour(juce::Colours::white);
        }
        const juce::Colour normal = mCloseGlyphs[0].getColour();
        mCloseGlyphs[1].setColour(KColour::ScaledRgb(normal, 0.7692308f, normal.getAlpha()));
        mCloseGlyphs[2].setColour(KColour::ScaledRgb(normal, 0.625f, normal.getAlpha()));
    });
    return mCloseGlyphs;
}

KLookAndFeel::KLookAndFeel(SSharedTables) : KLookAndFeel()
{
    mOwnsTables = false;
}

KLookAndFeel::~KLookAndFeel()
{
    if (!mOwnsTables)
        return;
    KColour::DeleteInstance();
    KFont::DeleteInstance();
}

bool KLookAndFeel::InitFromXML(const XmlTools::Node* node, const SNamedConstants& shared)
{
    if (node != nullptr)
    {
        for (const XmlTools::Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string element(child->name(), child->name_size());
            if (element == "user_togglebutton")
                mUseToolkitToggle = false;
            else if (element == "colour")
            {
                const XmlTools::Attribute* name = child->first_attribute("name");
                XmlTools::RequireAttribute(name, kUnit, kLineColourName, "name", "");
                const XmlTools::Attribute* value = child->first_attribute("value");
                XmlTools::RequireAttribute(value, kUnit, kLineColourValue, "value", "");
                KColour::Instance()->SetColour(std::string(name->value(), name->value_size()),
                                               KColour::Instance()->GetColourFromAttribute(value, shared));
            }
            else if (element == "constants")
            {
                const XmlTools::Attribute* name = child->first_attribute("name");
                XmlTools::RequireAttribute(name, kUnit, kLineConstantName, "name", "");
                const XmlTools::Attribute* value = child->first_attribute("value");
                XmlTools::RequireAttribute(value, kUnit, kLineConstantValue, "value", "");
                const std::string key(name->value(), name->value_size());
                const auto found = mAttributes.find(key);
                if (found == mAttributes.end())
                    throw CException("Attribute " + key + " not initialized on lookandfeel CTOR", "InitFromXML",
                                     kLineConstantUnknown);
                // As written, whatever decimal point the host's locale has.
                found->second = static_cast<float>(ClassicAtof(std::string(value->value(), value->value_size())));
            }
            else if (element == "skin")
            {
                XmlTools::RequireAttribute(child->first_attribute("name"), kUnit, kLineSkinName, "name", "");
                KColour::Instance()->LoadSkin(child, shared);
            }
            else
                throw CException("[XML] Invalid Node in LookAndFeel: " + element, kUnit, kLineInvalidNode);
        }
    }
    SetColours();
    return true;
}

void KLookAndFeel::SetColours()
{
    const KColour& colours = *KColour::Instance();
    const struct
    {
        int mId;
        const char* mName;
        juce::uint32 mFixed;
    } table[] = {
        {juce::PopupMenu::backgroundColourId, "popupmenu-bg", 0},
        {juce::PopupMenu::headerTextColourId, "popupmenu-text", 0},
        {juce::PopupMenu::textColourId, "popupmenu-text", 0},
        {juce::PopupMenu::highlightedBackgroundColourId, "popupmenu-active-bg", 0},
        {juce::PopupMenu::highlightedTextColourId, "popupmenu-active-text", 0},
        {juce::ScrollBar::backgroundColourId, "scrollbar-bg", 0},
        {juce::ScrollBar::thumbColourId, "scrollbar-thumb", 0},
        {juce::TextButton::buttonColourId, nullptr, 0xFF111111},
        {juce::TextButton::textColourOffId, nullptr, 0xFFFFFFFF},
        {juce::TextButton::textColourOnId, nullptr, 0xFF99B9E7},
        {juce::ComboBox::outlineColourId, nullptr, 0x00000000},
        {juce::ComboBox::backgroundColourId, "combobox-bg", 0},
        {juce::ComboBox::textColourId, "combobox-text", 0},
        {juce::ComboBox::buttonColourId, "combobox-text", 0},
        {juce::ComboBox::arrowColourId, "combobox-text", 0},
        {juce::Label::textColourId, nullptr, 0xFFD3D3D3},
        {juce::TextEditor::backgroundColourId, nullptr, 0xFF000000},
        {juce::TextEditor::outlineColourId, nullptr, 0xFF808080},
        {juce::TextEditor::focusedOutlineColourId, nullptr, 0xFFD3D3D3},
        {juce::TextEditor::shadowColourId, nullptr, 0xFF555555},
        {juce::TextEditor::highlightColourId, nullptr, 0xFFFFFFFF},
        {juce::TextEditor::highlightedTextColourId, nullptr, 0xFF000000},
        {juce::TextEditor::textColourId, nullptr, 0xFFFFFFFF},
        {juce::CaretComponent::caretColourId, nullptr, 0xFFFFFFFF},
        {juce::TooltipWindow::backgroundColourId, nullptr, 0xFF103D6A},
        {juce::TooltipWindow::textColourId, nullptr, 0xFFD3D3D3},
        {juce::TooltipWindow::outlineColourId, nullptr, 0xFF9AE6FF},
        {juce::Slider::textBoxOutlineColourId, nullptr, 0x00000000},
    };
    for (const auto& row : table)
        setColour(row.mId, row.mName != nullptr ? colours.GetColour(row.mName) : juce::Colour(row.mFixed));
}

juce::Font KLookAndFeel::LibraryFont(const std::string& file, const juce::Font& fallback)
{
    try
    {
        return KFont::Instance()->GetFont(file);
    }
    catch (const CException& error)
    {
        CLog::Instance()->Log("description", CLog::kError, error.what());
        return fallback;
    }
}

juce::Font KLookAndFeel::GetIconFont()
{
    return LibraryFont("fontawesome-webfont.ttf", juce::Font(15.0f));
}

juce::Font KLookAndFeel::GetDefaultFont()
{
    return LibraryFont(kDefaultFontFile, juce::Font(15.0f));
}

juce::Font KLookAndFeel::GetPopupMenuItemFont()
{
    const float height = mAttributes.at("popupmenu-item-height");
    return LibraryFont("Inter-Regular.ttf", juce::Font()).withHeight(height);
}

juce::Typeface::Ptr KLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    return mSansTypefaces.Get(font, [&] { return juce::LookAndFeel_V3::getTypefaceForFont(font); });
}

void KLookAndFeel::SetPopupMenuFont(const juce::Font& font)
{
    mPopupMenuFont = font;
}

void KLookAndFeel::DrawGlow(juce::Graphics& graphics, const juce::Path& path, juce::Colour colour, float glowWidth)
{
    const juce::PathStrokeType::JointStyle joints = juce::PathStrokeType::curved;
    for (const auto& [width, factor] :
         {std::pair{1.0f, 0.02f}, std::pair{0.8f, 0.04f}, std::pair{0.65f, 0.06f}, std::pair{0.4f, 0.1f}})
    {
        const int alpha = juce::jmin(255, juce::roundToInt(static_cast<float>(colour.getAlpha()) * factor));
        graphics.setColour(colour.withAlpha(static_cast<juce::uint8>(alpha)));
        graphics.strokePath(path, juce::PathStrokeType(width * glowWidth, joints, juce::PathStrokeType::rounded));
    }
}

void KLookAndFeel::StrokePathWithGlow(juce::Graphics& graphics, const juce::Path& path, juce::Colour colour,
                                      float strokeThickness, float glowWidth)
{
    DrawGlow(graphics, path, colour, glowWidth);
    graphics.setColour(colour);
    graphics.strokePath(path, juce::PathStrokeType(strokeThickness, juce::PathStrokeType::mitered,
                                                   juce::PathStrokeType::butt));
}

void KLookAndFeel::FillPathWithGlow(juce::Graphics& graphics, const juce::Path& path, juce::Colour colour,
                                    float glowWidth)
{
    DrawGlow(graphics, path, colour, glowWidth);
    graphics.setColour(colour);
    graphics.fillPath(path);
}
} // namespace JuceKelvoraLib
