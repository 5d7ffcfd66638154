/*
 * Opens file dialogs on behalf of a layout and turns their later answers into signals, a last path
 * and a remembered folder. The slots, a click on the selector and the public Open calls all meet
 * in Open, which launches the chooser; the answer comes back through ApplyChoice. From there
 * RememberLocation writes the folder to the bound data parameter, if there is one, and to
 * mCurrentLocation. A change of the parameter from elsewhere travels the other way, through
 * Binding and OnLocationParameterChanged, and both directions end in ApplyLocation, which checks
 * the folder. Callbacks can outlive or delete the navigator, so SafePointers are tested before
 * members are used again.
 */
#include "jucekelvoralib/src/widgets/controls/FileNavigator.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/displays/ParamTextDisplay.h"

#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Names the source in the messages of both LogWarning and LogFailure.
const char* const kFileNavigatorFile = "FileNavigator.cpp";

// An absolute path of an existing folder that climbs no "..": a start for the dialogs.
bool IsUsableFolder(const std::string& location)
{
    // A relative path would depend on the process's working folder, so it is refused.
    const std::filesystem::path path(location);
    if (!path.is_absolute())
        return false;
    // Compared part by part: "/a/../b" is refused, while a folder really named "..b" is fine.
    if (std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; }))
        return false;
    std::error_code error;
    // The overload with an error code does not throw when the folder cannot be examined. It
    // returns false, and the location counts as unusable.
    return std::filesystem::is_directory(path, error);
}

// A single file is the fallback: kFile leaves the switch and shares the final return with any
// value that has no case of its own.
int FlagsOf(FileNavigator::EDialog dialog)
{
    using Browser = juce::FileBrowserComponent;
    switch (dialog)
    {
    case FileNavigator::EDialog::kMultipleFiles:
        return Browser::openMode | Browser::canSelectFiles | Browser::canSelectMultipleItems;
    case FileNavigator::EDialog::kFolder:
        return Browser::openMode | Browser::canSelectDirectories;
    case FileNavigator::EDialog::kFile:
        break;
    }
    return Browser::openMode | Browser::canSelectFiles;
}
} // namespace

// The view of the location parameter; only a navigator bound to one has it.
class FileNavigator::Binding : public IViewControlled
{
public:
    Binding(IParameterControllerGenerator* generator, uint32_t paramId, FileNavigator* owner)
        : IViewControlled(generator, paramId, owner), mNavigator(owner)
    {
    }

    // Passes the notification on with its id, since OnLocationParameterChanged decides by the id
    // whether to react.
    void OnParamValueChanged(uint32_t paramId) override { mNavigator->OnLocationParameterChanged(paramId); }

private:
    // Not owned. The navigator owns this binding and drops it in its destructor, so the pointer
    // stays valid for the binding's lifetime.
    FileNavigator* mNavigator;
};

// Without a generator mBinding stays null, which IsBound and the location methods take as "in
// memory only". Both locations start at the user's home folder, so a dialog has a starting place
// before any attribute or parameter is read.
FileNavigator::FileNavigator(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener")
{
    if (generator != nullptr)
        mBinding = std::make_unique<Binding>(generator, paramId, this);
    mDefaultLocation = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName().toStdString();
    mCurrentLocation = mDefaultLocation;
    RegisterSignalsAndSlots();
}

FileNavigator::~FileNavigator()
{
    // The selector may have been destroyed first. The SafePointer is null then, and there is no
    // listener to remove.
    if (mSelector != nullptr)
        mSelector->RemoveListener(this);
    // Closes an open dialog: its answer finds nothing to apply.
    mChooser.reset();
    mBinding.reset();
    SetRegisterListener(nullptr);
}

FileNavigator* FileNavigator::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    IParameterControllerGenerator* generator = nullptr;
    // Only a placeholder: it is replaced together with the generator, and with a null generator
    // the constructor never uses it.
    uint32_t paramId = kCurrentParamId;
    // Without "param" nothing is bound: every accepted dialog would otherwise write its path
    // into whatever parameter has id 0.
    if (LayoutXml::Own(node, "param") != nullptr)
    {
        paramId = ParametersAttributes::ReadMultiParam(node, name, shared, "param").mParamId;
        generator = shared.mBuilder;
    }
    // Held by a unique_ptr so that a throw from ReadAttributes frees the navigator. Ownership
    // passes to the caller only at the end.
    auto navigator = std::make_unique<FileNavigator>(name, generator, paramId);
    navigator->ReadAttributes(node, shared);
    return navigator.release();
}

void FileNavigator::RegisterSignalsAndSlots()
{
    // Slots run from other widgets' signals: nothing may leave them.
    auto open = [this](const char* function, bool (FileNavigator::*call)(bool)) {
        // Each browser slot calls its method with notify set, so a choice made through it is
        // always signalled. A failure is logged under the slot's name instead of reaching the
        // sender.
        return SlotOf<e_void_void>([this, function, call] {
            if (const std::optional<std::string> failure = FailureOf([&] { (this->*call)(true); }))
                LogFailure(function, *failure);
        });
    };
    RegisterSlot("OpenFileBrowser", e_void_void, open("OpenFileBrowser", &FileNavigator::OpenFileBrowser));
    RegisterSlot("OpenMultiFileBrowser", e_void_void,
                 open("OpenMultiFileBrowser", &FileNavigator::OpenMultiFileBrowser));
    RegisterSlot("OpenFolderBrowser", e_void_void, open("OpenFolderBrowser", &FileNavigator::OpenFolderBrowser));
    // Any positive number switches the default path on; zero and negative numbers switch it off.
    RegisterSlot("UseDefaultPath", e_void_int, SlotOf<e_void_int>([this](int use) { mUseDefaultPath = use > 0; }));
    RegisterSignal("FileChanged", e_void_string, &mFileChanged);
    RegisterSignal("MultiFileChanged", e_void_string, &mMultiFileChanged);
    RegisterSignal("FolderChanged", e_void_string, &mFolderChanged);
    RegisterSignal("FileChangedVoid", e_void_void, &mFileChangedVoid);
}

void FileNavigator::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    // Layouts may write "default-path" relative to the machine-wide data folder.
    std::string programData;
    PathTools::GetSpecialFolder(0, programData);
    // Has to be set before the loop below resolves "default-path". The entry goes into the shared
    // constants, so it stays there after this navigator has been read.
    shared.mStringConstants["__PROGRAM_DATA__"] = programData;

    if (const XmlTools::Attribute* wildcard = LayoutXml::Own(node, "wildcard"))
        mWildcard = LayoutXml::ValueOf(wildcard);
    // The attribute may be repeated, and the first path that exists wins: with "/missing" followed
    // by "/data", only the second existing, "/data" is used. If none exists, the home folder
    // remains.
    for (const XmlTools::Attribute* path = node->first_attribute("default-path"); path != nullptr;
         path = path->next_attribute("default-path"))
    {
        const std::string location = ResolveConstant(LayoutXml::ValueOf(path), shared.mStringConstants);
        std::error_code error;
        if (!location.empty() && std::filesystem::exists(location, error))
        {
            mDefaultLocation = location;
            break;
        }
    }
    // An absent attribute leaves its target alone, so the titles keep their built-in English texts
    // and the selector name stays empty.
    auto text = [&](const char* name, std::string& target) {
        if (const XmlTools::Attribute* attribute = LayoutXml::Own(node, name))
            target = ResolveConstant(LayoutXml::ValueOf(attribute), shared.mStringConstants);
    };
    text("file-navigator-title", mFileTitle);
    text("multifile-navigator-title", mMultiFileTitle);
    text("folder-navigator-title", mFolderTitle);
    text("selector-name", mSelectorName);
}

// The selector is looked up by name among the children, so this cannot happen before they are
// loaded. Without a name or a match the dialogs open only through slots and direct calls.
void FileNavigator::UpdateAfterChildrenLoading()
{
    if (!mSelectorName.empty())
        mSelector = FindChild(mSelectorName, false);
    if (mSelector != nullptr)
        mSelector->AddListener(this);
}

void FileNavigator::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // The null test matters on its own: once the selector is gone mSelector is null too, and a
    // null component would compare equal to it.
    if (component == nullptr || component != mSelector.getComponent())
        return;
    if (const std::optional<std::string> failure = FailureOf([&] { OpenFileBrowser(true); }))
        LogFailure("onSmartComponentClicked", *failure);
}

bool FileNavigator::OpenFileBrowser(bool notify)
{
    return Open(EDialog::kFile, notify);
}

bool FileNavigator::OpenMultiFileBrowser(bool notify)
{
    return Open(EDialog::kMultipleFiles, notify);
}

bool FileNavigator::OpenFolderBrowser(bool notify)
{
    return Open(EDialog::kFolder, notify);
}

// Replacing the chooser destroys the former one. Passing null makes the next Open create the
// toolkit's chooser again.
void FileNavigator::SetFileChooser(std::unique_ptr<IFileChooser> chooser)
{
    mChooser = std::move(chooser);
}

// The "UseDefaultPath" slot chooses between the two. Browsing moves only mCurrentLocation, so the
// default stays the same from dialog to dialog.
std::string FileNavigator::GetStartLocation() const
{
    return mUseDefaultPath ? mDefaultLocation : mCurrentLocation;
}

// The return value tells only that a dialog was started. The chooser is created on first use and
// kept for later dialogs.
bool FileNavigator::Open(EDialog dialog, bool notify)
{
    if (mChooser == nullptr)
        mChooser = CreateAsyncFileChooser();
    SFileChooserRequest request;
    request.mTitle = dialog == EDialog::kFile ? mFileTitle : dialog == EDialog::kFolder ? mFolderTitle : mMultiFileTitle;
    request.mInitialLocation = GetStartLocation();
    request.mWildcard = mWildcard;
    request.mFlags = FlagsOf(dialog);
    // The dialog answers later, inside the toolkit's callback; the navigator may be gone by then.
    juce::Component::SafePointer<FileNavigator> self(this);
    return mChooser->Launch(request, [self, dialog, notify](const std::vector<std::string>& paths) {
        if (self == nullptr)
            return;
        FileNavigator* navigator = self.getComponent();
        // ApplyChoice may fail after a listener has deleted the navigator, so the pointer is
        // tested again before LogFailure reads the component's name.
        if (const std::optional<std::string> failure = FailureOf([&] { navigator->ApplyChoice(dialog, paths, notify); }))
            if (self != nullptr)
                self->LogFailure("ApplyChoice", *failure);
    });
}

bool FileNavigator::ApplyChoice(EDialog dialog, const std::vector<std::string>& paths, bool notify)
{
    namespace fs = std::filesystem;
    // Cleared first, so that a cancelled dialog, which answers with no paths, and every refused
    // choice leave it false.
    mLastChoiceAccepted = false;
    if (paths.empty())
        return false;
    // The parameter's write, and a listener of the first signal, may delete the navigator.
    juce::Component::SafePointer<FileNavigator> self(this);
    // Keeps the folder that holds the choice: "/music/a/kick.wav" gives "/music/a", and choosing
    // the folder "/music/a" gives "/music". This comes before the checks below, so the place is
    // remembered even when the choice is then refused.
    RememberLocation(fs::path(paths.front()).parent_path().string());
    if (self == nullptr)
        return false;
    std::error_code error;
    // Shared ending of the three accepted cases. The flag is set before the signal so that a
    // listener already reads the new state; without notify only the state changes.
    auto emit = [&](SignalOf<e_void_string>& signal, const std::string& argument) {
        mLastChoiceAccepted = true;
        if (!notify)
            return;
        signal(argument);
        if (self != nullptr)
            mFileChangedVoid();
    };
    switch (dialog)
    {
    case EDialog::kFile:
    {
        // The path must exist and not be a folder. The error code overload turns a failed query
        // into a refusal instead of an exception.
        const fs::file_status status = fs::status(paths.front(), error);
        if (!fs::exists(status) || fs::is_directory(status))
            return false;
        mLastPath = paths.front();
        emit(mFileChanged, mLastPath);
        return true;
    }
    case EDialog::kMultipleFiles:
    {
        // One folder among the paths refuses the whole selection before anything is emitted. Every
        // path is closed by ';', the last one too: "a.wav" and "b.wav" give "a.wav;b.wav;".
        std::string text;
        for (const std::string& path : paths)
        {
            if (fs::is_directory(path, error))
                return false;
            text += path + ";";
        }
        emit(mMultiFileChanged, text);
        return true;
    }
    case EDialog::kFolder:
        if (!fs::is_directory(paths.front(), error))
            return false;
        mLastPath = paths.front();
        emit(mFolderChanged, mLastPath);
        return true;
    }
    return false;
}

// Counted in bytes, not characters: 255 bytes plus the closing zero fill the 256 of kLocationSize,
// and 256 are already too many. A folder that is too long changes neither the parameter nor
// mCurrentLocation.
void FileNavigator::RememberLocation(const std::string& folder)
{
    // The parameter keeps the location with a closing zero: a longer one would be stored cut,
    // naming another folder or half a character, and read back past its end.
    if (folder.size() >= kLocationSize)
    {
        LogWarning(__LINE__, "RememberLocation",
                   "location of " + std::to_string(folder.size()) + " bytes not kept (at most " +
                       std::to_string(kLocationSize - 1) + "): " + folder);
        return;
    }
    IParameterController* controller = mBinding != nullptr ? mBinding->GetParamController(kCurrentParamId) : nullptr;
    // Path bytes go into a data parameter only, the one kind the location is read back from.
    if (controller != nullptr && controller->IsDataParameter())
    {
        // Starts zeroed and is written in full, which supplies the closing zero and leaves no
        // bytes of a longer, earlier path behind.
        std::array<char, kLocationSize> bytes{};
        std::memcpy(bytes.data(), folder.data(), folder.size());
        // Writing the parameter can run listeners that delete this navigator, so ApplyLocation may
        // be reached only after the test.
        juce::Component::SafePointer<FileNavigator> self(this);
        controller->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
        if (self == nullptr)
            return;
    }
    // Sets the location directly, as an unbound navigator gets no notification. If the write above
    // has already brought the same folder back through the binding, ApplyLocation finds it equal
    // and returns.
    ApplyLocation(folder);
}

// Reads the bytes back from the bound parameter and hands them to ApplyLocation as text.
// Notifications that carry kCurrentParamId itself are ignored, as are parameters that hold no
// data, which RememberLocation does not write either.
void FileNavigator::OnLocationParameterChanged(uint32_t paramId)
{
    if (paramId == kCurrentParamId || mBinding == nullptr)
        return;
    IParameterController* controller = mBinding->GetParamController(kCurrentParamId);
    if (controller == nullptr || !controller->IsDataParameter())
        return;
    const void* bytes = nullptr;
    uint64_t size = 0;
    controller->GetData(bytes, size);
    ApplyLocation(ParamTextDisplay::TextOfData(bytes, size));
}

void FileNavigator::ApplyLocation(const std::string& location)
{
    // Tested before the disk is touched, so a repeated notification with the same folder costs no
    // file system access.
    if (location.empty() || location == mCurrentLocation)
        return;
    if (!IsUsableFolder(location))
    {
        // The previous location stays in force, so a restored path to a folder that this machine
        // lacks does not spoil the next dialog's start.
        LogWarning(__LINE__, "ApplyLocation", "location ignored, not an absolute path of a folder: " + location);
        return;
    }
    mCurrentLocation = location;
}

// Takes the line from the caller, so the message points at the place that refused the location.
void FileNavigator::LogWarning(int line, const char* function, const std::string& text) const
{
    CLog::Instance()->Log("gui", CLog::kWarning, kFileNavigatorFile, ":", line, " [ ", function, " ] ",
                          "file_navigator ", getName().toStdString(), ": ", text);
}

// Used where an exception was caught at the edge of a callback. The function name tells the
// entries apart, since the line is the one in here.
void FileNavigator::LogFailure(const char* function, const std::string& what) const
{
    CLog::Instance()->Log("gui", CLog::kError, kFileNavigatorFile, ":", __LINE__, " [ ", function, " ] ",
                          "file_navigator ", getName().toStdString(), ": ", what);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Entry point for the layout builder, which receives ownership of the released pointer.
SmartComponent* CreateFileNavigator(const SWidgetArgs& args)
{
    return FileNavigator::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
