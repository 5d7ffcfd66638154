/*
 * Turns one instrument's XML description into registered processors and a filled parameter table,
 * both held by process-wide singletons. ReadContent guards the whole read: it notes the state of
 * both registries, runs ReadDocument, and takes additions back when the read or the final
 * mandatory-parameter check fails. ReadDocument works in a fixed order, since later steps use what
 * earlier ones left in mResult, the registries and the member pointers. Each parameter reaches the
 * table through ParametersParsingHelper, whose section flag picks the host or the internal list.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/InstallationPaths.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Timing.h"

#include <new>
#include <sstream>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
constexpr const char* kDescription = "description";

CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// A default-constructed iterator is the end mark, so a parent without such children gives 0.
size_t CountChildren(const XmlTools::Node* parent, const std::string& name)
{
    size_t count = 0;
    for (XmlTools::NamedChildIterator it(parent, name); it != XmlTools::NamedChildIterator(); ++it)
        ++count;
    return count;
}

// The table is not assignable, and a failed read must not leave half an instrument behind
// for the next description: the object is rebuilt where it stands, so that every pointer
// to it (the array's among them) stays valid.
void ResetTable(InstrumentParamDesc& table)
{
    table.~InstrumentParamDesc();
    ::new (static_cast<void*>(&table)) InstrumentParamDesc();
}

// Looks at the parameters and item lists only: a table that has nothing but a version still counts
// as empty.
bool IsEmpty(const InstrumentParamDesc& table)
{
    return table.GetVstParamCount() == 0 && table.GetInternalParamCount() == 0 &&
           table.GetItemListCount() == 0;
}
} // namespace

ContentLoader::ParametersParsingHelper::ParametersParsingHelper(InstrumentParamDesc* descriptors,
                                                                bool readingVstSection,
                                                                bool mainInstrument)
    : mDescriptors(descriptors),
      mParamCounts(101),
      mReadingVstSection(readingVstSection),
      mMainInstrument(mainInstrument)
{
    mParamCounts.max_load_factor(1.0f);
}

// Does nothing here; a subclass of the loader can supply a helper that overrides it through
// CreateParametersParsingHelper.
void ContentLoader::ParametersParsingHelper::OnParameterRead(ParamDescriptor&, const XmlTools::Node*)
{
}

bool ContentLoader::ParametersParsingHelper::Prepare(ParamDescriptor& descriptor)
{
    if (descriptor.mDisplayName.empty())
        descriptor.mDisplayName = descriptor.mName;
    // Internal parameters leave here, so their automation flag is never checked.
    if (!mReadingVstSection)
        return false;
    const bool canAutomate = (descriptor.mVstFlags & kVstCanAutomate) != 0;
    // Automatable parameters must form one unbroken run at the start of the host list. With flags
    // yes, yes, no, the third parameter closes the run; a fourth with yes then throws, while a
    // fourth with no is accepted.
    if (!mAutomatableRunOpen && canAutomate)
        THROW_EXCEPTION("Parameter " + descriptor.mName +
                        " can't be automatable because the previous parameter  is non automatable.");
    if (!canAutomate)
        mAutomatableRunOpen = false;
    return true;
}

void ContentLoader::ParametersParsingHelper::AddDescriptor(ParamDescriptor&& descriptor,
                                                           bool isMidiCCHelper)
{
    // Prepare must run before the move: it fills the display name in the descriptor itself and
    // reads its flags. It throws before anything is added, so a rejected parameter never enters
    // the table.
    if (Prepare(descriptor))
        mDescriptors->AddVstParamDescriptor(std::move(descriptor), isMidiCCHelper);
    else
        mDescriptors->AddInternalParamDescriptor(std::move(descriptor));
}

void ContentLoader::ParametersParsingHelper::AddDescriptor(const ParamDescriptor& descriptor,
                                                           bool isMidiCCHelper)
{
    // Works on a copy, so the caller's descriptor keeps an empty display name even though Prepare
    // fills one in.
    AddDescriptor(ParamDescriptor(descriptor), isMidiCCHelper);
}

ContentLoader::ContentLoader(uint32_t instrumentIndex, std::vector<std::string> controllerNames)
    : mInstrumentIndex(instrumentIndex),
      mControllerNames(std::move(controllerNames)),
      mHostInfo(&UnknownHostInfo::Get())
{
    // The array may have no table at this index yet; mDescriptors then stays null until
    // ReadDocument sets it, after ReadContent has grown the array.
    InstrumentParamDescArray* array = CSingleton<InstrumentParamDescArray>::Instance();
    if (instrumentIndex < array->GetCount())
        mDescriptors = &array->At(instrumentIndex);
}

ContentLoader::~ContentLoader() = default;

InstrumentParamDesc& ContentLoader::GetInstrumentParamDesc()
{
    return CSingleton<InstrumentParamDescArray>::Instance()->At(mInstrumentIndex);
}

std::unique_ptr<ContentLoader::ParametersParsingHelper> ContentLoader::CreateParametersParsingHelper(
    InstrumentParamDesc* descriptors, bool readingVstSection, bool mainInstrument)
{
    return std::make_unique<ParametersParsingHelper>(descriptors, readingVstSection, mainInstrument);
}

// Null selects the unknown host again, so mHostInfo is never null and GetHostInfo can dereference
// it.
void ContentLoader::SetHostInfo(const IHostInfo* hostInfo)
{
    mHostInfo = hostInfo != nullptr ? hostInfo : &UnknownHostInfo::Get();
}

// Exceptions from ReadDocument are logged and become kFailed. One that escapes the inner handlers,
// such as from the mandatory-parameter check, is passed on to the caller after the rollback.
int ContentLoader::ReadContent(const std::string& wrapperName)
{
    mWrapperName = wrapperName;
    CTiming timing("Read Parameter XML", CLog::kNotice, true);

    InstrumentParamDescArray* array = CSingleton<InstrumentParamDescArray>::Instance();
    // Instrument 2 needs at least 3 tables. This comes before the path check, so even a loader
    // without a file leaves the array grown.
    array->EnsureCount(mInstrumentIndex + 1);

    if (mFilePath.empty())
    {
        Logger().Log(kDescription, CLog::kNotice, "[XML] File not initialized, unlock and exit.");
        return kFailed;
    }
    Logger().Log(kDescription, CLog::kNotice, "Parsing processor contents file ", mFilePath);

    // What a failed read has to take back.
    const uint32_t processorCount = CSingleton<ProcessorDescriptors>::Instance()->GetCount();
    InstrumentParamDesc& table = array->At(mInstrumentIndex);
    // Recorded before the read, because only a table that started empty may be reset on failure;
    // one that already had content is kept as the failed read left it.
    const bool tableWasEmpty = IsEmpty(table);
    // The walked set points at documents owned by mIncludedDocuments, so the two are cleared
    // together. A stale pointer could otherwise match a later document at the same address and
    // make its lists look already taken.
    auto freeIncluded = [&]() {
        mWalkedIncludedDocuments.clear();
        mResult.mIncludedDocuments.clear();
    };
    auto rollBack = [&]() {
        freeIncluded();
        mDocument.reset();
        mRootNode = nullptr;
        CSingleton<ProcessorDescriptors>::Instance()->Truncate(processorCount);
        if (tableWasEmpty)
        {
            // The index points to lists that the table owns, so it is emptied before the table is
            // destroyed.
            mResult.mItemListIndex.clear();
            ResetTable(table);
        }
    };

    int result = kFailed;
    try
    {
        try
        {
            result = ReadDocument();
        }
        catch (const std::exception& error)
        {
            Logger().Log(kDescription, CLog::kError, "[XML] Error on parse file ", mFilePath, " : ",
                         error.what());
            result = kFailed;
        }
        catch (...)
        {
            Logger().Log(kDescription, CLog::kError, "[XML] Error on parse file ", mFilePath);
            result = kFailed;
        }
        // The parameter walk is over, so the tree can go before the table is checked. mRootNode
        // points into that tree and is cleared with it.
        mDocument.reset();
        mRootNode = nullptr;
        if (result == kLoaded && !CheckKelvoraMandatoryParameterDescriptors())
            result = kFailed;
    }
    catch (...)
    {
        rollBack();
        throw;
    }
    if (result != kLoaded)
        rollBack();
    // Also needed after success: the included documents serve the read only, while the item list
    // index and constants remain in mResult.
    freeIncluded();
    return result;
}

int ContentLoader::ReadDocument()
{
    mDocument = std::make_unique<XmlTools::OwnedDocument>();
    mDocument->mRoot = XmlTools::LoadRootNode(mFilePath, mDocument->mDocument, mDocument->mText, false);
    mRootNode = mDocument->mRoot;
    XmlTools::RequireChildNode(mRootNode, __FILE__, __LINE__, "rootnode", "");

    int major = 0;
    int minor = 0;
    int bugfix = 0;
    XmlTools::ReadVersion(mRootNode, major, minor, bugfix);
    if (major >= 128)
        throw CException("Version major should be inferior to 127", "ReadContent", __LINE__);
    if (minor >= 128)
        throw CException("Version minor should be inferior to 127", "ReadContent", __LINE__);
    if (bugfix >= 128)
        throw CException("Version bugfix should be inferior to 127", "ReadContent", __LINE__);

    InstrumentParamDesc& table = CSingleton<InstrumentParamDescArray>::Instance()->At(mInstrumentIndex);
    table.SetVersion(static_cast<uint8_t>(major), static_cast<uint8_t>(minor),
                     static_cast<uint8_t>(bugfix));
    // A description without this attribute gets an empty generated version.
    const XmlTools::Attribute* generated = ParamAttributeText::Find(mRootNode, "instrument_version_generated");
    table.SetGeneratedVersion(generated != nullptr ? ParamAttributeText::Text(generated) : "");

    // Without the attribute the member keeps its value, which starts as true.
    if (const XmlTools::Attribute* presetHost = mRootNode->first_attribute("quodeck_params"))
        mPresetHostParams = XmlTools::GetBoolAttribute(presetHost, mRootNode->name());

    // Only instrument 0 registers processors. This must precede the search for the main instance,
    // which may look it up in the registry.
    if (mInstrumentIndex == 0)
        ReadProcessors();
    mMainProcessorInstanceName = FindMainProcessorInstanceName();

    // Constants are read afresh before the lists and parameter sections, whose readers receive
    // them through mResult.
    mResult.mNumericConstants.clear();
    if (!ParseConstants(mRootNode->first_node(), mResult))
        THROW_EXCEPTION("[Param XML] Couldn't parse constants node.");

    mDescriptors = &table;

    ReadItemLists(mRootNode, mResult.mItemListIndex, true);
    ReadMappingTables(mRootNode);

    // Both sections are required before the first parameter is added, so a missing or repeated
    // "internal" is found before "vst" is walked.
    const XmlTools::Node* vst = RequireSingleSection(mRootNode, "vst");
    const XmlTools::Node* internal = RequireSingleSection(mRootNode, "internal");

    std::unique_ptr<ParametersParsingHelper> helper =
        CreateParametersParsingHelper(mDescriptors, true, mInstrumentIndex == 0);
    helper->mMainProcessorInstanceName = mMainProcessorInstanceName;

    // Makes room for the declared and the added parameters before any is inserted.
    ReserveTable(*helper, vst, internal);

    ReadParameterSection(vst, mResult, *helper);
    if (mInstrumentIndex == 0)
        LogVstParameters();

    // The reserved parameters follow the declared ones and must be added while the helper still
    // reads the vst section, or AddDescriptor would put them in the internal list.
    MapReservedControllers();
    Logger().Log(kDescription, CLog::kInfo, "[XML] Init Vst Reserved parameters.");
    AddVstReservedParameters(*helper);
    Logger().Log(kDescription, CLog::kInfo, "[XML] Init Vst Reserved parameters done.");

    helper->mAutomatableRunOpen = true;
    // From here on AddDescriptor appends to the internal list, for the declared section and the
    // built-in parameters alike.
    helper->mReadingVstSection = false;
    ReadParameterSection(internal, mResult, *helper);

    AddBuiltInInternalParameters(*helper);
    return kLoaded;
}

void ContentLoader::ReadProcessors()
{
    ProcessorDescriptors* processors = CSingleton<ProcessorDescriptors>::Instance();
    const bool single = CountChildren(mRootNode, "processor") == 1;
    const std::string descriptionFolder = PathTools::GetParentPath(mFilePath);

    for (XmlTools::NamedChildIterator it(mRootNode, "processor"); it != XmlTools::NamedChildIterator(); ++it)
    {
        const XmlTools::Node* processor = it.Get();
        const std::string instance = ParamAttributeText::RequiredText(processor, "instance", "");
        const std::string libName = ParamAttributeText::RequiredText(processor, "libname", "");
        const std::string libPath = ParamAttributeText::RequiredText(processor, "libpath", "");

        // The library is loaded and run later: it must come from the installation.
        const std::string libraryFile = libPath + "/" + "lib" + libName;
        // The check covers the folder and the file name separately, as either can lead elsewhere.
        // With libpath "/opt/a" and libname "Synth" the tested file is "/opt/a/libSynth", and
        // ".so" is appended afterwards.
        if ((InstallationPaths::NeedsContainmentCheck(libPath) ||
             InstallationPaths::NeedsContainmentCheck("lib" + libName)) &&
            !InstallationPaths::IsInside(libraryFile, descriptionFolder,
                                         InstallationPaths::GetInstallationFolders()))
            THROW_EXCEPTION("Processor library " + libraryFile + " of " + instance +
                            " is outside the installation folders");
        const std::string libraryPath = libraryFile + ".so";

        // A lone processor is the main one by default; an "is_main" attribute overrides this
        // either way.
        bool isMain = single;
        if (const XmlTools::Attribute* main = processor->first_attribute("is_main"))
            isMain = XmlTools::GetBoolAttribute(main, instance);

        // A name already in the registry aborts the read, whereas a refusal by Add below is only
        // logged and the loop goes on.
        if (processors->HasInstance(instance))
            THROW_EXCEPTION("Duplicate processor name " + instance);
        if (!processors->Add(libraryPath, instance, isMain))
            Logger().Log(kDescription, CLog::kError, "processor descriptor could not be added", "\n",
                         "[LOG] ## ", "instance_name", " = ", instance);
        Logger().Log(kDescription, CLog::kInfo, "Processor : id=", instance, ", name=", libraryPath);
    }
}

// With exactly one processor in the file its name is taken straight from the XML, whatever its
// "is_main" says. With none or several, the registry decides.
std::string ContentLoader::FindMainProcessorInstanceName() const
{
    if (CountChildren(mRootNode, "processor") == 1)
        return ParamAttributeText::RequiredText(mRootNode->first_node("processor"), "instance", "");
    return CSingleton<ProcessorDescriptors>::Instance()->GetMain().mProcessorInstanceName;
}

const XmlTools::Node* ContentLoader::RequireSingleSection(const XmlTools::Node* root,
                                                          const std::string& name)
{
    const XmlTools::Node* section = root->first_node(name.c_str());
    XmlTools::RequireChildNode(section, __FILE__, __LINE__, name, "");
    // Looking for one further sibling of the same name is enough to detect a repeated section.
    if (section->next_sibling(name.c_str()) != nullptr)
        THROW_EXCEPTION("Only one " + name + " node is allowed");
    return section;
}

void ContentLoader::ReserveTable(ParametersParsingHelper& helper, const XmlTools::Node* vst,
                                 const XmlTools::Node* internal)
{
    const int64_t vstCount = CountParameters(vst, helper.mParamCounts, mResult);
    const int64_t internalCount = CountParameters(internal, helper.mParamCounts, mResult);
    // With 10 host and 5 internal parameters declared, the main instrument reserves 10 + 2160 =
    // 2170 and 5 + 54 = 59 places; another instrument reserves 10 + 80 = 90 host places.
    const int64_t added = helper.mMainInstrument ? kAddedMainVstParamCount : kAddedVstParamCount;
    mDescriptors->Reserve(static_cast<uint32_t>(vstCount + added),
                          static_cast<uint32_t>(internalCount + kAddedInternalParamCount));
}

void ContentLoader::ReadParameterSection(const XmlTools::Node* section, Result& result,
                                         ParametersParsingHelper& helper)
{
    // Starts the walk at the top level: no name, display or processor prefix yet, and no parameter
    // counted, so each section begins its own count.
    ReadAndInsertParamsTags(section, result, helper, kInvalidParamId, "", "", "", true, false);
}

void ContentLoader::LogVstParameters() const
{
    CLog& log = Logger();
    // Avoids building the text, which can be long, when nobody would see it.
    if (!log.IsEnabled("parameters", CLog::kInfo))
        return;
    std::ostringstream text;
    text << "VST Parameters:\n";
    const std::vector<ParamDescriptor>& descriptors = mDescriptors->GetVstParamDescriptors();
    for (size_t i = 0; i < descriptors.size(); ++i)
    {
        // Prepare keeps automatable parameters at the front, so the first one without the flag
        // ends the listing. The printed number is the position in the host list, counted from 0.
        if ((descriptors[i].mVstFlags & kVstCanAutomate) == 0)
            break;
        text << i << ": " << descriptors[i].mDisplayName << "\n";
    }
    log.Log("parameters", CLog::kInfo, text.str());
}
} // namespace WrapperLib
