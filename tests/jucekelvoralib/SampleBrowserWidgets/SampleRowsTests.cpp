// The rows of the sample lists: their remove button and logo, the hover that shows the
// button, the confirmation popup that guards a removal, and selection by click, by name and
// by path with the colours it gives.
#include "SampleListsTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/LookAndFeel/KFont.h"

using namespace SampleListsSupport;
using TestWaits::PumpQueued;

namespace
{
// The value is read through the getter registered for the attribute, so it is the colour the
// component holds now and not the text the layout was given.
juce::Colour Property(const SmartComponent& component, const char* name)
{
    return component.GetAttributesMap().GetEntry(name).mGetter(component).ToColourValue();
}

// These four values repeat the colours written in kColours, and a change to one side needs the
// same change to the other. The idle and the selected colour must differ, because the selection is
// recognised by colour.
constexpr juce::uint32 kText = 0xFFEEEEEEu;
constexpr juce::uint32 kSelectedText = 0xFF00FF00u;
constexpr juce::uint32 kBorder = 0xFF0000FFu;
constexpr juce::uint32 kSelectedBorder = 0xFFFF0000u;
const char* const kColours = R"(text-color="0xFFEEEEEE" text-color-selected="0xFF00FF00" border-color="0xFF0000FF" )"
                             R"(border-color-selected="0xFFFF0000")";

class SampleRowsTest : public ListFixture
{
protected:
    // Factory {Basic, Pads}, User {Alpha} and the default bank My Bank, in one list.
    SampleBankList& AllBanks()
    {
        MakeFolders("Factory", {"Basic", "Pads"});
        MakeFolders("User", {"Alpha"});
        // ASSERT_TRUE needs a function that returns void, so a helper that returns a reference
        // uses EXPECT_TRUE, and the steps below run even after a failed build.
        EXPECT_TRUE(BuildBankList()) << Error();
        SampleBankList& list = SetUpBanks(true, true);
        list.SetFolder(mSamples, false, false, false);
        return list;
    }
    SampleList& Kicks(const std::string& attributes = kColours)
    {
        // Three of the names share the part before their first dot, which is what the selection by
        // name depends on. With the last SetFolder flag true the list also gets a "None" row, so
        // these four files give five rows.
        mBank = MakeFiles("User/Kicks", {"a.wav", "a.b.wav", "a.c.wav", "kick.v2.wav"});
        EXPECT_TRUE(BuildSampleList(attributes)) << Error();
        SampleList& list = SetUpSamples();
        list.SetFolder(mBank, false, false, true);
        return list;
    }
    // Gives the first row with this component name, or nullptr. Callers dereference the result at
    // once, so the name must exist. A sample row is named by its full path, a bank row by its
    // folder name, and the empty choice by "None".
    SampleBrowserItem* Row(const SampleBrowserList& list, const std::string& name) const
    {
        for (size_t i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i)->getName().toStdString() == name)
                return list.GetItem(i);
        return nullptr;
    }
    // Judges by the painted text colour and not by mSelectedIndex, so it also finds several rows
    // painted as selected at once. After a layout pass the text is idle again, and this gives an
    // empty list although the index still stands.
    std::vector<int64_t> SelectedRows(const SampleBrowserList& list) const
    {
        std::vector<int64_t> rows;
        for (size_t i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i)->GetEnabledTextColour() == list.GetItemStyle().selectedTextColour)
                rows.push_back(static_cast<int64_t>(i));
        return rows;
    }

    std::string mBank;
};
} // namespace

TEST_F(SampleRowsTest, LockedRowsShowTheLogoAndOnlyTheSoundDesignModeMakesThemRemovable)
{
    for (const bool soundDesign : {false, true})
    {
        Fresh();
        // The mode is set before AllBanks makes the rows, since it decides whether a locked row
        // gets a remove button at all: the pointer is null without it, not merely a hidden button.
        SoundDesignMode(soundDesign);
        SampleBankList& list = AllBanks();
        ASSERT_EQ(Names(list), (std::vector<std::string>{"Basic", "Pads", "My Bank", "Alpha"}));
        const SampleBrowserItem& factory = *list.GetItem(0);
        ASSERT_NE(factory.GetLogo(), nullptr);
        EXPECT_EQ(factory.GetLogo()->GetText(), SampleBrowserItem::kLogoGlyph);
        EXPECT_TRUE(factory.GetLogo()->isVisible());
        EXPECT_EQ(factory.GetLogo()->getBounds(), juce::Rectangle<int>(0, 0, 51, 51));
        EXPECT_EQ(factory.GetRemoveButton() != nullptr, soundDesign);
        EXPECT_EQ(list.GetItem(2)->GetLogo(), nullptr) << "the default user bank is locked without a logo";
        EXPECT_EQ(list.GetItem(2)->GetRemoveButton() != nullptr, soundDesign);

        // A user bank can be removed in either mode, so the checks from here on expect the same in
        // both passes.
        const SampleBrowserItem& user = *list.GetItem(3);
        EXPECT_EQ(user.GetLogo(), nullptr);
        const Button* remove = user.GetRemoveButton();
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->getName().toStdString(), "Alpha_Remove");
        EXPECT_EQ(remove->GetText(), SampleBrowserItem::kRemoveGlyph);
        EXPECT_FALSE(remove->IsToggle());
        EXPECT_TRUE(remove->GetSkipAlphaHitTest()) << "the whole square takes clicks";
        EXPECT_FALSE(remove->isVisible()) << "until the pointer comes";
        // The button is a square of 51 at the right end of the row: it starts at 274 - 51 = 223
        // and ends at 274.
        EXPECT_EQ(remove->getBounds(), juce::Rectangle<int>(274 - 51, 0, 51, 51));
    }
}

TEST_F(SampleRowsTest, TheRemoveButtonShowsWhileThePointerIsOverTheRowOrItsButton)
{
    SampleBankList& list = AllBanks();
    SampleBrowserItem& row = *Row(list, "Alpha");
    Button& remove = *row.GetRemoveButton();
    auto& group = row.GetGroupListener();

    group.mouseEnter(EventOn(row));
    // The visibility is checked only after the queued messages have run, here and after the later
    // moves.
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(remove.isVisible());
    EXPECT_TRUE(row.IsHovered()) << "forced while the pointer is inside";

    // Onto the button: the row is left and the button entered in one turn.
    group.mouseExit(EventOn(row));
    // No messages are pumped between the exit and this enter. A pump there would let the row
    // settle as left, as the last step of this test does, and the button would hide under the
    // pointer.
    group.mouseEnter(EventOn(remove));
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(remove.isVisible());
    EXPECT_TRUE(row.IsHovered());

    group.mouseExit(EventOn(remove));
    ASSERT_TRUE(PumpQueued());
    EXPECT_FALSE(remove.isVisible());
    EXPECT_FALSE(row.IsHovered());
}

TEST_F(SampleRowsTest, ARemoveClickAsksFirstAndOnlyOkRemoves)
{
    SampleList& list = Kicks();
    MessagePopup& popup = *Popup();
    const std::string name = mBank + "/a.b.wav";
    // The button is clicked without a hover before it, so the click does not depend on the button
    // being shown.
    Click(*Row(list, name)->GetRemoveButton());
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleText(), "Warning");
    // The message names the sample by its file name without folder and without the last extension:
    // "a.b.wav" becomes "a.b". The owner is later given the whole path.
    EXPECT_EQ(popup.GetMessageText(),
              "Are you sure you want to delete sample a.b ? This will affect all presets using this sample.\n"
              "If this sample was used in the current preset, it will be removed as well.");
    EXPECT_TRUE(popup.GetMessageComponent().GetTextMultiline());
    ASSERT_NE(popup.GetButton(0), nullptr);
    ASSERT_NE(popup.GetButton(1), nullptr);
    EXPECT_EQ(popup.GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(popup.GetButton(1)->GetText(), "Cancel");
    EXPECT_TRUE(popup.GetButton(1)->isVisible());

    Click(*popup.GetButton(1));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(mOwner.mCalls.empty()) << "Cancel removes nothing";

    // The second request on the same row shows that a cancelled one leaves the button and the
    // popup usable.
    Click(*Row(list, name)->GetRemoveButton());
    Click(*popup.GetButton(0));
    EXPECT_FALSE(popup.isVisible());
    // The whole list of calls is compared, so a removal left over from the cancelled request would
    // show up as a second entry.
    EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{"remove sample " + name});
    EXPECT_EQ(list.GetItemCount(), 5u) << "the rows are the browser's to refresh";

    // An owner that fails: logged, the popup closes, the editor stays.
    mOwner.mThrowOnRemove = true;
    Click(*Row(list, name)->GetRemoveButton());
    Click(*popup.GetButton(0));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(SampleLines("sample file busy"), 1);
}

TEST_F(SampleRowsTest, RowsWithoutContainerAskNothing)
{
    // Without this mode the factory row has no remove button, and there would be nothing to click.
    SoundDesignMode(true);
    SampleBankList& list = AllBanks();
    ASSERT_NE(list.GetItem(0)->GetRemoveButton(), nullptr);
    Click(*list.GetItem(0)->GetRemoveButton());
    EXPECT_FALSE(Popup()->isVisible());
    EXPECT_TRUE(mOwner.mCalls.empty());

    // The bank text, with the word of the default "sample-type".
    Click(*Row(list, "Alpha")->GetRemoveButton());
    // No row is called "Kicks", so the text is made from the name passed in alone. The wording is
    // spelled out once here, and the popup for "Alpha" is then compared with the same method's
    // result.
    EXPECT_EQ(list.GetRemoveMessage("Kicks"),
              "Are you sure you want to delete bank Kicks ? All presets using samples coming from this bank will "
              "be affected.\nIf any samples of this bank were used in the current preset, they will be removed "
              "from their slots.");
    EXPECT_EQ(Popup()->GetMessageText(), list.GetRemoveMessage("Alpha"));
    Click(*Popup()->GetButton(0));
    EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{"remove bank Alpha"});
}

TEST_F(SampleRowsTest, WithoutThePopupARemovalRemovesNothing)
{
    mBank = MakeFiles("User/Kicks", {"a.wav"});
    // The list's pass after the tree fails the build; the list built stays.
    EXPECT_FALSE(BuildList(R"(<samplelist title="L" x="0" y="0" w="300" h="100"/>)", 300, 200, false));
    EXPECT_TRUE(Logged("Mandatory component MessagePopup not found"));
    SampleList& list = SetUpSamples();
    list.SetFolder(mBank, false, false, false);
    // Counted after the build and after SetFolder, so the difference below holds just what the
    // click logs.
    const int before = SampleLineCount();
    // The last SetFolder flag is false, so there is no "None" row and row 0 is a.wav.
    Click(*list.GetItem(0)->GetRemoveButton());
    EXPECT_TRUE(mOwner.mCalls.empty());
    EXPECT_EQ(SampleLineCount() - before, 1);
    EXPECT_EQ(SampleLines("no message popup to confirm the removal of " + mBank + "/a.wav"), 1);
}

TEST_F(SampleRowsTest, AClickOnAnotherRowPicksIt)
{
    SampleBankList& banks = AllBanks();
    for (const char* name : {"Pads", "My Bank", "Alpha"})
        Click(*Row(banks, name));
    // The owner gets the bank's name and its kind. "My Bank" is reported as a user bank although
    // its row is locked.
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"bank Pads factory", "bank My Bank user", "bank Alpha user"}));

    Fresh();
    // Drops the bank calls, so that the comparisons below see the sample list's calls alone.
    mOwner.mCalls.clear();
    SampleList& list = Kicks();
    // Selecting from code does not call the owner: the list of calls is still empty after this and
    // after the click on the row already selected.
    list.SelectPath(mBank + "/a.wav");
    Click(*Row(list, mBank + "/a.wav"));
    EXPECT_TRUE(mOwner.mCalls.empty()) << "the selected row";
    Click(*Row(list, mBank + "/kick.v2.wav"));
    Click(*Row(list, "None"));
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"sample " + mBank + "/kick.v2.wav", "sample None empty"}));
    // Sent straight to the row. Only the last call is checked, so calls made before "double None"
    // are left open.
    Row(list, "None")->mouseDoubleClick(EventOn(*Row(list, "None")));
    EXPECT_EQ(mOwner.mCalls.back(), "double None");
}

TEST_F(SampleRowsTest, SelectionByNameMatchesTheBareStemAndByPathTheOneFile)
{
    SampleList& list = Kicks();
    // The rows are sorted and not in the order the files were made: after "a." come b, c and w, so
    // a.wav is row 3. The row numbers in these tests rest on this order.
    ASSERT_EQ(Names(list), (std::vector<std::string>{"None", mBank + "/a.b.wav", mBank + "/a.c.wav",
                                                     mBank + "/a.wav", mBank + "/kick.v2.wav"}));
    EXPECT_EQ(Row(list, mBank + "/a.b.wav")->GetText(), "a.b");
    // The text shown drops just the last extension, while Select compares the part before the
    // first dot. That is why "a" finds a.b.wav and the shown text "a.b" finds nothing.
    list.Select("a");
    EXPECT_EQ(SelectedRows(list), (std::vector<int64_t>{1, 2, 3})) << "every a.* row matches the name";
    EXPECT_EQ(list.mSelectedIndex, 3) << "the last one stays selected";
    list.Select("a.b");
    EXPECT_TRUE(SelectedRows(list).empty());
    EXPECT_EQ(list.mSelectedIndex, -1);

    // A path must match in full and in letter case: A.WAV does not find a.wav. A path without a
    // row gives -1.
    const struct
    {
        std::string mPath;
        int64_t mRow;
    } cases[] = {{mBank + "/a.b.wav", 1}, {mBank + "/kick.v2.wav", 4}, {"None", 0}, {mBank + "/gone.wav", -1},
                 {mBank + "/A.WAV", -1}};
    for (const auto& c : cases)
    {
        // Nothing is reset between the cases, so each one also checks that the selection before it
        // is undone, as from row 0 to no row when gone.wav follows "None".
        list.SelectPath(c.mPath);
        EXPECT_EQ(list.mSelectedIndex, c.mRow) << c.mPath;
        EXPECT_EQ(SelectedRows(list), c.mRow < 0 ? std::vector<int64_t>{} : std::vector<int64_t>{c.mRow}) << c.mPath;
        EXPECT_EQ(list.GetSelectedName(), c.mRow < 0 ? "" : c.mPath);
    }
}

TEST_F(SampleRowsTest, AnEmptyNameClearsTheSelection)
{
    SampleList& list = Kicks();
    // With nothing selected yet, an empty name must not fall on the "None" row.
    list.Select("");
    EXPECT_EQ(list.mSelectedIndex, -1);
    list.SelectPath(mBank + "/a.wav");
    ASSERT_EQ(list.mSelectedIndex, 3);
    list.Select("");
    EXPECT_EQ(list.mSelectedIndex, -1);
    EXPECT_EQ(list.GetSelectedName(), "");
    EXPECT_TRUE(SelectedRows(list).empty());
    // The border has to go back as well as the text, since the two are set apart from each other.
    EXPECT_EQ(Property(*list.GetItem(3), "border-color"), juce::Colour(kBorder));
}

TEST_F(SampleRowsTest, ALayoutPassGivesBackTheIdleLookButKeepsTheSelectedBorder)
{
    SampleList& list = Kicks();
    list.SelectPath(mBank + "/a.wav");
    // Both references are read again after the resize, so the test relies on the layout pass
    // keeping the row objects and not making new ones.
    const SampleBrowserItem& selected = *list.GetItem(3);
    const SampleBrowserItem& other = *list.GetItem(1);
    EXPECT_EQ(selected.GetEnabledTextColour(), juce::Colour(kSelectedText));
    EXPECT_EQ(Property(selected, "border-color"), juce::Colour(kSelectedBorder));
    EXPECT_EQ(other.GetEnabledTextColour(), juce::Colour(kText));
    EXPECT_EQ(Property(other, "border-color"), juce::Colour(kBorder));
    // The button takes its row's text colour at alpha 0xB3, 179 of 255 or about 70 percent. After
    // the layout pass it is 0x19, 25 of 255 or about 10 percent.
    EXPECT_EQ(selected.GetRemoveButton()->GetTextColourInactive(), juce::Colour(kSelectedText).withAlpha(juce::uint8(0xB3)));
    EXPECT_EQ(other.GetRemoveButton()->GetTextColourInactive(), juce::Colour(kText).withAlpha(juce::uint8(0xB3)));

    // JUCE calls resized() only when the size really changes, hence the one extra pixel.
    list.setSize(list.getWidth(), list.getHeight() + 1);
    for (const SampleBrowserItem* row : {&selected, &other})
    {
        EXPECT_EQ(row->GetEnabledTextColour(), juce::Colour(kText));
        EXPECT_EQ(row->GetRemoveButton()->GetTextColourInactive(), juce::Colour(kText).withAlpha(juce::uint8(0x19)));
        EXPECT_EQ(row->GetRemoveButton()->GetHoverTextColour(), juce::Colour(kText));
    }
    // The border and the index outlast the pass while the text colour does not, so the colour of
    // the text alone does not tell which row is selected.
    EXPECT_EQ(Property(selected, "border-color"), juce::Colour(kSelectedBorder));
    EXPECT_EQ(list.mSelectedIndex, 3);
}

TEST_F(SampleRowsTest, PickingARowBelowTheViewScrollsTowardsIt)
{
    std::vector<std::string> files;
    // Names from 10 to 29 all have two digits, so the sorted order is also the numeric one and row
    // 15 is 10 + 15, the file 25.wav.
    for (int i = 0; i < 20; ++i)
        files.push_back(std::to_string(10 + i) + ".wav");
    mBank = mSamples + "/User/Many";
    fs::create_directories(mBank);
    for (const std::string& file : files)
        std::ofstream(mBank + "/" + file) << "RIFF";
    ASSERT_TRUE(BuildSampleList("", 300, 100)) << Error();
    SampleList& list = SetUpSamples();
    list.SetFolder(mBank, false, false, false);
    ZoomableComponent& zoom = *dynamic_cast<ZoomableComponent*>(Find("Z"));
    // The view has to start at the top, or the check after the click would prove nothing. Only the
    // direction of the scroll is tested, not the distance.
    ASSERT_EQ(zoom.GetVisibleArea().getY(), 0);
    Click(*list.GetItem(15));
    EXPECT_GT(zoom.GetVisibleArea().getY(), 0);
    EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{"sample " + mBank + "/25.wav"});
}

TEST_F(SampleRowsTest, AnOwnerThatRebuildsTheRowsOnAPickLeavesTheListWorking)
{
    SampleList& list = Kicks();
    // SetFolder runs inside the handling of the row's own click, so the clicked row may be gone
    // when control comes back. List code must not touch that row after it has told the owner.
    mOwner.mOnSampleSelected = [&] { list.SetFolder(mBank, true, false, true); };
    Click(*Row(list, mBank + "/a.wav"));
    EXPECT_EQ(mOwner.mCalls, std::vector<std::string>{"sample " + mBank + "/a.wav"});
    EXPECT_EQ(list.GetItemCount(), 5u) << "rebuilt under the click";
}

// An installation without the icon face still lists its banks: the rows keep their logo and
// remove button in the default face.
TEST_F(SampleRowsTest, WithoutTheIconFaceTheRowsAreStillMadeWithTheirButtons)
{
    fs::remove(mDir.Path() + "/fonts/Kelvora.ttf");
    // KFont may have loaded the face already, so removing the file is not enough. The file goes
    // first and the instance second, so that the next instance finds no face.
    JuceKelvoraLib::KFont::DeleteInstance();
    SoundDesignMode(true);
    // A pointer, because the list is assigned inside EXPECT_NO_THROW. If the build throws it stays
    // null, and the ASSERT below ends the test before it is used.
    SampleBankList* list = nullptr;
    EXPECT_NO_THROW(list = &AllBanks());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Names(*list), (std::vector<std::string>{"Basic", "Pads", "My Bank", "Alpha"}));
    ASSERT_NE(list->GetItem(0)->GetLogo(), nullptr);
    EXPECT_EQ(list->GetItem(0)->GetLogo()->GetText(), SampleBrowserItem::kLogoGlyph);
    ASSERT_NE(list->GetItem(3)->GetRemoveButton(), nullptr);
    EXPECT_EQ(list->GetItem(3)->GetRemoveButton()->GetText(), SampleBrowserItem::kRemoveGlyph);
}
