/*
 * Keeps the sample lists of a browser in step with a parameter that holds a sample path. The
 * loaded folder, bank and sample follow the parameter, while the shown folder and bank follow the
 * user's browsing; Refresh marks a sample when the two agree. A pick in the sample list writes the
 * path to the parameter, and a reported change comes back through OnParamValueChanged. The lists
 * and buttons belong to the layout, so UpdateAfterChildrenLoading has to find them before
 * InitAfterAllGUILoaded takes up the first value. With several parameters the first selects a slot
 * and the others hold one path each.
 */
#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowser.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
const char* const kSampleBrowserUnit = "jucekelvoralib/src/widgets/samplebrowser/SampleBrowser";
} // namespace

void SampleBrowser::LogError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("sample", CLog::kError, text);
}

std::string SampleBrowser::GetRoot() const
{
    // Without the separators a folder setting may end with ("/" stays "/").
    std::string root = mSettings.mSampleRootFolder;
    // "/S/Inst//" becomes "/S/Inst", and an empty root stays empty.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

SampleBrowser::SampleBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<uint32_t>& paramIds, const SSettings& settings)
    : DeclarativeUI::SmartComponent(name),
      DeclarativeUI::IViewControlled(generator, paramIds, this),
      DeclarativeUI::ISmartComponentListener(name),
      mIsSingleParam(paramIds.size() == 1),
      mNbSamples(paramIds.size() == 1 ? 1u : static_cast<uint32_t>(paramIds.size() - 1)),
      mSettings(settings)
{
    // Five parameters mean one slot selector and four sample paths, so the selector must offer
    // exactly four values. Otherwise a slot could point at no path, or a path could never be
    // selected.
    if (!mIsSingleParam)
    {
        const int32_t slots = GetParamController(GetParamIdFromIdx(0))->GetItemCount();
        // The negative case is tested before the cast, which would turn -1 into a huge count.
        if (slots < 0 || static_cast<uint32_t>(slots) != mNbSamples)
            throw CException(
                "SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.",
                kSampleBrowserUnit, __LINE__);
    }
    for (uint32_t i = 0; i < mNbSamples; ++i)
    {
        // With several parameters, index 0 is the selector and sample i lies at i + 1.
        const uint32_t id = GetParamIdFromIdx(mIsSingleParam ? 0 : static_cast<int32_t>(i + 1));
        if (!GetParamController(id)->IsDataParameter())
            throw CException("SampleBrowser : Sample path param must be a data.", kSampleBrowserUnit, __LINE__);
    }
    if (mSettings.mSampleRootFolder.empty())
        throw CException("SampleBrowser : sample root folder not defined.", kSampleBrowserUnit, __LINE__);
}

SampleBrowser::~SampleBrowser()
{
    // A button reported as deleted has already been set to null by onSmartComponentDeleted, so the
    // pointers left here can still be used.
    for (DeclarativeUI::SmartComponent* button : {mCloseButton, mImportFolderButton, mImportSampleButton})
        if (button != nullptr)
            button->RemoveListener(this);
    // The lists are the layout's and may outlive this owner by a moment.
    for (SampleBankList* list : {mFactoryBankList, mUserBankList})
        if (list != nullptr)
            list->mOwner = nullptr;
    if (mSampleList != nullptr)
        mSampleList->mOwner = nullptr;
}

SampleBrowser* SampleBrowser::Create(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const SParameterAttribute params =
        DeclarativeUI::ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // The attribute yields either a list of ids or a single one. kCurrentParamId names no
    // parameter of its own and is left out.
    std::vector<uint32_t> ids = params.mParamIds;
    if (ids.empty() && params.mParamId != DeclarativeUI::kCurrentParamId)
        ids.push_back(params.mParamId);
    SSettings settings;
    // Without a samples manager the root stays empty, and the constructor then throws.
    if (shared.mSamplesManager != nullptr)
        settings.mSampleRootFolder = shared.mSamplesManager->GetSamplesFolder();
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto required = [&](const char* attribute) {
        return Utils::GetRequiredStringAttribute(attribute, node, style, shared.mStringConstants, name);
    };
    settings.mDefaultBank = required("default-bank");
    settings.mDefaultSample = required("default-sample");
    settings.mDefaultUserBank = required("default-user-bank");
    settings.mBankSubfolder = Utils::GetStringAttribute("bank-subfolder", node, style, shared.mStringConstants, "");
    return new SampleBrowser(name, shared.mBuilder, ids, settings);
}

// ---- Wiring ----

DeclarativeUI::SmartComponent* SampleBrowser::FindPart(const std::string& name)
{
    // The ordinary search goes first; the walk below is needed for parts that a viewport holds.
    if (DeclarativeUI::SmartComponent* found = FindOptionalChild(name, true))
        return found;
    // A zoomable component hands its attached list to its viewport, out of the placed
    // children: the component tree still holds it.
    std::vector<juce::Component*> pending{this};
    while (!pending.empty())
    {
        juce::Component* at = pending.back();
        pending.pop_back();
        for (juce::Component* child : at->getChildren())
        {
            auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(child);
            // Components of other types are not returned, even under the right name, but their
            // children are still searched, because a viewport's inner parts are not smart
            // components.
            if (smart != nullptr && child->getName().toStdString() == name)
                return smart;
            pending.push_back(child);
        }
    }
    return nullptr;
}

void SampleBrowser::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    // Both bank lists have the same type and differ in the two flags, which make one show factory
    // banks and the other user banks. A part that is missing or of another type throws.
    const auto wireBanks = [&](const char* suffix, bool factory, const char* missing) {
        auto* list = dynamic_cast<SampleBankList*>(FindPart(name + suffix));
        if (list == nullptr)
            throw CException(missing, kSampleBrowserUnit, __LINE__);
        // The list now points back to this browser; the destructor clears that pointer again.
        list->mOwner = this;
        list->mDefaultUserBank = mSettings.mDefaultUserBank;
        list->mBankSubfolder = mSettings.mBankSubfolder;
        list->mShowFactoryBanks = factory;
        list->mShowUserBanks = !factory;
        return list;
    };
    mFactoryBankList = wireBanks("_FactoryBankList", true,
                                 "SampleBrowser : couldn't find sample factory bank list component.");
    mUserBankList = wireBanks("_UserBankList", false, "SampleBrowser : couldn't find sample user bank list component.");
    mSampleList = dynamic_cast<SampleList*>(FindPart(name + "_SampleList"));
    if (mSampleList == nullptr)
        throw CException("SampleBrowser : couldn't find sample list component.", kSampleBrowserUnit, __LINE__);
    mSampleList->mOwner = this;
    // The list's entry for an empty path carries the default sample's name.
    mSampleList->mEmptyEntryName = mSettings.mDefaultSample;
    const auto wireButton = [&](const char* suffix, const char* missing) {
        DeclarativeUI::SmartComponent* button = FindPart(name + suffix);
        if (button == nullptr)
            throw CException(missing, kSampleBrowserUnit, __LINE__);
        button->AddListener(this);
        return button;
    };
    mCloseButton = wireButton("_Close", "SampleBrowser : couldn't find close button.");
    mImportFolderButton = wireButton("_ImportFolder", "SampleBrowser : couldn't find import folder button.");
    mImportSampleButton = wireButton("_ImportSample", "SampleBrowser : couldn't find import sample button.");
    // The factory list is current until a value or the user switches to the other one.
    mCurrentBankList = mFactoryBankList;
}

void SampleBrowser::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView)
{
    // Handles the present value as if it had just changed, so the bank and sample are known before
    // the first real notification.
    OnParamValueChanged(GetCurrentSampleParamId());
    DeclarativeUI::SmartComponent* popup = rootView == nullptr ? nullptr : rootView->FindChild("MessagePopup", true);
    mMessagePopup = dynamic_cast<DeclarativeUI::IMessagePopup*>(popup);
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
}

// Finds the parameter that holds the path in use. With several parameters the selector's item
// gives the slot, so slot 2 leads to index 3.
uint32_t SampleBrowser::GetCurrentSampleParamId() const
{
    if (mIsSingleParam)
        return GetParamIdFromIdx(0);
    const auto& params = GetControlledParams();
    const int32_t slot = params.empty() || params.front().mController == nullptr
                             ? -1
                             : params.front().mController->GetItemIndex();
    // A missing slot stays at -1. Adding 1 to it would give 0, which is the selector and not a
    // path.
    return GetParamIdFromIdx(slot < 0 ? -1 : slot + 1);
}

std::string SampleBrowser::GetBankSubfolderSuffix() const
{
    // A subfolder "Sub" gives "/Sub", ready to be appended to a folder name; an empty one adds
    // nothing.
    return mSettings.mBankSubfolder.empty() ? std::string() : "/" + mSettings.mBankSubfolder;
}

// ---- Following the parameter ----

void SampleBrowser::OnParamValueChanged(uint32_t paramId)
{
    // Here the notification does not name a path: it asks for the current value to be read again
    // or reports another slot. The method then calls itself once with the id of the path now in
    // use.
    const bool reRead = mIsSingleParam ? paramId == DeclarativeUI::kCurrentParamId
                                       : paramId == GetParamIdFromIdx(0);
    if (reRead)
    {
        // Tells the nested call that the slot changed and not the path in it.
        mSlotSwitching = true;
        OnParamValueChanged(GetCurrentSampleParamId());
        mSlotSwitching = false;
        return;
    }
    // Paths of slots that are not selected change nothing in the display.
    if (paramId != GetCurrentSampleParamId())
        return;
    TakeUpValue(GetParamController(paramId)->GetDataAsString());
    // When another slot is selected, the browser stays on the bank being looked at. Otherwise the
    // shown bank follows the value. This has to come before Refresh, which fills the lists from
    // the shown bank.
    if (mIsSingleParam || !mSlotSwitching)
        ShowBank(mLoadedBankFolder, mLoadedBankName);
    Refresh(false, false);
    if (mFileNameChanged != nullptr)
        (*mFileNameChanged)(mLoadedSampleName.empty() ? std::string("Empty") : mLoadedSampleName);
}

bool SampleBrowser::LiesBelowRoot(const std::string& value) const
{
    // The root must end at a separator of the value: /S/Inst is not a prefix of /S/Inst2/x.
    const std::string root = GetRoot();
    // The value must be longer than the root, begin with it and have a separator right after it.
    // For the root "/" the separator is the root itself, so that last test is waived.
    if (root.empty() || value.size() <= root.size() || value.compare(0, root.size(), root) != 0 ||
        (value[root.size()] != '/' && root != "/"))
        return false;
    std::error_code error;
    // The two texts are equal by now, so this in effect asks whether the root exists on disk. With
    // the error code a missing folder gives false instead of an exception.
    const bool same = std::filesystem::equivalent(value.substr(0, root.size()), root, error);
    return same && !error;
}

// Splits a sample path into folder, bank and sample name without changing what is shown. The full
// value stays in mLoadedSamplePath, even where the bank falls back to the default.
void SampleBrowser::TakeUpValue(const std::string& value)
{
    namespace fs = std::filesystem;
    mLoadedSamplePath = value;
    const std::string suffix = GetBankSubfolderSuffix();
    if (value.empty())
    {
        // An empty value stands for the default sample in the default factory bank. With no
        // default sample set, the loaded bank stays as it was and the name becomes empty.
        if (!mSettings.mDefaultSample.empty())
        {
            mLoadedBankFolder = FactoryFolder();
            mLoadedBankName = mSettings.mDefaultBank;
        }
        mLoadedSampleName = mSettings.mDefaultSample;
        return;
    }
    if (LiesBelowRoot(value))
    {
        // With root "/S", the path "/S/X/Drums/Kick.wav" leaves "/X/Drums/Kick.wav": sample
        // "Kick", bank "Drums", folder "X".
        const fs::path rest(value.substr(GetRoot().size()));
        mLoadedSampleName = rest.stem().string();
        const fs::path bank = rest.parent_path();
        mLoadedBankName = bank.filename().string();
        fs::path kind = bank.parent_path();
        // A bank subfolder adds one level between folder and bank. For "/X/Sub/Drums/Kick.wav" the
        // step up from "/X/Sub" reaches "X", and the suffix makes it "X/Sub" again for the
        // comparison below.
        if (!suffix.empty())
            kind = kind.parent_path();
        mLoadedBankFolder = kind.filename().string() + suffix;
        // A path below the root but in neither known folder is treated like one from outside: its
        // sample name is kept and the default factory bank stands in.
        if (mLoadedBankFolder != FactoryFolder() && mLoadedBankFolder != UserFolder())
        {
            mLoadedBankName = mSettings.mDefaultBank;
            mLoadedBankFolder = FactoryFolder();
        }
        return;
    }
    mLoadedSampleName = fs::path(value).stem().string();
    mLoadedBankName = mSettings.mDefaultBank;
    mLoadedBankFolder = FactoryFolder();
}

// ---- Bank list and refresh ----

void SampleBrowser::ShowBank(const std::string& folder, const std::string& bank)
{
    // A folder that is not the factory one counts as the user folder.
    ShowBankList(folder == FactoryFolder(), bank);
}

void SampleBrowser::ShowBankList(bool factory, const std::string& bank)
{
    mShownBankFolder = factory ? FactoryFolder() : UserFolder();
    mCurrentBankList = factory ? mFactoryBankList : mUserBankList;
    mShownBankName = bank;
    mSwitchingBankList = true;
    if (mSwitchedToFactoryBankList != nullptr)
    {
        // The callback may delete this browser, in which case nothing more may be written to it.
        // That is why the folder, list and bank are all set before the call.
        const juce::Component::SafePointer<juce::Component> self(this);
        (*mSwitchedToFactoryBankList)(factory ? 1 : 0);
        if (self == nullptr)
            return;
    }
    mSwitchingBankList = false;
}

std::string SampleBrowser::ShownBankPath() const
{
    return mSettings.mSampleRootFolder + "/" + mShownBankFolder + "/" + mShownBankName;
}

void SampleBrowser::Refresh(bool forceBanks, bool forceSamples)
{
    if (mCurrentBankList != nullptr)
    {
        // The list gets its folder first, as the bank to select has to be among its entries.
        mCurrentBankList->SetFolder(mSettings.mSampleRootFolder, forceBanks, true, false);
        mCurrentBankList->Select(mShownBankName);
    }
    mFactoryListShown = mCurrentBankList != nullptr && mCurrentBankList == mFactoryBankList;
    if (mSampleList == nullptr)
        return;
    // The entry for the default sample is offered in one place: the default bank of the factory
    // list, and there only if a default sample is configured.
    const bool withDefault =
        mFactoryListShown && mShownBankName == mSettings.mDefaultBank && !mSettings.mDefaultSample.empty();
    mSampleList->SetFolder(ShownBankPath(), forceSamples, mFactoryListShown, withDefault);
    // The loaded sample is marked only while its own bank is shown; in another bank the selection
    // is cleared. An empty path is looked up by the default sample's name.
    if (mLoadedBankFolder == mShownBankFolder && mLoadedBankName == mShownBankName)
        mSampleList->SelectPath(mLoadedSamplePath.empty() ? mSettings.mDefaultSample : mLoadedSamplePath);
    else
        mSampleList->Select(std::string());
}

void SampleBrowser::OpenComponent(const std::string& effect)
{
    // On the first opening nothing may have been shown yet, so the loaded bank is taken. Later
    // openings return to the bank last browsed.
    if (mShownBankFolder.empty() || mShownBankName.empty())
        ShowBank(mLoadedBankFolder, mLoadedBankName);
    // Both lists are refreshed with force, unlike after a selection, and before the base opens the
    // component, so they are filled by the time it opens.
    Refresh(true, true);
    DeclarativeUI::SmartComponent::OpenComponent(effect);
}

void SampleBrowser::CloseComponent(const std::string& effect)
{
    // Undoes what OnSampleSelected switched on, so that a closed browser no longer asks for the
    // keyboard.
    setWantsKeyboardFocus(false);
    DeclarativeUI::SmartComponent::CloseComponent(effect);
}

// ---- Lists and buttons ----

void SampleBrowser::OnBankSelected(const std::string& name, bool /*isFactoryBank*/)
{
    // Browsing changes the shown bank alone. The parameter and the loaded sample stay until a
    // sample is picked.
    mShownBankName = name;
    Refresh(false, false);
}

void SampleBrowser::OnSampleSelected(const std::string& name, bool isEmptyEntry)
{
    // The name of the empty entry is a label, not a path, so an empty value is written for it;
    // TakeUpValue reads that as the default sample.
    const std::string value = isEmptyEntry ? std::string() : name;
    // A path of exactly kMaxSamplePathLength characters is still accepted. A longer one is logged
    // and reported, and the parameter keeps its old value.
    if (!isEmptyEntry && name.size() > kMaxSamplePathLength)
    {
        LogError("The selected sample path is too long to be loaded. (" + name + ").");
        ShowLoadingError("Sample path is too long.");
        return;
    }
    // Setting the parameter can set off callbacks that delete this browser, so the pointer is
    // tested before the focus is touched.
    const juce::Component::SafePointer<juce::Component> self(this);
    SetParamDataById(GetCurrentSampleParamId(), value.data(), static_cast<uint32_t>(value.size()), true);
    if (self == nullptr || hasKeyboardFocus(false))
        return;
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

void SampleBrowser::OnSampleDoubleClicked(const std::string& /*name*/)
{
    // The first click of the double click is left to do the selecting; this just closes the
    // browser.
    CloseComponent(std::string());
}

void SampleBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    Guarded("onSmartComponentClicked", [&] {
        // Null has to be ruled out first, because the pointer of a deleted button is null as well
        // and would match.
        if (component == nullptr)
            return;
        if (component == mCloseButton)
            CloseComponent(std::string());
        else if (component == mImportFolderButton && mOpenFolderNavigator != nullptr)
            (*mOpenFolderNavigator)();
        else if (component == mImportSampleButton && mOpenFileNavigator != nullptr)
            (*mOpenFileNavigator)();
    });
}

// Forgets a deleted button, so that neither a later click comparison nor the destructor's
// RemoveListener uses a stale pointer.
void SampleBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    for (DeclarativeUI::SmartComponent** button : {&mCloseButton, &mImportFolderButton, &mImportSampleButton})
        if (*button == component)
            *button = nullptr;
}

} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSampleBrowser(const SWidgetArgs& args)
{
    // mShared must not be null, and the new browser belongs to the caller.
    return SampleBrowser::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
