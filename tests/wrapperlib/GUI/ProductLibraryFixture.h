#pragma once

// The product's editor on its preset library, as the library tests drive it: the list's rows,
// hearts and clicks, the info panel's typing, the message popup, the rows stored, a restart
// on the same library, and a commit made to fail.

#include "FailingNextCommit.h"
#include "ProductEditorFixture.h"
#include "PixelChecks.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace ProductLibrary
{
namespace fs = std::filesystem;
using CoreTest::FailingNextCommit;
using JuceKelvoraLib::Database;
using JuceKelvoraLib::PresetBrowserController;
using JuceKelvoraLib::PresetBrowserResultList;
using JuceKelvoraLib::PresetData;

class ProductLibraryKeepsTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForTheLibrary()) << LoggedText();
    }

    // The start's scan has ended and the browser lists what it wrote. The list's clicks are
    // a user's, seconds apart: none is taken for the second of a double click.
    bool WaitForTheLibrary()
    {
        const bool listed = TestWaits::PumpUntil([&] {
            return !Browser().UpdateTask().IsWaitingForUpdate() && !Browser().UpdateTask().HasUpdateTask() && !Browser().AreInitialListsPending();
        });
        List().SetClock([at = std::chrono::steady_clock::now()]() mutable { return at += std::chrono::seconds(10); });
        return listed;
    }

    Database& Db() { return Browser().GetModel().mDatabase; }
    PresetBrowserResultList& List()
    {
        auto* box = dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(Find("PRL Viewport"));
        auto* list = box != nullptr ? dynamic_cast<PresetBrowserResultList*>(box->GetAttachedComponent()) : nullptr;
        EXPECT_NE(list, nullptr);
        return *list;
    }
    JuceKelvoraLib::MessagePopup& Popup()
    {
        auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(Find("MessagePopup"));
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    std::string Library() { return Browser().GetDatabaseFolder() + "/Vexo V"; }
    std::string Shipped(const std::string& bank, const std::string& name)
    {
        return Library() + "/Factory/" + bank + "/" + name;
    }
    std::string UserFile(const std::string& bank, const std::string& name)
    {
        return Library() + "/User/" + bank + "/" + name;
    }
    std::string EditedName() { return mController->GetPresetManager()->GetEditedPreset().mPreset.mId.mName; }

    // A user's preset made from a shipped one, under the folder (the user bank's by default).
    std::string WriteUserPreset(const std::string& bank, const std::string& name, std::string folder = {})
    {
        PresetData preset;
        EXPECT_TRUE(JuceKelvoraLib::ReadPresetFile(Shipped("Basics", "Sub Bass"), preset, true, false, true));
        preset.mId.mName = name;
        preset.mId.mPack = bank;
        preset.mId.mFactory = false;
        preset.mId.mFavorite = false;
        const std::string path = (folder.empty() ? Library() + "/User/" + bank : folder) + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(JuceKelvoraLib::WritePresetFile(path, preset)) << path;
        return path;
    }

    // The plug-in closed and started again on the same library, the editor open once its scan
    // ended; whileClosed runs in between.
    void Restart(const std::function<void()>& whileClosed = {})
    {
        ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
        if (whileClosed)
            whileClosed();
        ASSERT_NO_FATAL_FAILURE(StartPlugIn());
        ASSERT_NO_FATAL_FAILURE(OpenView());
        ASSERT_TRUE(WaitForTheLibrary()) << LoggedText();
    }

    // The list's row of that bank's preset, -1 when it shows none.
    int RowOf(const std::string& bank, const std::string& name)
    {
        const JuceKelvoraLib::ResultEntries& entries = Browser().GetModel().mEntries;
        JuceKelvoraLib::PresetBrowserEntry scratch;
        for (size_t row = 0; row < entries.size() && row < List().GetRowCount(); ++row)
        {
            const JuceKelvoraLib::PresetBrowserEntry& entry = entries.Read(row, scratch);
            if (entry.id.mName == name && entry.id.mPack == bank)
                return static_cast<int>(row);
        }
        return -1;
    }
    // The heart as the list paints it, the row scrolled into view: ink in the row's heart
    // square, where nothing is drawn for a row that is no favourite.
    bool Heart(int row)
    {
        PresetBrowserResultList& list = List();
        if (row < 0 || static_cast<size_t>(row) >= list.GetRowCount())
            return false;
        if (juce::Viewport* viewport = list.GetContainingViewport())
            viewport->setViewPosition(0, list.GetRowY(row));
        const int side = list.GetRowHeight();
        const juce::Image image =
            list.createComponentSnapshot({list.GetFavoriteX(), list.GetRowY(row), side, side}, true, 1.0f);
        const juce::Colour ground = image.getPixelAt(0, 0);
        int ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += PixelChecks::NearColour(image.getPixelAt(x, y), ground, 60) ? 0 : 1;
        return ink > 10;
    }
    juce::MouseEvent ListEvent(juce::Point<float> at, juce::Point<float> pressedAt)
    {
        return ProductLayoutSupport::PressEvent(List(), at, pressedAt);
    }
    juce::Point<float> RowPoint(int row, float x)
    {
        return {x, static_cast<float>(List().GetRowY(row) + List().GetRowHeight() / 2)};
    }
    // A click on the row's heart; the list tells it once the click is no double click.
    void PressHeart(int row)
    {
        const juce::Point<float> at = RowPoint(row, static_cast<float>(List().GetFavoriteX() + List().GetRowHeight() / 2));
        List().mouseDown(ListEvent(at, at));
        List().mouseUp(ListEvent(at, at));
    }
    // The click, and the heart turned.
    void ClickHeart(int row)
    {
        const bool before = Heart(row);
        PressHeart(row);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return Heart(row) != before; })) << "row " << row;
    }
    // A click on the row's name, which loads its preset.
    void LoadRow(const std::string& bank, const std::string& name)
    {
        const int row = RowOf(bank, name);
        ASSERT_GE(row, 0) << bank << "/" << name;
        const juce::Point<float> at = RowPoint(row, 10.0f);
        List().mouseDown(ListEvent(at, at));
        List().mouseUp(ListEvent(at, at));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return EditedName() == name; })) << EditedName();
    }
    // Typed into the info panel's box and confirmed with the return key, as a user does.
    void TypeIntoInfo(const std::string& box, const std::string& text)
    {
        auto* field = dynamic_cast<JuceKelvoraLib::TextBox*>(Find(box));
        ASSERT_NE(field, nullptr) << box;
        ASSERT_TRUE(field->mEditor.isEnabled()) << box;
        field->mEditor.setText({}, false);
        const juce::String typed = juce::String::fromUTF8(text.c_str());
        for (int k = 0; k < typed.length(); ++k)
            field->mEditor.keyPressed(juce::KeyPress(0, juce::ModifierKeys(), typed[k]));
        field->mEditor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    std::string RowText(const std::string& sql, const JuceKelvoraLib::SqlValues& values)
    {
        std::string text;
        Db().ExecuteText(sql, &text, values);
        return text;
    }
    // "bank|factory|path" of the row of that name, empty when there is none.
    std::string StoredRow(const std::string& name)
    {
        return RowText("SELECT p.name || '|' || p.factory || '|' || pi.file_path FROM Preset_Id pi INNER JOIN Packs p "
                       "ON p.key_id = pi.pack WHERE pi.name = ?",
                       {name});
    }
    bool PopupSays(const std::string& text)
    {
        return Popup().isVisible() && Popup().GetMessageText().find(text) != std::string::npos;
    }
    // The preset loaded, "Delete Preset" chosen from the info panel's menu: the popup asks.
    void AskToDelete(const std::string& bank, const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(LoadRow(bank, name));
        ASSERT_NO_FATAL_FAILURE(ChooseDeletePreset());
    }
    // "Delete Preset" chosen from the info panel's menu for what it shows: the popup asks.
    void ChooseDeletePreset()
    {
        auto* toolbar = dynamic_cast<JuceKelvoraLib::BrowserToolbarPreset*>(Find("PresetToolbar"));
        ASSERT_NE(toolbar, nullptr);
        auto menu = std::make_shared<MenuTest::RecordingPresenter>();
        toolbar->SetMenuPresenter(menu);
        Click(*Find("Preset Info Menu"));
        int remove = -1;
        for (const JuceKelvoraLib::SMenuItem& item : menu->mItems)
            if (item.mText == "Delete Preset")
                remove = item.mId;
        ASSERT_NE(remove, -1);
        menu->Choose(remove);
        ASSERT_TRUE(PopupSays("Are you sure you want to delete 1 preset ?")) << Popup().GetMessageText();
    }
    // The names in the folder, hidden ones among them.
    static std::vector<std::string> FolderNames(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace ProductLibrary
#endif
