// The samples manager's creation from its description element, and its teardown.

#include "wrapperlib/src/actions/SamplesManager.h"

#include "wrapperlib/src/actions/IBaseController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstdlib>
#include <utility>

namespace WrapperLib
{
namespace
{
// The value the name lookup gives for a name it does not know; IdOf turns it into an exception, so
// it is not stored as an id.
constexpr uint32_t kUnknownParam = 0xFFFFFFFFu;
constexpr const char* kSource = "wrapperlib/src/actions/SamplesManager";

// Split at every ";": an empty text between two gives an empty entry, a trailing one none.
void AppendList(std::vector<std::string>& list, const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size())
    {
        // Without a further ";" find returns npos, which min cuts to the text's size, so the last
        // entry runs to the end. For "a;b" the first pass ends at 1 and restarts at 2, the second
        // ends at 3 and sets start to 4, past the size, which stops the loop.
        const std::size_t end = std::min(text.find(';', start), text.size());
        list.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

const XmlTools::Attribute* Attribute(const XmlTools::Node& node, const char* name)
{
    return node.first_attribute(name);
}

// A missing attribute reads the same as an empty one. The value is taken by its stated size, so it
// needs no terminating zero.
std::string Text(const XmlTools::Attribute* attribute)
{
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

uint32_t IdOf(const ParamIdFromName& paramIdFromName, const std::string& name)
{
    const uint32_t id = paramIdFromName(name);
    if (id == kUnknownParam)
        throw CException("[SAMPLES MANAGER] unknown parameter " + name, "operator()", 1007);
    return id;
}

// An integer above 0; a text that is no number is 0.
bool Positive(const std::string& text)
{
    // strtol leaves end at the start of the text when it finds no digits, which tells "abc" from a
    // number. Trailing text is ignored, so "1x" counts as 1, and "-1" or "0" gives false.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && value > 0;
}
} // namespace

// Walks the element's children once and fills lists that belong together by position: entry i of
// the sample, processor-path and export-subfolder lists comes from the i-th "sample" child. With
// keepNames the id lists stay empty and paramIdFromName is not called. An unknown element name or
// a missing parameter attribute throws.
SamplesManager::SDescription SamplesManager::ReadDescription(const XmlTools::Node& node,
                                                             const ParamIdFromName& paramIdFromName, bool keepNames)
{
    const auto read = [&](std::vector<std::string>& names, std::vector<uint32_t>& ids, const std::string& name) {
        names.push_back(name);
        if (!keepNames)
            ids.push_back(IdOf(paramIdFromName, name));
    };
    SDescription description;
    AppendList(description.mIgnoredExportExtensions, Text(Attribute(node, "ignore-export-ext")));
    AppendList(description.mIgnoredExportFolders, Text(Attribute(node, "ignore-export-folders")));
    description.mFullInAppExport = Positive(Text(Attribute(node, "full-inapp-export")));
    for (const XmlTools::Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text between the elements are nodes too; without this skip they would end
        // in the unknown tag exception below.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(child->name(), child->name_size());
        if (name == "indexer")
        {
            const XmlTools::Attribute* param = Attribute(*child, "param");
            if (param == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for indexer " + name,
                                 "GetAllParametersAndExtensions", 59);
            read(description.mIndexerParamNames, description.mIndexerParamIds, Text(param));
            // The extensions of several indexers collect in one list, shared by the whole manager
            // and not kept per indexer.
            AppendList(description.mExtensions, Text(Attribute(*child, "extension")));
        }
        else if (name == "sample")
        {
            const XmlTools::Attribute* param = Attribute(*child, "param");
            const XmlTools::Attribute* processor = Attribute(*child, "processor_param");
            if (param == nullptr || processor == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for sample and/or processor path " + name,
                                 "GetAllParametersAndExtensions", 75);
            read(description.mSampleParamNames, description.mSampleParamIds, Text(param));
            read(description.mProcessorPathParamNames, description.mProcessorPathParamIds, Text(processor));
            // Pushed even when the attribute is missing: the empty entry keeps the subfolder
            // positions in step with the samples.
            description.mExportSubfolders.push_back(Text(Attribute(*child, "export-subfolder")));
        }
        else
        {
            throw CException("[SAMPLES MANAGER] unknown tag name " + name, "GetAllParametersAndExtensions", 80);
        }
    }
    // The default applies only when no indexer gave an extension; it is not added to a list that
    // has entries.
    if (description.mExtensions.empty())
        description.mExtensions.emplace_back(".wav");
    return description;
}

std::unique_ptr<SamplesManager> SamplesManager::Create(const XmlTools::Node* node, const std::string& /*name*/,
                                                       const ParamIdFromName& paramIdFromName,
                                                       IBaseController* controller, int32_t instrumentId)
{
    if (node == nullptr)
        throw CException("No samplesmanager node.", kSource, 1000);
    // A negative id cannot name an instrument, so the name lookup gets kInstrumentCount instead;
    // UsesSamples below still sees the id as it was passed. Up to the Register call nothing is
    // subscribed, so an exception leaves nothing to undo.
    std::string folder = FindSamplesFolder(JuceKelvoraLib::GetInstrumentFullName(
        static_cast<JuceKelvoraLib::InstrumentId>(instrumentId < 0 ? JuceKelvoraLib::kInstrumentCount : instrumentId)));
    SDescription description = ReadDescription(*node, paramIdFromName);
    if (!JuceKelvoraLib::UsesSamples(instrumentId))
        throw CException("[SamplesManager] You need to add the current instrumentId to "
                         "`JuceKelvoraLib::UsesSamples`",
                         "SamplesManager", 51);
    if (controller == nullptr)
        throw CException("[SamplesManager] Controller not initialized", "SamplesManager", 54);
    if (controller->GetPresetManager() == nullptr)
        throw CException("[SamplesManager] Preset Manager not initialized", "SamplesManager", 57);
    // Made here, so that a failure below unregisters through the destructor.
    std::unique_ptr<SamplesManager> manager(
        new SamplesManager(controller, std::move(description), std::move(folder), instrumentId));
    // Registering is kept out of the constructor because C++ runs no destructor for an object
    // whose constructor throws; here the object is complete, so the destructor can remove the
    // listener again.
    manager->Register();
    return manager;
}

// Only takes over the description and stores the settings. The lists are moved out of the by-value
// description, and the subscriptions get this object's address but join no parameter until
// Register.
SamplesManager::SamplesManager(IBaseController* controller, SDescription description, std::string samplesFolder,
                               int32_t instrumentId)
    : mController(controller), mIndexerParamIds(std::move(description.mIndexerParamIds)),
      mSampleParamIds(std::move(description.mSampleParamIds)),
      mProcessorPathParamIds(std::move(description.mProcessorPathParamIds)),
      mExtensions(std::move(description.mExtensions)), mExportSubfolders(std::move(description.mExportSubfolders)),
      mIgnoredExportExtensions(std::move(description.mIgnoredExportExtensions)),
      mIgnoredExportFolders(std::move(description.mIgnoredExportFolders)),
      mFullInAppExport(description.mFullInAppExport), mSamplesFolder(std::move(samplesFolder)),
      mInstrumentId(instrumentId), mSubscriptions(controller, this)
{
}

// Connects the manager to the controller and builds the indexers. The steps depend on each other:
// the write source is set before AddPath is called, and AddPath addresses indexer 0, so the
// indexers must exist by then.
void SamplesManager::Register()
{
    // The pointer is kept so that the destructor can compare it with the controller's preset
    // manager of that time before removing the listener.
    mPresetManager = mController->GetPresetManager();
    mPresetManager->AddListener(this);
    mSourceId = static_cast<uint32_t>(mController->NewSourceId());
    mWriteSource = static_cast<int32_t>(mSourceId);
    for (const uint32_t id : mSampleParamIds)
        mSubscriptions.Join(id);
    for (const uint32_t id : mProcessorPathParamIds)
        mSubscriptions.Join(id);
    for (std::size_t position = 0; position < mIndexerParamIds.size(); ++position)
    {
        // Size and data start at zero and null; unless both are filled in, the default slot count
        // stands.
        uint64_t size = 0;
        const void* data = nullptr;
        bool modified = false;
        mController->GetParamData(mIndexerParamIds[position], size, data, modified);
        int32_t slots = FilePathIndexer::kDefaultMaxPathsCount;
        if (size > 0 && data != nullptr)
        {
            // A temporary indexer over the stored bytes, used only to read their slot count. The
            // size is capped before the cast, as a plain cast would wrap: 4294967297 would become
            // 1.
            const FilePathIndexer stored(data, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
            slots = stored.mMaxPathsCount;
        }
        // A slot count outside what a description declares sizes no allocation.
        if (slots < 1 || slots > 256)
            slots = FilePathIndexer::kDefaultMaxPathsCount;
        // Added in the same pass as the indexer, so both lists share the position of the indexer's
        // parameter.
        mDescribedSlots.push_back(slots);
        mIndexers.push_back(std::make_unique<FilePathIndexer>(static_cast<int32_t>(position), -1, slots));
    }
    // Reached after the listener and the subscriptions are in place; the exception passes through
    // Create, whose unique_ptr then runs the destructor.
    if (mIndexers.empty())
        throw CException("[SAMPLE MGR] Indexer count insufficient", "SamplesManager", 89);
    // The samples folder goes into the first indexer, with -1 for the parent node. An empty folder
    // adds no path.
    if (!mSamplesFolder.empty())
    {
        int32_t node = -1;
        AddPath(0, mSamplesFolder, node, -1);
    }
}

// Translates ids back to names in list order, so the sample, processor-path and subfolder entries
// at one position still describe the same sample.
JuceKelvoraLib::SampleExportInfo SamplesManager::BuildParameterNameList() const
{
    JuceKelvoraLib::SampleExportInfo info;
    for (const uint32_t id : mIndexerParamIds)
        info.mIndexerParamNames.push_back(ParamName(id));
    for (const uint32_t id : mSampleParamIds)
        info.mSampleParamNames.push_back(ParamName(id));
    for (const uint32_t id : mProcessorPathParamIds)
        info.mProcessorPathParamNames.push_back(ParamName(id));
    info.mIgnoredExportExtensions = mIgnoredExportExtensions;
    info.mIgnoredExportFolders = mIgnoredExportFolders;
    info.mExportSubfolders = mExportSubfolders;
    info.mExtensions = mExtensions;
    info.mSamplesFolder = mSamplesFolder;
    info.mFullInAppExport = mFullInAppExport;
    return info;
}

SamplesManager::~SamplesManager()
{
    // The preset manager the controller holds now: one replaced since took its set with it.
    if (mPresetManager != nullptr && mController != nullptr && mController->GetPresetManager() == mPresetManager)
        mPresetManager->RemoveListener(this);
    // Deletes the indexers from last to first, the reverse of their creation, which the vector's
    // own destructor does not promise. It also happens before the members, among them the
    // subscriptions, are destroyed.
    while (!mIndexers.empty())
        mIndexers.pop_back();
}
} // namespace WrapperLib
