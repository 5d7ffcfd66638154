/*
 * Reads a layout element into a list of targets with byte sizes and then carries values between
 * one source parameter and those targets. The constructor binds the source and the non-skipped
 * targets, so a change to one of them arrives in OnParamValueChanged, which picks the direction.
 * Dispatching and rebuilding walk the same mBlocks in the same order with a running position, and
 * that keeps a target at the same bytes both ways. mBusy is held during either walk, so changes
 * caused by the walk itself are dropped, not queued.
 */
#include "jucekelvoralib/src/actions/dispatchers/DataDispatcher.h"
#include "jucekelvoralib/src/actions/ActionParameters.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
const char* const kTooFewBytes = "Data Dispatcher : there is more target blocks than available data !";

// A number at the start of the text, in the classic locale whatever the host set: a comma
// locale would read "0.5" as 0. A text that does not begin with a number is refused as the
// standard conversion refuses it.
float ReadFloat(const std::string& text)
{
    // Created on the first call and kept for the life of the process, so later reads pay nothing
    // for it.
    static const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    const float value = strtof_l(text.c_str(), &end, classic);
    if (end == text.c_str())
        throw std::invalid_argument("stof");
    // Text after the number is ignored, so "0.5x" gives 0.5. Overflowing text such as "1e99" comes
    // back as infinity, and "nan" is accepted as well; DispatchValue therefore tests the offset
    // with isfinite before using it.
    return value;
}

// The leading decimal digits of a size; a text without them reads 0. Negative sizes and sizes
// beyond the int range are refused: they would move the walk outside the data.
int ReadSize(const XmlTools::Attribute* attribute, const char* what, const std::string& name)
{
    const std::string text = ValueOf(attribute);
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll saturates at the ends of the long long range, so a number with too many digits still
    // lands in this test instead of wrapping to a plausible size.
    if (value < 0 || value > std::numeric_limits<int>::max())
        throw CException("[DATA DISPATCHER] " + name + ": data_block " + what + " " + text + " is not a size in bytes",
                         __FILE__, __LINE__);
    return static_cast<int>(value);
}

template <class... Args>
void LogAt(const char* function, const Args&... values)
{
    CSingleton<CLog>::Instance()->Log("parameters", CLog::kError, "DataDispatcher:", __LINE__, " [ ", function,
                                      " ] ", values...);
}

// Clears the flag on every way out.
struct SBusy
{
    // Used as a local variable, so an exception thrown during a dispatch still clears the flag;
    // left set, it would make the dispatcher ignore all later changes.
    explicit SBusy(bool& flag) : mFlag(flag) { mFlag = true; }
    ~SBusy() { mFlag = false; }
    bool& mFlag;
};
} // namespace

// Order matters: a block's position is the sum of the sizes before it. Sizes 4, 1 and 4 start at
// bytes 0, 4 and 5.
void DataDispatcher::GetDispatchDataBlocks(const XmlTools::Node* element, SShared& shared, Blocks& blocks,
                                           const std::string& name)
{
    UIBuilderUtils::ForEachChild(
        element, shared,
        [&](const XmlTools::Node* child) {
            const std::string childName = LayoutXml::NameOf(child);
            if (childName != "data_block")
                throw CException("[DATA DISPATCHER] Unknown node " + childName, __FILE__, __LINE__);
            // A "skip" attribute takes precedence: its value is the number of bytes to pass over,
            // and "forward_to" and "block_size" are not read for that child.
            if (const XmlTools::Attribute* skip = Own(child, "skip"))
            {
                blocks.emplace_back(kSkip, ReadSize(skip, "skip", name));
                return;
            }
            const uint32_t target = ActionParameters::ReadParamId(child, "data_block", Own(child, "forward_to"), shared);
            const XmlTools::Attribute* size = Own(child, "block_size");
            // Without "block_size" the piece is 4 bytes, which the dispatch handles as one float.
            blocks.emplace_back(target, size == nullptr ? 4 : ReadSize(size, "block_size", name));
        },
        0);
}

DataDispatcher* DataDispatcher::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const uint32_t source = ActionParameters::ReadOptionalParamId(element, name, "param", shared);
    Blocks blocks;
    // Data mode takes child elements: stray text (a comment's neighbour, a typo) keeps value mode.
    bool dataMode = false;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr && !dataMode; child = child->next_sibling())
        dataMode = child->type() == rapidxml::node_element;
    if (dataMode)
    {
        GetDispatchDataBlocks(element, shared, blocks, name);
    }
    else
    {
        // Value mode stores exactly one block, which DispatchValue reads with front(). The size 4
        // is not consulted in that mode.
        blocks.emplace_back(
            ActionParameters::ReadParamId(element, LayoutXml::NameOf(element), Own(element, "forward_to"), shared), 4);
    }
    const XmlTools::Attribute* condition = Own(element, "if_dest_equals");
    const XmlTools::Attribute* offset = Own(element, "dest_offset");
    // An absent condition becomes -1, the same value as a written "-1", so a target cannot be
    // matched against -1.
    const float destinationCondition = condition == nullptr ? -1.0f : ReadFloat(ValueOf(condition));
    const float destinationOffset = offset == nullptr ? 0.0f : ReadFloat(ValueOf(offset));
    const XmlTools::Attribute* rebuild = Own(element, "build_data_when_children_changed");
    const bool rebuildOnTargetChange =
        rebuild != nullptr && XmlTools::GetBoolAttribute(rebuild, LayoutXml::NameOf(element));
    return new DataDispatcher(name, shared.mBuilder, source, dataMode, blocks, destinationCondition,
                              destinationOffset, rebuildOnTargetChange);
}

namespace
{
// Source first, then targets in block order, with repeated targets kept. Source 7 with blocks (3,
// 4), (kSkip, 2), (9, 1) gives 7, 3, 9. Skipped pieces have no parameter to bind.
std::vector<uint32_t> BoundIds(uint32_t sourceId, const DataDispatcher::Blocks& blocks)
{
    std::vector<uint32_t> ids{sourceId};
    for (const auto& [target, size] : blocks)
        if (target != DataDispatcher::kSkip)
            ids.push_back(target);
    return ids;
}
} // namespace

// The base class is built before the members, so BoundIds must take the constructor's arguments;
// mBlocks does not exist yet at that point.
DataDispatcher::DataDispatcher(const std::string& name, IParameterControllerGenerator* generator, uint32_t sourceId,
                               bool dataMode, const Blocks& blocks, float destinationCondition,
                               float destinationOffset, bool rebuildOnTargetChange)
    : IViewControlled(generator, BoundIds(sourceId, blocks), nullptr), ISmartComponentListener(name),
      mSourceId(sourceId), mDataMode(dataMode), mBlocks(blocks), mDestinationCondition(destinationCondition),
      mDestinationOffset(destinationOffset), mRebuildOnTargetChange(rebuildOnTargetChange)
{
}

void DataDispatcher::OnParamValueChanged(uint32_t paramId)
{
    // Writing a target below can notify this same object, since the targets are bound too. Without
    // this test a dispatch could start a rebuild of the source halfway through.
    if (mBusy)
        return;
    SBusy busy(mBusy);
    if (paramId == mSourceId)
    {
        if (mDataMode)
            DispatchData();
        else
            DispatchValue();
    }
    else if (mDataMode && mRebuildOnTargetChange)
    {
        UpdateViewWhenChildrenChange();
    }
}

// Blocks are written as they are reached, so when the data runs short the earlier targets keep
// their new values and the rest stay untouched. Source bytes beyond the last block are ignored.
void DataDispatcher::DispatchData()
{
    IParameterController* source = GetParamController(mSourceId);
    const void* bytes = nullptr;
    uint64_t length = 0;
    source->GetData(bytes, length);
    uint64_t position = 0;
    for (const auto& [target, size] : mBlocks)
    {
        const uint64_t blockSize = static_cast<uint64_t>(size);
        if (position + blockSize > length)
        {
            LogAt("UpdateViewFromModel", kTooFewBytes);
            return;
        }
        const auto* at = static_cast<const uint8_t*>(bytes) + position;
        if (target != kSkip)
        {
            IParameterController* controller = GetParamController(target);
            if (size == 4)
            {
                float value = 0;
                // Copied rather than read through a float pointer, because the position may be
                // unaligned, for example 5 after a 4-byte and a 1-byte piece. The bytes are taken
                // in the machine's own order.
                std::memcpy(&value, at, sizeof value);
                if (value != controller->GetValue())
                    controller->SetValue(value, false);
            }
            else if (size == 1)
            {
                // Byte 255 gives 1.0 and byte 51 gives 0.2. Unlike the float piece, this is
                // written without comparing it to the current value.
                SetParamValueById(target, true, static_cast<float>(*at) / 255.0f);
                // The notification may have reached whoever writes the source: read its
                // bytes again, and stop when they no longer hold this piece.
                source->GetData(bytes, length);
                if (position + blockSize > length)
                    return;
            }
            else
            {
                controller->SetData(at, static_cast<uint32_t>(size), false);
            }
        }
        // Advances by the declared size for skipped pieces too, otherwise every later target would
        // read the wrong bytes.
        position += blockSize;
    }
}

// The destination decides the path. With items, the condition and offset work on item indices;
// without, the condition is compared with the raw value and the offset is not applied.
void DataDispatcher::DispatchValue()
{
    const uint32_t target = mBlocks.front().first;
    IParameterController* destination = GetParamController(target);
    IParameterController* source = GetParamController(mSourceId);
    if (destination->HasItems())
    {
        const int32_t current = destination->GetItemIndex();
        if (mDestinationCondition != -1.0f && mDestinationCondition != static_cast<float>(current))
            return;
        const int32_t count = destination->GetItemCount();
        // The fraction is dropped towards zero, so 1.9 moves by 1 and -1.9 by -1, and a NaN or
        // infinite offset counts as 0. Clamping to the int range first keeps the integer cast
        // defined, and the 64-bit sum below cannot overflow.
        const double offset = std::isfinite(mDestinationOffset)
                                  ? std::clamp(std::trunc(static_cast<double>(mDestinationOffset)), -2147483648.0,
                                               2147483647.0)
                                  : 0.0;
        // Kept: the index is clamped into the target's items, a write outside them refused.
        int64_t index = static_cast<int64_t>(source->GetItemIndex()) + static_cast<int64_t>(offset);
        if (index == current)
            return;
        // Limited to the target's items: an offset must not write outside 0..1.
        index = std::clamp<int64_t>(index, 0, std::max(count - 1, 0));
        // Turns the index into the 0..1 position of the item: source index 2 with offset 1 on a
        // 5-item target gives 3 / 4 = 0.75. A target with one item or none gets 0, which avoids
        // dividing by zero.
        SetParamValueById(target, false, count <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1));
        return;
    }
    const float current = destination->GetValue();
    if (mDestinationCondition != -1.0f && mDestinationCondition != current)
        return;
    const float value = source->GetValue();
    if (current != value)
        SetParamValueById(target, false, value);
}

// Works on a copy of the source's bytes and writes it back in one SetData, so the source is not
// changed piece by piece.
void DataDispatcher::UpdateViewWhenChildrenChange()
{
    IParameterController* source = GetParamController(mSourceId);
    const void* bytes = nullptr;
    uint64_t length = 0;
    source->GetData(bytes, length);
    // Skipped pieces and the part a shorter target leaves keep the source's bytes.
    std::vector<uint8_t> buffer(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
    uint64_t position = 0;
    for (const auto& [target, size] : mBlocks)
    {
        const uint64_t blockSize = static_cast<uint64_t>(size);
        if (position + blockSize > length)
        {
            LogAt("UpdateViewWhenChildrenChange", kTooFewBytes);
            // Leaves the loop but not the method: the pieces filled so far are still written to
            // the source.
            break;
        }
        if (target != kSkip)
        {
            IParameterController* controller = GetParamController(target);
            if (size == 4)
            {
                const float value = controller->GetValue();
                std::memcpy(buffer.data() + position, &value, sizeof value);
            }
            else if (size == 1)
            {
                // Reverses the division by 255 in DispatchData. Rounding matters: byte 51 becomes
                // roughly 0.2, and truncating a product just under 51 would give 50. Values
                // outside 0..1 are held to 0 or 255.
                const double scaled = std::round(static_cast<double>(controller->GetValue()) * 255.0);
                buffer[position] = static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
            }
            else
            {
                const void* targetBytes = nullptr;
                uint64_t targetLength = 0;
                controller->GetData(targetBytes, targetLength);
                // The smaller length bounds the copy, so a longer target cannot spill into the
                // next piece.
                std::memcpy(buffer.data() + position, targetBytes, std::min(targetLength, blockSize));
            }
        }
        position += blockSize;
    }
    source->SetData(buffer.data(), static_cast<uint32_t>(buffer.size()), false);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The action's title becomes the dispatcher's name. args.mShared is dereferenced, so it must not
// be null.
ISmartComponentListener* CreateDataDispatcher(const SActionArgs& args)
{
    return DataDispatcher::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
