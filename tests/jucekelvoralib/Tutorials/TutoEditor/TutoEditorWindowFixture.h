#pragma once

// The tutorial editor's window over the editor rig: the shipped tutorials folder and the
// user's copy under a temporary data home, a menu presenter and a folder chooser that the
// test answers, and the content laid out at a size the test gives.

#include "TutoEditorTestSupport.h"

#include "AnsweringFileChooser.h"
#include "DisplayLock.h"
#include "RecordingMenuPresenter.h"
#include "Waits.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorWindow.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoStepItem.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace TutoEditorTest
{
using JuceKelvoraLib::TutoEditor::ContentWindow;
using JuceKelvoraLib::TutoEditor::TutoEditorToolbar;
using JuceKelvoraLib::TutoEditor::TutoEditorWindow;
using JuceKelvoraLib::TutoEditor::TutoStepEditor;

// Every file below the folder with its bytes.
inline std::map<std::string, std::string> FolderBytes(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto walk = std::filesystem::recursive_directory_iterator(folder, error);
         !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error))
        if (walk->is_regular_file())
            files[walk->path().string()] = CoreTest::ReadFile(walk->path().string());
    return files;
}

class WindowTest : public EditorTest
{
protected:
    void TearDown() override
    {
        mWindow.reset();
        EditorTest::TearDown();
    }

    // Writes the shipped tutorials, builds the rig and opens the window with its content at
    // the size given.
    void OpenWindow(const std::vector<std::pair<std::string, std::string>>& tutorials, int width = 900,
                    int height = 600)
    {
        for (const auto& [name, elements] : tutorials)
            WriteTutorial(name, elements);
        ASSERT_TRUE(BuildRig(R"(param="Host")", Components())) << mLayout->GetLastError();
        mZones = Get<JuceKelvoraLib::TutoZoneSelection>("Zones");
        mWindow = std::make_unique<TutoEditorWindow>(mManager, mAction, mZones, &mLayout->GetShared(), true);
        mLayout->SetGlobalComponentListener(&mWindow->GetController());
        Toolbar().SetMenuPresenter(mMenu);
        auto chooser = std::make_unique<GuiTestSupport::AnsweringFileChooser>();
        mChooser = chooser.get();
        Toolbar().SetFileChooser(std::move(chooser));
        Content().setSize(width, height);
        mShipped = FolderBytes(TutorialsFolder());
    }

    ContentWindow& Content() { return mWindow->GetContent(); }
    TutoEditorToolbar& Toolbar() { return Content().GetToolbar(); }
    TutoStepEditor& StepEditor() { return Content().GetStepEditor(); }
    TutoEditorController& Controller() { return mWindow->GetController(); }
    std::string NameLabel() { return Toolbar().GetNameLabel().getText().toStdString(); }
    // The window's own controller, not the rig's.
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (const TutoStep& step : Controller().GetSteps())
            titles.push_back(step.title);
        return titles;
    }

    // Opens the menu and chooses the item.
    void Choose(int id)
    {
        Press(Toolbar().GetMenuButton());
        ASSERT_TRUE(mMenu->mOnChosen) << "no menu";
        mMenu->Choose(id);
    }
    // Chooses the tutorial of that name in "Load".
    void LoadFromMenu(const std::string& name)
    {
        Press(Toolbar().GetMenuButton());
        for (const auto& item : mMenu->mItems)
            for (const auto& sub : item.mSubItems)
                if (sub.mText == name)
                {
                    mMenu->Choose(sub.mId);
                    return;
                }
        FAIL() << name << " is not listed";
    }
    std::vector<std::string> LoadEntries() const
    {
        std::vector<std::string> names;
        for (const auto& item : mMenu->mItems)
            for (const auto& sub : item.mSubItems)
                names.push_back(sub.mText);
        return names;
    }
    // Types the name into the title prompt opened by the item and saves it.
    void Create(int id, const std::string& name)
    {
        Choose(id);
        Toolbar().GetTitleEditor().setText(name, false);
        Press(Toolbar().GetTitleSaveButton());
    }
    // A click as the toolkit delivers it, later on the message thread.
    static void Press(juce::Button& button)
    {
        button.triggerClick();
        ASSERT_TRUE(TestWaits::PumpQueued());
    }

    std::string UserPath(const std::string& name) const { return UserTutorialsFolder() + "/" + name + ".xml"; }
    bool ShippedUnchanged() const { return FolderBytes(TutorialsFolder()) == mShipped; }

    std::optional<HostFakes::DisplayLock> mDisplay{std::in_place};
    std::shared_ptr<MenuTest::RecordingPresenter> mMenu = std::make_shared<MenuTest::RecordingPresenter>();
    GuiTestSupport::AnsweringFileChooser* mChooser = nullptr;
    std::unique_ptr<TutoEditorWindow> mWindow;
    std::map<std::string, std::string> mShipped;
};
} // namespace TutoEditorTest
