// The tabs' codes.

#include "jucekelvoralib/src/sounddesign/Views/Tab.h"

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SoundDesignPages.h"
#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"
#include "jucekelvoralib/src/sounddesign/Views/ToolbarSoundDesigner.h"

namespace JuceKelvoraLib::SoundDesignManager
{
// Holds the pages as tabs and turns a tab change into the controller's active code and the
// visibility of the toolbar's validation button. The base class takes over each page and deletes
// it. Adding the first page already selects it and calls currentTabChanged, so both pointers must
// be set before the pages are added.
Tab::Tab(SoundDesignerModeController& controller, ToolbarSoundDesigner& toolbar, float displayWidth)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtLeft), mController(&controller), mToolbar(&toolbar)
{
    // GuardWithStatus puts this name in front of what it logs for a failed tab change.
    setName("Sound design tabs");
    setTabBarDepth(static_cast<int>(mDepth));
    // The first page added comes in front: the toolbar shows the validation button.
    for (SSoundDesignPage& page : MakeSoundDesignPages(controller, displayWidth))
        addTab(juce::String(page.mName), mTabColour, page.mComponent.release(), true);
    setTabBarDepth(static_cast<int>(mDepth));
}

Tab::~Tab()
{
    // The pages go while the controller they observe still exists.
    clearTabs();
}

// Tabs are matched by their shown name and not by index, so the pages can change places without a
// change here.
void Tab::currentTabChanged(int /*newCurrentTabIndex*/, const juce::String& newCurrentTabName)
{
    GuardWithStatus(*mController, *this, "currentTabChanged", [&] {
        static const struct
        {
            const char* mName;
            int mCode;
        } kCodes[] = {{"Validation", SoundDesignerModeController::kTabValidation},
                      {"Featured", SoundDesignerModeController::kTabFeatured},
                      {"Utilities", SoundDesignerModeController::kTabUtilities},
                      {"Export", SoundDesignerModeController::kTabExport}};
        for (const auto& entry : kCodes)
        {
            if (newCurrentTabName != entry.mName)
                continue;
            mController->mActiveTab = entry.mCode;
            mToolbar->ShowValidateButton(entry.mCode == SoundDesignerModeController::kTabValidation);
            // Leaves only the lambda, so the guard still sees a normal return.
            return;
        }
    });
}
} // namespace JuceKelvoraLib::SoundDesignManager
