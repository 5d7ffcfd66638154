/*
 * Resets, copies, cuts and swaps whole blocks of parameters that repeat at a fixed spacing of ids.
 * Create reads the block families and their ignore lists from the layout, and the constructor
 * binds the ids and offers the operations as slots. Each operation checks its indices through
 * InRange or CheckPair, then walks the families parameter by parameter with id = mFirst + index *
 * mSize + k. Resets and pastes write by id, while SwapBlock gathers both sides of a family before
 * it writes to the controllers directly. The order of ids made by BoundIds is shared with
 * mFamilyStarts and BlockController, so these must change together.
 */
#include "jucekelvoralib/src/actions/paramblocks/ParamBlockModifier.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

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

// Fills the copy or swap ignore list of the family whose text matches. Several elements may add to
// the same list; it is sorted again after each one because Ignored uses a binary search.
void ReadModifierIgnoreList(const XmlTools::Node* child, bool copy, int32_t startValue, const std::string& name,
                    std::vector<ParamBlockModifier::SBlock>& blocks, SShared& shared)
{
    const std::string text = ResolveConstant(RequiredModifierText(child, ParamBlocks::kBlockStartParam), shared.mStringConstants);
    const auto block = std::find_if(blocks.begin(), blocks.end(),
                                    [&](const ParamBlockModifier::SBlock& b) { return b.mText == text; });
    if (block == blocks.end())
        throw CException(text + " is not a valid param name", __FILE__, __LINE__);
    std::vector<uint32_t>& list = copy ? block->mCopyIgnore : block->mSwapIgnore;
    {
        // The ids are resolved with the block index at the start value, so the list holds ids of
        // the first block only. Paste and SwapBlock therefore test mFirst + k, and one entry
        // covers that parameter in every block.
        ParamBlocks::SBlockIdxScope scope(shared, name);
        scope.Set(startValue);
        for (const XmlTools::Node* param = child->first_node("multiple_params"); param != nullptr;
             param = param->next_sibling("multiple_params"))
            list.push_back(ParamBlocks::ResolveParamId(RequiredModifierText(param, "param"), name, shared));
    }
    if (list.empty())
        throw CException("No parameters found to add to the list of parameters to ignore", __FILE__, __LINE__);
    std::sort(list.begin(), list.end());
}

// For each block in order, the ids of all its blocks.
std::vector<uint32_t> BoundIds(const std::vector<ParamBlockModifier::SBlock>& blocks, int32_t maxBlock)
{
    // Families follow one another: with three blocks, mFirst 100 and mSize 4 give 100 to 111, then
    // mFirst 200 and mSize 2 give 200 to 205. The product is formed in 64 bits, so it does not
    // wrap, and a negative maxBlock counts as none.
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

// BoundIds can still read blocks here because base classes are initialised before mBlocks takes
// the vector by move. mMaxIndex is the last valid index: 8 blocks give 7, and 0 blocks give -1,
// which makes InRange refuse every index.
ParamBlockModifier::ParamBlockModifier(const std::string& name, IParameterControllerGenerator* generator,
                                       std::vector<SBlock> blocks, int32_t maxBlock)
    : ISmartComponentListener(name), IViewControlled(generator, BoundIds(blocks, maxBlock), nullptr),
      mBlocks(std::move(blocks)), mMaxIndex(maxBlock > 0 ? maxBlock - 1 : -1)
{
    size_t start = 0;
    for (const SBlock& block : mBlocks)
    {
        // Position of the family's first id in the bound list; for families of 4 and 2 parameters
        // with three blocks each, the starts are 0 and 12.
        mFamilyStarts.push_back(start);
        start += static_cast<size_t>(std::max(maxBlock, 0)) * block.mSize;
    }
    RegisterSlot("ResetBlock", e_void_int, SlotOf<e_void_int>([this](int index) {
                     Guarded("ResetBlock", [&] { ResetBlock(index); });
                 }));
    RegisterSlot("CutPasteBlock", e_void_int_int, SlotOf<e_void_int_int>([this](int source, int destination) {
                     Guarded("CutPasteBlock", [&] { CutPasteBlock(source, destination); });
                 }));
    RegisterSlot("CopyPasteBlock", e_void_int_int, SlotOf<e_void_int_int>([this](int source, int destination) {
                     Guarded("CopyPasteBlock",
                                     [&] { CopyPasteBlock(source, destination); });
                 }));
    RegisterSlot("SwapBlock", e_void_int_int, SlotOf<e_void_int_int>([this](int left, int right) {
                     Guarded("SwapBlock", [&] { SwapBlock(left, right); });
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
        // Only the base part is filled from the reader; the ignore lists start empty and are
        // filled by the second pass below, which needs all blocks in place because it searches
        // them by text.
        static_cast<ParamBlocks::SParamBlock&>(entry) = std::move(block);
        blocks.push_back(std::move(entry));
    }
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
    // The total is formed before the constructor runs, so CheckBoundCount sees it before BoundIds
    // builds a list of that length.
    int64_t count = 0;
    for (const SBlock& block : blocks)
        count += static_cast<int64_t>(std::max(maxBlock, 0)) * block.mSize;
    ParamBlocks::CheckBoundCount(name, count);
    return new ParamBlockModifier(name, shared.mBuilder, std::move(blocks), maxBlock);
}

bool ParamBlockModifier::InRange(int32_t index) const
{
    if (index >= 0 && index <= mMaxIndex)
        return true;
    LogModifierError("Trying to reset slot: " + std::to_string(index) + " whereas mMaxIndex=" + std::to_string(mMaxIndex));
    return false;
}

// Both indices must be in range and differ. A cut onto itself would reset the very block it had
// just copied.
bool ParamBlockModifier::CheckPair(int32_t a, int32_t b, const char* first, const char* second) const
{
    if (!InRange(a) || !InRange(b))
        return false;
    if (a != b)
        return true;
    LogModifierError(std::string(first) + std::to_string(a) + "must be different than " + second + std::to_string(b));
    return false;
}

bool ParamBlockModifier::Ignored(const std::vector<uint32_t>& list, uint32_t id)
{
    return std::binary_search(list.begin(), list.end(), id);
}

// Parameters without a controller or not resetable are passed over without a message. A data
// parameter is reset by writing null with size 0, others take their default value.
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

void ParamBlockModifier::CopyParam(uint32_t from, uint32_t to)
{
    IParameterController* source = GetParamController(from);
    if (source == nullptr)
        return;
    // The kind of the source alone decides how the destination is written, so both blocks must
    // have the same kind of parameter at the same k.
    if (source->IsDataParameter())
    {
        const void* bytes = nullptr;
        uint64_t size = 0;
        source->GetData(bytes, size);
        // The destination's write may change what the source's pointer shows.
        const auto* begin = static_cast<const uint8_t*>(bytes);
        // A null pointer yields an empty copy whatever size was reported.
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
    for (const SBlock& block : mBlocks)
        for (uint32_t k = 0; k < block.mSize; ++k)
            ResetParam(block.mFirst + static_cast<uint32_t>(index) * block.mSize + k);
}

void ParamBlockModifier::Paste(int32_t source, int32_t destination, bool cut)
{
    if (!CheckPair(source, destination, "inSrcIdx: ", "inDestIdx:"))
        return;
    for (const SBlock& block : mBlocks)
        for (uint32_t k = 0; k < block.mSize; ++k)
        {
            // With mFirst 100, mSize 4, source 1 and destination 3, k = 2 copies 106 to 114 and
            // looks up 102 in the ignore list.
            const uint32_t from = block.mFirst + static_cast<uint32_t>(source) * block.mSize + k;
            const uint32_t to = block.mFirst + static_cast<uint32_t>(destination) * block.mSize + k;
            if (!Ignored(block.mCopyIgnore, block.mFirst + k))
                CopyParam(from, to);
            // The reset follows the copy of the same parameter and also covers ignored ones, so a
            // cut clears the source's resetable parameters even where nothing was copied.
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

// The binding lists every family's blocks in order, so a block parameter's entry is found by
// position instead of a search through the whole list; a mismatch falls back to the search.
IParameterController* ParamBlockModifier::BlockController(size_t family, uint32_t block, uint32_t k)
{
    // With three blocks per family, mSize 4 for family 0, and mFirst 200 and mSize 2 for family 1,
    // block 2 and k = 1 of family 1 give id 205 at position 12 + 4 + 1 = 17.
    const SBlock& entry = mBlocks[family];
    const uint32_t id = entry.mFirst + block * entry.mSize + k;
    const size_t position = mFamilyStarts[family] + static_cast<size_t>(block) * entry.mSize + k;
    const auto& params = GetControlledParams();
    if (position < params.size() && params[position].mParamId == id && params[position].mController != nullptr)
        return params[position].mController;
    return GetParamController(id);
}

// The values of a family are all read before the first is written, since writing one side first
// would destroy what the other needs. Each reading is stored with the opposite controller: left
// 0.2 and right 0.7 become (right, 0.2) and (left, 0.7).
void ParamBlockModifier::SwapBlock(int32_t left, int32_t right)
{
    if (!CheckPair(left, right, "inLIdx: ", "inRIdx:"))
        return;
    // Kept between swaps: a swap after the first allocates nothing for its reads.
    std::vector<std::pair<IParameterController*, float>>& values = mSwapValues;
    std::vector<std::pair<IParameterController*, std::vector<uint8_t>>>& data = mSwapData;
    const auto bytesOf = [](IParameterController* controller, std::vector<uint8_t>& into) {
        const void* bytes = nullptr;
        uint64_t size = 0;
        controller->GetData(bytes, size);
        const auto* begin = static_cast<const uint8_t*>(bytes);
        into.assign(begin, begin + (bytes != nullptr ? size : 0));
    };
    for (size_t family = 0; family < mBlocks.size(); ++family)
    {
        const SBlock& block = mBlocks[family];
        values.clear();
        size_t dataCount = 0;
        const auto nextData = [&](IParameterController* controller) -> std::vector<uint8_t>& {
            // Entries are reused through dataCount, so older ones may remain past it; loops must
            // stop at dataCount, not at data.size(). The returned reference lasts only until the
            // next call, as emplace_back may move the entries.
            if (dataCount == data.size())
                data.emplace_back();
            data[dataCount].first = controller;
            return data[dataCount++].second;
        };
        for (uint32_t k = 0; k < block.mSize; ++k)
        {
            if (Ignored(block.mSwapIgnore, block.mFirst + k))
                continue;
            IParameterController* controllerA = BlockController(family, static_cast<uint32_t>(left), k);
            IParameterController* controllerB = BlockController(family, static_cast<uint32_t>(right), k);
            // The pair is skipped as a whole, so neither side is overwritten without its
            // counterpart.
            if (controllerA == nullptr || controllerB == nullptr)
                continue;
            if (controllerA->IsDataParameter())
            {
                bytesOf(controllerA, nextData(controllerB));
                bytesOf(controllerB, nextData(controllerA));
            }
            else
            {
                values.emplace_back(controllerB, controllerA->GetValue());
                values.emplace_back(controllerA, controllerB->GetValue());
            }
        }
        for (const auto& [controller, value] : values)
            controller->SetValue(value, false);
        for (size_t i = 0; i < dataCount; ++i)
            data[i].first->SetData(data[i].second.data(), static_cast<uint32_t>(data[i].second.size()), false);
    }
}

namespace DeclarativeUI
{
ISmartComponentListener* CreateParamBlockModifier(const SActionArgs& args)
{
    return ParamBlockModifier::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
