// The icon, type, image and bank panels: what each item shows, the subtype panels of the
// types, and the bank menu with its confirmation.

#include "SmartPanelTestSupport.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledBank.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledIcon.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledTypes.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledWithImage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace SmartPanelTest
{
namespace
{
// Tests the panels whose items carry something extra: an image file, a subtype panel, a picture
// above the name, or a context menu. The first tests read a panel, bind it to the fixture's
// categories and inspect the components that belong to an item, including when these are reused,
// hidden or replaced. The bank tests attach a panel to their own recording category and follow a
// click through the menu presenter and the confirmation popup to the deletion or the export
// signal. Panels are released before the objects they are attached to, and several tests depend on
// that order.
class SmartFilterVariantTest : public SmartPanelFixture
{
protected:
    // Encodes a small red image in memory and writes it out in binary. The stream is a temporary,
    // so the file is flushed and closed before the path is returned.
    std::string WritePngFile(const std::string& name)
    {
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        image.clear(image.getBounds(), juce::Colours::red);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        const std::string path = mDir.File(name);
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes.getData()),
                                                    static_cast<std::streamsize>(bytes.getDataSize()));
        return path;
    }
};

TEST_F(SmartFilterVariantTest, IconItemsLoadOnlyRegularFilesOfTheirName)
{
    const std::string png = WritePngFile("icon.png");
    const std::string fifo = mDir.File("pipe");
    // A pipe exists and has a name, yet opening it for reading can block until a writer comes, so
    // the check has to reject it by its type.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = mDir.File("huge.png");
    std::ofstream(huge).put('x');
    // Grows a one-byte file to one byte over the limit, which tests the size bound without writing
    // that much data.
    std::filesystem::resize_file(huge, SmartFilledIcon::kMaxImageBytes + 1);
    const std::string missing = mDir.File("missing.png");

    auto* panel = Read<SmartFilledIcon>(R"(item-h="20" elem-by-row="4")");
    panel->InitAfterAllGUILoaded(mRoot.get());
    std::vector<std::string> checked;
    // Wraps the real check and notes each path it is asked about; the order and number of these
    // calls are compared below.
    panel->SetFileCheck([&](const std::string& path) {
        checked.push_back(path);
        return SmartFilledIcon::IsLoadableImageFile(path);
    });
    const std::vector<std::string> names = {png, missing, fifo, huge};
    panel->FillWithNames(names, false, true);
    EXPECT_EQ(panel->GetItem(0)->GetBackgroundImagePath(), png);
    // Item 0 is the valid image. The absent path, the pipe and the oversized file each leave the
    // item without a background image.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_EQ(panel->GetItem(i)->GetBackgroundImagePath(), "") << names[i];
    EXPECT_EQ(checked, names);
    // Unchanged names cost no file access.
    panel->FillWithNames(names, false, true);
    EXPECT_EQ(checked, names);
}

TEST_F(SmartFilterVariantTest, ATypeItemGetsItsSubtypePanelOnceItHasATitle)
{
    constexpr const char* kTypes =
        R"(item-h="40" elem-by-row="1" padding="4" display-title-out-of-element="1" title-bounds="8,2,180,18")";
    auto* withTitles = Read<SmartFilledTypes>(kTypes, "Types Filter", 200);
    Bind({withTitles});
    EditableButton& bass = *withTitles->GetItem(0);
    // The subtype panel is looked up through the item by a name made of the panel's name, "
    // subtypes filter " and the type.
    auto* sub = dynamic_cast<SmartFilledComponent*>(bass.FindOptionalChild("Types Filter subtypes filter Bass", true));
    ASSERT_NE(sub, nullptr);
    // The item can find it, but its parent component is the whole panel, so its position below is
    // in the panel's coordinates.
    EXPECT_EQ(sub->getParentComponent(), withTitles);
    EXPECT_EQ(Texts(*sub), std::vector<std::string>{"Sub Bass"});
    EXPECT_EQ(sub->GetController(), &mController->Categories().GetSubtypesController());
    EXPECT_TRUE(sub->isVisible());
    const auto* title = bass.FindOptionalChild("Types Filter title Bass", false);
    ASSERT_NE(title, nullptr);
    // Under the title; its height then follows its own rows.
    EXPECT_EQ(sub->getPosition(), juce::Point<int>(title->getX(), bass.getY() + bass.getHeight() / 2 + 10));
    EXPECT_EQ(sub->getWidth(), bass.getWidth() - 65);
    EXPECT_FLOAT_EQ(sub->GetLayoutScale(), 1.0f);
    // One subtype panel per type, for Bass, Keys and Pad. The number is kept to show that later
    // updates register no further ones.
    const size_t registered = mController->Categories().GetSubtypesController().mTypeComponents.size();
    EXPECT_EQ(registered, 3u);

    // Later updates reuse it; a type that no longer matches hides it.
    Types().mAvailableValues = {"Keys", "Pad"};
    Types().UpdateViews();
    EXPECT_EQ(bass.FindOptionalChild("Types Filter subtypes filter Bass", true), sub);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(mController->Categories().GetSubtypesController().mTypeComponents.size(), registered);
    Types().mAvailableValues = {"Bass", "Keys", "Pad"};
    Types().UpdateViews();
    EXPECT_TRUE(sub->isVisible());

    // Without titles, never.
    mPanels.clear();
    // Destroying the types panel also has to take its subtype panels off the shared controller's
    // list, which would otherwise keep dangling entries.
    EXPECT_TRUE(mController->Categories().GetSubtypesController().mTypeComponents.empty());
    auto* plain = Read<SmartFilledTypes>(R"(item-h="40" elem-by-row="1")", "Types Filter", 200);
    Bind({plain});
    // Even an extra update creates no subtype panel, since the items have no title to place it
    // under.
    Types().UpdateViews();
    EXPECT_EQ(plain->GetItem(0)->FindOptionalChild("Types Filter subtypes filter Bass", true), nullptr);
}

TEST_F(SmartFilterVariantTest, ASubtypeChosenInsideATypeJoinsTheActiveFilters)
{
    auto* types = Read<SmartFilledTypes>(
        R"(item-h="40" elem-by-row="1" display-title-out-of-element="1" title-bounds="8,2,180,18")", "Types Filter",
        200);
    auto* chips = Read<SimpleFilledComponent>(R"(item-h="20")", "Active Filters");
    // The list of active filters is an ordinary panel that the view finds by name; it is entered
    // before the types are bound.
    mView.mPanels["Active Filters"] = chips;
    Bind({types});
    auto* sub = dynamic_cast<SmartFilledComponent*>(
        types->GetItem(0)->FindOptionalChild("Types Filter subtypes filter Bass", true));
    ASSERT_NE(sub, nullptr);
    // The click lands in the nested panel, passes through the subtypes category and must come out
    // as a name in the separate active filters panel.
    ClickItem(*sub->GetItem(0));
    EXPECT_EQ(sub->GetSelectedNames(), std::vector<std::string>{"Sub Bass"});
    EXPECT_EQ(Texts(*chips), std::vector<std::string>{"Sub Bass"});
}

TEST_F(SmartFilterVariantTest, ImageItemsShowTheirImageInASquareAboveTheName)
{
    const struct
    {
        const char* attributes;
        int corners;
        float radius;
    } cases[] = {{"", 0, 0.0f}, {R"(image-corner="8")", 1, 8.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        auto* panel = Read<SmartFilledWithImage>(
            std::string(R"(item-h="100" elem-by-row="3" padding="1" image-path="banks/" )") + c.attributes,
            "Packs Filter", 302);
        // Answers each lookup with a made-up path, so no image files are needed. It is set before
        // the binding, which fills the items.
        panel->SetImageLookup([](const std::string& file, std::string& path) {
            path = "/images/" + file;
            return true;
        });
        Bind({panel});
        EditableButton& item = *panel->GetItem(0);
        // Of the 302, two gaps of 1 leave 300 for three columns, 100 each; the square below is
        // worked out from this width.
        ASSERT_EQ(item.getWidth(), 100);
        const std::string name = item.GetFullText();
        DeclarativeUI::SmartComponent* image = item.FindOptionalChild("Packs Filter image " + name, false);
        ASSERT_NE(image, nullptr);
        // 15 is left free on each side of the 100 by 100 item, so the image measures 100 - 2 * 15
        // = 70. The item's own position is added because the image is a child of the panel.
        EXPECT_EQ(image->getBounds(), juce::Rectangle<int>(item.getX() + 15, item.getY() + 15, 70, 70));
        // The file asked for is image-path, the name and ".png", and the lookup puts "/images/" in
        // front of it.
        EXPECT_EQ(image->GetImagePath("bg-image"), "/images/banks/" + name + ".png");
        EXPECT_EQ(image->GetRoundedCorners(), static_cast<uint32_t>(c.corners));
        if (c.corners != 0)
            EXPECT_FLOAT_EQ(image->GetRoundedCornersSize(), c.radius);
        EXPECT_EQ(image->getParentComponent(), panel);

        // Another name in the item drops the old image.
        juce::Component::SafePointer<juce::Component> old(image);
        // The new name goes first so that item 0 itself changes its name, which must delete its
        // old image and make one called after Textures.
        Banks().mValues = {"Textures", "Basics", "Factory", "Mine"};
        Banks().mAvailableValues = {"Textures", "Basics", "Factory", "Mine"};
        Banks().UpdateViews();
        EXPECT_EQ(old, nullptr);
        EXPECT_NE(item.FindOptionalChild("Packs Filter image Textures", false), nullptr);
        mPanels.pop_back();
        // The qualified name calls the base class version directly, past any override in the
        // fixture's controller. It runs after the panel is gone.
        mController->PresetBrowserController::UpdateSmartFilledControllers(false);
    }
    // Numbers outside the accepted range are refused while the panel is being read, before any
    // item exists.
    EXPECT_THROW(Read<SmartFilledWithImage>(R"(item-h="20" image-horizontal-padding="-5")"), std::exception);
    EXPECT_THROW(Read<SmartFilledWithImage>(R"(item-h="20" image-corner="5000")"), std::exception);
}

// Takes the place of the real deletion: it notes the request and reports the outcome the test
// chose through mKeep.
class RecordingPacks : public PacksController
{
public:
    bool DeleteBank(const std::string& name, int32_t index) override
    {
        mDeleted.push_back(name + "," + std::to_string(index));
        // The kept names are handed over in the inherited field, and the result is true when there
        // are none; with Pad and Lead kept, it is false.
        mKeptByDeletion = mKeep;
        return mKeep.empty();
    }
    // Each entry is the name and the index, for example "Mine,-1".
    std::vector<std::string> mDeleted;
    // The presets the deletion leaves.
    std::vector<std::string> mKeep;
};

// Binds one bank panel to a packs category owned by the fixture in place of the controller's own,
// so deletions can be observed.
class BankMenuTest : public SmartFilterVariantTest
{
protected:
    void SetUp() override
    {
        SmartFilterVariantTest::SetUp();
        mController->setBrowserComponent(&mView);
        // The separate category borrows the controller's hooks, so its selections are reported to
        // the same place as those of the bound categories.
        mPacks.mHooks = &mController->HooksAs<ICategoryHooks>();
        mPacks.mValues = {"Basics", "Factory", "Mine"};
        mPacks.mAvailableValues = {"Basics", "Factory", "Mine"};
        mBank = Read<SmartFilledBank>(R"(item-h="60" elem-by-row="3")", "Packs Filter");
        mBank->SetMenuPresenter(mMenu);
        // The values are filled in above and the panel is attached before the interface is
        // declared loaded, so the items exist when a test starts.
        mPacks.AttachPanel(mBank, false);
        mBank->InitAfterAllGUILoaded(mRoot.get());
        mSignals.Listen(*mBank, "ExportPack");
    }
    void TearDown() override
    {
        // The panels belong to the base fixture, whose members outlive those declared here.
        // Without this they would still be around when mPacks is destroyed.
        mPanels.clear();
        SmartFilterVariantTest::TearDown();
    }

    EditableButton& Item(const std::string& bank)
    {
        for (size_t i = 0; i < mBank->GetNbItems(); ++i)
            if (mBank->GetItem(i)->GetFullText() == bank)
                return *mBank->GetItem(i);
        // Throwing makes a wrong name fail the test with a message, where a null item would crash
        // it.
        throw std::runtime_error("no item " + bank);
    }
    void RightClick(const std::string& bank)
    {
        EditableButton& item = Item(bank);
        // Calls the panel's click handler directly with the right button set, without sending real
        // mouse events.
        mBank->onSmartComponentClicked(&item, MouseOn(item, juce::ModifierKeys::rightButtonModifier));
    }
    static std::string Glyph(const SMenuItem& item)
    {
        // The cast yields null for an absent icon as well as for one that is not text, and both
        // come back as an empty string.
        const auto* text = dynamic_cast<const juce::DrawableText*>(item.mIcon.get());
        return text == nullptr ? std::string() : text->getText().toStdString();
    }
    void PressPopupButton(size_t index)
    {
        DeclarativeUI::SmartComponent& button = *mPopup->GetButton(index);
        // Releasing the mouse is enough to trigger the button. The index must be one the popup
        // has: 0 is Ok and 1 is Cancel in the questions below.
        button.mouseUp(MouseOn(button, juce::ModifierKeys::leftButtonModifier));
    }

    RecordingPacks mPacks;
    std::shared_ptr<MenuTest::RecordingPresenter> mMenu = std::make_shared<MenuTest::RecordingPresenter>();
    // Points into the panels held by the base fixture and owns nothing, so it dangles once these
    // are cleared.
    SmartFilledBank* mBank = nullptr;
    FilterPanelTest::SignalLog mSignals;
};

TEST_F(BankMenuTest, TheMenuOffersWhatTheBankAllows)
{
    // Both code points lie in Unicode's private use area and are converted to UTF-8, the form in
    // which Glyph returns an icon's text.
    const std::string bin = juce::String::charToString(0xEA0A).toStdString();
    const std::string tray = juce::String::charToString(0xEA1A).toStdString();
    // Three levels of permission: Factory gets no menu at all, Basics can be deleted, and Mine can
    // be deleted and exported.
    const struct
    {
        const char* bank;
        std::vector<std::string> rows;
        std::vector<std::string> glyphs;
    } cases[] = {
        {"Factory", {}, {}},
        {"Basics", {"1 Delete bank Basics"}, {bin}},
        {"Mine", {"1 Delete bank Mine", "2 Export bank Mine"}, {bin, tray}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bank);
        // No menu opens for a bank without entries, so rows left from an earlier round would
        // otherwise be read as its own.
        mMenu->mItems.clear();
        const int shows = mMenu->mShowCount;
        RightClick(c.bank);
        EXPECT_EQ(mMenu->mShowCount, shows + (c.rows.empty() ? 0 : 1));
        EXPECT_EQ(mMenu->Rows(), c.rows);
        std::vector<std::string> glyphs;
        for (const SMenuItem& item : mMenu->mItems)
            glyphs.push_back(Glyph(item));
        EXPECT_EQ(glyphs, c.glyphs);
        if (!c.rows.empty())
        {
            EXPECT_EQ(mMenu->mTarget, &Item(c.bank));
            EXPECT_EQ(mMenu->mOptions.mMinimumWidth, Item(c.bank).getWidth());
        }
        // 0 is JUCE's result for a menu closed without a choice, so the round ends with no entry
        // carried out.
        mMenu->Choose(0);
    }
    EXPECT_TRUE(mPacks.mSelectedValues.empty()) << "a right-click selects nothing";
}

TEST_F(BankMenuTest, ALeftClickSelectsAfterHidingTheDescription)
{
    ClickItem(Item("Mine"));
    // The click must take away the description popup once, besides selecting the bank and opening
    // no menu.
    EXPECT_EQ(mView.mHides, 1);
    EXPECT_EQ(Sorted(mPacks.mSelectedValues), std::vector<std::string>{"Mine"});
    EXPECT_EQ(mMenu->mShowCount, 0);
}

TEST_F(BankMenuTest, ACtrlClickOpensTheSameMenuAsTheRightButtonAndAPlainClickSelects)
{
    // Joining two flags with | gives an int, hence the cast back to the enumeration. The first two
    // rows expect the same menu and no selection; the plain click expects the reverse.
    const struct
    {
        const char* what;
        juce::ModifierKeys::Flags mods;
        std::vector<std::string> rows;
        std::vector<std::string> selected;
    } cases[] = {
        {"right button", juce::ModifierKeys::rightButtonModifier, {"1 Delete bank Mine", "2 Export bank Mine"}, {}},
        {"Ctrl+left", static_cast<juce::ModifierKeys::Flags>(juce::ModifierKeys::leftButtonModifier |
                                                             juce::ModifierKeys::ctrlModifier),
         {"1 Delete bank Mine", "2 Export bank Mine"}, {}},
        {"plain left", juce::ModifierKeys::leftButtonModifier, {}, {"Mine"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mMenu->mItems.clear();
        // The category lives through all the cases, so a selection from one would show up in the
        // next.
        mPacks.mSelectedValues.clear();
        const int shows = mMenu->mShowCount;
        EditableButton& item = Item("Mine");
        mBank->onSmartComponentClicked(&item, MouseOn(item, c.mods));
        EXPECT_EQ(mMenu->mShowCount, shows + (c.rows.empty() ? 0 : 1));
        EXPECT_EQ(mMenu->Rows(), c.rows);
        EXPECT_EQ(Sorted(mPacks.mSelectedValues), c.selected);
        mMenu->Choose(0);
    }
}

TEST_F(BankMenuTest, ExportEmitsTheBankName)
{
    RightClick("Mine");
    mMenu->Choose(SmartFilledBank::kExportEntry);
    EXPECT_EQ(mSignals.Take(), std::vector<std::string>{"ExportPack:Mine"});
    // The log line is searched by the item's component name, which is a different property from
    // the text it displays.
    EXPECT_FALSE(Lines("Right-Click - Export " + Item("Mine").getName().toStdString()).empty());
}

TEST_F(BankMenuTest, DeleteAsksFirstAndDeletesTheBankNamedInTheQuestion)
{
    RightClick("Mine");
    mMenu->Choose(SmartFilledBank::kDeleteEntry);
    EXPECT_FALSE(Lines("Right-Click - Delete " + Item("Mine").getName().toStdString()).empty());
    EXPECT_EQ(mPopup->GetTitleText(), "Delete");
    EXPECT_EQ(mPopup->GetMessageText(), "Are you sure you want to delete bank Mine ? This will delete any presets "
                                        "it contains. This process cannot be undone.");
    // The popup has room for a third button, which must stay hidden for a question with two
    // answers.
    EXPECT_FALSE(mPopup->GetButton(2)->isVisible()) << "two buttons show";
    EXPECT_EQ(mPopup->GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(mPopup->GetButton(1)->GetText(), "Cancel");
    EXPECT_TRUE(mPopup->isVisible());

    // Cancel comes first: it closes the popup and must leave the list of deletions empty before
    // the question is asked again.
    PressPopupButton(1);
    EXPECT_TRUE(mPacks.mDeleted.empty());
    EXPECT_FALSE(mPopup->isVisible());

    RightClick("Mine");
    mMenu->Choose(SmartFilledBank::kDeleteEntry);
    // Another bank is selected while the question is open. Ok must still delete Mine, the bank in
    // the text, and not the current selection.
    ClickItem(Item("Basics"));
    PressPopupButton(0);
    EXPECT_EQ(mPacks.mDeleted, std::vector<std::string>{"Mine,-1"});
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(BankMenuTest, ADeletionThatLeavesPresetsNamesThemAndWhatStays)
{
    // Two names kept make DeleteBank return false, and the panel then has to turn them into the
    // second message.
    mPacks.mKeep = {"Pad", "Lead"};
    RightClick("Mine");
    mMenu->Choose(SmartFilledBank::kDeleteEntry);
    PressPopupButton(0);
    EXPECT_EQ(mPacks.mDeleted, std::vector<std::string>{"Mine,-1"});
    // After Ok the popup is open once more, now with the report; asserted because the message
    // checks mean nothing on a closed popup.
    ASSERT_TRUE(mPopup->isVisible());
    // The kept presets are quoted and joined by commas in the order in which the category listed
    // them.
    EXPECT_EQ(mPopup->GetMessageText(),
              "The bank Mine is not deleted: the presets \"Pad\", \"Lead\" could not be deleted (the preset library "
              "is busy or could not be written).\nThey, the bank's description and its shared folder are left as "
              "they were.");
    PressPopupButton(0);
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(BankMenuTest, OkAfterThePanelWentDoesNothing)
{
    RightClick("Mine");
    mMenu->Choose(SmartFilledBank::kDeleteEntry);
    // The popup is still open when the panel is destroyed, so the action behind Ok outlives the
    // panel it was made for and has to notice that.
    mPanels.clear();
    // Cleared because the panel it pointed to has just been destroyed.
    mBank = nullptr;
    PressPopupButton(0);
    EXPECT_TRUE(mPacks.mDeleted.empty());
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(BankMenuTest, WithoutItsDeletionABankStaysAndTheLogNamesIt)
{
    // Used as it is, with no override of DeleteBank: the base version refuses by returning false
    // and logs the bank's name.
    PacksController plain;
    EXPECT_FALSE(plain.DeleteBank("Mine", -1));
    EXPECT_FALSE(Lines("Mine").empty());
}

TEST_F(BankMenuTest, AFailingDeletionIsLoggedAndTheGuiGoesOn)
{
    // Fails in the deletion itself, so the exception rises through the popup's button and has to
    // be caught and logged on the way.
    class ThrowingPacks : public PacksController
    {
    public:
        bool DeleteBank(const std::string& /*name*/, int32_t /*index*/) override
        {
            throw std::runtime_error("disk gone");
        }
    } throwing;
    throwing.mValues = mPacks.mValues;
    throwing.mAvailableValues = mPacks.mAvailableValues;
    // Detached from the recording category before it is attached to the throwing one, so a single
    // category answers for the panel.
    mPacks.DetachPanel(mBank);
    throwing.AttachPanel(mBank, false);
    RightClick("Mine");
    mMenu->Choose(SmartFilledBank::kDeleteEntry);
    EXPECT_NO_THROW(PressPopupButton(0));
    EXPECT_FALSE(Lines("disk gone").empty());
    // The throwing category is a local and ends with this body, before TearDown runs, so the panel
    // attached to it has to go first.
    mPanels.clear();
}
} // namespace
} // namespace SmartPanelTest
