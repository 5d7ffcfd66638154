// The host takes the product's editor out of its window, or lets its view go, while the Basics
// tour plays: the interface stays for the next opening, and the tour ends as its Close ends it.
#include "ProductEditorFixture.h"

#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::TutoListComponent;
using JuceKelvoraLib::TutorialAction;

// Plays the Basics tour in an open editor, then takes the editor away in one of two ways and
// checks what remains. StartBasics drives the real controls through a recording menu presenter up
// to step 1/4. The test then looks the tour's action up again through the controller and expects
// no current tutorial, a stopped timer, undo switched back on and both tour panels hidden. Each
// round needs an open view before StartBasics.
class ProductTourEditorClosingTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    TutorialAction* Action()
    {
        // Reached through the controller's editor, not through mView, so the lookup does not
        // depend on a view being open.
        return dynamic_cast<TutorialAction*>(mController->GetEditor().GetUIBuilder(0)->FindAction("Tutorial"));
    }
    // "..." > "Tutorials", then "Basics" in the list, as a user starts it.
    void StartBasics()
    {
        auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("PresetToolbar"));
        ASSERT_NE(toolbar, nullptr);
        // Set before the click, so that the menu it opens is recorded and can be answered below.
        toolbar->SetMenuPresenter(mPresenter);
        auto* settings = dynamic_cast<Button*>(Find(BrowserToolbarPreset::kSettingsButtonName));
        ASSERT_NE(settings, nullptr);
        Click(*settings);
        ASSERT_THAT(mPresenter->Rows(), testing::Contains("9 Tutorials"));
        // The number is the row's id, as in the recorded "9 Tutorials", not its position.
        mPresenter->Choose(9);
        auto* list = dynamic_cast<TutoListComponent*>(Find("Tuto_List"));
        ASSERT_NE(list, nullptr);
        Button* basics = nullptr;
        // Matched by component name, "01_Basics", which differs from the caption a user reads.
        for (const auto& [heading, category] : list->GetCategories())
            for (const auto& button : category.mButtons)
                if (button->getName().toStdString() == "01_Basics")
                    basics = button.get();
        ASSERT_NE(basics, nullptr);
        Click(*basics);
        ASSERT_EQ(Find("tuto_TextBox_Steps")->GetText(), "1/4");
    }

    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
};

TEST_F(ProductTourEditorClosingTest, TheEditorLeavingTheHostsWindowEndsTheTourAsCloseDoes)
{
    const struct
    {
        const char* mCase;
        bool mReleased;
    } cases[] = {{"removed from the host's window", false}, {"its view released", true}};
    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetPresetManager()->GetUndoSystem();
    ASSERT_NE(undo, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCase);
        // A round that finds no view opens one on the same controller.
        if (mView == nullptr)
        {
            mView = mController->createView("editor");
            ASSERT_NE(mView, nullptr);
            ASSERT_TRUE(TestWaits::PumpQueued());
        }
        StartBasics();
        ASSERT_NE(Action(), nullptr);
        ASSERT_EQ(Action()->GetCurrentTutorialIdx(), 0);
        // Without undo off here, the later check that it is on would prove nothing.
        ASSERT_FALSE(undo->IsEnabled()) << "a tour keeps its turns out of the history";
        ASSERT_TRUE(Find("Tutorial_Main")->isVisible());

        if (c.mReleased)
            CloseEditor();
        else
            ASSERT_EQ(mView->removed(), Steinberg::kResultOk);

        // The interface is still there, for the next opening.
        ASSERT_NE(Action(), nullptr);
        // -1 means no tutorial is playing; the first in the list is 0.
        EXPECT_EQ(Action()->GetCurrentTutorialIdx(), -1);
        EXPECT_FALSE(Action()->isTimerRunning());
        EXPECT_TRUE(undo->IsEnabled()) << "undo records again";
        EXPECT_FALSE(Find("Tutorial_Main")->isVisible());
        EXPECT_FALSE(Find("tuto_TextBox")->isVisible());
        // After a plain removal mView is still held, so it is let go here before the next round.
        CloseEditor();
    }
}
} // namespace
#endif
