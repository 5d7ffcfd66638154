// What a user reads in the product's editor, at each of its sizes, read whole: the header's
// message line over every knob a macro drives and over every control with a help, each
// factory preset's name, type and designer and a user's first sound in the browser's list,
// the types, the way back from the demo playlists, a long shape name and the About panel's
// labels. Each row is a box and the text a user reads there; the row's painted ink lies in
// the box and spans, across and down, what that text spans whole in the font it is drawn in.

#include "ProductMacroFixture.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowser.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesModulation.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// A box and the text a user reads there: the box in the canvas's pixels, the canvas the
// component whose painting holds it.
struct STextRow
{
    std::string mWhat;
    juce::Component* mCanvas = nullptr;
    juce::Rectangle<int> mBox;
    juce::String mText;
    juce::Font mFont;
};

int Contrast(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
           std::abs(a.getBlue() - b.getBlue());
}

// The bounds of the area's ink: its pixels that stand out from its background, its commonest
// colour (black where that is see-through), by at least half of the strongest contrast in it.
// Pixels are taken as shown over that background: a rounded corner is none. Empty where
// nothing stands out.
juce::Rectangle<int> InkBounds(const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection(image.getBounds());
    std::map<uint32_t, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt(x, y).getARGB()];
    const auto commonest =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const juce::Colour background = commonest == counts.end() || !juce::Colour(commonest->first).isOpaque()
                                        ? juce::Colours::black
                                        : juce::Colour(commonest->first);
    const auto contrast = [&](int x, int y) {
        return Contrast(background.overlaidWith(image.getPixelAt(x, y)), background);
    };
    int strongest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            strongest = std::max(strongest, contrast(x, y));
    if (strongest < 90)
        return {};
    int left = area.getRight(), top = area.getBottom(), right = area.getX(), bottom = area.getY();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (2 * contrast(x, y) >= strongest)
            {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right > left ? juce::Rectangle<int>(left, top, right - left, bottom - top) : juce::Rectangle<int>();
}

// The ink of the whole text in that font, alone on one line.
juce::Rectangle<int> WholeTextInk(const juce::Font& font, const juce::String& text)
{
    const int margin = 8;
    const int width = static_cast<int>(std::ceil(font.getStringWidthFloat(text))) + 2 * margin;
    const int height = static_cast<int>(std::ceil(font.getHeight())) + 2 * margin;
    juce::Image image(juce::Image::ARGB, width, height, true);
    {
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::black);
        graphics.setColour(juce::Colours::white);
        graphics.setFont(font);
        graphics.drawSingleLineText(text, margin, margin + static_cast<int>(std::round(font.getAscent())));
    }
    return InkBounds(image, image.getBounds());
}

// The component's whole box shows inside each of its parents up to the top.
bool ShownWhole(juce::Component& component)
{
    for (juce::Component* child = &component; child->getParentComponent() != nullptr;
         child = child->getParentComponent())
        if (!child->getParentComponent()->getLocalBounds().contains(child->getBounds()))
            return false;
    return true;
}

// The row's ink, painted now, in its box and as wide and as high as the whole text's.
void ExpectWholeInBox(const STextRow& row)
{
    SCOPED_TRACE(row.mWhat + ": \"" + row.mText.toStdString() + "\"");
    ASSERT_NE(row.mCanvas, nullptr);
    ASSERT_TRUE(row.mText.isNotEmpty());
    const juce::Image image = row.mCanvas->createComponentSnapshot(row.mCanvas->getLocalBounds(), true, 1.0f);
    const juce::Rectangle<int> ink = InkBounds(image, row.mBox);
    const juce::Rectangle<int> whole = WholeTextInk(row.mFont, row.mText);
    ASSERT_FALSE(ink.isEmpty()) << "no ink in " << row.mBox.toString();
    EXPECT_TRUE(row.mBox.contains(ink)) << ink.toString() << " in " << row.mBox.toString();
    EXPECT_NEAR(ink.getWidth(), whole.getWidth(), 2) << "the ink " << ink.toString() << ", the whole text "
                                                     << whole.toString() << " in a box " << row.mBox.toString();
    EXPECT_NEAR(ink.getHeight(), whole.getHeight(), 2) << "the ink " << ink.toString() << ", the whole text "
                                                       << whole.toString();
}

// A component's own text in its own box, which must show whole in its parents.
STextRow OwnText(const std::string& what, SmartComponent& component, const std::string& text)
{
    EXPECT_TRUE(ShownWhole(component)) << what << " at " << component.getBounds().toString() << " in "
                                       << component.getParentComponent()->getLocalBounds().toString();
    return {what, &component, component.getLocalBounds(), juce::String::fromUTF8(text.c_str()), component.GetFont()};
}

// The id of the menu's row of that text.
int RowId(const MenuTest::RecordingPresenter& menus, const std::string& text)
{
    for (const JuceKelvoraLib::SMenuItem& item : menus.mItems)
        if (item.mText == text && item.mKind != JuceKelvoraLib::SMenuItem::kSectionHeader)
            return item.mId;
    return 0;
}

// With the macros the bundle installs.
class ProductTextsWholeTest : public ProductLayoutSupport::ProductMacroFixture
{
protected:
    void SetUp() override
    {
        ProductMacroFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            return !Browser().UpdateTask().HasUpdateTask() && !Browser().AreInitialListsPending();
        })) << "the first start's scan";
        mMessages = mBuilder->GetMessageManager();
        ASSERT_NE(mMessages, nullptr);
    }

    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(
            *mController->GetPresetManager()->GetUnpreparedPresetBrowserController());
    }
    SmartComponent* Find(const std::string& name) { return mBuilder->FindComponent(name); }
    static void Click(SmartComponent& component)
    {
        ProductLayoutSupport::ClickWith(component, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }
    JuceKelvoraLib::DeclarativeUI::SShared& Shared() { return mBuilder->GetShared(); }

    static juce::MouseEvent PointerOn(juce::Component& component)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> at(2.0f, 2.0f);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 0.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1, false);
    }

    // A user's first sound saved from "Default" through the toolbar's save popup.
    void SaveFirstSound()
    {
        Click(*Find("Toolbar_Save"));
        auto& popup = dynamic_cast<JuceKelvoraLib::PresetSavePopup&>(*Find("PresetSavePopup"));
        ASSERT_TRUE(popup.isVisible());
        popup.GetNameEditor()->SetText(kFirstSound);
        popup.GetAuthorEditor()->SetText(kUser);
        Click(*popup.GetOkButton());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
        ASSERT_FALSE(popup.isVisible());
    }

    // A user's shape of that name saved through the shape box's "Save As".
    void SaveShape(const std::string& name)
    {
        auto* browser = dynamic_cast<JuceKelvoraLib::LocalPresetComboboxBrowser*>(Find("Envelope_Presets"));
        auto* field = dynamic_cast<JuceKelvoraLib::TextBox*>(Find("Save LocalPreset Name Editor"));
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(field, nullptr);
        auto menus = std::make_shared<MenuTest::RecordingPresenter>();
        browser->SetMenuPresenter(menus);
        browser->OpenMenu();
        menus->Choose(RowId(*menus, "Save As"));
        field->mEditor.setText(name, true);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return field->GetText() == name; }));
        Click(*Find("LocalPreset Save Buttons Ok"));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return browser->GetPresetName() == name; }))
            << browser->GetPresetName();
    }

    // The header's line while the pointer rests on the component: its row, the message as the
    // managers composed it and as the line shows it.
    STextRow Hover(const std::string& what, SmartComponent& component, std::string& message)
    {
        component.mouseEnter(PointerOn(component));
        JuceKelvoraLib::MessageLine& line = mMessages->GetNotification();
        message = line.GetText();
        EXPECT_TRUE(ShownWhole(line)) << line.getBounds().toString();
        return {what, &line, line.getLocalBounds(), line.GetShownText(), line.GetFont()};
    }
    void Leave(SmartComponent& component) { component.mouseExit(PointerOn(component)); }

    // The macros' names as their cells show them.
    std::vector<std::string> MacroNames()
    {
        std::vector<std::string> names;
        for (int macro = 1; macro <= 4; ++macro)
            names.push_back(Find("Selector_Macro " + std::to_string(macro))->GetText());
        return names;
    }

    static constexpr const char* kFirstSound = "My First Sound";
    static constexpr const char* kUser = "Alex";
    JuceKelvoraLib::MessageManager* mMessages = nullptr;
};

TEST_F(ProductTextsWholeTest, EveryTextAUserReadsShowsWholeInItsBoxAtEverySize)
{
    ASSERT_NO_FATAL_FAILURE(SaveFirstSound());
    ASSERT_NO_FATAL_FAILURE(SaveShape("My Long Shape"));
    Click(*Find("Browse"));
    ASSERT_TRUE(Find("Preset Browser")->isVisible());
    auto* list = dynamic_cast<JuceKelvoraLib::PresetBrowserResultList*>(Find("PRL Body"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        return std::any_of(list->mRows.begin(), list->mRows.end(),
                           [](const JuceKelvoraLib::SBrowserRow& row) { return row.GetText(0) == kFirstSound; });
    })) << "the saved sound's row";
    auto* types = dynamic_cast<JuceKelvoraLib::SimpleFilledComponent*>(Find("Types Filter"));
    ASSERT_NE(types, nullptr);
    ASSERT_GT(types->GetNbItems(), 10u);
    const std::vector<std::string> macros = MacroNames();
    const std::regex internal("Macro ?[0-9]");

    for (const auto& resolution : Shared().mResolutions)
    {
        SCOPED_TRACE(resolution.mName);
        mBuilder->SetResolution(resolution.mName);
        ASSERT_TRUE(TestWaits::PumpQueued());

        // The line over each knob a macro drives: its "Name: value", then its macro's share
        // by the macro's name, whole.
        int driven = 0;
        for (const auto& [name, component] : Shared().mComponents)
        {
            auto* range = dynamic_cast<JuceKelvoraLib::WithModulationDisplay*>(component);
            if (range == nullptr || !range->HasModulation() || range->GetModBaseParamIdx() < 0)
                continue;
            ++driven;
            std::string message;
            const STextRow row = Hover(name, *component, message);
            const std::string parameter = name.substr(name.find('_') + 1);
            EXPECT_EQ(message.rfind(parameter + ": ", 0), 0u) << message;
            EXPECT_TRUE(std::any_of(macros.begin(), macros.end(),
                                    [&](const std::string& macro) {
                                        return message.find(", " + macro + ": ") != std::string::npos;
                                    }))
                << message << ": the share by its macro's name";
            EXPECT_FALSE(std::regex_search(message, internal)) << message;
            EXPECT_EQ(row.mText.toStdString(), message) << "whole";
            ExpectWholeInBox(row);
            Leave(*component);
        }
        EXPECT_EQ(driven, 8) << "the default macros drive eight knobs";

        // Each help: whole, or its start up to an ellipsis after the control's "Name: value".
        for (const auto& [name, component] : Shared().mComponents)
        {
            // A field's tooltip is its own content, no help.
            if (component == nullptr || component->GetTooltipText().empty() ||
                dynamic_cast<JuceKelvoraLib::TextBox*>(component) != nullptr)
                continue;
            std::string message;
            const STextRow row = Hover(name, *component, message);
            const std::string shown = row.mText.toStdString();
            const std::string ellipsis = "\xE2\x80\xA6";
            EXPECT_FALSE(message.empty()) << name;
            if (shown != message)
            {
                ASSERT_GT(shown.size(), ellipsis.size()) << name << ": " << message;
                EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << message;
                EXPECT_EQ(message.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u) << message;
                const size_t help = message.find(component->GetTooltipText());
                EXPECT_LE(std::min(help, message.size()), shown.size()) << message << ": its head cut";
            }
            EXPECT_FALSE(std::regex_search(message, internal)) << message;
            if (!message.empty())
                ExpectWholeInBox(row);
            Leave(*component);
        }

        // Every row of the list: the presets' names, types and designers, the user's sound.
        ASSERT_GE(list->mRows.size(), 50u);
        const auto& columns = list->GetColumns();
        ASSERT_EQ(columns.size(), 3u);
        for (int row = 0; row < static_cast<int>(list->mRows.size()); ++row)
        {
            const JuceKelvoraLib::SBrowserRow& record = list->mRows[static_cast<size_t>(row)];
            if (record.GetText(0) == kFirstSound)
                EXPECT_EQ(record.GetText(2), kUser) << "the third column names the designer";
            for (size_t column = 0; column < columns.size(); ++column)
            {
                const juce::Rectangle<int> cell(columns[column].mX, list->GetRowY(row), columns[column].mWidth,
                                                list->GetRowHeight());
                ExpectWholeInBox({"row " + std::to_string(row) + " column " + std::to_string(column), list, cell,
                                  juce::String::fromUTF8(record.GetText(column).c_str()), list->GetRowFont()});
            }
        }

        // The types, every one in its row of the filter column.
        for (size_t item = 0; item < types->GetNbItems(); ++item)
        {
            JuceKelvoraLib::EditableButton& type = *types->GetItem(item);
            ExpectWholeInBox(OwnText("type", type, type.GetFullText()));
        }

        SmartComponent& leave = *Find("Leave Demo Project Button");
        ExpectWholeInBox(OwnText("the demo's way back", leave, "Leave demo"));
        EXPECT_EQ(leave.GetText(), "Leave demo");

        SmartComponent& shape = *Find("Envelope_Presets");
        ExpectWholeInBox(OwnText("the shape", shape, "My Long Shape"));

        // The About panel's labels: texts a user reads, not the raw build fields.
        for (const char* label : {"AboutPanel_Name", "AboutPanel_Version", "AboutPanel_BuildArch", "AboutPanel_BuildTime"})
        {
            SmartComponent& about = *Find(label);
            const std::string text = about.GetText();
            EXPECT_NE(text, "64") << label;
            EXPECT_EQ(text.find("_DEVBUILD"), std::string::npos) << label;
            ExpectWholeInBox(OwnText(label, about, text));
        }
    }
}
} // namespace
#endif
