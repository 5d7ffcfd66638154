// The look and feel: its colours, metric constants and skins from the layout, its fonts with
// their fallbacks, its glow and its end.
#include "widgets/DrawableTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include <vector>

namespace
{
using DrawableTest::MessageOf;
using JuceKelvoraLib::KColour;
using JuceKelvoraLib::KLookAndFeel;

// Records the alpha of the fill and the bounds of every path filled; draws nothing.
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    // One filled path: the alpha of the colour in force at that moment and the path's own bounds.
    // A stroke ends up here too, because juce::Graphics turns a stroked path into an outline and
    // fills that.
    struct SFill
    {
        int mAlpha;
        juce::Rectangle<float> mBounds;
    };
    // Kept in drawing order, so an index names a stroke. Nothing empties it between two drawings;
    // the test clears it itself.
    std::vector<SFill> mFills;

    bool isVectorDevice() const override { return false; }
    void setOrigin(juce::Point<int>) override {}
    void addTransform(const juce::AffineTransform&) override {}
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle(const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList(const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle(const juce::Rectangle<int>&) override {}
    void clipToPath(const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha(const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects(const juce::Rectangle<int>&) override { return true; }
    // juce::Graphics drops a fill when the clip is reported empty, so the clip queries answer with
    // a fixed, non-empty area of 1000 by 1000. Drawings made in these tests lie well inside it.
    juce::Rectangle<int> getClipBounds() const override { return {0, 0, 1000, 1000}; }
    bool isClipEmpty() const override { return false; }
    void saveState() override {}
    void restoreState() override {}
    void beginTransparencyLayer(float) override {}
    void endTransparencyLayer() override {}
    // Setting a colour on juce::Graphics arrives here. The value is remembered because fillPath is
    // not told the colour and has to combine it with the path itself.
    void setFill(const juce::FillType& fill) override { mFill = fill; }
    void setOpacity(float) override {}
    void setInterpolationQuality(juce::Graphics::ResamplingQuality) override {}
    void fillRect(const juce::Rectangle<int>&, bool) override {}
    void fillRect(const juce::Rectangle<float>&) override {}
    void fillRectList(const juce::RectangleList<float>&) override {}
    // The transform is ignored, so the recorded bounds are in the path's own coordinates. That
    // holds for the tests here, which draw without moving or scaling the graphics.
    void fillPath(const juce::Path& path, const juce::AffineTransform&) override
    {
        mFills.push_back({mFill.colour.getAlpha(), path.getBounds()});
    }
    void drawImage(const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine(const juce::Line<float>&) override {}
    void setFont(const juce::Font& font) override { mFont = font; }
    // Returns a reference, so the font has to live in a member rather than be built on the spot.
    const juce::Font& getFont() override { return mFont; }
    void drawGlyph(int, const juce::AffineTransform&) override {}

private:
    juce::FillType mFill;
    juce::Font mFont;
};

// Asks the library's own font loader for the file and returns the family name it reports. Expected
// names then follow the installed file instead of being written out in the tests.
juce::String KFontTypefaceName(const std::string& file)
{
    return JuceKelvoraLib::KFont::Instance()->GetFont(file).getTypefaceName();
}

class KLookAndFeelTest : public DrawableTest::DrawableTest
{
protected:
    // The toolkit's default is reset before the base class tears down, so it no longer refers to
    // the library's object when the shared state goes away.
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        DrawableTest::DrawableTest::TearDown();
    }

    // The error text, or empty when the element was read.
    std::string Init(const std::string& xml)
    {
        try
        {
            // An empty string is passed on as a null element, which is a different case from an
            // element without children. A false return fails the test here, while the caller still
            // gets the empty text.
            EXPECT_TRUE(KLookAndFeel::Instance()->InitFromXML(xml.empty() ? nullptr : Parse(xml), mShared));
            return {};
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
    }

    static juce::uint32 Colour(int id) { return KLookAndFeel::Instance()->findColour(id).getARGB(); }

    // The text ends in a function name and a line number, so it changes when the logging line
    // moves, and this constant has to follow.
    static constexpr const char* kMissingKelvora = "Font Kelvora.ttf not existing on folder fonts/(LoadFont:122)";
};

TEST_F(KLookAndFeelTest, TheToolkitColoursAfterConstruction)
{
    // The first three rows take their expected value from the named colours, which shows that the
    // toolkit ids are filled from them. The others are fixed ARGB values; 0x00000000 has alpha 0,
    // so those outlines are invisible.
    const struct
    {
        int mId;
        juce::uint32 mColour;
    } rows[] = {
        {juce::PopupMenu::backgroundColourId, KColour::Instance()->GetColour("popupmenu-bg").getARGB()},
        {juce::PopupMenu::headerTextColourId, KColour::Instance()->GetColour("popupmenu-text").getARGB()},
        {juce::ComboBox::arrowColourId, KColour::Instance()->GetColour("combobox-text").getARGB()},
        {juce::TextButton::textColourOnId, 0xFF99B9E7},
        {juce::TextButton::buttonColourId, 0xFF111111},
        {juce::ComboBox::outlineColourId, 0x00000000},
        {juce::TextEditor::shadowColourId, 0xFF555555},
        {juce::TooltipWindow::backgroundColourId, 0xFF103D6A},
        {juce::TooltipWindow::outlineColourId, 0xFF9AE6FF},
        {juce::Slider::textBoxOutlineColourId, 0x00000000},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Colour(row.mId), row.mColour) << std::hex << row.mId;
    EXPECT_TRUE(KLookAndFeel::Instance()->UsesToolkitToggle());
    // Constants have usable values before any layout is read. The later tests change them through
    // the element and compare with other numbers, such as 4 and 6.
    EXPECT_EQ(KLookAndFeel::Instance()->GetAttribute("combo-txt-padding"), 2.0f);
    EXPECT_EQ(KLookAndFeel::Instance()->GetAttribute("popupmenu-item-height"), 32.0f);
    EXPECT_EQ(KLookAndFeel::Instance()->getAlertBoxWindowFlags(),
              juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowIsSemiTransparent);
}

TEST_F(KLookAndFeelTest, NoElementReappliesTheNamedColours)
{
    // The object has to exist before the named colour changes: its construction copies the named
    // colours to the toolkit ids, and a later construction would already pick up the new value.
    KLookAndFeel::Instance();
    KColour::Instance()->SetColour("popupmenu-bg", juce::Colour(0xFF010203u));
    // The toolkit ids hold copies, so changing the named colour alone does not reach them. The
    // null element on the next line makes the copy again.
    EXPECT_NE(Colour(juce::PopupMenu::backgroundColourId), 0xFF010203u);
    EXPECT_EQ(Init(""), "");
    EXPECT_EQ(Colour(juce::PopupMenu::backgroundColourId), 0xFF010203u);
    EXPECT_EQ(Init("<lookandfeel/>"), "");
}

TEST_F(KLookAndFeelTest, ChildrenOfTheElement)
{
    struct SRow
    {
        const char* mXml;
        const char* mError;
    };
    // The rows run in order on the same object, so what an accepted row sets is still there after
    // the loop. The failing rows that follow do not take it back, which the checks at the end rely
    // on.
    const SRow rows[] = {
        {"<lookandfeel><colour name=\"popupmenu-bg\" value=\"FF0F1D2A\"/></lookandfeel>", ""},
        {"<lookandfeel><constants name=\"combo-txt-padding\" value=\"4\"/></lookandfeel>", ""},
        {"<lookandfeel><constants name=\"combo-roundedcorner\" value=\"abc\"/></lookandfeel>", ""},
        {"<lookandfeel><constants name=\"x\" value=\"1\"/></lookandfeel>",
         "Attribute x not initialized on lookandfeel CTOR(InitFromXML:92)"},
        {"<lookandfeel><colour value=\"FF000000\"/></lookandfeel>", "Attribute (name) required not defined"},
        {"<lookandfeel><constants name=\"combo-txt-padding\"/></lookandfeel>", "Attribute (value) required not defined"},
        {"<lookandfeel><skin/></lookandfeel>", "Attribute (name) required not defined"},
        {"<lookandfeel><colour name=\"no-such-colour\" value=\"FF000000\"/></lookandfeel>",
         "Colour no-such-colour not defined."},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.mXml);
        const std::string error = Init(row.mXml);
        // The row whose expected text contains the place of the error is compared in full. For the
        // others MessageOf reduces the error to its message, so they do not depend on a line
        // number.
        if (std::string(row.mError).find("(InitFromXML") != std::string::npos)
            EXPECT_EQ(error, row.mError);
        else
            EXPECT_EQ(MessageOf(error), row.mError);
    }
    EXPECT_EQ(Colour(juce::PopupMenu::backgroundColourId), 0xFF0F1D2Au);
    EXPECT_EQ(KLookAndFeel::Instance()->GetAttribute("combo-txt-padding"), 4.0f);
    // The value "abc" is not a number, yet it raises nothing and is stored as 0. An unknown
    // constant name such as x, in contrast, is an error.
    EXPECT_EQ(KLookAndFeel::Instance()->GetAttribute("combo-roundedcorner"), 0.0f);
}

TEST_F(KLookAndFeelTest, AMisspeltChildStopsTheReadingAfterItsPredecessors)
{
    // The four children are handled in document order: the constant and the named colour take
    // effect, colur raises, and user_togglebutton is never reached.
    const std::string error = Init("<lookandfeel><constants name=\"combo-txt-padding\" value=\"6\"/>"
                                   "<colour name=\"popupmenu-bg\" value=\"FF0F1D2A\"/><colur/>"
                                   "<user_togglebutton/></lookandfeel>");
    EXPECT_EQ(MessageOf(error), "[XML] Invalid Node in LookAndFeel: colur");
    // There is no rollback: what the children before the bad one set stays in place after the
    // exception.
    EXPECT_EQ(KLookAndFeel::Instance()->GetAttribute("combo-txt-padding"), 6.0f);
    EXPECT_EQ(KColour::Instance()->GetColour("popupmenu-bg").getARGB(), 0xFF0F1D2Au);
    // The toolkit's colours were not set again, and the child after it was not read.
    EXPECT_NE(Colour(juce::PopupMenu::backgroundColourId), 0xFF0F1D2Au);
    EXPECT_TRUE(KLookAndFeel::Instance()->UsesToolkitToggle());

    // The same child in a valid element does switch the toggle, so its earlier lack of effect came
    // from the stop at colur.
    EXPECT_EQ(Init("<lookandfeel><user_togglebutton/></lookandfeel>"), "");
    EXPECT_FALSE(KLookAndFeel::Instance()->UsesToolkitToggle());
    // An empty element does not bring the toolkit's toggle back. The switch stays off for later
    // readings by the same object.
    EXPECT_EQ(Init("<lookandfeel/>"), "");
    EXPECT_FALSE(KLookAndFeel::Instance()->UsesToolkitToggle());
}

TEST_F(KLookAndFeelTest, ConstantsReadTheSameUnderACommaLocale)
{
    // Must stay in scope through the reading. A number parser that obeys this locale would stop at
    // the dot and turn "2.5" into 2, which the last check would catch.
    const UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma available";
    EXPECT_EQ(Init("<lookandfeel><constants name=\"combo-txt-padding\" value=\"2.5\"/></lookandfeel>"), "");
    EXPECT_EQ(KLookAndFeel::Instance()->GetAttribute("combo-txt-padding"), 2.5f);
}

TEST_F(KLookAndFeelTest, SkinsComeFromTheElement)
{
    // The style colour carries a 0x prefix, unlike the colour values in the tests above, and is
    // read as the same kind of ARGB number.
    EXPECT_EQ(Init("<lookandfeel><skin name=\"dark\"><style name=\"label\" color=\"0xFF102030\"/></skin>"
                   "</lookandfeel>"),
              "");
    EXPECT_EQ(KColour::Instance()->GetSkinColour("dark", "label").getARGB(), 0xFF102030u);
}

TEST_F(KLookAndFeelTest, LibraryFonts)
{
    // The fonts are installed before the first call of Instance, because construction already asks
    // for Kelvora.ttf and logs an error when it is absent.
    InstallFont("Kelvora.ttf");
    InstallFont("Inter-Regular.ttf");
    InstallFont("fontawesome-webfont.ttf");
    KLookAndFeel& lookAndFeel = *KLookAndFeel::Instance();
    EXPECT_EQ(lookAndFeel.GetDefaultFont().getTypefaceName(), "Kelvora");
    EXPECT_EQ(lookAndFeel.GetPopupMenuItemFont().getHeight(), 32.0f);
    EXPECT_EQ(lookAndFeel.GetPopupMenuItemFont().getTypefaceName(),
              KFontTypefaceName("Inter-Regular.ttf"));
    EXPECT_EQ(lookAndFeel.GetIconFont().getTypefaceName(), KFontTypefaceName("fontawesome-webfont.ttf"));
    EXPECT_EQ(lookAndFeel.GetCloseGlyph(0).getFont().getTypefaceName(), "Kelvora");
    // The character lies in Unicode's private use area, so it has a shape only in a face that
    // defines one. That is why the typeface is checked along with the text.
    EXPECT_EQ(lookAndFeel.GetCloseGlyph(0).getText(), juce::String::charToString(0xE905));
    // The index selects the state of the button: 1 and 2 give the two greys that a document
    // window's close button shows in its over and down images.
    EXPECT_EQ(lookAndFeel.GetCloseGlyph(1).getColour().getARGB(), 0xFFC4C4C4u);
    EXPECT_EQ(lookAndFeel.GetCloseGlyph(2).getColour().getARGB(), 0xFF9F9F9Fu);
    EXPECT_EQ(CountLogged("description", "error", kMissingKelvora), 0);

    // The popup menus' font is the toolkit's until the builder sets it.
    EXPECT_EQ(lookAndFeel.getPopupMenuFont().getTypefaceName(), juce::Font().getTypefaceName());
    // The setter replaces the font as a whole; the height of 21 comes back unchanged.
    lookAndFeel.SetPopupMenuFont(juce::Font(21.0f));
    EXPECT_EQ(lookAndFeel.getPopupMenuFont().getHeight(), 21.0f);
}

TEST_F(KLookAndFeelTest, WithoutItsFaceTheDefaultFontIsAPlainFifteenLoggedAtEveryCall)
{
    KLookAndFeel& lookAndFeel = *KLookAndFeel::Instance();
    // Construction itself asks for the default font once, hence one line already. The two calls
    // below bring the count to 2 and then 3, so neither the failure nor the fallback is
    // remembered.
    const int afterConstruction = CountLogged("description", "error", kMissingKelvora);
    EXPECT_EQ(afterConstruction, 1);
    for (int call = 1; call <= 2; ++call)
    {
        const juce::Font font = lookAndFeel.GetDefaultFont();
        EXPECT_EQ(font.getHeight(), 15.0f);
        EXPECT_FALSE(font.isBold());
        EXPECT_EQ(CountLogged("description", "error", kMissingKelvora), afterConstruction + call);
    }
    // The height is kept when the face is missing: the item font is still 32 high although the
    // default font falls back to 15.
    EXPECT_EQ(lookAndFeel.GetPopupMenuItemFont().getHeight(), 32.0f);
    // The close glyphs fall back too, drawn 60 high.
    EXPECT_EQ(lookAndFeel.GetCloseGlyph(0).getFont().getTypefaceName(), juce::Font(15.0f).getTypefaceName());
    EXPECT_EQ(lookAndFeel.GetCloseGlyph(0).getFontHeight(), 60.0f);
}

TEST_F(KLookAndFeelTest, TheGlowStrokesFourTimesWithGrowingAlpha)
{
    RecordingContext context;
    juce::Graphics graphics(context);
    // A horizontal line has no height of its own, so the height of a stroke's bounds equals the
    // stroke's thickness. This lets the widths be read from the recorded bounds.
    juce::Path line;
    line.startNewSubPath(0, 50);
    line.lineTo(100, 50);
    KLookAndFeel::Instance()->DrawGlow(graphics, line, juce::Colours::red, 10.0f);
    // Stops the test on a wrong count, because the loop below indexes four entries.
    ASSERT_EQ(context.mFills.size(), 4u);
    // The strokes go from wide and faint to narrow and stronger, so the overlap is brightest along
    // the line. Alphas are out of 255: the last, 26, is about a tenth. The first width equals the
    // size passed in, 10.
    const int alphas[] = {5, 10, 15, 26};
    const float widths[] = {10.0f, 8.0f, 6.5f, 4.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(context.mFills[i].mAlpha, alphas[i]) << i;
        EXPECT_NEAR(context.mFills[i].mBounds.getHeight(), widths[i], 0.01f) << i;
    }

    context.mFills.clear();
    // The four glow strokes come first and the line itself last, so the opaque stroke lies on top.
    // That makes it the fifth entry, index 4.
    KLookAndFeel::Instance()->StrokePathWithGlow(graphics, line, juce::Colours::red, 2.0f, 10.0f);
    ASSERT_EQ(context.mFills.size(), 5u);
    EXPECT_EQ(context.mFills[4].mAlpha, 255);
    // The bounds are exactly as wide as the line from 0 to 100, so the stroke adds no caps beyond
    // its ends.
    EXPECT_NEAR(context.mFills[4].mBounds.getWidth(), 100.0f, 0.01f);
}

TEST_F(KLookAndFeelTest, AfterItsEndTheColoursAreBuiltInAndTheToolkitDefaultIsAnother)
{
    juce::LookAndFeel::setDefaultLookAndFeel(KLookAndFeel::Instance());
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), KLookAndFeel::Instance());
    // Read before the layout overrides the colour, so it can be compared with what a newly made
    // colour table holds at the end.
    const juce::uint32 builtIn = KColour::Instance()->GetColour("popupmenu-bg").getARGB();
    EXPECT_EQ(Init("<lookandfeel><colour name=\"popupmenu-bg\" value=\"FF0F1D2A\"/></lookandfeel>"), "");

    // Has to come before the deletion, as the toolkit would otherwise still have the deleted
    // object as its default.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    KLookAndFeel::DeleteInstance();
    // Deleting the look and feel ends the colour table with it. HasInstance is asked before
    // Instance, since Instance would create a new table and hide the result.
    EXPECT_FALSE(KColour::HasInstance());
    EXPECT_EQ(dynamic_cast<KLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // This call makes a fresh table, so the colour set by the layout is gone and the built-in one
    // is back.
    EXPECT_EQ(KColour::Instance()->GetColour("popupmenu-bg").getARGB(), builtIn);
}
} // namespace
