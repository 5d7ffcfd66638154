/*
 * Resets, copies, cuts and swaps numbered blocks of parameters, where a block is a run of
 * consecutive ids repeated once per index. Create reads the runs, their ignore lists and the block
 * count from the element, and the constructor binds the resulting ids and registers the four
 * operations as slots. An operation first checks its indices, then reaches a parameter as first id
 * + index * size + offset. Ignore lists hold ids of the first block, so one list serves whatever
 * indices are used, and they must stay sorted for the lookup.
 */
#include "jucekelvoralib/src/actions/ParamBlockModifier.h"

#include "jucekelvoralib/src/DeclarativeUI/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
std::string RequiredModifierText(const XmlTools::Node* node, const char* attribute)
{
    const XmlTools::Attribute* found = Own(node, attribute);
    if (found == nullptr)
        throw CException(std::string("Attribute (") + attribute + ") required not defined", __FILE__, __LINE__);
    return ValueOf(found);
}

void ReadModifierIgnoreList(const XmlTools::Node* child, bool copy, int32_t startValue, const std::string& name,
                    std::vector<ParamBlockModifier::SBlock>& blocks, SShared& shared)
{
    // The constant is resolved before the comparison, because the block is found by equality with
    // its mText. The block must therefore already be in the vector.
    const std::string text = ResolveConstant(RequiredModifierText(child, ParamBlocks::kBlockStartParam), shared.mStringConstants);
    const auto block = std::find_if(blocks.begin(), blocks.end(),
                                    [&](const ParamBlockModifier::SBlock& b) { return b.mText == text; });
    if (block == blocks.end())
        throw CException(text + " is not a valid param name", __FILE__, __LINE__);
    // Ids are appended, so several ignore elements for the same block add up.
    std::vector<uint32_t>& list = copy ? block->mCopyIgnore : block->mSwapIgnore;
    {
        // Names may depend on the block index. Resolving them at the start value yields ids of the
        // first block, the form in which Paste and SwapBlock ask for them (mFirst + k).
        ParamBlocks::SBlockIdxScope scope(shared, name);
        scope.Set(startValue);
        for (const XmlTools::Node* param = child->first_node("multiple_params"); param != nullptr;
             param = param->next_sibling("multiple_params"))
            list.push_back(ParamBlocks::ResolveParamId(RequiredModifierText(param, "param"), name, shared));
    }
    if (list.empty())
        throw CException("No parameters found to add to the list of parameters to ignore", __FILE__, __LINE__);
    // Ignored uses a binary search. Sorting after each element keeps the order when a later one
    // adds to the same list.
    std::sort(list.begin(), list.end());
}

// For each block in order, the ids of all its blocks.
std::vector<uint32_t> BoundIds(const std::vector<ParamBlockModifier::SBlock>& blocks, int32_t maxBlock)
{
    // A run starting at 100 with size 4 and maxBlock 3 gives 100 to 111. The product is taken in
    // 64 bits so that it does not wrap, and a maxBlock of zero or less binds nothing.
    std::vector<uint32_t> ids;
    for (const ParamBlockModifier::SBlock& block : blocks)
        for (uint64_t k = 0; k < static_cast<uint64_t>(std::max(maxBlock, 0)) * block.mSize; ++k)
            ids.push_back(static_cast<uint32_t>(block.mFirst + k));
    return ids;
}

void LogModifierError(const std::string& text)
{
    LogError("gui", text);
}
} // namespace

// BoundIds may read blocks although it is moved into mBlocks below: base classes are initialised
// before members. A maxBlock of 4 gives the highest index 3; zero gives -1, which makes InRange
// refuse every index. The slots capture this, so they must not be called after the object is gone.
ParamBlockModifier::ParamBlockModifier(const std::string& name, IParameterControllerGenerator* generator,
                                       std::vector<SBlock> blocks, int32_t maxBlock)
    : ISmartComponentListener(name), IViewControlled(generator, BoundIds(blocks, maxBlock), nullptr),
      mBlocks(std::move(blocks)), mMaxIndex(maxBlock > 0 ? maxBlock - 1 : -1)
{
    RegisterSlot("ResetBlock", e_void_int, SlotOf<e_void_int>([this](int index) {
                     LoggedFailureOf(GetListenerName(), "ResetBlock", [&] { ResetBlock(index); });
                 }));
    RegisterSlot("CutPasteBlock", e_void_int_int, SlotOf<e_void_int_int>([this](int source, int destination) {
                     LoggedFailureOf(GetListenerName(), "CutPasteBlock", [&] { CutPasteBlock(source, destination); });
                 }));
    RegisterSlot("CopyPasteBlock", e_void_int_int, SlotOf<e_void_int_int>([this](int source, int destination) {
                     LoggedFailureOf(GetListenerName(), "CopyPasteBlock",
                                     [&] { CopyPasteBlock(source, destination); });
                 }));
    RegisterSlot("SwapBlock", e_void_int_int, SlotOf<e_void_int_int>([this](int left, int right) {
                     LoggedFailureOf(GetListenerName(), "SwapBlock", [&] { SwapBlock(left, right); });
                 }));
}

ParamBlockModifier* ParamBlockModifier::Create(const XmlTools::Node* element, const std::string& name,
                                               SShared& shared)
{
    if (element == nullptr)
        throw CException(name + ": no element", __FILE__, __LINE__);
    const int32_t startValue = ParamBlocks::ReadStartValue(element, shared);
    std::vector<SBlock> blocks;
    // ReadBlocks refuses an element without any block.
    for (ParamBlocks::SParamBlock& block : ParamBlocks::ReadBlocks(element, name, startValue, shared))
    {
        SBlock entry;
        // Only the base part comes from ReadBlocks; the two ignore lists start empty and are
        // filled by the pass below.
        static_cast<ParamBlocks::SParamBlock&>(entry) = std::move(block);
        blocks.push_back(std::move(entry));
    }
    // A separate pass, run once all blocks are known, so an ignore element may stand before the
    // block it refers to.
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string kind = LayoutXml::NameOf(child);
        if (kind == "copy_ignore" || kind == "swap_ignore")
            ReadModifierIgnoreList(child, kind == "copy_ignore", startValue, name, blocks, shared);
    }
    if (UIBuilderUtils::FindAttribute("max-block", element, nullptr) == nullptr)
        throw CException("Attribute (max-block) required not defined", __FILE__, __LINE__);
    const int maxBlock =
        UIBuilderUtils::CheckAttributeRange<int>("max-block", element, nullptr, 0, shared.mConstants, INT_MAX);
    // Summed in 64 bits and checked before construction, so a refused count never gets as far as
    // building the id list. With max-block 3 and runs of size 4 and 2 the count is 12 + 6 = 18.
    int64_t count = 0;
    for (const SBlock& block : blocks)
        count += static_cast<int64_t>(std::max(maxBlock, 0)) * block.mSize;
    ParamBlocks::CheckBoundCount(name, count);
    return new ParamBlockModifier(name, shared.mBuilder, std::move(blocks), maxBlock);
}

// Valid indices run from 0 to mMaxIndex. Copies, cuts and swaps come here too through CheckPair,
// so the same message is logged for them.
bool ParamBlockModifier::InRange(int32_t index) const
{
    if (index >= 0 && index <= mMaxIndex)
        return true;
    LogModifierError("Trying to reset slot: " + std::to_string(index) + " whereas mMaxIndex=" + std::to_string(mMaxIndex));
    return false;
}

// Equal indices are refused because a cut onto itself would copy the block in place and then reset
// it. The range is tested first, so an index outside it logs that error alone.
bool ParamBlockModifier::CheckPair(int32_t a, int32_t b, const char* first, const char* second) const
{
    if (!InRange(a) || !InRange(b))
        return false;
    if (a != b)
        return true;
    LogModifierError(std::string(first) + std::to_string(a) + "must be different than " + second + std::to_string(b));
    return false;
}

// The list must be sorted, as ReadModifierIgnoreList leaves it; an empty list ignores nothing.
bool ParamBlockModifier::Ignored(const std::vector<uint32_t>& list, uint32_t id)
{
    return std::binary_search(list.begin(), list.end(), id);
}

// A parameter without a controller, or one that is not resetable, keeps its content. Data
// parameters have no default value to write, so they are reset with a null pointer and size 0.
void ParamBlockModifier::ResetParam(uint32_t id)
{
    IParameterController* controller = GetParamController(id);
    if (controller == nullptr || !controller->IsResetable())
        return;
    if (controller->IsDataParameter())
        SetParamDataById(id, nullptr, 0, true);
    else
        SetParamValueById(id, true, controller->GetDefaultValue());
}

// The source's kind alone decides between data and value, so both ids must belong to parameters of
// the same kind. They do when every block of a run has the same layout.
void ParamBlockModifier::CopyParam(uint32_t from, uint32_t to)
{
    IParameterController* source = GetParamController(from);
    if (source == nullptr)
        return;
    if (source->IsDataParameter())
    {
        const void* bytes = nullptr;
        uint64_t size = 0;
        source->GetData(bytes, size);
        // The destination's write may change what the source's pointer shows.
        const auto* begin = static_cast<const uint8_t*>(bytes);
        // A null pointer gives an empty copy whatever size was reported, so nothing is read
        // through it.
        const std::vector<uint8_t> copy(begin, begin + (bytes != nullptr ? size : 0));
        SetParamDataById(to, copy.data(), static_cast<uint32_t>(copy.size()), true);
        return;
    }
    SetParamValueById(to, true, source->GetValue());
}

void ParamBlockModifier::ResetBlock(int32_t index)
{
    if (!InRange(index))
        return;
    // With mFirst 100, mSize 4 and index 2 this resets 108 to 111.
    for (const SBlock& block : mBlocks)
        for (uint32_t k = 0; k < block.mSize; ++k)
            ResetParam(block.mFirst + static_cast<uint32_t>(index) * block.mSize + k);
}

// Shared by copy and cut. With mFirst 100, mSize 4 and 102 ignored, pasting block 1 onto block 2
// copies 104, 105 and 107 to 108, 109 and 111, and leaves 110 as it was.
void ParamBlockModifier::Paste(int32_t source, int32_t destination, bool cut)
{
    if (!CheckPair(source, destination, "inSrcIdx: ", "inDestIdx:"))
        return;
    for (const SBlock& block : mBlocks)
        for (uint32_t k = 0; k < block.mSize; ++k)
        {
            const uint32_t from = block.mFirst + static_cast<uint32_t>(source) * block.mSize + k;
            const uint32_t to = block.mFirst + static_cast<uint32_t>(destination) * block.mSize + k;
            // Tested with the id in the first block, not with from, because the list holds
            // first-block ids.
            if (!Ignored(block.mCopyIgnore, block.mFirst + k))
                CopyParam(from, to);
            // Must follow the copy, since it wipes the value being moved. It does not look at the
            // ignore list, so an ignored source parameter is reset as well.
            if (cut)
                ResetParam(from);
        }
}

void ParamBlockModifier::CopyPasteBlock(int32_t source, int32_t destination)
{
    Paste(source, destination, false);
}

void ParamBlockModifier::CutPasteBlock(int32_t source, int32_t destination)
{
    Paste(source, destination, true);
}

// Works run by run: all contents of a run are read before any is written, so neither side is
// overwritten before it has been saved, and a write that affects another parameter of the run
// cannot change what is swapped.
void ParamBlockModifier::SwapBlock(int32_t left, int32_t right)
{
    if (!CheckPair(left, right, "inLIdx: ", "inRIdx:"))
        return;
    for (const SBlock& block : mBlocks)
    {
        std::vector<std::pair<uint32_t, float>> values;
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> data;
        // Returns a copy of the bytes, because the pointer from GetData may show other content
        // once the writes begin. Without a controller or data the result is empty.
        const auto bytesOf = [this](uint32_t id) {
            const void* bytes = nullptr;
            uint64_t size = 0;
            if (IParameterController* controller = GetParamController(id))
                controller->GetData(bytes, size);
            const auto* begin = static_cast<const uint8_t*>(bytes);
            return std::vector<uint8_t>(begin, begin + (bytes != nullptr ? size : 0));
        };
        for (uint32_t k = 0; k < block.mSize; ++k)
        {
            if (Ignored(block.mSwapIgnore, block.mFirst + k))
                continue;
            const uint32_t a = block.mFirst + static_cast<uint32_t>(left) * block.mSize + k;
            const uint32_t b = block.mFirst + static_cast<uint32_t>(right) * block.mSize + k;
            IParameterController* controllerA = GetParamController(a);
            IParameterController* controllerB = GetParamController(b);
            // Skipping the pair when either side is missing avoids writing one half of a swap.
            if (controllerA == nullptr || controllerB == nullptr)
                continue;
            if (controllerA->IsDataParameter())
            {
                data.emplace_back(b, bytesOf(a));
                data.emplace_back(a, bytesOf(b));
            }
            else
            {
                // Each content is queued under the opposite id. With mFirst 100, mSize 4, left 0,
                // right 2 and k 1, the value of 101 is queued for 109 and that of 109 for 101.
                values.emplace_back(b, controllerA->GetValue());
                values.emplace_back(a, controllerB->GetValue());
            }
        }
        for (const auto& [id, value] : values)
            SetParamValueById(id, false, value);
        for (const auto& [id, bytes] : data)
            SetParamDataById(id, bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    }
}

namespace DeclarativeUI
{
// mShared is dereferenced here and must not be null; a null element is left to Create, which
// throws.
ISmartComponentListener* CreateParamBlockModifier(const SActionArgs& args)
{
    return ParamBlockModifier::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
