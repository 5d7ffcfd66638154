// The toolbar following the preset manager: the name on the preset button, the load's start
// and end signals, the loader's results and the banner.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/PresetLoader.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

namespace JuceKelvoraLib
{
namespace
{
// Follows the preset manager and turns its changes into button text and toolbar signals.
// ShowLoadResult with status 0 emits a start signal and notes its kind in mAnnounced.
// OnEditedPresetChanged later reads and clears that note, so that the stop signal matches the
// start, and then announces the preset now shown. The button text and the published names rest on
// DisplayedId, which picks either the whole preset or one of its parts.
constexpr const char* kProductName = "Vexo V";
} // namespace

// mPartIndex counts from 1, and 0 stands for the whole preset: 2 gives mSlotIds[1], while an index
// beyond the slots falls back to the preset's own id. The reference points into the manager's
// edited preset, so copy it before anything that may change that preset.
const PresetDataId& BrowserToolbarPreset::DisplayedId() const
{
    const PresetData& edited = mPresetManager.GetEditedPreset().mPreset;
    if (mPartIndex >= 1 && mPartIndex <= edited.mSlotIds.size())
        return edited.mSlotIds[mPartIndex - 1];
    return edited.mId;
}

std::string BrowserToolbarPreset::DisplayedName() const
{
    // The star reflects the whole edited preset, even when the name is that of a single part.
    return DisplayedId().mName + (mPresetManager.GetEditedPreset().mModified ? "*" : "");
}

// True only while a mode 1 preset is pending for slot 0. The same preset pending for slot 2 counts
// as a single load.
bool BrowserToolbarPreset::IsMultiLoad() const
{
    const PresetLoader* loader = const_cast<IPresetManager&>(mPresetManager).GetPresetLoader();
    return loader != nullptr && loader->HasPendingPreset() && loader->GetPendingPreset().mId.mMode == 1 &&
           loader->GetSlot() == 0;
}

void BrowserToolbarPreset::SetPresetButtonText(const std::string& text)
{
    if (mPresetButton == nullptr)
        return;
    mPresetButton->SetText(text);
    mPresetButton->repaint();
}

void BrowserToolbarPreset::RefreshCurrentPreset()
{
    SetPresetButtonText(DisplayedName());
}

void BrowserToolbarPreset::OnPresetManagerChanged()
{
    GuardGui(*this, "OnPresetManagerChanged", [&] {
        RestoreBannerImage();
        // A direct call to JUCE's callback: the handler runs although the enabled flag itself has
        // not changed.
        if (mPartIndex == 0)
            enablementChanged();
        OnEditedPresetChanged();
    });
}

void BrowserToolbarPreset::OnEditedPresetChanged()
{
    GuardGui(*this, "OnEditedPresetChanged", [&] {
        // Selecting in the panel or publishing the name can run code that deletes this toolbar.
        // The pointer then turns null, and no member may be touched after that.
        juce::Component::SafePointer<juce::Component> self(this);
        RefreshCurrentPreset();
        if (mPartIndex == 0 && mBrowserPanel != nullptr && mBrowserPanel == Controller().GetBrowserView())
        {
            mBrowserPanel->SelectCurrentPreset();
            if (auto* panel = dynamic_cast<PresetBrowser*>(mBrowserPanel))
                panel->AnnounceNewPresetToDisplay();
            if (self == nullptr)
                return;
        }
        // A remembered start decides the kind, because the loader may hold no pending preset by
        // now. It is asked only when no start was announced: kNone with nothing pending gives the
        // single stop signal.
        const bool multiStop = mAnnounced == EAnnounced::kMulti || (mAnnounced == EAnnounced::kNone && IsMultiLoad());
        // Cleared before emitting, so that a handler which comes back here does not find the old
        // start again.
        mAnnounced = EAnnounced::kNone;
        if (!(multiStop ? mStopLoadPresetMulti.Emit(*this) : mStopLoadPreset.Emit(*this)))
            return;
        // A copy, because the signal handlers below may change the edited preset.
        const PresetDataId shown = DisplayedId();
        if (!(shown.mMode == 1 ? mLoadPresetMulti.Emit(*this) : mLoadPreset.Emit(*this)))
            return;
        if (!mLoadPresetFromPlaylist.Emit(*this, shown.mPlaylistPreset) || !mLoadAnyPreset.Emit(*this))
            return;
        PublishPresetName();
        if (self == nullptr)
            return;
        // In JUCE, isEnabled is also false when a parent is disabled, so a button can be set here
        // although its own flag was already on.
        for (juce::Component* component : {static_cast<juce::Component*>(mNextButton),
                                           static_cast<juce::Component*>(mPreviousButton),
                                           static_cast<juce::Component*>(this)})
            if (component != nullptr && !component->isEnabled())
                component->setEnabled(true);
    });
}

void BrowserToolbarPreset::OnPresetLoadingEnded()
{
    GuardGui(*this, "OnPresetLoadingEnded", [&] { mPresetLoadedAllDone.Emit(*this); });
}

void BrowserToolbarPreset::OnSlotPresetSelected(const PresetDataId& id, int32_t part, int32_t index)
{
    GuardGui(*this, "OnSlotPresetSelected", [&] {
        const PresetLoader* loader = mPresetManager.GetPresetLoader();
        // While a preset is pending, neither the button nor the published name changes.
        if (loader != nullptr && loader->HasPendingPreset())
            return;
        if (mPresetButton != nullptr)
        {
            // The id passed in is shown only for part 0 with index -1. Part 2 with index 0, for
            // example, shows DisplayedId instead.
            const PresetDataId& shown = part == 0 && index == -1 ? id : DisplayedId();
            const std::string text = shown.mName + (mPresetManager.GetEditedPreset().mModified ? "*" : "");
            if (text != mPresetButton->GetText())
                SetPresetButtonText(text);
        }
        PublishPresetName();
    });
}

void BrowserToolbarPreset::PublishPresetName()
{
    const std::string name = DisplayedName();
    // Any mode other than 0 uses the multi signal.
    if (DisplayedId().mMode != 0)
        mChangeCurrentPresetMultiName.Emit(*this, name);
    else
        mChangeCurrentPresetName.Emit(*this, name);
}

void BrowserToolbarPreset::ShowLoadResult(int status)
{
    GuardGui(*this, "ShowLoadResult", [&] {
        if (status == 0)
        {
            ReleaseToggles();
            const bool multi = IsMultiLoad();
            // Noted before the start signal goes out, so that a load finishing inside that signal
            // still finds its kind.
            mAnnounced = multi ? EAnnounced::kMulti : EAnnounced::kSingle;
            if (multi)
                mStartLoadPresetMulti.Emit(*this);
            else
                mStartLoadPreset.Emit(*this);
            return;
        }
        // Failures stay silent while the toolbar is hidden or once the message popup is gone.
        if (!isVisible() || mMessagePopupAlive == nullptr)
            return;
        if (status == 1)
            ShowError("The preset can't be found.");
        else if (status == 2)
            ShowError(std::string("This preset can't be opened in this version of ") + kProductName +
                      ".\nPlease update to the latest version.");
        else
            ShowError(std::string());
    });
}

void BrowserToolbarPreset::ReleaseToggles()
{
    for (Button* button : {mNextButton, mPreviousButton})
        if (button != nullptr)
            button->SetToggleState(false);
}

void BrowserToolbarPreset::RestoreBannerImage()
{
    if (mBanner == nullptr)
        return;
    // The hover image gets the same path, so the banner does not change under the mouse.
    mBanner->SetImage("bg-image", mBannerImagePath, true);
    mBanner->SetImage("bg-image-hover", mBannerImagePath, true);
}
} // namespace JuceKelvoraLib
