// The browser's work on the banks' files: deleting user samples and banks, and importing files
// and folders into the banks. Deletions are confined to the shown bank and the user banks;
// imports never overwrite. What the file system refuses is shown in the popup.
#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowser.h"

#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleFolderEntries.h"

#include "basictools/StringUtils.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

std::optional<std::string> SampleBrowser::FreeName(const std::string& folder, const std::string& name, bool isFolder)
{
    // A dangling link is an entry too: its name is not free.
    const auto taken = [&](const std::string& candidate) {
        std::error_code error;
        return fs::exists(fs::symlink_status(fs::path(folder) / candidate, error));
    };
    if (!taken(name))
        return name;
    const fs::path plain(name);
    const std::string stem = isFolder ? name : plain.stem().string();
    const std::string extension = isFolder ? std::string() : plain.extension().string();
    for (int32_t n = 1; n <= kMaxFreeNameCandidates; ++n)
    {
        const std::string candidate = stem + "(" + std::to_string(n) + ")" + extension;
        if (!taken(candidate))
            return candidate;
    }
    LogError("No free name for " + QuotePresetPath((fs::path(folder) / name).string()));
    return std::nullopt;
}

bool SampleBrowser::IsAcceptedSample(const std::string& path) const
{
    if (mSampleList == nullptr)
        return false;
    const std::string extension = boost::algorithm::to_lower_copy(fs::path(path).extension().string());
    const std::vector<std::string>& accepted = mSampleList->mExtensions;
    return std::find(accepted.begin(), accepted.end(), extension) != accepted.end();
}

// ---- Removal ----

bool SampleBrowser::CanRemoveSample(const std::string& path) const
{
    return SampleFolders::IsRemovableEntry(path, ShownBankPath(), mSettings.mSampleRootFolder);
}

void SampleBrowser::OnRemoveSample(const std::string& name)
{
    // The row's name is a path: only an entry of the shown bank inside the samples folder goes,
    // a linked sample as its link.
    std::error_code error;
    if (!CanRemoveSample(name) || !fs::remove(name, error) || error)
    {
        // A refused place or a file already gone is no user's doing to be told.
        if (error)
            NoteFailure("Cannot remove sample " + QuotePresetPath(name) + ": " + error.message() + ". It is kept.");
        else
            LogError("Cannot remove sample " + QuotePresetPath(name));
        ShowFileFailures();
        return;
    }
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kSampleRemoved));
    if (mRemovedSample != nullptr)
        (*mRemovedSample)(name);
}

void SampleBrowser::OnRemoveBank(const std::string& name)
{
    const fs::path userRoot = mSettings.mSampleRootFolder + "/" + UserFolder();
    const fs::path bank = userRoot / name;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(bank, error);
    const bool link = fs::is_symlink(status);
    const bool allowed = mCurrentBankList != nullptr && mCurrentBankList == mUserBankList &&
                         SampleFolders::IsPlainComponent(name) && !error && (link || fs::is_directory(status));
    bool removed = false;
    if (allowed)
    {
        // A linked bank loses the link only; its target is not the user's bank.
        if (link)
            removed = fs::remove(bank, error) && !error;
        else
            removed = fs::remove_all(bank, error) != static_cast<std::uintmax_t>(-1) && !error;
    }
    if (!removed)
    {
        if (allowed)
            NoteFailure("Cannot remove sample bank " + QuotePresetPath(bank.string()) + ": " + error.message() +
                        ". What could not be removed is kept.");
        else
            LogError("Cannot remove sample bank " + QuotePresetPath(bank.string()) +
                     (error ? ": " + error.message() : std::string()));
        ShowFileFailures();
        return;
    }
    if (name == mShownBankName)
        ShowBankList(true, mSettings.mDefaultBank);
    if (name == mLoadedBankName && mLoadedBankFolder == UserFolder())
    {
        mLoadedBankFolder = FactoryFolder();
        mLoadedBankName = mSettings.mDefaultBank;
        mLoadedSampleName.clear();
        mLoadedSamplePath.clear();
    }
    postMessage(new SampleBrowserMessage(SampleBrowserMessage::kBankRemoved));
    if (mRemovedFolder != nullptr)
        (*mRemovedFolder)(bank.string());
}

// ---- Import ----

void SampleBrowser::CopyFolderSamples(const std::string& source, const std::string& target)
{
    std::error_code error;
    fs::directory_iterator entry(source, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error))
    {
        std::error_code typeError;
        if (!entry->is_regular_file(typeError) || !IsAcceptedSample(entry->path().string()))
            continue;
        const fs::path to = fs::path(target) / entry->path().filename();
        std::error_code copyError;
        fs::copy_file(entry->path(), to, fs::copy_options::none, copyError);
        if (copyError)
            NoteFailure("Cannot copy " + QuotePresetPath(entry->path().string()) + " to " +
                        QuotePresetPath(to.string()) + ": " + copyError.message());
    }
    if (error)
        NoteFailure("Cannot list " + QuotePresetPath(source) + ": " + error.message());
}

void SampleBrowser::AddFolder(const std::string& source, bool refresh)
{
    std::error_code error;
    fs::path normal = fs::path(source).lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    const std::string bankName = normal.filename().string();
    if (!fs::is_directory(source, error) || error || !SampleFolders::IsPlainComponent(bankName))
    {
        LogError(source + " is not a valid folder path.");
        return;
    }
    const std::string userRoot = mSettings.mSampleRootFolder + "/" + UserFolder();
    const std::optional<std::string> bank = FreeName(userRoot, bankName, true);
    if (!bank)
    {
        NoteFailure("Cannot import " + QuotePresetPath(source) + ": no free bank name. Nothing was imported.");
        if (refresh)
            ShowFileFailures();
        return;
    }
    const std::string target = userRoot + "/" + *bank;
    fs::create_directories(target, error);
    if (error || !fs::is_directory(target))
    {
        // No bank is shown that was not made.
        NoteFailure("Cannot create directory " + QuotePresetPath(target) +
                    (error ? ": " + error.message() : std::string()) + ". Nothing was imported.");
        if (refresh)
            ShowFileFailures();
        return;
    }
    CopyFolderSamples(source, target);
    ShowBankList(false, *bank);
    if (refresh)
    {
        Refresh(true, true);
        ShowFileFailures();
    }
}

void SampleBrowser::AddSample(const std::string& source, bool refresh, bool select)
{
    // The target's bank is one folder below its kind: a shown name that is none (nothing shown
    // yet, or a name a slot gave) does not make the kind folder or the root the target.
    if ((mShownBankFolder == FactoryFolder() && !IsSoundDesignMode().mEnabled) ||
        !SampleFolders::IsPlainComponent(mShownBankName))
        ShowBankList(false, mSettings.mDefaultUserBank);
    const std::string folder = ShownBankPath();
    std::error_code error;
    if (!fs::exists(folder, error))
    {
        fs::create_directories(folder, error);
        if (error)
            LogError("Cannot create directory " + QuotePresetPath(folder) + ": " + error.message());
    }
    const std::string fileName = fs::path(source).filename().string();
    const std::optional<std::string> free =
        SampleFolders::IsPlainComponent(fileName) ? FreeName(folder, fileName, false) : std::nullopt;
    if (free)
    {
        const std::string target = folder + "/" + *free;
        std::error_code copyError;
        fs::copy_file(source, target, fs::copy_options::none, copyError);
        if (!copyError && select)
            OnSampleSelected(target, false);
        else if (copyError)
            NoteFailure("Cannot copy file " + QuotePresetPath(source) + " to " + target + ": " + copyError.message());
    }
    else if (!SampleFolders::IsPlainComponent(fileName))
        NoteFailure("Cannot copy file " + QuotePresetPath(source) + " to " + folder + ": not a file name");
    else
        NoteFailure("Cannot copy file " + QuotePresetPath(source) + " to " + folder + ": no free name");
    if (refresh)
    {
        Refresh(false, true);
        ShowFileFailures();
    }
}

void SampleBrowser::AddSamples(const std::string& list)
{
    std::vector<std::string> pieces;
    StringUtils::Split(list, pieces, ";", false);
    const bool single = pieces.size() == 1;
    for (const std::string& piece : pieces)
        AddSample(piece, single, single);
    Refresh(false, true);
    ShowFileFailures();
}

void SampleBrowser::AddMultipleSamples(const std::string& list)
{
    size_t start = 0;
    while (start <= list.size())
    {
        const size_t end = list.find(';', start);
        const bool last = end == std::string::npos;
        const std::string piece = list.substr(start, last ? std::string::npos : end - start);
        std::error_code error;
        const fs::file_status status = piece.empty() ? fs::file_status() : fs::status(piece, error);
        if (!piece.empty() && !error)
        {
            if (fs::is_directory(status))
                AddFolder(piece, false);
            else if (fs::is_regular_file(status) && IsAcceptedSample(piece))
                AddSample(piece, false, last);
        }
        if (last)
            break;
        start = end + 1;
    }
    Refresh(true, true);
    ShowFileFailures();
}
} // namespace JuceKelvoraLib
