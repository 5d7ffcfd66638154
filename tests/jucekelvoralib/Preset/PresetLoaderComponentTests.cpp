// The preset loader: its attributes, its signals, the click that opens the menu, its
// disabled look, the modified mark, and the faults its handlers must survive.

#include "PresetWidgetTestSupport.h"

#include "basictools/Exception.h"

namespace
{
using namespace PresetWidgetTest;

// Adds nothing to its base; the loaders, the presenter and the manager used below come from the
// shared widget support, and this type only gives the tests their own group.
class PresetLoaderComponentTest : public PresetWidgetFixture
{
};

TEST_F(PresetLoaderComponentTest, AttributesGiveModeMultiChildAndNameDisplay)
{
    // No attributes at all, which fixes the defaults: all modes, multi children shown, name
    // displayed.
    auto plain = Loader();
    EXPECT_EQ(plain->GetPopupMenu().GetMode(), PresetPopupMenu::kAllMode);
    EXPECT_TRUE(plain->GetPopupMenu().GetDisplayMultiChild());
    EXPECT_TRUE(plain->GetDisplayPresetName());
    EXPECT_EQ(plain->GetText(), "Sub");

    EXPECT_EQ(Loader("mode=\"single\"")->GetPopupMenu().GetMode(), PresetPopupMenu::kSingleMode);
    EXPECT_EQ(Loader("mode=\"multi\"")->GetPopupMenu().GetMode(), PresetPopupMenu::kMultiMode);
    // An unknown mode quietly becomes the default, unlike the malformed switch at the end of this
    // test, which throws.
    EXPECT_EQ(Loader("mode=\"foo\"")->GetPopupMenu().GetMode(), PresetPopupMenu::kAllMode);
    EXPECT_EQ(Loader("mode=\"Single\"")->GetPopupMenu().GetMode(), PresetPopupMenu::kAllMode) << "names are exact";
    EXPECT_FALSE(Loader("display-multi-child=\"0\"")->GetPopupMenu().GetDisplayMultiChild());

    auto hidden = Loader("display-preset-name=\"0\"");
    EXPECT_EQ(hidden->GetText(), "") << "the name is not shown";
    EXPECT_THROW(Loader("display-preset-name=\"yes\""), CException);
}

TEST_F(PresetLoaderComponentTest, AClickAnnouncesTheMenuThenOpensItOnlyWhenEnabled)
{
    auto loader = Loader();
    SignalRecorder opened(*loader, "PresetLoader_OpenPopup");
    juce::Component parent;
    parent.addAndMakeVisible(*loader);
    // The loader's own flag stays on; JUCE reports a component as disabled when any parent is, and
    // the click has to respect that.
    parent.setEnabled(false);
    loader->mouseDown(MouseOn(*loader));
    EXPECT_TRUE(opened.mTexts.empty());
    EXPECT_EQ(mPresenter->mShowCount, 0) << "a disabled parent disables the loader";

    parent.setEnabled(true);
    std::vector<std::string> order;
    JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(loader->GetSignal("PresetLoader_OpenPopup", entry));
    using Signal = JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_string>;
    // The entry holds the signal as an untyped value, and the cast throws if its real type is
    // another. The slot notes how often the menu had been shown when the signal arrived, so
    // "signal shows 0" means that the menu was not yet up.
    boost::any_cast<Signal*>(entry.object)->connect([&](const std::string&) {
        order.push_back("signal shows " + std::to_string(mPresenter->mShowCount));
    });
    loader->mouseDown(MouseOn(*loader));
    // One text in all: the click on the disabled loader sent none.
    EXPECT_EQ(opened.mTexts, std::vector<std::string>{"loader"});
    EXPECT_EQ(order, std::vector<std::string>{"signal shows 0"}) << "the signal comes before the menu";
    EXPECT_EQ(mPresenter->mShowCount, 1);
    // The parent does not own the loader, so the tie is cut before either is destroyed.
    parent.removeChildComponent(loader.get());
}

TEST_F(PresetLoaderComponentTest, HoverTellsTheNameWithTheSinglesLabelAndLeavingClearsIt)
{
    auto loader = Loader();
    SignalRecorder hovered(*loader, "CurrentPresetNameHovered");
    loader->mouseEnter(MouseOn(*loader));
    loader->GetPopupMenu().SetCurrentSingleIndex(1);
    // The name "Duo" is hovered with the single at index 1, whose label reads "Voice 2", giving
    // "Duo Voice 2". The plain "Sub" comes from the first hover, the empty text from leaving.
    loader->SetCurrentPreset({Preset("Banks", true, "Keys", "Duo", 13, 1), 1}, false);
    loader->mouseEnter(MouseOn(*loader));
    loader->mouseExit(MouseOn(*loader));
    EXPECT_EQ(hovered.mTexts, (std::vector<std::string>{"Sub", "Duo Voice 2", ""}));
}

TEST_F(PresetLoaderComponentTest, DisabledTheForegroundIsTheVeilAndEnabledItIsClear)
{
    auto loader = Loader();
    const juce::Colour veil(0xD4555555u);
    loader->setEnabled(false);
    EXPECT_EQ(loader->GetForegroundColour(), veil);
    loader->setEnabled(true);
    // White with alpha zero, which paints nothing.
    EXPECT_EQ(loader->GetForegroundColour(), juce::Colour(0x00FFFFFFu));

    // Painted: the veil darkens the disabled loader's white background.
    loader->SetBgColour(juce::Colours::white);
    loader->setEnabled(false);
    const juce::Image image = loader->createComponentSnapshot(loader->getLocalBounds());
    const juce::Colour pixel = image.getPixelAt(110, 10);
    // Alpha 0xD4 is about 0.83, so grey 0x55 over white gives roughly 0.83 * 85 + 0.17 * 255 =
    // 114, below the limit of 128. Without the veil the pixel would be 255, as the last check
    // shows.
    EXPECT_LT(pixel.getRed(), 0x80) << "the veil at alpha 0xd4 over white";
    loader->setEnabled(true);
    EXPECT_EQ(loader->createComponentSnapshot(loader->getLocalBounds()).getPixelAt(110, 10).getRed(), 0xFF);
}

TEST_F(PresetLoaderComponentTest, TheModifiedMarkIsAppendedOnce)
{
    struct SCase
    {
        const char* mText;
        bool mModified;
        const char* mShown;
    };
    // A text that already ends in the mark does not get a second one, and an empty text is first
    // filled with "Sub", the name a new loader shows.
    const SCase cases[] = {
        {"Sub", true, "Sub*"}, {"Sub*", true, "Sub*"}, {"Sub", false, "Sub"}, {"", true, "Sub*"}, {"", false, "Sub"},
    };
    for (const SCase& c : cases)
    {
        auto loader = Loader();
        loader->SetText(c.mText);
        // The manager is shared by all loaders of the test, so its state is set anew for each
        // case.
        mManager.State().mModified = c.mModified;
        loader->UpdateModifiedMark();
        EXPECT_EQ(loader->GetText(), c.mShown) << "'" << c.mText << "' modified " << c.mModified;
    }
    auto loader = Loader();
    mManager.State().mModified = true;
    loader->UpdateModifiedMark();
    loader->UpdateModifiedMark();
    EXPECT_EQ(loader->GetText(), "Sub*") << "a second call leaves it";

    auto hidden = Loader("display-preset-name=\"0\"");
    // The manager still says modified here, yet a loader that hides the name must not start to
    // show one, nor a lone mark.
    hidden->UpdateModifiedMark();
    EXPECT_EQ(hidden->GetText(), "");
}

TEST_F(PresetLoaderComponentTest, ANameThatIsNotUtf8IsShownWithReplacementCharacters)
{
    auto loader = Loader();
    // The byte E9 alone at the end is not valid UTF-8. The display gets U+FFFD, bytes EF BF BD, in
    // its place, while the stored identity stays as it was, so comparing it with the original name
    // still succeeds.
    loader->SetCurrentPreset({Preset("P", true, "Bass", "Caf\xE9"), 0}, false);
    EXPECT_EQ(loader->GetText(), "Caf\xEF\xBF\xBD");
    EXPECT_EQ(loader->GetPopupMenu().GetSelectedPreset().mId.mName, "Caf\xE9") << "the identity keeps its bytes";
}

TEST_F(PresetLoaderComponentTest, WithoutABrowserTheClickLogsOnceAndShowsNoMenu)
{
    auto loader = Loader();
    // Fills the entries first, so that finding them empty later proves they were cleared and not
    // merely never filled.
    loader->GetPopupMenu().ShowPopupMenu(0, false);
    ASSERT_FALSE(loader->GetPopupMenu().mEntries.empty());
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_NO_THROW(loader->mouseDown(MouseOn(*loader)));
    EXPECT_EQ(mPresenter->mShowCount, 0);
    EXPECT_TRUE(loader->GetPopupMenu().mEntries.empty()) << "no partial list is left";
    EXPECT_EQ(CountGui("error", "The preset Browser Controller hasn't been created yet"), 1);
    EXPECT_EQ(CountGui("error", "loader"), 1) << "the line names the loader";
}

// A browser whose database fails.
class FailingBrowser : public TableBrowser
{
public:
    std::vector<PresetDataId> CountPresetsQuery(int, uint32_t) override
    {
        // Thrown from the count query, in the middle of building the menu; the other queries are
        // inherited from TableBrowser.
        throw std::runtime_error("database is locked");
    }
};

TEST_F(PresetLoaderComponentTest, AFailingQueryIsLoggedAndLeavesNoEntries)
{
    auto loader = Loader();
    loader->GetPopupMenu().ShowPopupMenu(0, false);
    ASSERT_FALSE(loader->GetPopupMenu().mEntries.empty());
    // The manager takes ownership of the failing browser, which replaces the working one only
    // after a first menu has been filled.
    mManager.SetPresetBrowserController(std::make_unique<FailingBrowser>());
    // The exception has to be caught inside the click handler, since the caller of a mouse event
    // is not prepared for it.
    EXPECT_NO_THROW(loader->mouseDown(MouseOn(*loader)));
    EXPECT_TRUE(loader->GetPopupMenu().mEntries.empty()) << "the last menu's entries are gone with it";
    EXPECT_EQ(mPresenter->mShowCount, 0);
    EXPECT_EQ(CountGui("error", "database is locked"), 1);
}

TEST_F(PresetLoaderComponentTest, ALoaderDeletedBeforeTheAnswerAppliesNothing)
{
    auto loader = Loader();
    loader->mouseDown(MouseOn(*loader));
    ASSERT_EQ(mPresenter->mShowCount, 1);
    // The menu is open and its answer still pending when the loader goes away.
    loader.reset();
    // The late answer must not reach the deleted loader; that no "presetselected" notice is logged
    // shows that the choice was dropped.
    mPresenter->Choose(13);
    EXPECT_EQ(CountGui("notice", "presetselected"), 0);
}
} // namespace
