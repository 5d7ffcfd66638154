// A text box element's attributes: the record they give, the values refused, the predefined
// style, and the attribute table of a built box.

#include "TextBoxTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

using namespace TextBoxTest;

namespace
{
class TextBoxAttributesTest : public TextBoxFixture
{
protected:
    // The record is returned by value and outlives the element, which is gone when this returns.
    TextBox::STextBoxAttribute Read(const std::string& xml)
    {
        const UITest::Xml element(xml);
        return TextBox::GetTextBoxAttribute(element.Root(), TextShared());
    }
    std::string Refusal(const std::string& xml)
    {
        // The record is dropped; only the text of the CException that reading throws is of
        // interest.
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Read(xml); }));
    }
};
} // namespace

TEST_F(TextBoxAttributesTest, AnElementWithoutAttributesGivesTheDefaults)
{
    const TextBox::STextBoxAttribute record = Read("<textbox/>");
    EXPECT_EQ(record.dataType, TextBox::kString);
    EXPECT_FALSE(record.editable);
    EXPECT_FALSE(record.showScrollbar);
    EXPECT_FALSE(record.multiline);
    EXPECT_FALSE(record.returnStartsNewLine);
    EXPECT_TRUE(record.immediateTextUpdate);
    EXPECT_EQ(record.passwordChar, 0u);
    // 0 means no limit, which is also what a negative length becomes.
    EXPECT_EQ(record.maxLength, 0);
    // Transparent white marks a colour as not set. This is why the same colour is refused when an
    // element names it.
    for (const juce::Colour& colour : {record.highlightColour, record.highlightedTextColour, record.focusedBorderColour})
        EXPECT_EQ(colour.getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(record.emptyText, "");
    EXPECT_EQ(record.discreteOffset, 0);
    EXPECT_FALSE(record.ellipsize);
    EXPECT_FALSE(record.hideEditorIfNotFocused);
    EXPECT_FALSE(record.dontEditOnSimpleClick);
}

TEST_F(TextBoxAttributesTest, BadValuesAreRefusedWithTheirMessage)
{
    // Each element holds one bad value, and the whole message is compared, down to the number
    // format: max-length is printed as a whole number, discrete-offset with six decimals.
    const struct
    {
        const char* mXml;
        const char* mText;
    } cases[] = {
        {R"(<textbox data-type="Dec"/>)", "textbox: unknown data type 'Dec'"},
        {R"(<textbox password-char="ab"/>)", "textbox: password-char: must be only one unicode character."},
        {"<textbox password-char=\"\xF0\x9F\x98\x80\"/>", "textbox: password-char: must be only one unicode character."},
        {R"(<textbox highlight-color="00FFFFFF"/>)",
         "Cannot use transparentwhite colour for attribute highlight-color on component textbox as it is the default "
         "value"},
        {R"(<textbox max-length="2000000"/>)", "attribute max-length too big: 2000000 (max 1000000)"},
        {R"(<textbox discrete-offset="2147483648"/>)", "attribute discrete-offset too big: 2147483648.000000 (max 2147483647)"},
        {R"(<textbox editable="yes"/>)",
         "Invalid argument for attribute editable in node textbox: required 0 or 1 instead of : yes"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Refusal(each.mXml), each.mText) << each.mXml;
}

TEST_F(TextBoxAttributesTest, ValuesReadFromExpressionsConstantsAndTheStyle)
{
    // Read passes this same shared record to the reader, so constants have to be in it before the
    // element is read. "LEN * 2" then gives 8.
    TextShared().mConstants["LEN"] = 4;
    TextShared().mStringConstants["HINT"] = "Type here";
    EXPECT_EQ(Read(R"(<textbox max-length="LEN * 2"/>)").maxLength, 8);
    EXPECT_EQ(Read(R"(<textbox max-length="-1"/>)").maxLength, 0) << "a negative length is no limit";
    EXPECT_EQ(Read(R"(<textbox empty-text="HINT"/>)").emptyText, "Type here");
    // The three bytes are one character in UTF-8, so the length is counted in characters and the
    // code point is stored.
    EXPECT_EQ(Read("<textbox password-char=\"\xE2\x80\xA2\"/>").passwordChar, 0x2022u);
    EXPECT_EQ(Read(R"(<textbox data-type="limited-string"/>)").dataType, TextBox::kLimitedString);
    EXPECT_FALSE(Read(R"(<textbox return-starts-new-line="1"/>)").returnStartsNewLine)
        << "read only beside multiline";
    // It is the presence of multiline that counts, not its value: with "0" the second attribute is
    // still read.
    EXPECT_TRUE(Read(R"(<textbox multiline="0" return-starts-new-line="1"/>)").returnStartsNewLine);

    const UITest::Xml style(R"(<style data-type="hex" ellipsize="1" editable="0"/>)");
    // The map holds a bare pointer, so the style must live until the last Read that uses it. The
    // cast is needed because Root() gives a const node here.
    TextShared().mPredefinedStyles["s"] = const_cast<XmlTools::Node*>(style.Root());
    const TextBox::STextBoxAttribute styled = Read(R"(<textbox predefined-style="s" editable="1"/>)");
    // The data type and the ellipsis come from the style alone; editable is given in both places
    // with opposite values.
    EXPECT_EQ(styled.dataType, TextBox::kHexadecimal);
    EXPECT_TRUE(styled.ellipsize);
    EXPECT_TRUE(styled.editable) << "the element wins over its style";
}

TEST_F(TextBoxAttributesTest, TheTableAddsElevenEntriesThatReachTheBox)
{
    // The width of 60 pixels matters further down, where a longer text has to be shortened.
    auto box = Box(R"(<textbox editable="1" discrete-offset="3"/>)", 60);
    const JuceKelvoraLib::AttributesMap& table = box->GetAttributesMap();
    const std::vector<std::string>& names = table.GetNames();
    // "ellipsize" replaces the smart component's entry of that name, in its place.
    const std::vector<std::string> own(names.end() - std::min<std::ptrdiff_t>(10, names.size()), names.end());
    EXPECT_EQ(own, (std::vector<std::string>{"editable", "show-scrollbar", "highlight-color", "highlighted-text-color",
                                             "focused-border-color", "multiline", "return-starts-new-line",
                                             "immediate-text-update", "empty-text", "discrete-offset"}));
    // The getter is handed the box, so the value is read from the component itself and not from
    // the element's text.
    EXPECT_EQ(table.GetEntry("discrete-offset").mGetter(*box).ToIntValue(), 3);
    EXPECT_TRUE(table.GetEntry("editable").mGetter(*box).ToBool());

    juce::Component parent;
    // The parent does not take ownership; the box still belongs to the unique_ptr. In JUCE a
    // component counts as enabled only while its parents are too.
    parent.addChildComponent(*box);
    parent.setEnabled(false);
    EXPECT_FALSE(table.GetEntry("editable").mGetter(*box).ToBool()) << "a disabled parent makes it not editable";
    // Detached so that the disabled parent no longer affects the checks below.
    parent.removeChildComponent(box.get());

    // Switched on before the text is set, so the new text is shortened as it goes in.
    table.GetEntry("ellipsize").mSetter(*box, JuceKelvoraLib::AttributeValue(true));
    box->SetText("A text much wider than sixty pixels");
    EXPECT_TRUE(box->mTextShortened) << "the entry is the box's own ellipsis";
    table.GetEntry("editable").mSetter(*box, JuceKelvoraLib::AttributeValue(false));
    EXPECT_FALSE(box->IsEditable());
    // This and the colour below are checked on the inner editor, since an entry that only changed
    // the box's own record would not alter what the user sees.
    table.GetEntry("multiline").mSetter(*box, JuceKelvoraLib::AttributeValue(true));
    EXPECT_TRUE(box->mEditor.isMultiLine());
    table.GetEntry("highlight-color").mSetter(*box, JuceKelvoraLib::AttributeValue(juce::Colour(0xFF112233u)));
    EXPECT_EQ(box->mEditor.findColour(juce::TextEditor::highlightColourId).getARGB(), 0xFF112233u);
}
