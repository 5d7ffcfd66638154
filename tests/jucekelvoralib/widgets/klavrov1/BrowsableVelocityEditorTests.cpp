// The velocity curve browser: its menu of factory and user curves, the current row, deletions
// through a row's glyph and the reopened menu, loads that fail, the save prompt and its
// confirmation, and a browser that goes before the answers come.
#include "KlavroCurveTestSupport.h"

#include "RecordingDialogPresenter.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/klavrov1/BrowsableVelocityEditor.h"
#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurvePopupItem.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetPopupItem.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace KlavroCurveTest
{
namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::BrowsableVelocityEditor;
using JuceKelvoraLib::VelocityCurvePopupItem;

// Runs a browser with a real editor and button, while recording presenters take the place of the
// menu and the dialogs. Open() clicks the button, which fills the recorded menu; Choose() answers
// it with a row's id, 0 meaning nothing chosen, and Ok() and Yes() answer the dialogs. The curves
// are real files in a temporary folder, so tests check the files as well as the browser's state.
class BrowserTest : public KlavroCurveFixture
{
protected:
    void SetUp() override
    {
        KlavroCurveFixture::SetUp();
        // Just paths: neither folder exists until a test creates it, and the menu depends on
        // whether the factory folder is there.
        mFolders.mFactory = mDir.Path() + "/bundle/Contents/Resources/vel_profiles/Factory";
        mFolders.mUser = mDir.Path() + "/data/resources/vel_profiles/User";
        // Comes after the folders are set, because Build() hands them to the browser.
        mBrowser = Build(true);
    }
    void TearDown() override
    {
        // The browser goes before the base clean-up, since its editor was given a pointer to the
        // fixture's builder.
        mBrowser.reset();
        KlavroCurveFixture::TearDown();
    }
    // With false the button gets a name the browser does not look for, and the final loading step
    // is left to the caller, who expects it to throw.
    std::unique_ptr<BrowsableVelocityEditor> Build(bool withButton)
    {
        auto browser = std::make_unique<BrowsableVelocityEditor>("Vb");
        browser->setBounds(0, 0, 400, 200);
        // The layout's children, owned by the browser as the builder gives them.
        mEditor = new DeprecatedVelocityCurveEditor("Vb Editor", false, false, 0, mBuilder.get(), Ids(Names(8)));
        mEditor->setBounds(0, 0, 400, 200);
        mEditor->UpdateAfterChildrenLoading();
        // From here on the browser owns the editor. The members mEditor and mButton just point
        // into the browser built last.
        browser->AddChildWithRelativeBounds(mEditor);
        browser->addAndMakeVisible(*mEditor);
        mButton = new JuceKelvoraLib::Button(withButton ? "Vb List Button" : "Vb Other", false);
        browser->AddChildWithRelativeBounds(mButton);
        browser->addAndMakeVisible(*mButton);
        // Folders, presenters and colours are given before the loading step, so the browser is
        // complete when it looks for its children.
        browser->SetFolders(mFolders);
        browser->SetMenuPresenter(mMenu);
        browser->SetDialogPresenter(mDialogs);
        browser->SetColours(juce::Colours::white, juce::Colour(0xFF336699u));
        if (withButton)
            browser->UpdateAfterChildrenLoading();
        return browser;
    }
    void Open() { mBrowser->onSmartComponentClicked(mButton, Event(*mButton, {1, 1})); }
    // Creates the missing folders too, so writing a factory curve also makes the factory folder
    // exist.
    static void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty text, not as an error.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A curve file of these (x, y) texts.
    static std::string Curve(const std::vector<std::pair<std::string, std::string>>& points)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>";
        for (const auto& [x, y] : points)
            text += "<velocity-curve-point x=\"" + x + "\" y=\"" + y + "\"/>";
        return text + "</rootnode>\n";
    }
    static std::string ThreePoints() { return Curve({{"0", "0"}, {"0.5", "0.75"}, {"1", "1"}}); }
    std::string Factory(const std::string& name) const { return mFolders.mFactory + "/" + name + ".vel"; }
    std::string User(const std::string& name) const { return mFolders.mUser + "/" + name + ".vel"; }
    // Finds the row in the menu shown last. Header, separator and "Save As" are not custom rows,
    // so their ids throw. Rows belong to one showing of the menu and must be looked up again after
    // it reopens.
    VelocityCurvePopupItem& Row(int id) const
    {
        for (const JuceKelvoraLib::SMenuItem& item : mMenu->mItems)
            if (item.mId == id && item.mKind == JuceKelvoraLib::SMenuItem::kCustom)
                return *dynamic_cast<VelocityCurvePopupItem*>(item.mCustomComponent);
        throw std::runtime_error("no row " + std::to_string(id));
    }
    // A press on the row, as the menu gives it, at x of a 200 x 52 row.
    void PressRow(int id, float x) const
    {
        VelocityCurvePopupItem& row = Row(id);
        // The zone for deleting depends on the row's width, so the row gets its size before the
        // press.
        row.setSize(200, 52);
        // The press alone deletes nothing: it marks what the choice of this row will mean, and
        // Choose() carries it out.
        row.mouseDown(Event(row, {x, 20.0f}, kLeft, {x, 20.0f}));
    }

    JuceKelvoraLib::VelocityCurveFiles::SFolders mFolders;
    // Held by the fixture as well as the browser, so a test can still answer a menu or dialog
    // after the browser is gone.
    std::shared_ptr<MenuTest::RecordingPresenter> mMenu = std::make_shared<MenuTest::RecordingPresenter>();
    std::shared_ptr<DialogTest::RecordingDialogPresenter> mDialogs =
        std::make_shared<DialogTest::RecordingDialogPresenter>();
    // Owned by the browser: once it is reset, this pointer and the next are not valid until
    // Build() sets them again.
    DeprecatedVelocityCurveEditor* mEditor = nullptr;
    JuceKelvoraLib::Button* mButton = nullptr;
    std::unique_ptr<BrowsableVelocityEditor> mBrowser;
};
} // namespace

TEST_F(BrowserTest, WithoutFactoryFolderTheMenuOffersOnlySaveAs)
{
    // A user curve exists, yet it is not listed: without the factory folder the menu shows no
    // curves at all.
    Write(User("Mine"), ThreePoints());
    Open();
    EXPECT_EQ(mMenu->mTarget, mButton);
    EXPECT_EQ(mMenu->Rows(), (std::vector<std::string>{"header Velocity Curve Presets", "separator", "1 Save As"}));
    // Ids count the rows that can be chosen. Header and separator have none, so "Save As" is 1
    // here and moves up by one with each curve listed.
    mMenu->Choose(1);
    ASSERT_EQ(mDialogs->mPromptCount, 1);
    const JuceKelvoraLib::SNamePrompt& prompt = mDialogs->mPrompt;
    EXPECT_EQ(prompt.mTitle, "Save current velocity curve");
    EXPECT_EQ(prompt.mMessage, "Please choose a new name \nfor this velocity curve");
    EXPECT_EQ(prompt.mFieldName, "velcurve");
    EXPECT_EQ(prompt.mMaxLength, 32);
    EXPECT_EQ(prompt.mWidth, 300);
    EXPECT_EQ(prompt.mHeight, 130);
    EXPECT_EQ(prompt.mText, "") << "nothing loaded yet";
}

TEST_F(BrowserTest, ALoadedCurveIsTheCurrentRowUntilAPointIsAdded)
{
    Write(Factory("Hard"), ThreePoints());
    Write(User("Mine"), Curve({{"0", "0.25"}, {"1", "1"}}));
    Open();
    // Factory curves come first and user curves after them, numbered on through both groups.
    EXPECT_EQ(mMenu->Rows(), (std::vector<std::string>{"header Velocity Curve Presets", "1 Hard custom",
                                                       "2 Mine custom", "separator", "3 Save As"}));
    // Item 0 is the header, so item 1 is the first curve.
    EXPECT_EQ(mMenu->mItems[1].mCustomHeight, 52);
    mMenu->Choose(1);
    EXPECT_EQ(mEditor->GetNormalisedPoints(),
              (DeprecatedVelocityCurveEditor::Points{{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}}));
    EXPECT_EQ(mBrowser->GetCurrentCurveName(), "Hard");

    Open();
    EXPECT_TRUE(Row(1).IsCurrent());
    EXPECT_FALSE(Row(2).IsCurrent());
    // The mark is a background derived from the second colour Build() passes to SetColours().
    EXPECT_EQ(Row(1).GetBackground(),
              JuceKelvoraLib::LocalPresetPopupItem::CurrentColour(juce::Colour(0xFF336699u)));
    mMenu->Choose(0);

    // Moves the middle one of the three loaded points by a few pixels, leaving their number as it
    // was.
    Drag(*mEditor->GetPoint(1), {3, 3});
    Open();
    EXPECT_TRUE(Row(1).IsCurrent()) << "a drag keeps the mark";
    mMenu->Choose(0);
    Click(*mEditor, 100, 100);
    Open();
    EXPECT_FALSE(Row(1).IsCurrent()) << "an added point takes it away";
    mMenu->Choose(3);
    // Only the mark in the menu is gone: the name of the loaded curve is still offered for saving.
    EXPECT_EQ(mDialogs->mPrompt.mText, "Hard");
}

TEST_F(BrowserTest, ThePressZoneOfAUserRowDeletesAndReopensTheMenu)
{
    Write(Factory("Hard"), ThreePoints());
    Write(User("Mine"), ThreePoints());
    Write(User("Soft"), Curve({{"0", "0.5"}, {"1", "1"}}));
    Open();
    // The row is 200 wide and the edge of the zone lies between 186.4 and 186.6, so the two
    // presses in this test fall just either side of it. The zone is narrower than the area the
    // glyph is drawn in, which starts at 180.
    PressRow(2, 186.6f);
    mMenu->Choose(2);
    EXPECT_FALSE(fs::exists(User("Mine")));
    // The browser shows the menu again by itself after a delete, with the rows read afresh.
    ASSERT_EQ(mMenu->mShowCount, 2);
    EXPECT_EQ(mMenu->Rows(), (std::vector<std::string>{"header Velocity Curve Presets", "1 Hard custom",
                                                       "2 Soft custom", "separator", "3 Save As"}));
    // "Soft" was row 3 and has moved up to 2, so the same id now means another file.
    PressRow(2, 186.4f);
    mMenu->Choose(2);
    EXPECT_TRUE(fs::exists(User("Soft")));
    EXPECT_EQ(mBrowser->GetCurrentCurveName(), "Soft") << "left of the zone: a load";

    Open();
    PressRow(1, 195.0f);
    mMenu->Choose(1);
    EXPECT_TRUE(fs::exists(Factory("Hard")));
    EXPECT_EQ(mBrowser->GetCurrentCurveName(), "Hard") << "a factory row has no zone";
}

TEST_F(BrowserTest, TwoDeletesThenSaveAsOpenThePrompt)
{
    // An empty factory folder is enough for the user curves to be listed.
    fs::create_directories(mFolders.mFactory);
    Write(User("A"), ThreePoints());
    Write(User("B"), ThreePoints());
    Open();
    PressRow(1, 190.0f);
    mMenu->Choose(1);
    // No Open() in between: the menu has reopened itself, and "B" has taken id 1 from the deleted
    // "A".
    PressRow(1, 190.0f);
    mMenu->Choose(1);
    EXPECT_EQ(mMenu->Rows(), (std::vector<std::string>{"header Velocity Curve Presets", "separator", "1 Save As"}));
    mMenu->Choose(1);
    EXPECT_EQ(mDialogs->mPromptCount, 1);
    EXPECT_FALSE(fs::exists(User("A")));
    EXPECT_FALSE(fs::exists(User("B")));
}

TEST_F(BrowserTest, ADeleteRequestTheMenuAnswersWithNothingDeletesNothing)
{
    fs::create_directories(mFolders.mFactory);
    Write(User("A"), ThreePoints());
    Open();
    PressRow(1, 190.0f);
    // The menu was closed without a choice, so the request made by the press must lapse.
    mMenu->Choose(0);
    EXPECT_TRUE(fs::exists(User("A")));
    // The menu reopens after a delete, and none took place.
    EXPECT_EQ(mMenu->mShowCount, 1);
    EXPECT_EQ(mDialogs->mPromptCount, 0);
}

TEST_F(BrowserTest, AFailedLoadClearsTheCurrentCurveAndKeepsThePoints)
{
    Write(Factory("Good"), ThreePoints());
    // An x that is no number. The first point is fine, so the editor must not take over part of a
    // curve before all of it has been read.
    Write(Factory("Letters"), Curve({{"0", "0"}, {"abc", "1"}}));
    // Nine points from x 0 to 1 in steps of 0.125, one more than the eight names the editor is
    // built with.
    std::vector<std::pair<std::string, std::string>> nine;
    for (int i = 0; i < 9; ++i)
        nine.emplace_back(std::to_string(i / 8.0), "0.5");
    Write(Factory("Many"), Curve(nine));
    Write(Factory("One"), Curve({{"0.5", "0.5"}}));
    for (const char* bad : {"Letters", "Many", "One"})
    {
        Open();
        // Loads "Good" anew in each round, because the failure in the round before has cleared the
        // current curve.
        mMenu->Choose(1);
        ASSERT_EQ(mBrowser->GetCurrentCurveName(), "Good");
        const DeprecatedVelocityCurveEditor::Points before = mEditor->GetNormalisedPoints();
        Open();
        // The rows are sorted by name: Good 1, Letters 2, Many 3, One 4.
        const int id = bad == std::string("Letters") ? 2 : bad == std::string("Many") ? 3 : 4;
        mMenu->Choose(id);
        EXPECT_EQ(mBrowser->GetCurrentCurveName(), "") << bad;
        EXPECT_EQ(mBrowser->GetCurrentCurveIndex(), -1) << bad;
        EXPECT_EQ(mEditor->GetNormalisedPoints(), before) << bad;
        // Each failure is reported once, with the path of the file concerned.
        EXPECT_EQ(CountContaining("description", Factory(bad)), 1) << bad;
        Open();
        // "Good" still supplies the points on show, but its row is no longer marked after the
        // failed load.
        EXPECT_FALSE(Row(1).IsCurrent()) << bad;
        mMenu->Choose(0);
    }
}

TEST_F(BrowserTest, TheSavePromptChecksTheNameAndAsksBeforeReplacing)
{
    fs::create_directories(mFolders.mFactory);
    Open();
    mMenu->Choose(1);
    // A slash is not among the allowed characters, so a name cannot lead into another folder.
    // False means the prompt stays open, with the reason in mProblem.
    EXPECT_FALSE(mDialogs->Ok("a/b"));
    EXPECT_EQ(mDialogs->mProblem, "Please use alphanumeric characters or any of ' _-.&(){}[]'");
    // The user folder is made by the first save that goes through, not by a refused name.
    EXPECT_FALSE(fs::exists(mFolders.mUser));
    ASSERT_TRUE(mDialogs->Ok("Mine"));
    const std::string first = Read(User("Mine"));
    EXPECT_NE(first.find("<velocity-curve-point x=\"1.000000\" y=\"1.000000\"/>"), std::string::npos) << first;
    EXPECT_EQ(mBrowser->GetCurrentCurveName(), "") << "a save loads nothing";

    // The middle of the 400 x 200 editor, so the new point is at 0.5, 0.5. The replaced file is
    // told by it below.
    Click(*mEditor, 200, 100);
    Open();
    // "Mine" now takes row 1, which makes "Save As" row 2.
    mMenu->Choose(2);
    // An existing name is accepted by the prompt, which closes; the question whether to replace it
    // comes in a dialog of its own.
    ASSERT_TRUE(mDialogs->Ok("Mine"));
    ASSERT_EQ(mDialogs->mConfirmCount, 1);
    EXPECT_EQ(mDialogs->mConfirmTitle, "Save current velocity curve");
    EXPECT_EQ(mDialogs->mConfirmMessage, "A velocity curve named Mine already exists. Replace it?");
    EXPECT_EQ(Read(User("Mine")), first) << "nothing replaced before the answer";
    mDialogs->Yes();
    EXPECT_NE(Read(User("Mine")), first);
    EXPECT_NE(Read(User("Mine")).find("x=\"0.500000\" y=\"0.500000\""), std::string::npos);
}

// "Replace" on a name whose file cannot be written (a folder stands where the file goes, which
// no user, root included, can overwrite with a file): the prompt comes back with the reason and
// the name, as a new name's failed save keeps it open.
TEST_F(BrowserTest, AFailedReplaceReopensThePromptWithTheReason)
{
    // Creates a folder named Mine.vel. It counts as an existing curve, so the browser asks before
    // replacing it and fails only in the write itself.
    fs::create_directories(User("Mine"));
    mBrowser->OpenSaveDialog();
    ASSERT_EQ(mDialogs->mPromptCount, 1);
    ASSERT_TRUE(mDialogs->Ok("Mine"));
    ASSERT_EQ(mDialogs->mConfirmCount, 1);
    mDialogs->Yes();
    ASSERT_EQ(mDialogs->mPromptCount, 2) << "the prompt is open again";
    // The reason takes the place of the usual message, since the first prompt has closed and can
    // no longer show a problem.
    EXPECT_EQ(mDialogs->mPrompt.mMessage, "The velocity curve could not be saved");
    EXPECT_EQ(mDialogs->mPrompt.mText, "Mine");
    EXPECT_TRUE(fs::is_directory(User("Mine"))) << "nothing replaced";
}

TEST_F(BrowserTest, ABrowserGoneBeforeTheAnswersIsLeftAlone)
{
    Write(Factory("Hard"), ThreePoints());
    Open();
    mBrowser.reset();
    // The menu outlives its browser here, and its answer must not reach the one destroyed.
    mMenu->Choose(1);
    mBrowser = Build(true);
    Open();
    // The factory curve is row 1, so 2 is "Save As".
    mMenu->Choose(2);
    ASSERT_EQ(mDialogs->mPromptCount, 1);
    mBrowser.reset();
    // True lets the prompt close, although nobody is left to save the curve.
    EXPECT_TRUE(mDialogs->Ok("Late"));
    EXPECT_FALSE(fs::exists(User("Late")));
}

TEST_F(BrowserTest, BothChildrenAreRequired)
{
    mBrowser.reset();
    auto browser = Build(false);
    // The child is looked for by the browser's own name with "List Button" after it, so a button
    // named "Vb Other" does not count.
    EXPECT_NE(Thrown([&] { browser->UpdateAfterChildrenLoading(); })
                  .find("BrowsableVelocityEditor : missing child Vb List Button"),
              std::string::npos);
}

TEST_F(BrowserTest, ARowShowsItsNameAndOnUserRowsTheGlyph)
{
    // The text area runs from 18 to 198 and so overlaps the glyph's, which starts at 180. A long
    // name can reach under the glyph.
    EXPECT_EQ(VelocityCurvePopupItem::TextArea(200, 52), juce::Rectangle<int>(18, 0, 180, 52));
    EXPECT_EQ(VelocityCurvePopupItem::GlyphArea(200, 52), juce::Rectangle<int>(180, 0, 20, 52));
    // The library's icon face, as the bundle ships it.
    JuceKelvoraLib::KFont::DeleteInstance();
    fs::create_directories(ResourceFile("fonts"));
    fs::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", ResourceFile("fonts/Kelvora.ttf"));
    // Without the icon face the glyph would be missing for another reason than the one tested, so
    // the test stops here.
    ASSERT_TRUE(JuceKelvoraLib::LocalPresetPopupItem::IconFont().has_value());
    VelocityCurvePopupItem::SLook look;
    look.mFont = juce::Font(20.0f);
    look.mTextColour = juce::Colours::white;
    look.mHighlightTextColour = juce::Colours::white;
    // True if any pixel in the columns from "from" up to, but not including, "to" is not fully
    // transparent.
    auto inked = [](const juce::Image& image, int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    return true;
        return false;
    };
    for (const bool user : {true, false})
    {
        // "Ab" is short enough to end well before x 180, so ink beyond that is the glyph's. The
        // row is not the current one, so no mark is drawn behind it.
        VelocityCurvePopupItem row("Ab", user, false, look, nullptr);
        row.setSize(200, 52);
        const juce::Image image = row.createComponentSnapshot(row.getLocalBounds(), true, 1.0f);
        EXPECT_FALSE(inked(image, 0, 18)) << "the text starts at x 18";
        EXPECT_TRUE(inked(image, 18, 60));
        EXPECT_EQ(inked(image, 180, 200), user) << user;
    }
    // Drops the font instance made from this test's files, so that later tests do not go on with
    // it.
    JuceKelvoraLib::KFont::DeleteInstance();
}
} // namespace KlavroCurveTest
