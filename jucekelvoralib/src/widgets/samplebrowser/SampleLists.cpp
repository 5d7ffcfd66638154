/*
 * Fills the sample browser's two lists from directories on disk and places their rows. A list is
 * built by Create from a layout element, Populate then scans the folder and adds one row per bank
 * or sample, and LayoutItems sizes the rows and returns a total height. Selections and removals
 * are passed by name to mOwner when it is set; nothing here deletes a file. An owner's callback
 * may destroy the rows, so both SelectItem methods hold the row through a SafePointer.
 */
#include "jucekelvoralib/src/widgets/samplebrowser/SampleLists.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleFolderEntries.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"
#include "basictools/StringUtils.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/erase.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <memory>

namespace JuceKelvoraLib
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
namespace fs = std::filesystem;

namespace
{
// The node found here is passed next to the element itself to the attribute readers in both Create
// methods.
const XmlTools::Node* StyleOf(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    return Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                         shared.mStringConstants);
}

void LogUserBankFailure(const std::error_code& error)
{
    CSingleton<CLog>::Instance()->Log("sample", CLog::kError,
                                      "Failed to create sample default user bank directory: ", error.message());
}

// Whether a folder needs creating, and its creation; false after a failure, which is logged.
bool EnsureFolder(const fs::path& folder, bool withParents)
{
    // The error_code overloads report through error instead of throwing. A folder that is merely
    // missing leaves it clear, so a set code after exists means the status could not be read;
    // creation is then skipped and the failure logged.
    std::error_code error;
    if (!fs::exists(folder, error) && !error)
    {
        // create_directories also makes missing parents, while create_directory needs the parent
        // to be there already.
        if (withParents)
            fs::create_directories(folder, error);
        else
            fs::create_directory(folder, error);
    }
    if (!error)
        return true;
    LogUserBankFailure(error);
    return false;
}
} // namespace

// ---- The bank list ----

SampleBankList::SampleBankList(const std::string& name) : SampleBrowserList(name) {}

SampleBankList* SampleBankList::Create(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    // The unique_ptr frees the list if reading an attribute throws. On success release hands
    // ownership to the caller.
    auto list = std::make_unique<SampleBankList>(name);
    const std::string ignored =
        Utils::GetStringAttribute(kIgnoreBanksAttribute, node, StyleOf(node, shared), shared.mStringConstants, "");
    StringUtils::Split(ignored, list->mIgnoredBanks, ",", false);
    list->ReadListAttributes(node, shared);
    list->mShowFactoryBanks = true;
    list->mShowUserBanks = true;
    return list.release();
}

// Sizes all derive from the list's width, truncated to whole pixels at each stage. A width of 205
// gives height 34, gap 6, step 40 and row width 187, so three rows start at 0, 40 and 80. The
// result counts one step more than there are rows, here 160.
int32_t SampleBankList::LayoutItems()
{
    const float width = static_cast<float>(getWidth());
    const int height = static_cast<int>(0.17f * width);
    const int gap = static_cast<int>(static_cast<float>(height) * 0.2f);
    const int step = height + gap;
    const int rowWidth = static_cast<int>(0.916f * width);
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        mItems[i]->setBounds(0, static_cast<int>(i) * step, rowWidth, height);
        mItems[i]->ApplyStyle(mItemStyle);
    }
    return static_cast<int32_t>(mItems.size() + 1) * step;
}

std::vector<std::string> SampleBankList::CollectBankFolders(const fs::path& folder, std::error_code& error) const
{
    SampleFolders::SListing listing = SampleFolders::ListDirectEntries(folder);
    error = listing.mError;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : listing.mEntries)
    {
        // An entry whose type cannot be read counts as no directory and is skipped, without
        // spoiling the error of the whole listing.
        std::error_code typeError;
        if (!entry.is_directory(typeError))
            continue;
        std::string name = entry.path().filename().string();
        if (std::find(mIgnoredBanks.begin(), mIgnoredBanks.end(), name) == mIgnoredBanks.end())
            names.push_back(std::move(name));
    }
    // Comparing bytes puts capitals before small letters: "Zoo" comes before "ambient".
    if (!error)
        std::sort(names.begin(), names.end());
    return names;
}

void SampleBankList::Populate(bool /*flag1*/, bool /*flag2*/)
{
    // The sub-folder is joined to the samples folder and created below it: one plain name.
    if (!mBankSubfolder.empty() && !SampleFolders::IsPlainComponent(mBankSubfolder))
    {
        SampleFolders::LogInvalidBankName(mBankSubfolder);
        return;
    }
    // Builds mFolder / kind, plus the sub-folder when one is set: with "Kits" the factory root is
    // mFolder / kFactoryFolder / "Kits".
    const auto bankRoot = [&](const char* kind) {
        fs::path folder = fs::path(mFolder) / kind;
        if (!mBankSubfolder.empty())
            folder /= mBankSubfolder;
        return folder;
    };
    // Factory banks go first because their count is the index given to the default user bank. It
    // stays 0 when they are hidden, which puts that bank at the top. The count serves as an index
    // only if the list had no rows when Populate began.
    size_t factoryBanks = 0;
    if (mShowFactoryBanks)
        factoryBanks = PopulateFactoryBanks(bankRoot(kFactoryFolder));
    if (mShowUserBanks)
        PopulateUserBanks(bankRoot(kUserFolder), factoryBanks);
}

size_t SampleBankList::PopulateFactoryBanks(const fs::path& factoryFolder)
{
    std::error_code error;
    // Having no factory folder is a normal case: no row and no log entry.
    if (!fs::exists(factoryFolder, error))
        return 0;
    // A listing that breaks off is logged, yet the names read so far still become rows and are
    // counted in the result.
    const std::vector<std::string> names = CollectBankFolders(factoryFolder, error);
    if (error)
        SampleFolders::LogListingFailure(factoryFolder, error);
    for (const std::string& name : names)
        AddItem(std::make_unique<SampleBrowserItem>(name, true, true, mItemStyle, false), false, mItems.size());
    return names.size();
}

void SampleBankList::PopulateUserBanks(const fs::path& userFolder, size_t defaultPosition)
{
    // The default bank is created before the listing so that it turns up there even on a first
    // run. The user folder must come first, since the second call makes no parents. If either step
    // fails, no user bank is listed. An invalid default name is only logged, and the banks already
    // on disk are still shown.
    const bool defaultValid = SampleFolders::IsPlainComponent(mDefaultUserBank);
    if (!defaultValid)
        SampleFolders::LogInvalidBankName(mDefaultUserBank);
    else if (!EnsureFolder(userFolder, true) || !EnsureFolder(userFolder / mDefaultUserBank, false))
        return;
    std::error_code error;
    // This matters when the default name was invalid, as nothing has then made sure that the
    // folder exists.
    if (!fs::exists(userFolder, error))
        return;
    const std::vector<std::string> names = CollectBankFolders(userFolder, error);
    if (error)
        LogUserBankFailure(error);
    for (const std::string& name : names)
    {
        // Only the default bank is locked, and it is inserted right after the factory rows. With 3
        // factory rows and user banks "A", "Main" and "Z", where "Main" is the default, the
        // indices passed are 3, 3 and 5.
        const bool isDefault = defaultValid && name == mDefaultUserBank;
        AddItem(std::make_unique<SampleBrowserItem>(name, isDefault, false, mItemStyle, false), true,
                isDefault ? defaultPosition : mItems.size());
    }
}

void SampleBankList::RemoveItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->OnRemoveBank(name);
}

void SampleBankList::SelectItem(SampleBrowserItem* item)
{
    if (item == nullptr)
        return;
    // Copied before the callback, because item may be gone once the owner returns.
    const std::string name = item->getName().toStdString();
    // Turns null when the row is deleted, which the raw pointer would not show; use row, not item,
    // after the callback.
    const juce::Component::SafePointer<SampleBrowserItem> row(item);
    // Being locked is not enough to mean a factory bank: the default user bank is locked too, so
    // its name is ruled out.
    if (mOwner != nullptr)
        mOwner->OnBankSelected(name, item->IsLocked() && name != mDefaultUserBank);
    // The owner may have rebuilt the rows meanwhile.
    if (row != nullptr)
        ScrollIntoView(*row);
}

std::string SampleBankList::GetRemoveMessage(const std::string& name)
{
    // The type must be a singular noun, since the text appends an "s" to it.
    const std::string& t = mSampleType;
    return "Are you sure you want to delete bank " + name + " ? All presets using " + t +
           "s coming from this bank will be affected.\nIf any " + t +
           "s of this bank were used in the current preset, they will be removed from their slots.";
}

// ---- The sample list ----

SampleList::SampleList(const std::string& name) : SampleBrowserList(name)
{
    // Sample rows show their file names without extension, from the first row made.
    mItemStyle.showExtension = false;
}

// "*.WAV;;*.aif" becomes ".wav;;.aif" and then {".wav", ".aif"}. Compression merges neighbouring
// separators but does not trim the ends: "*.wav;" also yields an empty string, which in Populate
// matches files without an extension.
std::vector<std::string> SampleList::ParseWildcard(const std::string& wildcard)
{
    std::string text = wildcard;
    boost::algorithm::erase_all(text, "*");
    boost::algorithm::to_lower(text);
    std::vector<std::string> extensions;
    boost::algorithm::split(extensions, text, boost::algorithm::is_any_of(";"), boost::algorithm::token_compress_on);
    return extensions;
}

SampleList* SampleList::Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<SampleList>(name);
    const XmlTools::Node* style = StyleOf(node, shared);
    // Every row and the list's height follow it: bounded by the reader, at least a pixel.
    const double height = Utils::GetDoubleAttribute(kItemHeightAttribute, node, style, shared.mConstants,
                                                    kDefaultItemHeight, kMaxItemHeight);
    // Raising the value to 1 keeps a zero or negative height from stacking the rows on one
    // another.
    list->mItemHeight = static_cast<float>(std::max(height, 1.0));
    list->mExtensions = ParseWildcard(
        Utils::GetStringAttribute(kWildcardAttribute, node, style, shared.mStringConstants, kDefaultWildcard));
    list->ReadListAttributes(node, shared);
    return list.release();
}

int32_t SampleList::LayoutItems()
{
    // Set again because ApplyStyle below hands mItemStyle to every row, and the style may have
    // been replaced since construction.
    mItemStyle.showExtension = false;
    // Rows touch, with no gap: at scale 1.5 and item height 30 they are 45 pixels high and start
    // at 0, 45 and 90. PaintBackground relies on this, drawing one line for the edge two rows
    // share.
    const int row = static_cast<int>(GetScale() * mItemHeight);
    const int rowWidth = static_cast<int>(0.969f * static_cast<float>(getWidth()));
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        mItems[i]->setBounds(0, static_cast<int>(i) * row, rowWidth, row);
        mItems[i]->ApplyStyle(mItemStyle);
    }
    return static_cast<int32_t>(mItems.size() + 1) * row;
}

void SampleList::Populate(bool locked, bool withEmptyEntry)
{
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : SampleFolders::ListOrLog(mFolder))
    {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        // The extension keeps its dot and is lowered to match what ParseWildcard produces, so
        // "Kick.WAV" passes for ".wav". The path itself keeps its case.
        const std::string extension = boost::algorithm::to_lower_copy(entry.path().extension().string());
        if (std::find(mExtensions.begin(), mExtensions.end(), extension) != mExtensions.end())
            paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    // Added after the sort and before the samples, so that it stays the first row whatever its
    // name. It is locked regardless of the flag passed in.
    if (withEmptyEntry)
        AddItem(std::make_unique<SampleBrowserItem>(mEmptyEntryName, true, false, mItemStyle, true), false,
                mItems.size());
    for (const std::string& path : paths)
    {
        // Without an owner no sample can be removed. The owner is asked once, and the answer goes
        // to both the row and AddItem.
        const bool removable = mOwner != nullptr && mOwner->CanRemoveSample(path);
        AddItem(std::make_unique<SampleBrowserItem>(path, locked, false, mItemStyle, false, removable), removable,
                mItems.size());
    }
}

void SampleList::RemoveItem(const std::string& name)
{
    if (mOwner != nullptr)
        mOwner->OnRemoveSample(name);
}

void SampleList::SelectItem(SampleBrowserItem* item)
{
    if (item == nullptr)
        return;
    const juce::Component::SafePointer<SampleBrowserItem> row(item);
    // The flag tells the owner that the name is mEmptyEntryName and not a path.
    if (mOwner != nullptr)
        mOwner->OnSampleSelected(item->getName().toStdString(), item->IsEmptyEntry());
    if (row != nullptr)
        ScrollIntoView(*row);
}

std::string SampleList::GetRemoveMessage(const std::string& name)
{
    const std::string& t = mSampleType;
    // The name is a full path, of which only the stem is shown: "/s/Kick.01.wav" reads "Kick.01".
    return "Are you sure you want to delete " + t + " " + fs::path(name).stem().string() +
           " ? This will affect all presets using this " + t + ".\nIf this " + t +
           " was used in the current preset, it will be removed as well.";
}

void SampleList::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                               const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentDoubleClicked", [&] {
        // The owner gets the bare name, without the flag for the empty entry that OnSampleSelected
        // carries.
        if (component != nullptr && mOwner != nullptr)
            mOwner->OnSampleDoubleClicked(component->getName().toStdString());
    });
}

void SampleList::SelectPath(const std::string& path)
{
    if (path.empty())
    {
        Select(path);
        return;
    }
    // Compared as the toolkit keeps the names: no copy per row.
    const juce::String wanted = juce::String::fromUTF8(path.data(), static_cast<int>(path.size()));
    // Latches at the first match, so that a second row with the same name is not marked as well.
    bool found = false;
    SelectWhere(path, [&](const SampleBrowserItem& item) {
        if (found)
            return false;
        found = item.getName() == wanted;
        return found;
    });
}

void SampleList::PaintBackground(juce::Graphics& graphics)
{
    if (mItems.empty())
        return;
    // The list's border thickness in pixels (scaled with the drawable when it scales).
    const int thickness = static_cast<int>(GetBorderThickness());
    const juce::Colour normal = mItemStyle.textColour.withAlpha(kSeparatorAlpha);
    const juce::Colour highlight = mItemStyle.selectedTextColour;
    // The sign is tested before the cast: a negative index means no selection and would otherwise
    // turn into a huge size_t.
    const auto selected = [&](size_t i) { return mSelectedIndex >= 0 && static_cast<size_t>(mSelectedIndex) == i; };
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const SampleBrowserItem& item = *mItems[i];
        graphics.setColour(selected(i) || (i > 0 && selected(i - 1)) ? highlight : normal);
        graphics.fillRect(item.getX(), item.getY(), item.getWidth(), thickness);
    }
    // The last row has no successor to draw its lower edge. This line starts at getBottom, just
    // below the row, within the extra row height that LayoutItems returns.
    const SampleBrowserItem& last = *mItems.back();
    graphics.setColour(selected(mItems.size() - 1) ? highlight : normal);
    graphics.fillRect(last.getX(), last.getBottom(), last.getWidth(), thickness);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// mShared is dereferenced without a test, so args must carry one. The caller receives the pointer
// that Create released.
SmartComponent* CreateSampleBankList(const SWidgetArgs& args)
{
    return SampleBankList::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateSampleList(const SWidgetArgs& args)
{
    return SampleList::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
