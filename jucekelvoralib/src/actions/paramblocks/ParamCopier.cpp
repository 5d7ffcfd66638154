/*
 * Builds a block copier from an XML element and runs its copying, pasting and undo grouping.
 * Create turns the element into one flat id list, with selectors first, then the parameters of
 * each block, then the destination; ControllerAt indexes that list, so the copy and paste code
 * depends on its order. Copying fills one of two clipboards, chosen by mode, and counts the filled
 * entries in mCount, which pasting divides back into whole blocks. BeginPasteTransaction and
 * EndPasteTransaction bracket several pastes in one undo step, recorded in a map shared by all
 * copiers, so one copier may open the step and another close it.
 */
#include "jucekelvoralib/src/actions/paramblocks/ParamCopier.h"
#include "jucekelvoralib/src/actions/paramblocks/ParamBlocks.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <charconv>
#include <map>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
// The leading decimal number of the attribute's text; 0 when absent or not a number.
int64_t CopierInteger(const XmlTools::Node* element, const char* attribute)
{
    const XmlTools::Attribute* found = Own(element, attribute);
    if (found == nullptr)
        return 0;
    const std::string text = ValueOf(found);
    int64_t value = 0;
    // from_chars skips no leading space, so " 12" gives 0 while "12px" gives 12; a number too
    // large for int64_t also gives 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// Only a leading number equal to 1 is true: the text "true", the number 2 and an absent attribute
// all give false.
bool CopierBool(const XmlTools::Node* element, const char* attribute)
{
    return CopierInteger(element, attribute) == 1;
}

// An absent attribute passes as 0. A negative count must not get through, since Create uses the
// selector count as a list index.
int64_t CopierCount(const XmlTools::Node* element, const char* attribute)
{
    const int64_t value = CopierInteger(element, attribute);
    if (value < 0 || value > ParamBlocks::kMaxBoundIds)
        throw CException(std::string("[ParamCopier] invalid ") + attribute + " :" + std::to_string(value), "Create",
                         __LINE__);
    return value;
}

IPresetManager::IUndoSystem* UndoOf(IParameterControllerGenerator* generator)
{
    IPresetManager* presets = generator != nullptr ? generator->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}
} // namespace

ParamCopier* ParamCopier::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    if (element == nullptr)
        throw CException(name + ": no element", __FILE__, __LINE__);
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(element, name, shared);
    std::vector<uint32_t> list = record.mParamIds;
    // A lone id becomes a list of one, so the count error below reports 1 instead of 0; at least
    // three ids are needed in any case.
    if (list.empty() && record.mParamId != 0xFFFFFFFFu)
        list.push_back(record.mParamId);
    const int64_t selectors = CopierCount(element, "selectors_count");
    const int64_t jump = CopierCount(element, "jump");
    // After the selectors come three ids: the first block's first parameter, its last parameter
    // and the destination. This check must precede the indexing below, which reaches selectors +
    // 2.
    if (static_cast<int64_t>(list.size()) != selectors + 3)
        throw CException("[ParamCopier] invalid number of parameters :" + std::to_string(list.size()), "Create",
                         __LINE__);
    // Both ends belong to the block, so ids 100 to 103 make a size of 4. The signed casts let a
    // last id below the first show as zero or less instead of wrapping around.
    const int64_t blockSize = static_cast<int64_t>(list[selectors + 1]) - static_cast<int64_t>(list[selectors]) + 1;
    if (blockSize <= 0)
        throw CException("[ParamCopier] invalid block size :" + std::to_string(blockSize), "Create", __LINE__);
    ParamBlocks::CheckBoundCount(name, selectors * blockSize);

    std::vector<uint32_t> ids(list.begin(), list.begin() + selectors);
    // Blocks start blockSize + jump ids apart. With 2 selectors, first id 100, block size 4 and
    // jump 1, the second block starts at 105, and the finished list holds 2 + 8 + 1 = 11 ids.
    for (int64_t b = 0; b < selectors; ++b)
        for (int64_t k = 0; k < blockSize; ++k)
            ids.push_back(static_cast<uint32_t>(list[selectors] + b * (blockSize + jump) + k));
    ids.push_back(list[selectors + 2]);

    SOptions options;
    options.mDataMode = CopierBool(element, "is_data");
    options.mCopyDefaults = CopierBool(element, "reset");
    options.mPasteInSelected = CopierBool(element, "paste-in-selected");
    options.mNotEmpty = CopierBool(element, "not-empty");
    if (const XmlTools::Attribute* transaction = Own(element, "transaction_name"))
        options.mTransactionName = ValueOf(transaction);
    return new ParamCopier(name, shared.mBuilder, ids, static_cast<int32_t>(selectors),
                           static_cast<int32_t>(blockSize), std::move(options));
}

ParamCopier::ParamCopier(const std::string& name, IParameterControllerGenerator* generator,
                         const std::vector<uint32_t>& ids, int32_t selectorCount, int32_t blockSize, SOptions options)
    : IViewControlled(generator, ids, nullptr), ISmartComponentListener(name), mOptions(std::move(options)),
      mSelectorCount(selectorCount), mBlockSize(blockSize), mIds(ids)
{
    // One entry for each block parameter, so a copy of all blocks fits: 2 blocks of 4 need 8. The
    // other mode's clipboard stays empty.
    const size_t entries = static_cast<size_t>(selectorCount) * static_cast<size_t>(blockSize);
    if (mOptions.mDataMode)
        mDataClipboard.resize(entries);
    else
        mValueClipboard.resize(entries, 0.0f);
    RegisterSignal("CopySignal", e_void_int, &mCopySignal);
    RegisterSignal("PasteSignal", e_void_int, &mPasteSignal);
    RegisterSignal("CopySignalVoid", e_void_void, &mCopySignalVoid);
    RegisterSignal("PasteSignalVoid", e_void_void, &mPasteSignalVoid);
    RegisterSlot("Copy", e_void_void, SlotOf<e_void_void>([=] { Guarded("Copy", [&] { Copy(mOptions.mCopyDefaults); }); }));
    RegisterSlot("CopyAsReset", e_void_void, SlotOf<e_void_void>([=] { Guarded("CopyAsReset", [&] { Copy(true); }); }));
    RegisterSlot("Paste", e_void_void, SlotOf<e_void_void>([=] { Guarded("Paste", [&] { Paste(); }); }));
    // The undo step stays open after this paste, so that other copiers can paste into it, until
    // PasteLast, a new PasteFirst in the same undo system or this copier's destruction closes it.
    RegisterSlot("PasteFirst", e_void_void, SlotOf<e_void_void>([=] {
                     Guarded("PasteFirst", [&] {
                         BeginPasteTransaction();
                         Paste();
                     });
                 }));
    RegisterSlot("PasteLast", e_void_void, SlotOf<e_void_void>([=] {
                     Guarded("PasteLast", [&] {
                         // The step closes also when the paste fails.
                         struct SEnd
                         {
                             ParamCopier& mCopier;
                             // A local object is destroyed on normal exit and on unwinding alike,
                             // so the step closes after the last paste has run, not before it.
                             ~SEnd() { mCopier.Guarded("PasteLast", [&] { mCopier.EndPasteTransaction(); }); }
                         } end{*this};
                         Paste();
                     });
                 }));
    RegisterSlot("CopyAtIndex", e_void_int, SlotOf<e_void_int>([=](int index) {
                     Guarded("CopyAtIndex", [&] {
                         // CopyAtIndex appends at mCount, so starting from 0 makes a single-block
                         // copy replace what was held. An index out of range therefore leaves
                         // nothing to paste.
                         mCount = 0;
                         CopyAtIndex(index, mOptions.mCopyDefaults, true);
                     });
                 }));
    RegisterSlot("CopyAtIndexAsReset", e_void_int, SlotOf<e_void_int>([=](int index) {
                     Guarded("CopyAtIndexAsReset", [&] {
                         mCount = 0;
                         CopyAtIndex(index, true, true);
                     });
                 }));
    RegisterSlot("PasteAtIndex", e_void_int,
                 SlotOf<e_void_int>([=](int index) { Guarded("PasteAtIndex", [&] { PasteAtIndex(index, true); }); }));
}

// Selector j is at position j, parameter k of block j at mSelectorCount + j * mBlockSize + k, and
// the destination last. With 2 selectors and blocks of 4, parameter 2 of block 1 is at 8. Callers
// must expect null.
IParameterController* ParamCopier::ControllerAt(int64_t listIndex)
{
    // The bound list is the copier's own list, in its order: no lookup by id.
    if (listIndex < 0 || listIndex >= static_cast<int64_t>(mControlledParams.size()))
        return nullptr;
    return mControlledParams[static_cast<size_t>(listIndex)].mController;
}

// Selected blocks are packed in selector order: with blocks 0 and 2 selected, block 2 becomes the
// second clipboard block. With none selected mCount stays 0 and the next Paste does nothing, yet
// the void signal still goes out.
void ParamCopier::Copy(bool defaults)
{
    mCount = 0;
    for (int32_t j = 0; j < mSelectorCount; ++j)
    {
        IParameterController* selector = ControllerAt(j);
        if (selector != nullptr && selector->GetValue() == 1.0f)
            CopyAtIndex(j, defaults, false);
    }
    mCopySignalVoid();
}

void ParamCopier::CopyAtIndex(int32_t index, bool defaults, bool emitVoid)
{
    if (index < 0 || index >= mSelectorCount)
        return;
    // A stopped copy leaves no part of its block: whole blocks copied before it stay.
    const int32_t start = mCount;
    const size_t capacity = mOptions.mDataMode ? mDataClipboard.size() : mValueClipboard.size();
    for (int32_t k = 0; k < mBlockSize; ++k)
    {
        IParameterController* param = ControllerAt(mSelectorCount + static_cast<int64_t>(index) * mBlockSize + k);
        if (param == nullptr || static_cast<size_t>(mCount) >= capacity)
        {
            mCount = start;
            return;
        }
        if (mOptions.mDataMode)
        {
            // A parameter of the wrong kind for the mode abandons the block. Restoring mCount
            // keeps it a multiple of the block size, which the division in PasteAtIndex relies on.
            if (!param->IsDataParameter())
            {
                mCount = start;
                return;
            }
            const void* bytes = nullptr;
            uint64_t size = 0;
            param->GetData(bytes, size);
            if (size > kMaxDataSize)
            {
                CSingleton<CLog>::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ CopyAtIndex ] ",
                                                  "[Param Copier] : param data is bigger than max allowed : ",
                                                  std::to_string(size));
                mCount = start;
                return;
            }
            // The clipboard keeps its own copy of the bytes, so later changes to the parameter do
            // not reach it. A null pointer stores an empty value, whatever size was reported.
            const auto* begin = static_cast<const uint8_t*>(bytes);
            mDataClipboard[static_cast<size_t>(mCount)].assign(begin, begin + (bytes != nullptr ? size : 0));
        }
        else
        {
            if (param->IsDataParameter())
            {
                mCount = start;
                return;
            }
            // The condition covers both tests: a parameter that is not resetable gives its current
            // value even when defaults are asked for.
            mValueClipboard[static_cast<size_t>(mCount)] =
                defaults && param->IsResetable() ? param->GetDefaultValue() : param->GetValue();
        }
        ++mCount;
    }
    // Reached only once the whole block is stored; an abandoned block sends neither signal.
    mCopySignal(index);
    if (emitVoid)
        mCopySignalVoid();
}

int32_t ParamCopier::GetDestination()
{
    IParameterController* destination = ControllerAt(static_cast<int64_t>(mIds.size()) - 1);
    const int32_t item = destination != nullptr ? destination->GetItemIndex() : 0;
    // With mNotEmpty item 0 names block 0; without it item 1 does, hence the shift by one.
    return mOptions.mNotEmpty ? item : item - 1;
}

void ParamCopier::Paste()
{
    // Less than one block ends here without a signal, whereas PasteAtIndex called with emitVoid
    // still sends the void one.
    if (mCount < mBlockSize)
        return;
    PasteAtIndex(GetDestination(), false);
    mPasteSignalVoid();
}

void ParamCopier::PasteAtIndex(int32_t index, bool emitVoid)
{
    const int32_t whole = mBlockSize > 0 ? mCount / mBlockSize : 0;
    // Without a whole block in the clipboard there is nothing to paste, in either mode.
    if (mSelectorCount > 0 && whole > 0)
        for (int32_t j = 0; j < mSelectorCount; ++j)
        {
            // When pasting into selected blocks, source stays 0 and index is ignored: every block
            // whose selector is not 0 receives the first copied block.
            int32_t source = 0;
            if (mOptions.mPasteInSelected)
            {
                IParameterController* selector = ControllerAt(j);
                if (selector == nullptr || selector->GetValue() == 0.0f)
                    continue;
            }
            else
            {
                if (j < index)
                    continue;
                // With two blocks copied and index 1, block 1 takes source 0, block 2 takes source
                // 1 and block 3 ends the loop. The 64-bit sum cannot overflow for an index near
                // the int32_t limit.
                if (static_cast<int64_t>(j) >= static_cast<int64_t>(index) + whole)
                    break;
                source = j - index;
            }
            for (int32_t k = 0; k < mBlockSize; ++k)
            {
                IParameterController* param = ControllerAt(mSelectorCount + static_cast<int64_t>(j) * mBlockSize + k);
                // A missing parameter is skipped and the rest of the block still written, while
                // copying gives up the whole block.
                if (param == nullptr)
                    continue;
                // Stays below mCount, because source is below whole in both modes.
                const size_t entry = static_cast<size_t>(source) * static_cast<size_t>(mBlockSize) + static_cast<size_t>(k);
                if (mOptions.mDataMode)
                {
                    const std::vector<uint8_t>& bytes = mDataClipboard[entry];
                    param->SetData(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
                }
                else
                    param->SetValue(mValueClipboard[entry], true);
            }
            mPasteSignal(j);
        }
    if (emitVoid)
        mPasteSignalVoid();
}

ParamCopier::~ParamCopier()
{
    // The shared map holds a raw pointer to the copier that opened a step, so the entry must go
    // before this object does. If another copier closed the step, mOpenIn is already null.
    Guarded("~ParamCopier", [&] {
        if (mOpenIn != nullptr)
            ClosePasteGroup(mOpenIn);
    });
}

// An entry and its copier's mOpenIn are set and cleared together, with at most one open step per
// undo system.
std::map<IPresetManager::IUndoSystem*, ParamCopier*>& ParamCopier::OpenPasteGroups()
{
    // Message thread only, as every copier's slots.
    static std::map<IPresetManager::IUndoSystem*, ParamCopier*> groups;
    return groups;
}

void ParamCopier::ClosePasteGroup(IPresetManager::IUndoSystem* undo)
{
    auto& groups = OpenPasteGroups();
    const auto found = groups.find(undo);
    // Without an entry nothing is ended, so a transaction that no copier opened stays untouched.
    if (found == groups.end())
        return;
    // Both records are cleared before EndTransaction, so code it calls does not find the step
    // still marked open. The parameter is a copy of the pointer and survives the reset of mOpenIn.
    found->second->mOpenIn = nullptr;
    groups.erase(found);
    undo->EndTransaction(false);
}

void ParamCopier::BeginPasteTransaction()
{
    IPresetManager::IUndoSystem* undo = UndoOf(mGenerator);
    if (mOpenIn != nullptr || (undo != nullptr && OpenPasteGroups().count(undo) != 0))
    {
        LogWarning("gui", "[ParamCopier] paste transaction left open");
        // This copier's step may lie in another undo system than the current one, hence two
        // closes; if they are the same, the second finds no entry and returns.
        if (mOpenIn != nullptr)
            ClosePasteGroup(mOpenIn);
        if (undo != nullptr)
            ClosePasteGroup(undo);
    }
    if (undo == nullptr)
        return;
    std::string name = mOptions.mTransactionName.empty() ? GetListenerName() : mOptions.mTransactionName;
    // The first @ becomes the destination counted from 1: "Paste to @" with destination 2 gives
    // "Paste to 3". The listener name used as a fallback keeps any @ it has.
    if (const size_t at = name.find('@'); !mOptions.mTransactionName.empty() && at != std::string::npos)
        name.replace(at, 1, std::to_string(static_cast<int64_t>(GetDestination()) + 1));
    undo->BeginTransaction(name, true);
    mOpenIn = undo;
    OpenPasteGroups()[undo] = this;
}

void ParamCopier::EndPasteTransaction()
{
    // The group may have been opened by another copier of the same undo system.
    IPresetManager::IUndoSystem* undo = mOpenIn != nullptr ? mOpenIn : UndoOf(mGenerator);
    if (undo != nullptr)
        ClosePasteGroup(undo);
}

namespace DeclarativeUI
{
ISmartComponentListener* CreateParamCopier(const SActionArgs& args)
{
    // mShared must be set, as it is dereferenced here; a null element is reported by Create
    // through an exception.
    return ParamCopier::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
