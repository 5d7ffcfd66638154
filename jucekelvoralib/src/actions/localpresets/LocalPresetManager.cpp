/*
 * Builds a preset browser's manager from a layout element and moves parameter values between the
 * editor and preset files. ReadBlocks turns the element into blocks of targets, and Create hands
 * these to the manager before ReadOptions finds the folders and lists the presets. A load or save
 * names a block. InitParamIdsFromTarget flattens it into mParamEntries, and an entry's position in
 * that list is the number a stored value carries, so the order of that list is part of the file
 * format. Public operations reset mErrorCode first, and the helpers they call set it on failure. A
 * preset index counts the factory list first, then the user list.
 */
#include "jucekelvoralib/src/actions/localpresets/LocalPresetManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Exception.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using namespace LocalPresets;
namespace fs = std::filesystem;

namespace
{
const char* const kController = "controlled";

// What ReadBlocks gathers before a manager exists. mTargets and mNameParamIds run in parallel, one
// item per block, while mParamIds is one flat list over all blocks, name parameters included, for
// the IViewControlled base.
struct SBlocks
{
    std::vector<std::vector<LocalPresetTarget>> mTargets;
    std::vector<uint32_t> mNameParamIds;
    std::vector<uint32_t> mParamIds;
};

// Appends to the last block, so ReadBlocks must have opened one. A target is either a view with
// kNoParam as its id or, from ReadController, a null view with a real id; AddTargetParams tells
// them apart by the null.
void AddView(IViewControlled& view, SBlocks& blocks)
{
    blocks.mTargets.back().push_back({&view, LocalPresetManager::kNoParam});
    for (const SControlledParam& param : view.GetControlledParams())
        blocks.mParamIds.push_back(param.mParamId);
}

// A component and its children, depth first, each parameter-bound one a view of the block.
void CollectViewControlled(juce::Component& component, SBlocks& blocks)
{
    // A match does not end the descent: a view's own children are still searched and become
    // targets of their own, after their parent.
    if (auto* view = dynamic_cast<IViewControlled*>(&component))
        AddView(*view, blocks);
    for (int i = 0; i < component.getNumChildComponents(); ++i)
        if (juce::Component* child = component.getChildComponent(i))
            CollectViewControlled(*child, blocks);
}

uint32_t ResolveParam(const XmlTools::Node* node, const XmlTools::Attribute* attribute, const std::string& owner,
                      SShared& shared)
{
    return ParametersAttributes::ReadParamAttribute(node, owner, attribute, shared).mParamId;
}

// Resolves one controller to targets of the block opened last. A 'param' gives a single parameter;
// a 'name' is looked up among the components first and among the actions only if no component has
// it.
void ReadController(const XmlTools::Node* node, const std::string& owner, SShared& shared, SBlocks& blocks)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                        shared.mPredefinedStyles,
                                                                        shared.mStringConstants);
    const std::string name = UIBuilderUtils::GetStringAttribute("name", node, style, shared.mStringConstants, "");
    const XmlTools::Attribute* param = UIBuilderUtils::FindAttribute("param", node, style);
    // An empty 'param' counts as absent, so name="x" with param="" is accepted as a name, and two
    // empty attributes are refused as neither.
    const bool hasParam = param != nullptr && param->value_size() != 0;
    if (!name.empty() && hasParam)
        throw CException(owner + ": " + kController + " can't have both 'name' and 'param' attribute.", __FILE__,
                         __LINE__);
    if (name.empty() && !hasParam)
        throw CException(owner + ": " + kController + " requires either 'name' or 'param' attribute.", __FILE__,
                         __LINE__);
    if (hasParam)
    {
        const uint32_t id = ResolveParam(node, param, owner, shared);
        blocks.mParamIds.push_back(id);
        blocks.mTargets.back().push_back({nullptr, id});
        return;
    }
    const auto component = shared.mComponents.find(name);
    if (component != shared.mComponents.end() && component->second != nullptr)
    {
        juce::Component* found = component->second;
        // Without 'recursive' just the named component itself is tried; with it, a plain container
        // that is no view can still stand for the views inside it.
        if (UIBuilderUtils::GetBoolAttribute("recursive", node, style, false, shared.mConstants))
            CollectViewControlled(*found, blocks);
        else if (auto* view = dynamic_cast<IViewControlled*>(found))
            AddView(*view, blocks);
        // Returns even when the component is no view, so an action of the same name is not
        // consulted.
        return;
    }
    const auto action = shared.mActions.find(name);
    if (action != shared.mActions.end())
        if (auto* view = dynamic_cast<IViewControlled*>(action->second))
            AddView(*view, blocks);
}

SBlocks ReadBlocks(const XmlTools::Node* element, const std::string& owner, SShared& shared)
{
    SBlocks blocks;
    UIBuilderUtils::ForEachChildNamed(element, shared, "controlled-block", [&](const XmlTools::Node* block) {
        // The block is opened before its controllers are read, because ReadController and AddView
        // write to the last one. A block without controllers still takes up an index.
        blocks.mTargets.emplace_back();
        const XmlTools::Attribute* nameParam = block->first_attribute("preset-name-param");
        if (nameParam != nullptr && nameParam->value_size() != 0)
        {
            const uint32_t id = ResolveParam(block, nameParam, owner, shared);
            // The name parameter joins the manager's own ids too, since SetPresetNameParam and
            // OnParamValueChanged later look up its controller through the manager.
            blocks.mParamIds.push_back(id);
            blocks.mNameParamIds.push_back(id);
        }
        else
        {
            // The placeholder keeps mNameParamIds in step with mTargets: if only block 1 has a
            // name parameter, the list is {kNoParam, id}.
            blocks.mNameParamIds.push_back(LocalPresetManager::kNoParam);
        }
        UIBuilderUtils::ForEachChildNamed(block, shared, kController, [&](const XmlTools::Node* controlled) {
            ReadController(controlled, owner, shared, blocks);
        });
    });
    return blocks;
}

std::string WithSlash(std::string folder)
{
    // An empty folder stays empty, so a path appended to it remains relative instead of starting
    // at the file system's root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Visible up to its top level, and not minimised when that is on the desktop. A view that is
// not a component counts as shown.
bool IsShown(IViewControlled& view)
{
    auto* component = dynamic_cast<juce::Component*>(&view);
    if (component == nullptr)
        return true;
    // The component's own flag is not enough: a control on a hidden page is itself still visible,
    // so each parent is asked as well.
    for (juce::Component* c = component; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    if (juce::ComponentPeer* peer = component->getPeer())
        return !peer->isMinimised();
    return true;
}

// Keeps a path's folder inside the given root once links are resolved.
bool IsInside(const fs::path& path, const fs::path& root)
{
    // The parent folder is resolved rather than the file, because a preset about to be saved does
    // not exist yet. A folder that is missing or can't be resolved counts as outside.
    std::error_code error;
    const fs::path folder = fs::canonical(path.parent_path(), error);
    if (error)
        return false;
    const fs::path base = fs::canonical(root, error);
    if (error)
        return false;
    // Compares whole path components, not characters: with root /u/User, the folder /u/User/Bass
    // uses up the root and passes, while /u/User2 differs at the last component and fails.
    auto [baseEnd, folderEnd] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
    (void)folderEnd;
    return baseEnd == base.end();
}

// A change to a numbered entry or data entry of a load, applied through the manager's view.
void Apply(IViewControlled& view, IParameterController& controller, uint32_t id, const std::string& text,
           size_t place)
{
    if (!controller.IsDataParameter())
    {
        // Text that is no number gives the parameter's default instead of stopping the load.
        view.SetParamValueById(id, true, ParseNumber(text, controller.GetDefaultValue()));
        return;
    }
    const void* current = nullptr;
    uint64_t size = 0;
    // Asked only for the size: the decoded bytes are cut or padded to the length the parameter has
    // now, whatever length the file holds.
    controller.GetData(current, size);
    std::vector<uint8_t> bytes;
    // Bad Base64 is logged but does not end the load; what decoded before the fault is still
    // written below, followed by zeros.
    if (!DecodeData(text, static_cast<size_t>(size), bytes))
        LogError(__LINE__, "LoadPreset",
                 " Error while reading preset (bad data for param index " + std::to_string(place) + " - name " +
                     controller.GetName() + ")");
    view.SetParamDataById(id, bytes.data(), static_cast<uint32_t>(bytes.size()), true);
}

// Closes the load's undo step on every way out. A transaction already open (a caller's own
// step) takes the load's writes: transactions do not nest.
class SUndoStep
{
public:
    // mUndo stays null when there is no undo system or a step is already open, and the destructor
    // then leaves the caller's transaction alone.
    SUndoStep(IPresetManager::IUndoSystem* undo, const std::string& name, bool reverse)
        : mUndo(undo != nullptr && !undo->IsInTransaction() ? undo : nullptr)
    {
        if (mUndo != nullptr)
            mUndo->BeginTransaction(name, reverse);
    }
    ~SUndoStep()
    {
        if (mUndo != nullptr)
            mUndo->EndTransaction(false);
    }
    // A copy would end the same transaction a second time.
    SUndoStep(const SUndoStep&) = delete;
    SUndoStep& operator=(const SUndoStep&) = delete;

private:
    IPresetManager::IUndoSystem* mUndo;
};
} // namespace

// Registers the slots that other components trigger. They load into mCurrentTarget, the block of
// the last successful load. The targets and folders are not set yet at this point; Create fills
// them in afterwards.
LocalPresetManager::LocalPresetManager(const std::string& name, IParameterControllerGenerator* generator,
                                       std::vector<uint32_t> paramIds)
    : ISmartComponentListener(name), IViewControlled(generator, paramIds, nullptr)
{
    RegisterSlot("LoadPrevious", e_void_void,
                 SlotOf<e_void_void>([this] { Guarded("LoadPrevious", [this] { LoadRelative(-1); }); }));
    RegisterSlot("LoadNext", e_void_void,
                 SlotOf<e_void_void>([this] { Guarded("LoadNext", [this] { LoadRelative(1); }); }));
    RegisterSlot("LoadIdx", e_void_int, SlotOf<e_void_int>([this](int index) {
                     Guarded("LoadIdx", [this, index] {
                         // An index outside the list is ignored here without a log line or an
                         // error code, unlike in GetPresetPathFromIdx. The sign is tested before
                         // the cast, which would turn -1 into a huge index.
                         if (index >= 0 && static_cast<size_t>(index) < GetPresetCount())
                             LoadPreset(static_cast<size_t>(index), mCurrentTarget);
                     });
                 }));
}

// Handlers keep a plain pointer back to the manager, so it is cleared here. One that has since
// been given to another manager by ReadOptions keeps its new pointer.
LocalPresetManager::~LocalPresetManager()
{
    for (const auto& handler : mHandlers)
        if (auto* gui = dynamic_cast<GuiHandler*>(handler.getComponent()))
            if (gui->mManager == this)
                gui->mManager = nullptr;
}

LocalPresetManager* LocalPresetManager::Create(const XmlTools::Node* element, const std::string& name,
                                               SShared& shared)
{
    if (element == nullptr)
        throw CException("Local Preset Manager : no element for " + name, __FILE__, __LINE__);
    SBlocks blocks = ReadBlocks(element, name, shared);
    // Held by a unique_ptr because ReadOptions can throw: the destructor then runs and unhooks the
    // handlers already connected. On success the caller owns the returned pointer.
    std::unique_ptr<LocalPresetManager> manager(new LocalPresetManager(name, shared.mBuilder, blocks.mParamIds));
    manager->mTargets = std::move(blocks.mTargets);
    manager->mPresetNameParamIds = std::move(blocks.mNameParamIds);
    manager->ReadOptions(element, shared);
    return manager.release();
}

// Reads the element's attributes, with the predefined style behind many of them. The order matters
// up to RefreshPresetList, which needs the extension, both folders and the subfolder flag.
void LocalPresetManager::ReadOptions(const XmlTools::Node* element, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        element->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const std::string context = "Local Preset Manager " + mListenerName;
    mExtension = UIBuilderUtils::GetRequiredStringAttribute("extension", element, style, shared.mStringConstants,
                                                            context);
    const std::string path =
        UIBuilderUtils::GetRequiredStringAttribute("path", element, style, shared.mStringConstants, context);
    if (path.empty())
        throw CException("Local Preset Manager : The preset path is empty.", __FILE__, __LINE__);
    // The folder name goes below both the bundle and the user's folder: it must stay there.
    if (!IsSafeFolderPath(path))
        throw CException("Local Preset Manager : invalid preset path " + path, __FILE__, __LINE__);
    // With resources in /res and the path Synth/Presets this gives /res/Synth/Presets/Factory/.
    // Both folders end in a slash because file names are appended to them directly.
    mFactoryFolder = WithSlash(shared.mResourcesPath) + path + "/Factory/";
    const std::string userData = Kelvora::UserDataFolder();
    // An empty mUserFolder means there is no place for user presets: the user list stays empty and
    // UserPathFor makes saving fail with kCannotCreate.
    mUserFolder = userData.empty() ? std::string() : userData + "/resources/" + path + "/User/";

    const auto flag = [&](const char* attribute) {
        return UIBuilderUtils::GetBoolAttribute(attribute, element, style, false, shared.mConstants);
    };
    mShowSubfolders = flag("show-subfolders");
    RefreshPresetList();
    mSaveOnlyShownTargets = flag("save-only-shown-targets");
    mSaveAllTargets = flag("save-all-targets");
    mReverseUndo = flag("reverse-undo");
    mHistoryDescription =
        UIBuilderUtils::GetStringAttribute("history-description", element, style, shared.mStringConstants, "");

    // The attribute may be repeated, one handler each. A name that is unknown or is no GuiHandler
    // throws, which makes the whole Create fail.
    for (const XmlTools::Attribute* attribute = element->first_attribute("handler"); attribute != nullptr;
         attribute = attribute->next_attribute("handler"))
    {
        const std::string handlerName = ResolveConstant(LayoutXml::ValueOf(attribute), shared.mStringConstants);
        const auto found = shared.mComponents.find(handlerName);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw CException("Local Preset Manager : handler " + handlerName + " not found.", __FILE__, __LINE__);
        juce::Component* component = found->second;
        auto* handler = dynamic_cast<GuiHandler*>(component);
        if (handler == nullptr)
            throw CException("Local Preset Manager : handler " + handlerName + " not a GuiHandler.", __FILE__,
                             __LINE__);
        mHandlers.emplace_back(component);
        // Replaces whatever manager the handler had before; the destructor's comparison with this
        // allows for that.
        handler->mManager = this;
    }

    if (const XmlTools::Attribute* attribute = LayoutXml::Own(element, "prioritary-param"))
    {
        const std::string text = LayoutXml::ValueOf(attribute);
        int value = -1;
        // Text that does not start with a number leaves mPrioritaryParamIdx as it was. A negative
        // number is stored but matches no parameter in AddTargetParams.
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
            mPrioritaryParamIdx = value;
    }
}

// Rebuilds both lists from disk. Preset indices are positions in these lists, so one held from
// before a save or removal may name another preset afterwards.
void LocalPresetManager::RefreshPresetList()
{
    mFactoryPresets = ListPresets(mFactoryFolder, mExtension, mShowSubfolders, true);
    mUserPresets = mUserFolder.empty() ? std::vector<std::string>()
                                       : ListPresets(mUserFolder, mExtension, mShowSubfolders, false);
}

std::string LocalPresetManager::GetErrorString() const
{
    return ErrorText(mErrorCode);
}

// Turns an index into a file path, or into an empty string with mErrorCode set. The file is
// checked again because it may have gone or changed since the list was read.
std::string LocalPresetManager::GetPresetPathFromIdx(size_t presetIdx)
{
    if (presetIdx >= GetPresetCount())
    {
        LogError(__LINE__, "GetPresetPathFromIdx", " Preset idx out of bounds.");
        mErrorCode = kFileNotFound;
        return std::string();
    }
    const size_t factoryCount = mFactoryPresets.size();
    // With 3 factory presets, index 2 is the last of them and index 4 is mUserPresets[1].
    const std::string path = presetIdx < factoryCount
                                 ? mFactoryFolder + mFactoryPresets[presetIdx] + "." + mExtension
                                 : mUserFolder + mUserPresets[presetIdx - factoryCount] + "." + mExtension;
    std::error_code error;
    // Looks at the entry itself without following links, so a symlink or a folder with a preset's
    // name is reported as kCorrupted rather than opened.
    const fs::file_type type = fs::symlink_status(path, error).type();
    if (type == fs::file_type::not_found)
    {
        mErrorCode = kFileNotFound;
        return std::string();
    }
    if (type != fs::file_type::regular)
    {
        mErrorCode = kCorrupted;
        return std::string();
    }
    return path;
}

std::string LocalPresetManager::GetPresetNameFromIdx(size_t presetIdx)
{
    if (presetIdx >= GetPresetCount())
    {
        LogError(__LINE__, "GetPresetNameFromIdx", " Preset idx out of bounds.");
        mErrorCode = kFileNotFound;
        return std::string();
    }
    const size_t factoryCount = mFactoryPresets.size();
    return ShownName(presetIdx < factoryCount ? mFactoryPresets[presetIdx] : mUserPresets[presetIdx - factoryCount]);
}

// With subfolders on, "Bass/Deep" is shown as "Deep", so presets in different subfolders can share
// a shown name. Without subfolders the name is returned unchanged.
std::string LocalPresetManager::ShownName(const std::string& listName) const
{
    const size_t slash = listName.find('/');
    return mShowSubfolders && slash != std::string::npos ? listName.substr(slash + 1) : listName;
}

// Returns the root element or null. The nodes point into text, so the caller must keep both
// document and text, unchanged, for as long as it uses the root.
XmlTools::Node* LocalPresetManager::OpenPreset(const std::string& path, XmlTools::Document& document,
                                               std::string& text)
{
    // mErrorCode is left alone here: an empty path comes from GetPresetPathFromIdx, which has
    // already set the more exact code.
    if (path.empty())
    {
        LogError(__LINE__, "OpenPreset", " OpenPreset : specified path is empty.");
        return nullptr;
    }
    XmlTools::Node* root = nullptr;
    if (XmlTools::ReadWholeFile(path, text))
        root = ParsePresetText(path, document, text);
    if (root == nullptr)
    {
        LogError(__LINE__, "OpenPreset", " Error on opening XML file (" + path + ")");
        mErrorCode = kCannotOpen;
    }
    return root;
}

// Appends a target's parameters in the order that numbers them in preset files. Changing this
// order would make existing files load their values into other parameters.
void LocalPresetManager::AddTargetParams(const LocalPresetTarget& target)
{
    if (target.view == nullptr)
    {
        mParamEntries.push_back({target.paramId, true});
        return;
    }
    // A hidden view's parameters are still entered, marked as not shown. WritePreset skips them,
    // but they keep their numbers, so the entries after them don't move.
    const bool shown = !mSaveOnlyShownTargets || IsShown(*target.view);
    const std::vector<SControlledParam>& params = target.view->GetControlledParams();
    for (size_t i = 0; i < params.size(); ++i)
    {
        const LocalPresetParamEntry entry{params[i].mParamId, shown};
        // The index counts within each view, and the entry goes to the front of the whole list.
        // With index 1 and views (a0, a1) and (b0, b1) the result is b1, a1, a0, b0.
        if (static_cast<int>(i) == mPrioritaryParamIdx)
            mParamEntries.insert(mParamEntries.begin(), entry);
        else
            mParamEntries.push_back(entry);
    }
}

// Fills mParamEntries for a load or a save; both must go through it to number the entries alike.
// When all targets are saved the block no longer selects anything, but it must still exist.
bool LocalPresetManager::InitParamIdsFromTarget(size_t block)
{
    if (block >= mTargets.size())
    {
        LogError(__LINE__, "InitParamIdsFromTarget", " Trying to set param ids from an out of bounds target");
        mErrorCode = kBadBlock;
        return false;
    }
    mParamEntries.clear();
    if (mSaveAllTargets)
    {
        for (const std::vector<LocalPresetTarget>& targets : mTargets)
            for (const LocalPresetTarget& target : targets)
                AddTargetParams(target);
    }
    else
    {
        for (const LocalPresetTarget& target : mTargets[block])
            AddTargetParams(target);
    }
    // Runs after the ordering, so the numbers in a file count savable parameters only. WritePreset
    // relies on it as well: it uses each controller without testing for null.
    mParamEntries.erase(std::remove_if(mParamEntries.begin(), mParamEntries.end(),
                                       [this](const LocalPresetParamEntry& entry) {
                                           IParameterController* controller = GetParamController(entry.paramId);
                                           return controller == nullptr || controller->mParamId != entry.paramId ||
                                                  !controller->IsSavable();
                                       }),
                        mParamEntries.end());
    return true;
}

// Everything that can fail comes before the first write: a bad block, a missing file or unreadable
// values return false with the parameters untouched and no undo step opened.
bool LocalPresetManager::LoadPreset(size_t presetIdx, size_t block)
{
    mErrorCode = kNoError;
    if (!InitParamIdsFromTarget(block))
        return false;
    // Moved to a local, so a load or save started by a handler while values are being written
    // refills mParamEntries without changing the list walked here.
    const std::vector<LocalPresetParamEntry> entries = std::move(mParamEntries);
    mParamEntries.clear();

    // A failed lookup needs no return of its own: OpenPreset gives null for the empty path and the
    // code already set survives.
    const std::string path = GetPresetPathFromIdx(presetIdx);
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = OpenPreset(path, document, text);
    std::vector<SStoredValue> values;
    if (root == nullptr || !ReadPresetValues(root, path, values, mErrorCode))
        return false;

    IPresetManager::IUndoSystem* undo = nullptr;
    if (IParameterControllerGenerator* generator = GetGenerator())
        if (IPresetManager* presets = generator->GetPresetManager())
            undo = presets->GetUndoSystem();
    const std::string name = GetPresetNameFromIdx(presetIdx);
    // Lives until the function returns, so the name parameter written at the end belongs to the
    // same undo step as the values. Without a description the step reads "Load Deep" for a preset
    // shown as "Deep".
    const SUndoStep step(undo, (mHistoryDescription.empty() ? std::string("Load") : mHistoryDescription) + " " + name,
                         mReverseUndo);

    // The first entries, as many as the file holds values, count as covered (a file saved with
    // a hidden view in the middle skips its ids), and so does every entry the file names;
    // every other number goes back to its default.
    std::vector<bool> covered(entries.size(), false);
    // With 5 entries and a file holding values for 0, 1 and 4, the first three are covered by
    // count and 4 by name. Only entry 3 returns to its default; entry 2 keeps its current value.
    std::fill_n(covered.begin(), std::min(values.size(), entries.size()), true);
    for (size_t place = 0; place < values.size(); ++place)
        if (values[place].mEntry < entries.size())
            covered[values[place].mEntry] = true;
    // The host records the whole load as one touch of each parameter it writes.
    std::vector<uint32_t> written;
    for (size_t entry = 0; entry < entries.size(); ++entry)
    {
        IParameterController* controller = GetParamController(entries[entry].paramId);
        // A data parameter that is not covered is left out because ApplyValues does not reset it.
        if (controller != nullptr && (covered[entry] || !controller->IsDataParameter()))
            written.push_back(entries[entry].paramId);
    }
    WriteInOwnGestures(written, [&] { ApplyValues(entries, values, covered); });
    // Current before the name goes out: its handlers match the name to the entry just loaded.
    mCurrentTarget = block;
    mCurrentPreset = presetIdx;
    SetPresetNameParam(block, name);
    return true;
}

// Writes in two passes, first the file's values, then the defaults of numeric entries left
// uncovered. If a file names an entry twice, the later value stands.
void LocalPresetManager::ApplyValues(const std::vector<LocalPresetParamEntry>& entries,
                                     const std::vector<SStoredValue>& values, const std::vector<bool>& covered)
{
    for (size_t place = 0; place < values.size(); ++place)
    {
        const size_t entry = values[place].mEntry;
        // A file can hold entries beyond the present list, for instance after the layout lost a
        // control; those values are dropped.
        if (entry >= entries.size())
            continue;
        const uint32_t id = entries[entry].paramId;
        if (IParameterController* controller = GetParamController(id))
            Apply(*this, *controller, id, values[place].mText, place);
    }
    for (size_t entry = 0; entry < entries.size(); ++entry)
    {
        if (covered[entry])
            continue;
        const uint32_t id = entries[entry].paramId;
        IParameterController* controller = GetParamController(id);
        if (controller != nullptr && !controller->IsDataParameter())
            SetParamValueById(id, true, controller->GetDefaultValue());
    }
}

// Gives the path a user preset is saved under and creates the user folder on the way. An empty
// result means it can't be used, and SavePreset reports that as kCannotCreate.
std::string LocalPresetManager::UserPathFor(const std::string& name)
{
    if (mUserFolder.empty())
        return std::string();
    // mUserFolder ends in a slash, so parent_path only removes that slash: /d/User/ becomes
    // /d/User, not /d.
    const fs::path user = fs::path(mUserFolder).lexically_normal().parent_path();
    // The user's folders are private: each one made here is the owner's alone.
    std::vector<fs::path> missing;
    std::error_code error;
    // Climbs to the first folder that exists, collecting the missing ones deepest first; the loop
    // below therefore creates them in reverse, parents before children.
    for (fs::path folder = user; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path())
    {
        if (fs::symlink_status(folder, error).type() != fs::file_type::not_found)
            break;
        missing.push_back(folder);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        // create_directory also returns false, without an error, when the folder has appeared in
        // the meantime; that too gives up the save.
        if (!fs::create_directory(*it, error) || error)
            return std::string();
        fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    const fs::path target = user / (name + "." + mExtension);
    const size_t slash = name.find('/');
    // The subfolder of a "sub/name" is not created here: it must already exist as a real folder,
    // and a link to one is refused.
    if (slash != std::string::npos &&
        fs::symlink_status(user / name.substr(0, slash), error).type() != fs::file_type::directory)
        return std::string();
    if (!IsInside(target, user))
        return std::string();
    return target.string();
}

// Writes the entries prepared by InitParamIdsFromTarget. The text is complete before the file is
// touched, so an exception while values are collected leaves an existing preset as it was. A
// refused write gives kCannotCreate, an exception kCannotWrite.
bool LocalPresetManager::WritePreset(const std::string& path)
{
    std::vector<SStoredValue> values;
    try
    {
        for (size_t i = 0; i < mParamEntries.size(); ++i)
        {
            if (!mParamEntries[i].shown)
                continue;
            IParameterController* controller = GetParamController(mParamEntries[i].paramId);
            SStoredValue value;
            // The position in the full list, not a running count of what is saved: with entries 2
            // and 3 hidden out of 5, the stored numbers are 0, 1 and 4.
            value.mEntry = i;
            if (controller->IsDataParameter())
            {
                const void* bytes = nullptr;
                uint64_t size = 0;
                controller->GetData(bytes, size);
                value.mText = EncodeData(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size));
            }
            else
            {
                value.mText = FormatNumber(controller->GetValue());
            }
            values.push_back(std::move(value));
        }
        if (!WriteFileAtomically(path, PrintPreset(values)))
        {
            LogError(__LINE__, "SavePreset", " Failed to save preset " + path);
            mErrorCode = kCannotCreate;
            return false;
        }
    }
    catch (const std::exception& exception)
    {
        LogError(__LINE__, "SavePreset", "[XML] Error on write preset file " + path + " : " + exception.what());
        mErrorCode = kCannotWrite;
        return false;
    }
    catch (...)
    {
        LogError(__LINE__, "SavePreset", "[XML] Error on write preset file " + path);
        mErrorCode = kCannotWrite;
        return false;
    }
    return true;
}

// Saves the block's current values under a user name, replacing an existing file unless
// failIfExists is set. The name is checked first, before anything is built from it or created on
// disk.
bool LocalPresetManager::SavePreset(std::string name, size_t block, bool failIfExists)
{
    mErrorCode = kNoError;
    if (!IsSafePresetName(name, mShowSubfolders))
    {
        mErrorCode = kCannotCreate;
        return false;
    }
    if (!InitParamIdsFromTarget(block))
        return false;
    const std::string path = UserPathFor(name);
    bool written = false;
    if (path.empty())
    {
        mErrorCode = kCannotCreate;
    }
    else
    {
        std::error_code error;
        const fs::file_type type = fs::symlink_status(path, error).type();
        // Tested before the kind of entry, so with failIfExists even a link or folder of that name
        // is reported as kAlreadyExists.
        if (type != fs::file_type::not_found && failIfExists)
            mErrorCode = kAlreadyExists;
        // The writer follows links: a link or a folder in the name's place is never written through.
        else if (type != fs::file_type::not_found && type != fs::file_type::regular)
            mErrorCode = kCannotCreate;
        else
            written = WritePreset(path);
    }
    // Cleared on success and failure alike; the entries are valid only for the save that built
    // them.
    mParamEntries.clear();
    if (!written)
        return false;
    RefreshPresetList();
    // As a load writes it: the shown name, without the subfolder the list name carries.
    SetPresetNameParam(block, ShownName(name));
    return true;
}

// Deletes a user preset. The file must still open and parse, since its flag is read first; one
// that doesn't is kept and reported as kCannotOpen.
bool LocalPresetManager::RemovePreset(size_t presetIdx)
{
    mErrorCode = kNoError;
    const std::string path = GetPresetPathFromIdx(presetIdx);
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = OpenPreset(path, document, text);
    if (root == nullptr)
        return false;
    // Only user files go: the bundle's presets stay whatever their flag says.
    if (IsFactory(root) || presetIdx < mFactoryPresets.size())
    {
        mErrorCode = kFactoryRemoval;
        return false;
    }
    std::error_code error;
    if (!fs::remove(path, error))
    {
        // remove returns false without an error when the file was already gone, hence the test for
        // no error beside the explicit code.
        mErrorCode = !error || error == std::errc::no_such_file_or_directory ? kFileNotFound : kCannotWrite;
        return false;
    }
    RefreshPresetList();
    return true;
}

// Steps through the combined list and wraps at both ends. Only the sign of step counts: a negative
// one goes back by one, any other goes forward by one.
void LocalPresetManager::LoadRelative(long step)
{
    const size_t count = GetPresetCount();
    if (count == 0)
    {
        LogError(__LINE__, "GetPresetPathFromIdx", " Preset idx out of bounds.");
        mErrorCode = kFileNotFound;
        return;
    }
    // From the entry the block's name shows: an undo, a host preset or a restored state
    // changes it without a load here, and a reopened editor's manager starts at 0. Without
    // such a name, from the last load, kept inside the list.
    const int named = FindPreset(GetPresetNameParamText(mCurrentTarget), static_cast<long>(mCurrentPreset));
    // The last load's index may lie past the end once presets were removed; min keeps it on the
    // last entry.
    const size_t current = named >= 0 ? static_cast<size_t>(named) : std::min(mCurrentPreset, count - 1);
    // With 5 presets, going back from 0 takes 5 - 1 = 4, and going forward from 4 gives 5 % 5 = 0.
    // Replacing 0 by count first keeps the unsigned subtraction from wrapping.
    const size_t index = step < 0 ? (current == 0 ? count : current) - 1 : (current + 1) % count;
    LoadPreset(index, mCurrentTarget);
}

// Writes the name into the block's name parameter, and does nothing for a block without one.
// LoadPreset and SavePreset both end here, and LoadRelative reads the name back.
void LocalPresetManager::SetPresetNameParam(size_t block, const std::string& text)
{
    if (block >= mPresetNameParamIds.size() || mPresetNameParamIds[block] == kNoParam)
        return;
    const uint32_t id = mPresetNameParamIds[block];
    IParameterController* controller = GetParamController(id);
    if (controller == nullptr || controller->mParamId != id)
        return;
    const void* current = nullptr;
    uint64_t size = 0;
    controller->GetData(current, size);
    std::string bytes = text;
    // The parameter keeps its size: with 8 bytes, "Deep" is followed by four zeros and "Deep Bass"
    // is cut to "Deep Bas", with no zero at the end.
    bytes.resize(static_cast<size_t>(size), '\0');
    SetParamDataById(id, bytes.data(), static_cast<uint32_t>(bytes.size()), true);
}

std::string LocalPresetManager::GetPresetNameParamText(size_t block)
{
    if (block >= mPresetNameParamIds.size() || mPresetNameParamIds[block] == kNoParam)
        return std::string();
    IParameterController* controller = GetParamController(mPresetNameParamIds[block]);
    return controller != nullptr ? controller->GetDataAsString() : std::string();
}

// Tells the handlers when a block's name parameter changes, whether through a load here or from
// elsewhere; other parameters are ignored.
void LocalPresetManager::OnParamValueChanged(uint32_t paramId)
{
    // kNoParam has to be turned away before the search, because blocks without a name parameter
    // store that very value and would match.
    if (paramId == kNoParam || mHandlers.empty())
        return;
    const auto found = std::find(mPresetNameParamIds.begin(), mPresetNameParamIds.end(), paramId);
    if (found == mPresetNameParamIds.end())
        return;
    const size_t block = static_cast<size_t>(found - mPresetNameParamIds.begin());
    Guarded("OnParamValueChanged", [&] {
        // A copy: a handler may rebuild the list's owner's state while it is told.
        const auto handlers = mHandlers;
        for (const auto& handler : handlers)
            if (auto* gui = dynamic_cast<GuiHandler*>(handler.getComponent()))
                if (IParameterController* controller = GetParamController(paramId))
                    gui->OnPresetNameChanged(block, controller->GetDataAsString());
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The entry point for layouts. The caller takes ownership of the result; mShared must not be null,
// while a null mElement makes Create throw.
ISmartComponentListener* CreateLocalPresetManager(const SActionArgs& args)
{
    return LocalPresetManager::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
