/*
 * Takes file paths through slots, assigns them to a sample parameter at the samples manager, and
 * empties the parameter again when its file or a folder above it is deleted. A checked load passes
 * through CheckAndLoad, which reads the header and measures the length; it then calls the virtual
 * LoadSample or explains the refusal through Refuse. Manager status codes end in SetLoadStatus,
 * and the mStatusText it writes is where CheckAndLoad reads the outcome. InitAfterAllGUILoaded has
 * to run before refusals can reach the popup; until then they go to the log. Signals sent during a
 * load can delete the loader, so the loading code watches itself with a SafePointer.
 */
#include "jucekelvoralib/src/widgets/samples/SampleLoader.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/SndfileHandle.h"
#include "basictools/XmlTools.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
namespace fs = std::filesystem;

namespace
{
// Ends in a space because the cause is appended directly to it.
const char* const kOpenError = "An error happened while opening the sample. ";
// Marks a parameter that the layout left unbound; HasShortName compares with the same constant.
constexpr uint32_t kNoParam = kCurrentParamId;

// The leading decimal digits of a duration; none read 0, more than 64 bits fail the build.
uint64_t ReadDuration(const XmlTools::Attribute* attribute, const char* name)
{
    // from_chars takes no leading blank or sign: "1500ms" gives 1500, while "+1500" and "-5" give
    // 0.
    const std::string text = LayoutXml::ValueOf(attribute);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // On overflow from_chars leaves value at 0, so without the exception a huge max-duration would
    // turn into a limit of 0 ms.
    if (error == std::errc::result_out_of_range)
        THROW_EXCEPTION(std::string("<sampleloader>: ") + name + " out of range: " + text);
    return error == std::errc() ? value : 0;
}

// "1.5" for 1500 ms: the seconds in single precision with six decimals, trailing zeros and
// point dropped. Written without the locale, whose decimal comma would keep "1,500000".
std::string Seconds(uint64_t ms)
{
    // The largest 64-bit count of milliseconds needs 17 digits before the point and 6 after it,
    // well within 64 characters.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof(text),
                                            static_cast<double>(static_cast<float>(ms) * 0.001f),
                                            std::chars_format::fixed, 6);
    std::string out = error == std::errc() ? std::string(text, end) : std::string("0");
    if (out.find('.') != std::string::npos)
    {
        // Cuts behind the last character that is not a zero: "1.500000" becomes "1.5", but
        // "2.000000" becomes "2.", so the point has to be dropped in a second step.
        out.erase(out.find_last_not_of('0') + 1);
        if (!out.empty() && out.back() == '.')
            out.pop_back();
    }
    return out;
}

// The path's components, lexically normal, without the empty one a trailing separator gives.
std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    // Works on the text alone, without looking at the disk, so symbolic links are not followed.
    // "/s/./kits/../kick/" gives "/", "s" and "kick".
    for (const fs::path& part : fs::path(path).lexically_normal())
        if (!part.empty())
            parts.push_back(part.string());
    return parts;
}
} // namespace

// Compares whole components, not characters: the deleted folder "/s/kick" takes "/s/kick/a.wav"
// but not "/s/kick2/a.wav". Without folder both paths must be equal in every component.
bool DeletedPathTakes(const std::string& deletedPath, const std::string& samplePath, bool folder)
{
    // An empty text would be a prefix of everything.
    if (deletedPath.empty() || samplePath.empty())
        return false;
    const std::vector<std::string> deleted = Components(deletedPath);
    std::vector<std::string> sample = Components(samplePath);
    if (folder)
    {
        // A bare file name has no folder part that could have been deleted.
        if (sample.size() < 2)
            return false;
        // The file name is dropped so that only folders are compared. "/s" against "/s/kick/a.wav"
        // then checks two components against the first two of three.
        sample.pop_back();
        return deleted.size() <= sample.size() && std::equal(deleted.begin(), deleted.end(), sample.begin());
    }
    return deleted == sample;
}

// ---- ISampleLoader ----

ISampleLoader::ISampleLoader(const std::string& name, ISamplesManager* samplesManager)
    : Button(name, false), mSamplesManager(samplesManager)
{
    // Tested before the first use of the pointer; since the constructor fails here, the
    // destructor, which uses it too, does not run.
    if (mSamplesManager == nullptr)
        throw CException("[SAMPLE LOADER] Unable to find samples manager", "ISampleLoader", 24);
    // The manager now knows this object by its raw pointer, and the destructor calls the manager
    // again to sign off, so the manager must outlive the loader.
    mSamplesManager->AddListener(this);
    RegisterSignal("SampleLoaded", e_void_void, &mSampleLoaded);
    // The lambdas reach LoadSample through the virtual call. It is pure in this class, so the
    // slots may only be triggered once the derived object is complete.
    RegisterSlot("FileSelected", e_void_string, SlotOf<e_void_string>([this](const std::string& path) {
                     GuardGui(*this, "FileSelected", [&] { LoadSample(path); });
                 }));
    RegisterSlot("FileSelectedChecked", e_void_string, SlotOf<e_void_string>([this](const std::string& path) {
                     GuardGui(*this, "FileSelectedChecked", [&] { LoadSampleChecked(path); });
                 }));
    // An empty path is how a sample is cleared; there is no separate call for it.
    RegisterSlot("FileDeleted", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "FileDeleted", [&] { LoadSample(std::string()); });
                 }));
}

ISampleLoader::~ISampleLoader()
{
    // Without this the manager would keep a pointer to a destroyed listener.
    mSamplesManager->RemoveListener(this);
    mPopup = nullptr;
}

void ISampleLoader::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    // The popup is searched by name from the root, which is why this waits until the whole
    // component tree exists.
    Button::InitAfterAllGUILoaded(rootView);
    if (!mShowMessagePopup)
        return;
    // A null root, a missing component and one of another type all give null here and end in the
    // same exception. With the popup switched off the search is skipped and mPopup stays null.
    mPopup = rootView == nullptr ? nullptr : dynamic_cast<DeclarativeUI::IMessagePopup*>(rootView->FindChild("MessagePopup", true));
    if (mPopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
}

bool ISampleLoader::ReadHeader(const std::string& path, SF_INFO& info)
{
    // Closed again at once: no descriptor stays open, no file is held against a delete.
    SndfileHandle file;
    const bool opened = file.Open(path.c_str(), SFM_READ, &info) && file.IsOpen();
    file.Close();
    return opened;
}

bool ISampleLoader::LoadSampleChecked(const std::string& path)
{
    // An empty path opens nothing and would measure the last file again.
    if (path.empty())
        return false;
    // The load itself lies inside the try as well, so an exception from the manager or from a
    // signal's receiver also ends as a refusal, not only one from the header read.
    try
    {
        return CheckAndLoad(path);
    }
    catch (const std::exception& error)
    {
        Refuse(std::string(kOpenError) + error.what());
    }
    return false;
}

bool ISampleLoader::CheckAndLoad(const std::string& path)
{
    // Only a regular file is opened: a FIFO or a device could block the message thread.
    std::error_code error;
    // The overload with an error code reports a missing file as "not regular" instead of throwing.
    // Links are followed, so a link to a regular file passes.
    const bool regular = fs::is_regular_file(fs::status(path, error));
    SF_INFO info{};
    // The order counts: the header reader runs only for a regular file, and info is looked at only
    // after it succeeded. The sample rate must be positive because it is the divisor below.
    if (!regular || !mReadHeader(path, info) || info.frames <= 0 || info.samplerate <= 0)
    {
        Refuse(kOpenError + SndfileHandle::LastErrorText());
        return false;
    }
    mInfo = info;
    const uint64_t frames = static_cast<uint64_t>(info.frames);
    // frames * 1000 would wrap around above this bound and could make a giant file look short.
    const bool fits = frames <= std::numeric_limits<uint64_t>::max() / 1000;
    // Rounds down to whole milliseconds: 66150 frames at 44100 Hz are 1500 ms, 44099 frames are
    // 999 ms and fail a minimum of 1000. The 0 for a count that does not fit is never compared,
    // since fits is tested first.
    const uint64_t length = fits ? frames * 1000 / static_cast<uint64_t>(info.samplerate) : 0;
    // Both ends belong to the range.
    if (fits && length >= mMinDuration && length <= mMaxDuration)
    {
        LoadSample(path);
        return mStatusText.empty();
    }
    // A frame count too large to convert is reported as too long. The maximum is told in whole
    // seconds, the minimum with its fraction, 1500 ms as "1.5".
    if (!fits || length > mMaxDuration)
        Refuse("Sample is longer than " + std::to_string(mMaxDuration / 1000) + " seconds ");
    else
        Refuse("Sample is shorter than " + Seconds(mMinDuration) + " seconds ");
    return false;
}

void ISampleLoader::Refuse(const std::string& message)
{
    // Null when the layout turned the popup off or when InitAfterAllGUILoaded has not run yet.
    if (mPopup == nullptr)
    {
        CLog::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " ", getName().toStdString(), ": ", message);
        return;
    }
    mPopup->ShowInfo();
    mPopup->SetTitleText("Error");
    mPopup->GetMessageComponent().SetFitHeightToText(true);
    mPopup->SetMessage(message);
    mPopup->OpenComponent(std::string());
}

std::string ISampleLoader::StatusText(int status)
{
    // The position in the table is the status code, so entries must keep their order and a new
    // code needs its text at its own index. Code 6, for example, gives "File not found on
    // filesystem".
    static const char* const kTexts[] = {"",
                                         "Internal error",
                                         "Indexer not found",
                                         "Path not found in indexer",
                                         "Path doesn't exist on filesystem",
                                         "Invalid folder path format",
                                         "File not found on filesystem",
                                         "Invalid filename format",
                                         "Invalid node dependency",
                                         "",
                                         "Path to sample file is too long"};
    // Codes below 0 or above 10 give an empty text instead of reading outside the table.
    if (status < 0 || static_cast<size_t>(status) >= std::size(kTexts))
        return {};
    return kTexts[status];
}

void ISampleLoader::SetLoadStatus(int status, const std::string& /*path*/)
{
    // An emptied parameter counts as success, so clearing a sample also removes an earlier error.
    if (status == ISamplesManager::kSampleOk || status == ISamplesManager::kSampleEmpty)
        mStatusText.clear();
    else
    {
        // The widget keeps only this one word; the text for the actual code goes to the log.
        mStatusText = "Error";
        CLog::Instance()->Log("internal", CLog::kError, "[SAMPLE LOADER] Error loading sample: ", StatusText(status));
    }
    repaint();
}

// ---- SampleLoader ----

SampleLoader::SampleLoader(const std::string& name, ISamplesManager* samplesManager, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames)
    : ISampleLoader(name, samplesManager),
      IViewControlledWithParamList(generator, this, 2, {"sample-object", "sample-short-name"}, paramIds, paramNames)
{
    // Only the sample role is demanded. The short name may stay unbound, and its users ask
    // HasShortName first.
    ThrowMissingParameter(name, kSampleRole);
    RegisterSignal("SampleNameLoaded", e_void_string, &mSampleNameLoaded);
    RegisterSignal("SampleNameLoadedNoExt", e_void_string, &mSampleNameLoadedNoExt);
    // Registers one slot per combination of the two flags. The slot name is captured as a pointer,
    // which works because the callers below pass string literals, and these outlive the loader.
    const auto clearSlot = [this](const char* slot, bool folder, bool any) {
        RegisterSlot(slot, e_void_string, SlotOf<e_void_string>([this, slot, folder, any](const std::string& text) {
                         GuardGui(*this, slot, [&] {
                             if (any)
                                 ClearIfMatchAny(text, folder);
                             else
                                 ClearIfMatch(text, folder, GetSampleParamId());
                         });
                     }));
    };
    clearSlot("ClearIfMatchCurrent", false, false);
    clearSlot("ClearIfMatchCurrentFolder", true, false);
    clearSlot("ClearIfMatchAny", false, true);
    clearSlot("ClearIfMatchAnyFolder", true, true);
}

SampleLoader* SampleLoader::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // The single parameter is put in front unless it is there already, with its name at the same
    // place, as ids and names are matched by position. Id 7 with the list {9} named
    // "sample-short-name" becomes {7, 9} named "sample-object" and "sample-short-name".
    if (params.mParamId != kNoParam && (params.mParamIds.empty() || params.mParamIds.front() != params.mParamId))
    {
        params.mParamIds.insert(params.mParamIds.begin(), params.mParamId);
        params.mParamNames.insert(params.mParamNames.begin(), "sample-object");
    }
    if (params.mParamIds.empty())
        throw CException(name + ": Missing required parameter " + ".", __FILE__, __LINE__);
    if (shared.mSamplesManager == nullptr)
        throw CException("[SAMPLE LOADER] Unable to find samples manager", "ISampleLoader", 24);
    // Held by a unique_ptr because reading the attributes below can throw; the loader is then
    // destroyed and signs off from the manager.
    auto loader = std::make_unique<SampleLoader>(name, shared.mSamplesManager, shared.mBuilder, params.mParamIds,
                                                 params.mParamNames);
    SetToggleAttributes(*loader, GetToggleAttribute(node, shared));
    // Comes after SetToggleAttributes so that nothing set there can leave the loader acting as a
    // toggle.
    loader->mIsToggle = false;
    if (WantsIcon(node, "icon-button", shared))
        SetAppearance(*loader, GetIconAttribute(node, shared));

    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    if (const XmlTools::Attribute* show = Utils::FindAttribute("show-message-popup", node, style))
        loader->SetShowMessagePopup(XmlTools::GetBoolAttribute(show, "show-message-popup"));
    // Without the attributes the range covers every length, so a checked load is refused only for
    // a file that cannot be read or measured.
    uint64_t minMs = 0;
    uint64_t maxMs = std::numeric_limits<uint64_t>::max();
    if (const XmlTools::Attribute* longest = Utils::FindAttribute("max-duration", node, style))
        maxMs = ReadDuration(longest, "max-duration");
    if (const XmlTools::Attribute* shortest = Utils::FindAttribute("min-duration", node, style))
        minMs = ReadDuration(shortest, "min-duration");
    loader->SetDurationRange(minMs, maxMs);
    // Ownership passes to the caller as a raw pointer.
    return loader.release();
}

void SampleLoader::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    // Shows the state of a sample the parameter already holds. Nothing is loaded and no signal is
    // sent.
    const ISamplesManager::AudioSample sample = mSamplesManager->GetSample(GetSampleParamId());
    if (sample.mName.empty())
        return;
    std::string resolved;
    // SetLoadStatus takes the path by reference, so it sees what ResolveSamplePath wrote, in
    // whatever order the arguments are evaluated.
    SetLoadStatus(mSamplesManager->ResolveSamplePath(sample, resolved), resolved);
}

void SampleLoader::LoadSample(const std::string& path)
{
    LoadSampleForParam(path, GetSampleParamId());
}

void SampleLoader::LoadSampleForParam(const std::string& path, uint32_t paramId)
{
    const int status = mSamplesManager->SetSample(path, paramId, true);
    // Each signal below may run code that deletes this widget. The pointer then turns null, and no
    // member may be touched any more, which is why it is tested after every signal.
    juce::Component::SafePointer<juce::Component> self(this);
    // "/s/kick.wav" sends "kick.wav" and then "kick"; an empty path sends two empty texts, which
    // tells receivers that the sample is gone.
    const fs::path file = fs::path(path).filename();
    mSampleNameLoaded(file.string());
    if (self == nullptr)
        return;
    mSampleNameLoadedNoExt(file.stem().string());
    if (self == nullptr)
        return;
    mSampleLoaded();
    if (self == nullptr)
        return;
    // After an empty or failed load the short name is not written here. OnSampleChanged, in
    // contrast, writes it whatever the status.
    if (status == ISamplesManager::kSampleOk && HasShortName())
        WriteShortName(path);
    SetLoadStatus(status, path);
}

void SampleLoader::WriteShortName(const std::string& path)
{
    if (!HasShortName())
        return;
    std::string name = path;
    // Both kinds of slash are handled by hand, on every platform. "/s/kits/kick.v2.wav" ends as
    // "kick.v2", since only the last extension goes; a path made of slashes alone ends empty.
    const size_t last = name.find_last_not_of("/\\");
    name.erase(last == std::string::npos ? 0 : last + 1);
    if (const size_t separator = name.find_last_of("/\\"); separator != std::string::npos)
        name.erase(0, separator + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);

    // Translates the role into a position among the controlled parameters; a position outside the
    // list gives no controller and nothing is written.
    const size_t entry = mRoleParamIndices[kShortNameRole];
    IParameterController* controller =
        entry < mControlledParams.size() ? mControlledParams[entry].mController : nullptr;
    if (controller == nullptr)
        return;
    // The current data is fetched for its size only.
    const void* bytes = nullptr;
    uint64_t size = 0;
    controller->GetData(bytes, size);
    // Never longer than the parameter holds.
    name.resize(static_cast<size_t>(size), '\0');
    // The block has exactly the parameter's size. With 8 bytes "kick" is followed by four zeros,
    // while "snareroll01" is cut to "snarerol" with no zero at the end. An empty path writes zeros
    // only.
    controller->SetData(name.data(), static_cast<uint32_t>(name.size()), false);
}

void SampleLoader::ClearIfMatch(const std::string& deletedPath, bool folder, uint32_t paramId)
{
    const ISamplesManager::AudioSample sample = mSamplesManager->GetSample(paramId);
    if (sample.mName.empty())
        return;
    // Compared as the file it stands for, not as the name stored relative to its indexer.
    std::string resolved;
    // A file that is already deleted may no longer resolve. An absolute name can still be
    // compared; for a relative one the path stays empty, and DeletedPathTakes then refuses.
    if (mSamplesManager->ResolveSamplePath(sample, resolved) != ISamplesManager::kSampleOk)
        resolved = fs::path(sample.mName).is_absolute() ? sample.mName : std::string();
    if (DeletedPathTakes(deletedPath, resolved, folder))
        LoadSampleForParam(std::string(), paramId);
}

void SampleLoader::ClearIfMatchAny(const std::string& deletedPath, bool folder)
{
    // Clearing one parameter sends signals, which may delete the loader in the middle of the loop.
    juce::Component::SafePointer<juce::Component> self(this);
    for (const uint32_t paramId : mSamplesManager->GetSampleParameters())
    {
        ClearIfMatch(deletedPath, folder, paramId);
        if (self == nullptr)
            return;
    }
}

void SampleLoader::OnSampleChanged(uint32_t paramId, int status, const std::string& resolvedPath)
{
    // The notice carries the id of the changed parameter, and other parameters do not concern this
    // loader.
    if (paramId != GetSampleParamId())
        return;
    GuardGui(*this, "OnSampleChanged", [&] {
        // Only follows the change: it does not call SetSample, so the notice cannot start another
        // load.
        SetLoadStatus(status, resolvedPath);
        if (HasShortName())
            WriteShortName(resolvedPath);
    });
}

namespace DeclarativeUI
{
SmartComponent* CreateSampleLoader(const SWidgetArgs& args)
{
    return SampleLoader::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
