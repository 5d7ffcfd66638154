/*
 * Checks how button XML is turned into attribute records and then into buttons. The first tests
 * parse an element into a record without building a button, which isolates defaults, overrides and
 * error texts. Later ones create buttons to see what happens to missing images, element names and
 * font names, and the last works on the attribute table and its setters. Fonts must be in the
 * resource folder before a button that uses them is created.
 */
#include "ButtonTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include <algorithm>
#include <filesystem>

using namespace ButtonTest;

namespace
{
class ButtonXmlTest : public ButtonFixture
{
protected:
    // Calls the static reader directly, so no button is built and no image is loaded. That is why
    // the tests can name files such as bitmap/play_On.png without writing them.
    JuceKelvoraLib::ButtonAttributes Toggle(const std::string& xml)
    {
        const UITest::Xml element(xml);
        return Button::GetToggleAttribute(element.Root(), Shared());
    }
    // Reads the icon attributes, which have a reader and error checks of their own, separate from
    // the toggle ones.
    JuceKelvoraLib::ButtonIconAttributes Icon(const std::string& xml)
    {
        const UITest::Xml element(xml);
        return Button::GetIconAttribute(element.Root(), Shared());
    }
};
} // namespace

TEST_F(ButtonXmlTest, ImageNamesFromThePrefixAndTheExplicitImages)
{
    JuceKelvoraLib::ButtonAttributes record = Toggle(R"(<button img-path="bitmap/play_"/>)");
    EXPECT_EQ(record.imageOn, "bitmap/play_On.png");
    EXPECT_EQ(record.imageOff, "bitmap/play_Off.png");
    EXPECT_EQ(record.imageHoverOn, "bitmap/play_HoverOn.png");
    EXPECT_EQ(record.imageHoverOff, "bitmap/play_HoverOff.png");

    // The hover names are not left empty; they repeat the plain on and off names, so hovering
    // changes nothing.
    record = Toggle(R"(<button img-path="bitmap/play_" no-hover-img="1"/>)");
    EXPECT_EQ(record.imageHoverOn, record.imageOn);
    EXPECT_EQ(record.imageHoverOff, record.imageOff);

    // img-on also takes over the hover image for on, while the off image still comes from the
    // prefix.
    record = Toggle(R"(<button img-path="bitmap/play_" img-on="bitmap/other.png"/>)");
    EXPECT_EQ(record.imageOn, "bitmap/other.png");
    EXPECT_EQ(record.imageHoverOn, "bitmap/other.png") << "a later img-on replaces both on images";
    EXPECT_EQ(record.imageOff, "bitmap/play_Off.png");

    // The record stores the opposite of the attribute: monostable 1 becomes isToggle false.
    record = Toggle(R"(<button monostable="1"/>)");
    EXPECT_FALSE(record.isToggle);
    EXPECT_TRUE(record.triggerOnMouseDown) << "a monostable button triggers at the press by default";
    // An explicit 0 wins over the default that monostable brings with it.
    EXPECT_FALSE(Toggle(R"(<button monostable="1" istrigonmousedown="0"/>)").triggerOnMouseDown);
}

TEST_F(ButtonXmlTest, FailuresWithTheirTextsAndPlaces)
{
    // mIcon chooses which of the two readers gets the XML. A null mPlace means that the place in
    // the error text is not checked.
    struct SCase
    {
        const char* mXml;
        bool mIcon;
        const char* mText;
        const char* mPlace;
    };
    // The rows cover a value that is not 0 or 1, pairs of attributes that exclude each other, a
    // colour equal to the unset marker, and 361 as a whole number just above the limit of 360.
    const SCase cases[] = {
        {R"(<button monostable="yes"/>)", false,
         "Invalid argument for attribute monostable in node button: required 0 or 1 instead of : yes", nullptr},
        {R"(<button right-click-only="1" left-click-only="1"/>)", false,
         "Does not support both left-click-only and right-click-only used together.", "GetToggleAttribute"},
        {R"(<button text-color-active="00FFFFFF"/>)", false,
         "Cannot use transparentwhite colour for attribute text-color-active on component button as it is the "
         "default value",
         "GetToggleAttribute"},
        {R"(<button icon-x="3" vertical-icon="1"/>)", true,
         "button: icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon.",
         "GetIconAttribute"},
        {R"(<button icon-margin="3" icon-margin-before="1"/>)", true,
         "button: Can't set icon-margin if icon-margin-before or icon-margin-after is set.", "GetIconAttribute"},
        {R"(<button icon-rotation="361"/>)", true, "attribute icon-rotation too big: 361.000000 (max 360.000000)", nullptr},
    };
    for (const SCase& each : cases)
    {
        const std::string thrown = UITest::ThrownText<CException>([&] {
            if (each.mIcon)
                Icon(each.mXml);
            else
                Toggle(each.mXml);
        });
        // The message is compared in full but without its place, so a change of wording in the
        // code has to be repeated here.
        EXPECT_EQ(UITest::MessageOf(thrown), each.mText) << each.mXml;
        // The function name is searched in the whole text between an opening bracket and a colon,
        // without tying the test to what follows.
        if (each.mPlace != nullptr)
            EXPECT_NE(thrown.find(std::string("(") + each.mPlace + ":"), std::string::npos) << thrown;
    }
    // Leaving the attribute out gives the very colour that is refused when written out. If it were
    // accepted, the two cases could not be told apart afterwards.
    EXPECT_EQ(Toggle(R"(<button/>)").textColourActive.getARGB(), UI::kUnsetColour) << "left out: transparentWhite";
}

TEST_F(ButtonXmlTest, TheIconRecordAndARotationInRadians)
{
    // The attribute is in degrees and the record in radians: 90 becomes pi / 2, about 1.5707963.
    JuceKelvoraLib::ButtonIconAttributes icon = Icon(R"(<button icon-rotation="90"/>)");
    EXPECT_NEAR(icon.rotation, 1.5707963f, 1e-6f);
    EXPECT_EQ(icon.fontName, "fontawesome-webfont.ttf");
    // Giving a position switches the automatic layout off. The width was left out, so it stays 0.
    icon = Icon(R"(<button icon-x="4" icon-y="2"/>)");
    EXPECT_FALSE(icon.autoLayout);
    EXPECT_FLOAT_EQ(icon.w, 0.0f) << "0: up to the right edge";
    // The margin is still the 10 px from the XML at this point. The flag says that it has not yet
    // been turned into a fraction of the button's size.
    icon = Icon(R"(<button icon-margin-before="10"/>)");
    EXPECT_FALSE(icon.marginsNormalised);
    EXPECT_FLOAT_EQ(icon.marginBefore, 10.0f);
}

TEST_F(ButtonXmlTest, AMissingImageFailsTheButtonAndTheElementNameDecidesTheIcon)
{
    // The failure comes out of the construction itself, and its message names the button's title,
    // not the path of the image.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                  [&] { MakeButton(R"(<button title="B" img-on="bitmap/none.png"/>)"); })),
              "Can't find image for button B");

    InstallShippedFont("fontawesome-webfont.ttf");
    // The element name is compared with its case, and neither a different spelling nor an
    // icon-text attribute turns the button into an icon button.
    const UITest::Xml capital(R"(<Icon-Button title="B" icon-text="A"/>)");
    std::unique_ptr<Button> plain(Button::Create(capital.Root(), "B", Shared()));
    EXPECT_FALSE(plain->HasIcon()) << "Icon-Button builds a plain button";
    const UITest::Xml exact(R"(<icon-button title="B" icon-text="A"/>)");
    std::unique_ptr<Button> icon(Button::Create(exact.Root(), "B", Shared()));
    EXPECT_TRUE(icon->HasIcon());
    // is-icon makes an icon button even under a name that would not do so by itself.
    const UITest::Xml flagged(R"(<Icon-Button title="B" is-icon="1" icon-text="A"/>)");
    EXPECT_TRUE(std::unique_ptr<Button>(Button::Create(flagged.Root(), "B", Shared()))->HasIcon());
}

TEST_F(ButtonXmlTest, AnIconFontNameStaysInTheFontsFolder)
{
    InstallShippedFont("fontawesome-webfont.ttf");
    // A real face outside the fonts folder, one level up and in a sub-folder.
    std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", ResourceFile("outside.ttf"));
    // The sub-folder has to exist first, because copy_file does not create missing directories.
    std::filesystem::create_directories(ResourceFile("fonts/sub"));
    std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", ResourceFile("fonts/sub/x.ttf"));
    // Both names lead to files that exist and hold a real font. A refusal therefore comes from the
    // folder rule and not from a missing file.
    for (const char* name : {"../outside.ttf", "sub/x.ttf"})
    {
        const UITest::Xml element(std::string(R"(<icon-button title="B" icon-text="A" icon-font=")") + name + "\"/>");
        std::unique_ptr<Button> button(Button::Create(element.Root(), "B", Shared()));
        // Kelvora is the face in both copied files, so finding this name would show that one of
        // them had been loaded.
        EXPECT_NE(button->GetIconFont().getTypefaceName(), "Kelvora") << name << " was read";
        const std::vector<UiTest::SLogLine> lines = Logged();
        // Other lines may be logged as well, so any matching error line will do. It must quote the
        // name as the XML gave it.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const UiTest::SLogLine& line) {
            return line.mLevel == "error" &&
                   line.mText.find(std::string("Font ") + name + " not existing on folder fonts/") != std::string::npos;
        })) << name << ": logged as a missing font";
    }
    // The counter-check: a plain file name inside the folder does load, so the refusals above are
    // not due to a folder that cannot be read.
    const UITest::Xml element(R"(<icon-button title="B" icon-text="A"/>)");
    EXPECT_NE(std::unique_ptr<Button>(Button::Create(element.Root(), "B", Shared()))->GetIconFont().getTypefaceName(),
              juce::Font().getTypefaceName())
        << "the default icon font comes from the fonts folder";
}

TEST_F(ButtonXmlTest, TheAttributeTableAddsTheButtonEntriesToTheComponentOnes)
{
    auto button = MakeButton(R"(<button title="B"/>)");
    const JuceKelvoraLib::AttributesMap& table = button->GetAttributesMap();
    EXPECT_EQ(table.GetName(), "button");
    const auto& names = table.GetNames();
    // The qualified call bypasses the button's override and returns the component's own table.
    const JuceKelvoraLib::AttributesMap& base = button->UI::SmartComponent::GetAttributesMap();
    // This has to be an ASSERT: the lines below step through names by the size of the base table
    // and read the first and last added entry, which would be invalid if names were not longer.
    ASSERT_GT(names.size(), base.GetNames().size());
    EXPECT_TRUE(std::equal(base.GetNames().begin(), base.GetNames().end(), names.begin()))
        << "the component's entries first";
    const std::vector<std::string> added(names.begin() + static_cast<long>(base.GetNames().size()), names.end());
    EXPECT_EQ(added.front(), "img-on");
    EXPECT_EQ(added.back(), "text-before-icon");

    // The setter applies the value to the live button, with the same inversion as in the record:
    // true ends the toggle behaviour.
    table.GetEntry("monostable").mSetter(*button, JuceKelvoraLib::AttributeValue(true));
    EXPECT_FALSE(button->IsToggle());
    table.GetEntry("text-color-active").mSetter(*button, JuceKelvoraLib::AttributeValue(juce::Colour(0xFF123456u)));
    EXPECT_EQ(button->GetTextColourActive().getARGB(), 0xFF123456u);
}
