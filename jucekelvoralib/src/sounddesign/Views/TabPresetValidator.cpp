// The Validation page's panels, their refresh and the export.

#include "jucekelvoralib/src/sounddesign/Views/TabPresetValidator.h"

#include "jucekelvoralib/src/sounddesign/PackExportFiles.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckMessages.h"
#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/StringUtils.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// The exported lines use no quoting, so a comma inside free text would start a new column. The
// text is taken by value, which leaves the finding itself untouched: "warm, wide" becomes "warm
// wide" in the export only.
std::string WithoutCommas(std::string text)
{
    StringUtils::ReplaceAll(text, ",", "");
    return text;
}

// The order of the fields has to match the header line in WriteValidationResults(). The
// characteristics come last because their number varies from preset to preset: with Warm and Dark
// in one category and Pop in the next, the line ends in ", Warm, Dark, Pop" and the columns before
// them stay in place.
std::string ResultLine(const PresetCheckResult& result)
{
    const PresetDataId& id = result.mPreset.mId;
    // Checked before the cast, so only 0 to 61 reach the name lookup. Any other index, such as -1,
    // leaves the column empty but keeps its comma.
    const std::string instrument = id.mInstrumentIndex >= 0 && id.mInstrumentIndex < 62
                                       ? GetInstrumentName(static_cast<InstrumentId>(id.mInstrumentIndex))
                                       : std::string();
    std::string line = id.mName + "," + id.mSoundDesigner + "," + id.mPack + "," + instrument + "," + id.mType + "," +
                       WithoutCommas(id.mComment) + "," + WithoutCommas(GetPresetCheckMessage(result.mKind)) + "," +
                       WithoutCommas(result.mMessage);
    for (const auto& [category, values] : id.mCharacteristics)
        line += ", " + stlutils::join(values.begin(), values.end(), ", ");
    return line;
}

void WriteResults(std::ostream& out, const PresetCheckResultContainer& results)
{
    for (const auto& [kind, found] : results.mResults)
        for (const PresetCheckResult& result : found)
            out << ResultLine(result) << "\n";
}
} // namespace

bool WriteValidationResults(const std::string& path, const std::string& pack, std::time_t when,
                            const PresetCheckResultContainer& errors, const PresetCheckResultContainer& warnings)
{
    // The whole text is built in memory first, so the file is written by a single call at the end.
    std::ostringstream out;
    std::tm local{};
    // localtime_r fills the caller's own struct, not a static buffer shared with other callers.
    localtime_r(&when, &local);
    std::ostringstream time;
    time.imbue(std::locale());
    // "%c" follows the global locale, so the look of the date in the title depends on the
    // program's locale setting.
    time << std::put_time(&local, "%c");
    out << "Validation of bank " << pack << " on " << time.str() << "\n\n";
    out << "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n";
    WriteResults(out, errors);
    out << "\n";
    WriteResults(out, warnings);
    out << "\n";
    return WriteFileAtomically(path, out.str());
}

TabPresetValidator::TabPresetValidator(SoundDesignerModeController& controller, float displayWidth)
    : juce::Component("Validation"), mController(controller), mDisplayWidth(displayWidth),
      mFileChooser(CreateAsyncFileChooser()), mClock([] { return std::time(nullptr); })
{
    for (auto [box, text] : {std::pair<juce::GroupComponent*, const char*>{&mWarningsBox, "Warnings "},
                             std::pair<juce::GroupComponent*, const char*>{&mErrorsBox, "Errors "}})
    {
        box->setText(text);
        box->setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xFF808080));
        box->setColour(juce::GroupComponent::textColourId, juce::Colours::white);
        box->setTextLabelPosition(juce::Justification::centred);
        addAndMakeVisible(*box);
    }
    mExportButton.setButtonText("Export");
    mExportButton.addListener(this);
    addAndMakeVisible(mExportButton);
    for (auto [viewport, container] : {std::pair<juce::Viewport*, juce::Component*>{&mWarningsViewport, &mWarningsContainer},
                                       std::pair<juce::Viewport*, juce::Component*>{&mErrorsViewport, &mErrorsContainer}})
    {
        // The false keeps ownership here: the containers are members of this page, and a viewport
        // that owned one would delete it a second time.
        viewport->setViewedComponent(container, false);
        viewport->setLookAndFeel(&mLookAndFeel);
        viewport->setScrollBarThickness(10);
        addAndMakeVisible(*viewport);
    }
    // Registered last, when both panels and their containers are set up for the rebuild that a
    // notification can start.
    mController.AddObserver(this);
}

// The order matters. Leaving the controller first means that no notification can queue another
// refresh, and only then is a queued one cancelled. The groups were made with new and are deleted
// by hand, and the viewports let go of the look-and-feel before it is destroyed.
TabPresetValidator::~TabPresetValidator()
{
    mController.RemoveObserver(this);
    cancelPendingUpdate();
    ClearContainer(mWarningsContainer);
    ClearContainer(mErrorsContainer);
    mWarningsViewport.setLookAndFeel(nullptr);
    mErrorsViewport.setLookAndFeel(nullptr);
}

void TabPresetValidator::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

// The buttons follow the task state at once and on every tab, while the rebuild is queued for this
// tab only. Several notifications that arrive before the message loop runs end in one Refresh(),
// since AsyncUpdater merges pending triggers.
void TabPresetValidator::OnStateChanged(const int& activeTab)
{
    FollowTaskState();
    // Later, on the message thread: the notification may come from a button of this page.
    if (activeTab == SoundDesignerModeController::kTabValidation)
        triggerAsyncUpdate();
}

void TabPresetValidator::handleAsyncUpdate()
{
    GuardWithStatus(mController, *this, "refresh", [&] { Refresh(); });
}

void TabPresetValidator::Refresh()
{
    ClearContainer(mWarningsContainer);
    ClearContainer(mErrorsContainer);
    // A running task fills containers of its own: these hold the last committed run.
    FillContainerComponent(mWarningsContainer, mController.mWarnings);
    FillContainerComponent(mErrorsContainer, mController.mErrors);
    // The page's own size has not changed, so JUCE would not call this, yet a panel may just have
    // become empty or gained its first group.
    resized();
    // The groups are new objects, so the state given to the earlier ones has to be applied again.
    FollowTaskState();
}

// The container does not own its children, so they are deleted here. A JUCE component leaves its
// parent when destroyed; going from the last index down keeps the remaining indices valid.
// Pointers obtained from GroupsOf() before this call are dangling after it.
void TabPresetValidator::ClearContainer(juce::Component& container)
{
    for (int index = container.getNumChildComponents() - 1; index >= 0; --index)
        delete container.getChildComponent(index);
}

// Stacks one group per kind: groups 120 and 80 high land at 0 and 120, and the container becomes
// 200 high. The container must be empty on entry, or the new groups would lie over the old ones.
void TabPresetValidator::FillContainerComponent(juce::Component& container, const PresetCheckResultContainer& results)
{
    int y = 0;
    const int width = getWidth() - 30;
    for (const auto& [kind, found] : results.mResults)
    {
        auto* group = new GroupPresetToValidate(FormatPresetCheckGroupTitle(kind, found.size()), found,
                                                IsBulkFixablePresetCheck(kind), mController, *this, width,
                                                getHeight() / 2);
        group->setBounds(0, y, width, group->getHeight());
        container.addAndMakeVisible(group);
        // When a group reports a new height, the whole page is laid out again, which moves the
        // groups below it and adjusts the height of the container.
        group->mOnResize = [this] { resized(); };
        y += group->getHeight();
    }
    container.setBounds(container.getX(), container.getY(), getWidth(), y);
}

// The groups come in the order they were added, which is also top to bottom on the page. The page
// keeps ownership, and the pointers last until the next rebuild.
std::vector<GroupPresetToValidate*> TabPresetValidator::GroupsOf(bool errors) const
{
    const juce::Component& container = errors ? mErrorsContainer : mWarningsContainer;
    std::vector<GroupPresetToValidate*> groups;
    for (juce::Component* child : container.getChildren())
        if (auto* group = dynamic_cast<GroupPresetToValidate*>(child))
            groups.push_back(group);
    return groups;
}

// A lone panel takes everything above the export button. With both, a display width of 1920 sets
// the limit at 960: a page of 1000 by 600 gets two panels of 500 by 560 side by side, one of 800
// by 600 gets two of 800 by 280, errors on top. The 20 is half of kExportHeight, so the stacked
// pair also ends at the button.
void TabPresetValidator::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const bool errors = mErrorsContainer.getNumChildComponents() > 0;
    const bool warnings = mWarningsContainer.getNumChildComponents() > 0;
    const bool wide = w >= static_cast<int>(mDisplayWidth) / 2;
    const juce::Rectangle<int> whole(0, 0, w, h - kExportHeight);
    if (errors)
        LayOutPanel(true, !warnings ? whole
                          : wide    ? juce::Rectangle<int>(0, 0, w / 2, h - kExportHeight)
                                    : juce::Rectangle<int>(0, 0, w, h / 2 - 20));
    if (warnings)
        LayOutPanel(false, !errors ? whole
                           : wide  ? juce::Rectangle<int>(w / 2, 0, w / 2, h - kExportHeight)
                                   : juce::Rectangle<int>(0, h / 2 - 20, w, h / 2 - 20));
    // An empty panel was not laid out above and keeps its old bounds, so it must be hidden or it
    // could cover the one that now has the whole area.
    for (const bool panel : {true, false})
    {
        const bool shown = panel ? errors : warnings;
        GetBox(panel).setVisible(shown);
        GetViewport(panel).setVisible(shown);
        GetContainer(panel).setVisible(shown);
    }
    mExportButton.setBounds(0, h - kExportHeight, w, kExportHeight);
}

void TabPresetValidator::LayOutPanel(bool errors, juce::Rectangle<int> panel)
{
    GetBox(errors).setBounds(panel);
    GetViewport(errors).setBounds(panel.getX() + kPanelInset, panel.getY() + kPanelInset,
                                  panel.getWidth() - kPanelInset, panel.getHeight() - 2 * kPanelInset);
    int y = 0;
    for (GroupPresetToValidate* group : GroupsOf(errors))
    {
        // Groups are 30 narrower than the panel but the viewport only 15, which leaves 15 pixels
        // for the scroll bar of 10. A panel 500 wide gives a viewport of 485 and groups of 470.
        // The height stays the group's own.
        group->setBounds(0, y, panel.getWidth() - 30, group->getHeight());
        y += group->getHeight();
    }
    GetContainer(errors).setBounds(kPanelInset, kPanelInset, panel.getWidth() - 30, y);
}

// Searches both panels, so a selection made among the errors also clears one among the warnings. A
// null keep matches no group and clears them all.
void TabPresetValidator::DeselectOtherGroups(const GroupPresetToValidate* keep)
{
    for (const bool errors : {true, false})
        for (GroupPresetToValidate* group : GroupsOf(errors))
            if (group != keep && group->GetListBox().getNumSelectedRows() > 0)
                group->GetListBox().deselectAllRows();
}

void TabPresetValidator::FollowTaskState()
{
    const bool idle = mController.GetTaskState() == SoundDesignerModeController::kTaskIdle;
    mExportButton.setEnabled(idle);
    for (const bool errors : {true, false})
        for (GroupPresetToValidate* group : GroupsOf(errors))
            group->SetActionsEnabled(idle);
}

void TabPresetValidator::buttonClicked(juce::Button* button)
{
    if (button == &mExportButton)
        GuardWithStatus(mController, *this, "buttonClicked", [&] { ExportValidationResults(); });
}

void TabPresetValidator::ExportValidationResults()
{
    if (mController.RefusedWhileBusy())
        return;
    SFileChooserRequest request;
    request.mTitle = "Export validation results";
    request.mWildcard = "*.csv";
    request.mFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                     juce::FileBrowserComponent::warnAboutOverwriting;
    juce::Component::SafePointer<TabPresetValidator> self(this);
    mFileChooser->Launch(request, [self](const std::vector<std::string>& paths) {
        if (self == nullptr || paths.empty() || paths.front().empty())
            return;
        SoundDesignerModeController& controller = self->mController;
        GuardWithStatus(controller, *self, "Export", [&] {
            // Asked again because a task may have started while the dialog was open. The findings
            // are read only now, so the file holds what the controller has at this moment, not at
            // the click.
            if (controller.RefusedWhileBusy())
                return;
            // Only a failed write sets a status here.
            if (!WriteValidationResults(paths.front(), controller.GetSelectedPack(), self->mClock(),
                                        controller.mErrors, controller.mWarnings))
                controller.SetStatus(WriteErrorText(paths.front()), SoundDesignerModeController::kStatusError);
        });
    });
}
} // namespace JuceKelvoraLib::SoundDesignManager
