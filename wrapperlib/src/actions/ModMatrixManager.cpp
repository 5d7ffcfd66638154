/*
 * Applies changes of a modulation grid's selectors and cells to the engine's amount parameters.
 * Create reads the layout from the description, checks that the grid's parameters exist, builds
 * the manager and calls Start, which subscribes and writes the first amounts. From then on
 * ParamChangedNotification sorts each id into the row, column or cell range and calls the matching
 * handler. The handlers end in SetEngineAmount, either with a sum from PairAmount or with the
 * neutral 0.5. The last decoded selections are kept in mRowSources and mColumnDestinations,
 * whereas cell amounts are read from their parameters when needed.
 */
#include "wrapperlib/src/actions/ModMatrixManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamInterface.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace WrapperLib
{
namespace
{
// A count attribute: leading digits; a negative count has no grid meaning.
uint64_t ReadCount(const XmlTools::Node* element, const char* name)
{
    const XmlTools::Attribute* attribute = ActionTools::FindAttribute(element, name);
    if (attribute == nullptr)
        THROW_ACTION_ERROR(std::string("[ModMatrixManager] attribute ") + name + " missing");
    const int32_t count = ActionTools::LeadingInt(ActionTools::ValueOf(attribute));
    // Must come before the cast: -1 as uint64_t would be 18446744073709551615 and would pass for a
    // huge grid.
    if (count < 0)
        THROW_ACTION_ERROR(std::string("[ModMatrixManager] attribute ") + name + " must not be negative");
    return static_cast<uint64_t>(count);
}

// The child's "param", as written (no constant substitution).
uint64_t ReadFirstId(const XmlTools::Node* child, const char* name, const ParamIdFromName& paramIdFromName)
{
    const XmlTools::Attribute* param = ActionTools::FindAttribute(child, "param");
    XmlTools::RequireAttribute(param, __FILE__, __LINE__, "param", std::string("[ModMatrixManager] ") + name);
    return paramIdFromName(ActionTools::ValueOf(param));
}

// True while a grid of this thread applies a change (see ParamChangedNotification); the
// parameters notify on the thread that changes them.
thread_local bool tGridApplying = false;

// Sets the thread's flag for one scope and puts back the value it found, not false. When one scope
// opens inside another, as when Start runs while a grid is already applying, leaving the inner one
// must not end the protection of the outer one. Copying is deleted because a second destructor
// would restore the flag at the wrong time.
struct SGridApplying
{
    SGridApplying() : mOuter(tGridApplying) { tGridApplying = true; }
    ~SGridApplying() { tGridApplying = mOuter; }
    SGridApplying(const SGridApplying&) = delete;
    SGridApplying& operator=(const SGridApplying&) = delete;
    const bool mOuter;
};

// Every row, column and cell of the grid is a parameter of its own, the ids of a kind in a
// row from the first: a count the controller's parameters do not back is the description's
// error, found before anything is sized by the count. The walk ends at the first id missing,
// so it is as long as the controller's parameters, whatever the count claims.
void RequireGridParameters(IBaseController* controller, uint64_t firstId, uint64_t count, const char* kind)
{
    for (uint64_t index = 0; index < count; ++index)
    {
        const uint64_t id = firstId + index;
        // The id is summed in 64 bits and tested before it is narrowed; otherwise a range running
        // past the top would wrap round to low ids that may well exist.
        bool found = controller != nullptr && id <= UINT32_MAX;
        if (found)
        {
            try
            {
                // Called only for its exception: out_of_range means that the id is unknown. Other
                // exceptions pass through to the caller.
                controller->GetParamInterface(static_cast<uint32_t>(id));
            }
            catch (const std::out_of_range&)
            {
                found = false;
            }
        }
        if (!found)
            THROW_ACTION_ERROR(std::string("[ModMatrixManager] ") + kind + " " + std::to_string(index) +
                               " has no parameter (id " + std::to_string(id) + ")");
    }
}
} // namespace

std::unique_ptr<IParamAction> ModMatrixManager::Create(const void* node, const std::string&,
                                                       ParamIdFromName paramIdFromName,
                                                       IBaseController* controller,
                                                       JuceKelvoraLib::DeclarativeUI::SShared&)
{
    const XmlTools::Node* element = ActionTools::AsNode(node);
    SLayout layout;
    layout.mNbRows = ReadCount(element, "nb-rows");
    layout.mNbCols = ReadCount(element, "nb-cols");
    layout.mEngineSrcCount = ReadCount(element, "engine-src");
    layout.mEngineDestCount = ReadCount(element, "engine-dest");

    const XmlTools::Node* firstAmount = element->first_node("first_amount");
    const XmlTools::Node* firstGuiSrc = element->first_node("first_gui_src");
    const XmlTools::Node* firstGuiDest = element->first_node("first_gui_dest");
    const XmlTools::Node* firstGuiAmount = element->first_node("first_gui_amount");
    if (firstAmount == nullptr)
        THROW_ACTION_ERROR("[ModMatrixManager] node first_amount missing");
    if (firstGuiSrc == nullptr)
        THROW_ACTION_ERROR("[ModMatrixManager] node first_gui_src missing");
    if (firstGuiDest == nullptr)
        THROW_ACTION_ERROR("[ModMatrixManager] node first_gui_dest missing");
    if (firstGuiAmount == nullptr)
        THROW_ACTION_ERROR("[ModMatrixManager] node first_gui_amount missing");
    layout.mFirstAmountId = ReadFirstId(firstAmount, "first_amount", paramIdFromName);
    layout.mFirstGuiSrcId = ReadFirstId(firstGuiSrc, "first_gui_src", paramIdFromName);
    layout.mFirstGuiDestId = ReadFirstId(firstGuiDest, "first_gui_dest", paramIdFromName);
    layout.mFirstGuiAmountId = ReadFirstId(firstGuiAmount, "first_gui_amount", paramIdFromName);
    // These checks have to precede the construction below, which allocates one vector element per
    // row and per column. The cell product cannot overflow, as each count comes from a
    // non-negative int32_t and the product stays below 2^62.
    RequireGridParameters(controller, layout.mFirstGuiSrcId, layout.mNbRows, "row");
    RequireGridParameters(controller, layout.mFirstGuiDestId, layout.mNbCols, "column");
    RequireGridParameters(controller, layout.mFirstGuiAmountId, layout.mNbRows * layout.mNbCols, "cell");

    auto manager = std::make_unique<ModMatrixManager>(controller, layout);
    // Start is separate from the constructor so that the object is complete before parameters can
    // notify it.
    manager->Start();
    return manager;
}

// Selections begin at -1, meaning none, until Start decodes the real ones. mSubscriptions is the
// last member declared and so the first destroyed, while the vectors that notifications write to
// still exist.
ModMatrixManager::ModMatrixManager(IBaseController* controller, const SLayout& layout)
    : mController(controller),
      mNbCols(layout.mNbCols),
      mNbRows(layout.mNbRows),
      mEngineSrcCount(layout.mEngineSrcCount),
      mEngineDestCount(layout.mEngineDestCount),
      mFirstAmountId(layout.mFirstAmountId),
      mFirstGuiSrcId(layout.mFirstGuiSrcId),
      mFirstGuiDestId(layout.mFirstGuiDestId),
      mFirstGuiAmountId(layout.mFirstGuiAmountId),
      mRowSources(layout.mNbRows, -1),
      mColumnDestinations(layout.mNbCols, -1),
      mSubscriptions(controller, this)
{
}

void ModMatrixManager::Start()
{
    // The amounts set here reach the other grids as recorded changes only.
    const SGridApplying applying;
    if (mController != nullptr)
    {
        // The order of the three passes matters. While the rows are decoded, mColumnDestinations
        // still holds -1 throughout, so PairAmount finds no cell and the pairs get 0.5; during the
        // column pass the sums cover only the columns decoded so far. The cell pass runs with both
        // vectors filled and leaves the final amounts.
        for (uint64_t row = 0; row < mNbRows; ++row)
        {
            // The narrowing loses nothing, since Create has checked that the ids of the grid fit
            // 32 bits.
            const auto id = static_cast<uint32_t>(mFirstGuiSrcId + row);
            mSubscriptions.Join(id);
            OnRowSourceChanged(row, mController->GetParamInterface(id)->GetValue().GetFloat());
        }
        for (uint64_t column = 0; column < mNbCols; ++column)
        {
            const auto id = static_cast<uint32_t>(mFirstGuiDestId + column);
            mSubscriptions.Join(id);
            OnColumnDestinationChanged(column, mController->GetParamInterface(id)->GetValue().GetFloat());
        }
        for (uint64_t cell = 0; cell < mNbRows * mNbCols; ++cell)
        {
            mSubscriptions.Join(static_cast<uint32_t>(mFirstGuiAmountId + cell));
            OnCellAmountChanged(mFirstGuiAmountId + cell);
        }
    }
    // Set last, so that notifications set off by the writes above return at once instead of
    // working on half-filled selections.
    mReady = true;
}

void ModMatrixManager::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t)
{
    if (!mReady || mController == nullptr)
        return;
    const float v = value.GetFloat();
    const uint64_t id = paramId;
    // An engine amount that is also a selector or cell of this grid or of another grid brings
    // each change back round, without end or over every grid in turn: a change that arrives
    // while a grid applies one is recorded, not passed on.
    if (tGridApplying)
    {
        // Only selectors need recording. A cell's amount is not cached, so the next PairAmount
        // that covers the cell reads the new value from its parameter.
        if (id >= mFirstGuiSrcId && id < mFirstGuiSrcId + mNbRows)
            mRowSources[id - mFirstGuiSrcId] = Decode(v, mEngineSrcCount);
        else if (id >= mFirstGuiDestId && id < mFirstGuiDestId + mNbCols)
            mColumnDestinations[id - mFirstGuiDestId] = Decode(v, mEngineDestCount);
        return;
    }
    const SGridApplying applying;
    // The ranges are half-open and tested in the order row, column, cell; an id lying in two of
    // them is treated as the first that matches.
    if (id >= mFirstGuiSrcId && id < mFirstGuiSrcId + mNbRows)
        OnRowSourceChanged(id - mFirstGuiSrcId, v);
    else if (id >= mFirstGuiDestId && id < mFirstGuiDestId + mNbCols)
        OnColumnDestinationChanged(id - mFirstGuiDestId, v);
    else if (id >= mFirstGuiAmountId && id < mFirstGuiAmountId + mNbRows * mNbCols)
        OnCellAmountChanged(id);
}

// Amounts are laid out destination by destination, with the sources of one destination side by
// side. With 4 sources, source 1 and destination 2 give mFirstAmountId + 2 * 4 + 1, the tenth
// amount. Through the unsigned casts a single comparison also rejects negative indexes: -1 becomes
// 4294967295, above any count Create can read.
uint32_t ModMatrixManager::GetAmountParamId(int32_t src, int32_t dest) const
{
    if (static_cast<uint64_t>(static_cast<uint32_t>(src)) >= mEngineSrcCount)
        THROW_ACTION_ERROR("[ModMatrixManager] out of range src index.");
    if (static_cast<uint64_t>(static_cast<uint32_t>(dest)) >= mEngineDestCount)
        THROW_ACTION_ERROR("[ModMatrixManager] out of range dest index.");
    return static_cast<uint32_t>(mFirstAmountId) +
           static_cast<uint32_t>(dest) * static_cast<uint32_t>(mEngineSrcCount) + static_cast<uint32_t>(src);
}

// A selector has one item more than the engine has choices, because item 0 stands for "none". With
// 4 choices, item 0 gives -1, item 1 gives 0 and item 4 gives 3. An item past the end is held at
// the last choice, so item 5 also gives 3 and the result remains a valid index for
// GetAmountParamId.
int32_t ModMatrixManager::Decode(float value, uint64_t choices)
{
    const float items = static_cast<float>(choices + 1);
    const int32_t item = ActionTools::TruncatedIndex(items, value);
    if (item <= 0)
        return -1;
    return static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(item), choices)) - 1;
}

// Adds up every cell whose row has src and whose column has dest, since several rows or columns
// may select the same thing. Two such cells with plain values 0.3 and 0.2 give (0.5 + 1) / 2 =
// 0.75. No matching cell gives 0.5, and a sum beyond -1 to 1 is clamped, so 1.5 ends at 1.
float ModMatrixManager::PairAmount(IBaseController& controller, uint64_t firstGuiAmountId,
                                   const std::vector<int32_t>& rowSources,
                                   const std::vector<int32_t>& columnDestinations, int32_t src, int32_t dest)
{
    const InstrumentParamDescProxy& descriptors = controller.GetDescProxy();
    const uint64_t nbCols = columnDestinations.size();
    float sum = 0.0f;
    for (uint64_t r = 0; r < rowSources.size(); ++r)
    {
        if (rowSources[r] != src)
            continue;
        for (uint64_t c = 0; c < nbCols; ++c)
        {
            if (columnDestinations[c] != dest)
                continue;
            const auto id = static_cast<uint32_t>(firstGuiAmountId + r * nbCols + c);
            const float position = controller.GetParamInterface(id)->GetValue().GetFloat();
            // The instance's own mapping: an override of this instance counts.
            sum += descriptors.GetParamMapping(id).ToPlain(position);
        }
    }
    return std::clamp((sum + 1.0f) * 0.5f, 0.0f, 1.0f);
}

// Reads the selector's parameter itself, not the recorded vectors, so it is also right for
// selectors that Start has not decoded yet.
int32_t ModMatrixManager::CurrentSelection(uint64_t paramId, uint64_t choices) const
{
    return Decode(mController->GetParamInterface(static_cast<uint32_t>(paramId))->GetValue().GetFloat(),
                  choices);
}

uint64_t ModMatrixManager::CellId(uint64_t row, uint64_t column) const
{
    return mFirstGuiAmountId + row * mNbCols + column;
}

void ModMatrixManager::SetEngineAmount(int32_t src, int32_t dest, float amount)
{
    mController->SetParamValue(kSourceProgrammatic, GetAmountParamId(src, dest), ParamValue(amount));
}

void ModMatrixManager::OnCellAmountChanged(uint64_t cellId)
{
    if (mController == nullptr || mNbCols == 0 || cellId < mFirstGuiAmountId ||
        cellId >= mFirstGuiAmountId + mNbRows * mNbCols)
        return;
    // Inverse of CellId, for cells numbered row by row: with 4 columns, offset 6 is row 1, column
    // 2. The test above has already ruled out a division by zero columns.
    const uint64_t row = (cellId - mFirstGuiAmountId) / mNbCols;
    const uint64_t column = (cellId - mFirstGuiAmountId) % mNbCols;
    const int32_t src = CurrentSelection(mFirstGuiSrcId + row, mEngineSrcCount);
    const int32_t dest = CurrentSelection(mFirstGuiDestId + column, mEngineDestCount);
    if (src < 0 || dest < 0)
        return;

    // The pair is summed afresh instead of adjusted by the cell's change, because other cells may
    // feed it and the clamp hides how far the old sum went.
    SetEngineAmount(src, dest,
                    PairAmount(*mController, mFirstGuiAmountId, mRowSources, mColumnDestinations, src, dest));
}

void ModMatrixManager::OnRowSourceChanged(uint64_t row, float value)
{
    OnSelectorChanged(true, row, value);
}

void ModMatrixManager::OnColumnDestinationChanged(uint64_t column, float value)
{
    OnSelectorChanged(false, column, value);
}

// Rows and columns react alike with the two axes exchanged: the changed selector's axis is
// "own", the other one "cross".
void ModMatrixManager::OnSelectorChanged(bool isRow, uint64_t index, float value)
{
    std::vector<int32_t>& own = isRow ? mRowSources : mColumnDestinations;
    const uint64_t ownChoices = isRow ? mEngineSrcCount : mEngineDestCount;
    const uint64_t crossCount = isRow ? mNbCols : mNbRows;
    const uint64_t crossFirstId = isRow ? mFirstGuiDestId : mFirstGuiSrcId;
    const uint64_t crossChoices = isRow ? mEngineDestCount : mEngineSrcCount;
    // Turns (own, cross) back into the (row, column) order that CellId expects.
    const auto cell = [&](uint64_t ownIndex, uint64_t crossIndex) {
        return isRow ? CellId(ownIndex, crossIndex) : CellId(crossIndex, ownIndex);
    };

    const int32_t selected = Decode(value, ownChoices);
    const int32_t old = own[index];
    // Stored before counting and before any PairAmount call: the changed selector must no longer
    // count as a user of its old choice, and the sums must already see the new one.
    own[index] = selected;
    const auto stillUsed = std::count(own.begin(), own.end(), old);
    if (crossCount == 0 || mController == nullptr)
        return;
    for (uint64_t crossIndex = 0; crossIndex < crossCount; ++crossIndex)
    {
        const int32_t crossSelection = CurrentSelection(crossFirstId + crossIndex, crossChoices);
        if (crossSelection < 0)
            continue;
        // The old choice is released first. If another selector of this axis still has it, its
        // pairs are summed again without the changed line. With row sources {0, 0}, moving row 0
        // to 1 leaves row 1 feeding source 0.
        if (old == -1 || stillUsed > 0)
        {
            if (stillUsed > 0)
                for (uint64_t other = 0; other < own.size(); ++other)
                    if (own[other] == old)
                        OnCellAmountChanged(cell(other, crossIndex));
        }
        else if (isRow)
            SetEngineAmount(old, crossSelection, 0.5f);
        else
            SetEngineAmount(crossSelection, old, 0.5f);
        // The new choice comes second, with a sum that includes cells of other lines already
        // selecting it.
        if (selected != -1)
            OnCellAmountChanged(cell(index, crossIndex));
    }
}
} // namespace WrapperLib
