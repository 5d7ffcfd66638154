#pragma once

// The library's look and feel, one per process, installed as the default by the first
// plug-in instance and deleted by the last. It includes the library's named fonts (KFont.h).

#include "basictools/BoundedCache.h"
#include "basictools/Singleton.h"
#include "basictools/XmlTools.h"

#include "jucekelvoralib/src/LookAndFeel/KFont.h"
#include "jucekelvoralib/src/LookAndFeel/NamedConstants.h"
#include "jucekelvoralib/src/LookAndFeel/SystemSansTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace JuceKelvoraLib
{
// The toolkit's look and feel for every standard control of the library, configurable from
// the layout's "lookandfeel" element. The process's own instance ends the colour and font
// tables when it goes; a derived look and feel of one window leaves them to it.
class KLookAndFeel : public juce::LookAndFeel_V3, public CSingleton<KLookAndFeel>
{
    friend class CSingleton<KLookAndFeel>;

public:
    ~KLookAndFeel() override;

    // ---- Toolkit operations drawn in the library's style ----
    // A window's software paint, which its top component may suppress (NativePaintContext).
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext(const juce::Image& image,
                                                                         juce::Point<int> origin,
                                                                         const juce::RectangleList<int>& region) override;
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOver, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                       int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize(juce::ScrollBar&) override;
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isMouseOver,
                              bool isButtonDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isMouseOver, bool isButtonDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                     bool isMouseOver, bool isButtonDown) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowFont() override;
    void drawTreeviewPlusMinusBox(juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                  bool isOpen, bool isMouseOver) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // A caret that blinks only while its editor has the keyboard focus (RestingCaret).
    juce::CaretComponent* createCaretComponent(juce::Component* keyFocusOwner) override;
    void drawBubble(juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent&) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawCornerResizer(juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableWindowBorder(juce::Graphics&, int w, int h, const juce::BorderSize<int>& border,
                                   juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    // The system's default sans faces read with lazy kerning (SystemSansTypefaces), any other
    // the toolkit's.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    // ---- Its own operations (derived look and feels rely on this order) ----
    // Colours, constants and skins of the "lookandfeel" element (may be null); raises
    // CException at the first bad child, whose predecessors keep their effect.
    virtual bool InitFromXML(const XmlTools::Node* node, const SNamedConstants& shared);
    virtual juce::Font GetIconFont();
    virtual juce::Font GetPopupMenuItemFont();
    virtual juce::Font GetDefaultFont();
    virtual void SetPopupMenuFont(const juce::Font& font);
    virtual void StrokePathWithGlow(juce::Graphics&, const juce::Path&, juce::Colour, float strokeThickness,
                                    float glowWidth);
    virtual void FillPathWithGlow(juce::Graphics&, const juce::Path&, juce::Colour, float glowWidth);
    virtual void DrawGlow(juce::Graphics&, const juce::Path&, juce::Colour, float glowWidth);
    virtual void SetColours();

    // The metric attribute of that name (every key exists from construction).
    float GetAttribute(const std::string& name) const { return mAttributes.at(name); }
    bool UsesToolkitToggle() const { return mUseToolkitToggle; }
    const juce::DrawableText& GetCloseGlyph(int state) const { return CloseGlyphs()[state]; }

protected:
    KLookAndFeel();
    // For a derived look and feel, many of which come and go while the editor is open.
    struct SSharedTables
    {
    };
    explicit KLookAndFeel(SSharedTables);

private:
    // A library font, or the fallback when it cannot be had (logged).
    juce::Font LibraryFont(const std::string& file, const juce::Font& fallback);
    // The close button's glyphs in their three states, made once.
    juce::DrawableText* CloseGlyphs() const;

    // Only the process's instance ends the tables: CSingleton clears its holder before it
    // deletes, so the destructor cannot ask whether it is that instance.
    bool mOwnsTables = true;
    bool mUseToolkitToggle = true;
    std::map<std::string, float> mAttributes;
    juce::Font mPopupMenuFont;
    mutable std::once_flag mCloseGlyphsMade;
    mutable juce::DrawableText mCloseGlyphs[3];
    SystemSansTypefaces mSansTypefaces;
};
} // namespace JuceKelvoraLib
