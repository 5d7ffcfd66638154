#pragma once

#include "enginelib/src/KelvoraProcessor/ContentLoader/IHostInfo.h"
#include "basictools/MultiThreadLoader.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace WrapperLib
{
// Reads the processor-contents description once per process (through
// MultiThreadLoader::Load) into the processor descriptors and the instrument's table of
// InstrumentParamDescArray. Short-lived: what it reads outlives it.
class ContentLoader : public Kelvora::MultiThreadLoader
{
public:
    // The fixed number of parameters the loader adds to every table.
    static constexpr uint32_t kAddedVstParamCount = 80;
    static constexpr uint32_t kAddedMainVstParamCount = 80 + 2080;
    static constexpr uint32_t kAddedInternalParamCount = 54;

    // What one read collects besides the registries.
    struct Result
    {
        using ItemListIndex = std::unordered_map<std::string, ItemList*>;
        using IncludedDocuments = std::map<std::string, std::unique_ptr<XmlTools::OwnedDocument>>;

        Result() { mItemListIndex.max_load_factor(1.0f); }

        // Named and generated lists; the lists belong to the descriptor table.
        ItemListIndex mItemListIndex;
        XmlTools::NumericConstants mNumericConstants;
        XmlTools::TextConstants mStringConstants;
        // Canonical path -> parsed included parameter file.
        IncludedDocuments mIncludedDocuments;
    };

    // The state of one read's parameter walk; one per read.
    class ParametersParsingHelper
    {
    public:
        using ParamCountMemo = std::unordered_map<const XmlTools::Node*, int64_t>;

        ParametersParsingHelper(InstrumentParamDesc* descriptors, bool readingVstSection,
                                bool mainInstrument);
        virtual ~ParametersParsingHelper() = default;

        // Called for every parameter element after it was read, before it is added.
        virtual void OnParameterRead(ParamDescriptor& descriptor, const XmlTools::Node* element);

        // Appends to the host list while the vst section is read, else to the internal
        // list; checks the automatable order and registers the name (a duplicate throws).
        void AddDescriptor(ParamDescriptor&& descriptor, bool isMidiCCHelper);
        void AddDescriptor(const ParamDescriptor& descriptor, bool isMidiCCHelper);

        InstrumentParamDesc* mDescriptors;
        // Element -> the number of parameters one instance of it declares.
        ParamCountMemo mParamCounts;
        bool mReadingVstSection;
        bool mMainInstrument;
        bool mAutomatableRunOpen = true;
        std::string mMainProcessorInstanceName;

    private:
        // Fills the display name and checks the automatable order; true for the host list.
        bool Prepare(ParamDescriptor& descriptor);
    };

    ContentLoader(uint32_t instrumentIndex, std::vector<std::string> controllerNames);
    ~ContentLoader() override;

    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // The instrument's table; std::out_of_range when the array has none at the index.
    InstrumentParamDesc& GetInstrumentParamDesc();

    virtual std::unique_ptr<ParametersParsingHelper> CreateParametersParsingHelper(
        InstrumentParamDesc* descriptors, bool readingVstSection, bool mainInstrument);

    // The host detection that some parameter attributes consult; unknown unless set. Not
    // owned: it must outlive the loader's reads.
    void SetHostInfo(const IHostInfo* hostInfo);
    const IHostInfo& GetHostInfo() const { return *mHostInfo; }

    uint32_t GetInstrumentIndex() const { return mInstrumentIndex; }
    const Result& GetResult() const { return mResult; }
    const std::string& GetWrapperName() const { return mWrapperName; }
    const std::string& GetMainProcessorInstanceName() const { return mMainProcessorInstanceName; }
    bool HasPresetHostParams() const { return mPresetHostParams; }

    // Constants, counting and included parameter files.

    // Reads the first "constants" element among firstSibling and its following siblings.
    // False when a child of an unsupported kind stopped the reading.
    static bool ParseConstants(const XmlTools::Node* firstSibling, Result& result);
    // The number of parameters the element declares, recorded in the memo.
    static int64_t CountParameters(const XmlTools::Node* element,
                                   ParametersParsingHelper::ParamCountMemo& memo, Result& result);
    // The included document of an "xmlfile_parameters" element, parsed once per read.
    static XmlTools::OwnedDocument& LoadIncludedParameterFile(const XmlTools::Node* element,
                                                              Result& result);

    // ---- parameter sections, item lists and mappings (begin) ----
    // Walks one element's "param", "block" and "xmlfile_parameters" children.
    void ReadAndInsertParamsTags(const XmlTools::Node* element, Result& result,
                                 ParametersParsingHelper& helper, uint32_t counter,
                                 const std::string& namePrefix, const std::string& displayPrefix,
                                 const std::string& processorPrefix, bool underscore,
                                 bool noPrefix);
    // Fills one descriptor from a "param" element.
    void ReadParamTag(ParamDescriptor& descriptor, const XmlTools::Node* element, Result& result,
                      bool vst, const std::string& namePrefix, const std::string& displayPrefix,
                      const std::string& processorPrefix, bool underscore, bool noPrefix,
                      const std::string& defaultProcessorInstanceName);
    // Checks "paramid"; returns the counter plus 1.
    static uint32_t CheckParamId(const XmlTools::Node* element, const std::string& name,
                                 uint32_t counter, uint32_t base);
    static ItemList* GetBlockNameList(const Result::ItemListIndex& index,
                                      const std::string& listName, const std::string& blockName,
                                      int64_t count);
    // Every "item_list" child of a description file's root.
    void ReadItemLists(const XmlTools::Node* root, Result::ItemListIndex& index, bool clearFirst);
    ItemList* ReadUnversionnedItemList(const XmlTools::Node* node, Result::ItemListIndex& index,
                                       const std::string& ownerName, bool transmitted);
    static void AppendItemList(ItemList& target, const ItemList& source);
    // Items generated by an "item" with "from": into the list, or into a new list indexed
    // under the generator's key when there is none. Moves the running counter past them.
    ItemList* GetPrecomputedFromToList(ItemList* list, const XmlTools::Node* node,
                                       const std::string& ownerName,
                                       Result::ItemListIndex& index, int32_t& counter);
    // The table that owns the lists being read.
    InstrumentParamDesc& ItemListOwner();
    // The walk of one "block" element's instances.
    void ReadBlockTag(const XmlTools::Node* block, Result& result, ParametersParsingHelper& helper,
                      uint32_t& counter, uint32_t base, const std::string& namePrefix,
                      const std::string& displayPrefix, const std::string& processorPrefix,
                      bool underscore);
    // The walk of one "xmlfile_parameters" element's file.
    void ReadIncludedParameterFile(const XmlTools::Node* element, Result& result,
                                   ParametersParsingHelper& helper, uint32_t counter);
    // Included files whose item lists and mapping tables this read has taken already.
    std::set<const XmlTools::OwnedDocument*> mWalkedIncludedDocuments;
    // Every "mapping-table" child of a description file's root.
    static void ReadMappingTables(const XmlTools::Node* root);
    static std::optional<Kelvora::MappingTools::PotardMapping> ReadMapping(
        const XmlTools::Node* node, const std::string& ownerName);
    // ---- parameter sections, item lists and mappings (end) ----

protected:
    int ReadContent(const std::string& wrapperName) override;

    // Document level.
    int ReadDocument();
    void ReadProcessors();
    std::string FindMainProcessorInstanceName() const;
    static const XmlTools::Node* RequireSingleSection(const XmlTools::Node* root,
                                                      const std::string& name);
    void ReserveTable(ParametersParsingHelper& helper, const XmlTools::Node* vst,
                      const XmlTools::Node* internal);
    void ReadParameterSection(const XmlTools::Node* section, Result& result,
                              ParametersParsingHelper& helper);
    void LogVstParameters() const;
    bool CheckKelvoraMandatoryParameterDescriptors();

    // Built-in and reserved parameters.
    void MapReservedControllers();
    void AddVstReservedParameters(ParametersParsingHelper& helper);
    ParamDescriptor MakeProgramChangeDescriptor(uint32_t channel);
    void AddBuiltInInternalParameters(ParametersParsingHelper& helper);
    // The main processor's id; "No main processor !" when it is not registered.
    static int32_t RequireMainProcessorId(const ParametersParsingHelper& helper);

    uint32_t mInstrumentIndex;
    std::vector<std::string> mControllerNames;
    Result mResult;
    InstrumentParamDesc* mDescriptors = nullptr;
    const XmlTools::Node* mRootNode = nullptr;
    std::string mWrapperName;
    std::string mMainProcessorInstanceName;
    bool mPresetHostParams = true;

private:
    const IHostInfo* mHostInfo;
    // The main document, alive from the file's loading to the end of the parameter walk.
    std::unique_ptr<XmlTools::OwnedDocument> mDocument;
};
} // namespace WrapperLib
