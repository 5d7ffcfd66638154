// The featured list's file through the dialogs: what Export writes, what Import reads back
// through the preset database, the browser's featured list made from an exported file, and
// the failures that end in the status line with the list kept.

#include "FeaturedTestSupport.h"

#include "CoreTestSupport.h"

#include "basictools/PathTools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace FeaturedTest;
using GuiTestSupport::AnsweringFileChooser;

// Drives the import and export buttons of the featured list with a scripted file chooser in place
// of a native dialog, then checks the files, the list, its counts and the status. MakeList builds
// the page and hands the chooser to the list; Import and Export press a button and answer the
// request it left in the chooser. MakeList therefore has to run before either of them, and again
// once the page has been torn down. Test files are written under the fixture's directory, or
// beside the instrument where the browser's own lookup is tested.
class FeaturedFilesTest : public FeaturedFixture
{
protected:
    // Passing false builds the page without a preset browser, which the import needs to turn paths
    // into records. The raw pointer is taken before the move, because the list owns the chooser
    // afterwards.
    FeaturedPresetList& MakeList(bool withBrowser = true)
    {
        MakeTab(withBrowser);
        FeaturedPresetList& list = mTab->GetFeaturedList();
        auto chooser = std::make_unique<AnsweringFileChooser>();
        mChooser = chooser.get();
        list.SetFileChooser(std::move(chooser));
        return list;
    }
    // The click has to come first: it stores the request and the callback that Choose then answers
    // with the path.
    void Import(FeaturedPresetList& list, const std::string& path)
    {
        list.buttonClicked(&list.GetImportButton());
        mChooser->Choose(path);
    }
    void Export(FeaturedPresetList& list, const std::string& path)
    {
        list.buttonClicked(&list.GetExportButton());
        mChooser->Choose(path);
    }
    std::string FileWith(const std::string& name, const std::string& text)
    {
        const std::string path = mDir.File(name);
        CoreTest::WriteFile(path, text);
        return path;
    }
    // Builds one entry in the form Export writes, so the same text serves as import input and as
    // the string to look for in an exported file.
    static std::string Item(const std::string& name)
    {
        return "<item path=\"/Vexo V/Factory/Basics/" + name + "\"/>";
    }
    static std::string Read(const std::string& path)
    {
        std::string text;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a failed read the caller goes on with whatever text is there.
        EXPECT_TRUE(XmlTools::ReadWholeFile(path, text)) << path;
        return text;
    }

    // Borrowed from the list, which owns the chooser. It is valid only while that list lives, so
    // resetting mTab leaves it dangling until the next MakeList.
    AnsweringFileChooser* mChooser = nullptr;
};

TEST_F(FeaturedFilesTest, TheDialogsAskForOneXmlFileFromTheWorkingDirectory)
{
    FeaturedPresetList& list = MakeList();
    const juce::File cwd = juce::File::getCurrentWorkingDirectory();
    list.buttonClicked(&list.GetImportButton());
    EXPECT_EQ(mChooser->mRequest.mTitle, "Choix du fichier");
    EXPECT_EQ(mChooser->mRequest.mInitialLocation, cwd.getFullPathName().toStdString());
    EXPECT_EQ(mChooser->mRequest.mWildcard, "*.xml");
    EXPECT_EQ(mChooser->mRequest.mFlags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    // An empty answer stands for a cancelled dialog. It closes the import request before the
    // export button makes its own.
    mChooser->mCallback({});
    list.GetNameEditor().setText("Picks");
    list.buttonClicked(&list.GetExportButton());
    EXPECT_EQ(mChooser->mRequest.mTitle, "Select a location");
    // Export proposes the text of the name editor as the file name, without an extension, while
    // Import starts at the directory itself.
    EXPECT_EQ(mChooser->mRequest.mInitialLocation, cwd.getChildFile("Picks").getFullPathName().toStdString());
    EXPECT_EQ(mChooser->mRequest.mWildcard, "*.xml");
    EXPECT_EQ(mChooser->mRequest.mFlags, juce::FileBrowserComponent::saveMode |
                                             juce::FileBrowserComponent::canSelectFiles |
                                             juce::FileBrowserComponent::warnAboutOverwriting);
    // A cancelled dialog changes nothing.
    mChooser->mCallback({});
    EXPECT_EQ(list.GetNameEditor().getText(), "Picks");
}

TEST_F(FeaturedFilesTest, ExportWritesThePathsAndImportReadsThemBackInOrder)
{
    FeaturedPresetList& list = MakeList();
    const std::string empty = mDir.File("empty.xml");
    Export(list, empty);
    // An empty list still gives a well-formed document with a bare root. The trim keeps the check
    // independent of line ends around it.
    EXPECT_EQ(juce::String(Read(empty)).trim(), "<rootnode/>");

    list.GetPresets() = {Record(mSubPath), Record(mSawPath), Record(mPluckPath)};
    const std::string file = mDir.File("picks.xml");
    Export(list, file);
    const std::string text = Read(file);
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_NE(text.find(Item("Sub Bass")), std::string::npos) << text;
    // The order is that of the list and not of the names: sorted by name, "Saw Lead" would come
    // before "Sub Bass".
    EXPECT_LT(text.find("Sub Bass"), text.find("Saw Lead"));

    // Emptied first, so the names checked below can only come from the file.
    list.GetPresets().clear();
    Import(list, file);
    EXPECT_EQ(Names(list.GetPresets()), (std::vector<std::string>{"Sub Bass", "Saw Lead", "Soft Pluck"}));
    EXPECT_TRUE(list.GetPresets()[0] == Record(mSubPath));
    EXPECT_EQ(list.GetNameEditor().getText(), "picks");
    // Row 2 has a component only if the import also refreshed the list box for its three entries.
    EXPECT_NE(list.GetListBox().getComponentForRowNumber(2), nullptr);
    EXPECT_FALSE(list.GetInfo().isVisible()) << "Import does not open the panel";
}

// Rows and counts follow different rules: a repeated entry gives one row but is counted each time.
// In "unmatched", "Gone" and "Lost" both become "Preset Not Found", so they share one row while
// the unknown count is 2. Elements without a path are skipped, and an empty file reads as an empty
// list, not as an error.
TEST_F(FeaturedFilesTest, ImportReadsAnyElementNamesAndCountsEveryItem)
{
    const struct
    {
        const char* mCase;
        std::string mText;
        std::vector<std::string> mNames;
        int mBass;    // the count of the type "Bass"
        int mUnknown; // the count under the empty type and the empty designer
    } cases[] = {
        {"plain", "<rootnode>" + Item("Sub Bass") + Item("Saw Lead") + "</rootnode>", {"Sub Bass", "Saw Lead"}, 1, 0},
        {"other names", "<list><entry path=\"/Vexo V/Factory/Basics/Sub Bass\"/></list>", {"Sub Bass"}, 1, 0},
        {"twice", "<rootnode>" + Item("Sub Bass") + Item("Sub Bass") + "</rootnode>", {"Sub Bass"}, 2, 0},
        {"unmatched", "<rootnode>" + Item("Gone") + Item("Sub Bass") + Item("Lost") + "</rootnode>",
         {"Preset Not Found", "Sub Bass"}, 1, 2},
        {"no path", "<rootnode><item/><item name=\"x\"/>" + Item("Sub Bass") + "</rootnode>", {"Sub Bass"}, 1, 0},
        {"no items", "<rootnode/>", {}, 0, 0},
        {"empty file", "", {}, 0, 0},
    };
    FeaturedPresetList& list = MakeList();
    for (const auto& c : cases)
    {
        // The same list serves all cases, so each import has to replace the old entry and start
        // the counts again. "no items" expects 0 for "Bass" although the case before it left 1.
        list.GetPresets() = {Plain("old", "Pad", "Old")};
        Import(list, FileWith(std::string(c.mCase) + ".list.xml", c.mText));
        EXPECT_EQ(Names(list.GetPresets()), c.mNames) << c.mCase;
        const InfoFeatured& info = list.GetInfo();
        EXPECT_EQ(info.GetTypeCounts().at("Bass"), c.mBass) << c.mCase;
        EXPECT_EQ(info.GetTypeCounts().at("Pad"), 0) << c.mCase;
        // A type keeps its key at zero, which is why at() works above, while a designer without
        // presets has no key at all.
        EXPECT_EQ(info.GetDesignerCounts().count("Old"), 0u) << c.mCase;
        const auto unknown = info.GetDesignerCounts().find("");
        EXPECT_EQ(unknown == info.GetDesignerCounts().end() ? 0 : unknown->second, c.mUnknown) << c.mCase;
        // The unknown type has an empty name, so its line is the count, a space and the line end,
        // and it sorts before the named types.
        if (c.mUnknown != 0)
            EXPECT_TRUE(info.GetTypeLabel().getText().startsWith(juce::String(c.mUnknown) + " \n")) << c.mCase;
        // Only the last extension is dropped: "plain.list.xml" gives "plain.list".
        EXPECT_EQ(list.GetNameEditor().getText(), juce::String(c.mCase) + ".list") << c.mCase;
    }
}

TEST_F(FeaturedFilesTest, AFailedImportShowsItsErrorAndKeepsTheList)
{
    const struct
    {
        const char* mCase;
        bool mBrowser;
        bool mMoveRoot;
        std::string mText; // what the status holds
    } cases[] = {
        {"malformed", true, false, "malformed.xml"},
        {"missing root", true, true, "canonical"},
        {"no browser", false, false, "The preset Browser Controller hasn't been created yet"},
    };
    for (const auto& c : cases)
    {
        FeaturedPresetList& list = MakeList(c.mBrowser);
        list.GetPresets() = {Plain("old", "Pad", "Old")};
        // Assigning to the vector does not touch the counts, so the entry is counted by hand;
        // otherwise the checks for 1 below would have nothing to preserve.
        list.GetInfo().CountAdded(list.GetPresets()[0]);
        list.GetListBox().updateContent();
        const std::string file = FileWith(std::string(c.mCase) + ".xml", std::string(c.mCase) == "malformed"
                                                                               ? "<rootnode><item path=\"/x\""
                                                                               : "<rootnode>" + Item("Sub Bass") +
                                                                                     "</rootnode>");
        const std::string moved = mDir.File("moved");
        // With the presets folder renamed away, a well-formed file still fails at resolving its
        // paths. The folder goes back right after the import, before the checks, so the next case
        // finds it.
        if (c.mMoveRoot)
            std::filesystem::rename(PresetsFolder(), moved);
        const size_t before = mObserver->Notifications();
        Import(list, file);
        if (c.mMoveRoot)
            std::filesystem::rename(moved, PresetsFolder());
        EXPECT_NE(Status().mText.find(c.mText), std::string::npos) << c.mCase << ": " << Status().mText;
        EXPECT_EQ(Status().mKind, Controller::kStatusError) << c.mCase;
        EXPECT_GT(mObserver->Notifications(), before) << c.mCase;
        EXPECT_EQ(Names(list.GetPresets()), (std::vector<std::string>{"old"})) << c.mCase;
        EXPECT_NE(list.GetListBox().getComponentForRowNumber(0), nullptr) << c.mCase;
        EXPECT_EQ(list.GetInfo().GetTypeCounts().at("Pad"), 1) << c.mCase;
        EXPECT_EQ(list.GetInfo().GetDesignerCounts().at("Old"), 1) << c.mCase;
        mObserver.reset();
        mTab.reset();
        mMode.reset();
        // Cleared between cases so that the last one, built without a browser, does not find the
        // controller of the case before it.
        mManager.SetPresetBrowserController(nullptr);
    }
}

// The chosen path taken by a folder: the status names the file, the list stays.
TEST_F(FeaturedFilesTest, AnExportThatCannotWriteNamesItsFile)
{
    FeaturedPresetList& list = MakeList();
    list.GetPresets() = {Record(mSubPath)};
    const std::string taken = mDir.File("picks.xml");
    // A directory at the target path makes the write fail whatever the user's permissions are.
    std::filesystem::create_directories(taken);
    Export(list, taken);
    EXPECT_EQ(Status().mText, "Error when writing file picks.xml, kept as it was; the list stays here");
    EXPECT_EQ(Status().mKind, Controller::kStatusError);
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_EQ(Names(list.GetPresets()), (std::vector<std::string>{"Sub Bass"}));
}

TEST_F(FeaturedFilesTest, AnExportedListPlacedBesideTheInstrumentMakesTheBrowsersFeaturedOrder)
{
    FeaturedPresetList& list = MakeList();
    list.GetPresets() = {Record(mSubPath), Record(mSawPath)};
    Export(list, OwnFolder() + "/presets.featured.xml");
    // The browser reads the exported file from beside the instrument and numbers its entries from
    // 1. The inner join drops a featured row whose key has no preset, so a wrong key would shorten
    // the result.
    mBrowser->UpdateFeatured(mBrowser->GetModel().mDatabase);
    EXPECT_EQ(List("SELECT pi.name || ' ' || f.featured_idx FROM Featured f INNER JOIN Preset_Id pi ON "
                   "pi.key_id = f.preset_key ORDER BY f.featured_idx"),
              (std::vector<std::string>{"Sub Bass 1", "Saw Lead 2"}));
}
} // namespace
