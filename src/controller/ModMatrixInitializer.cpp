#include "src/controller/ModMatrixInitializer.h"

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/ModMatrixManager.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vexo
{
using namespace WrapperLib;

namespace
{
constexpr float kNeutral = 0.5f;

// A count attribute ("atoi" rule), the default when absent. Negative counts and counts above
// the bound are refused: they would size the reset loop.
uint64_t ReadCount(const XmlTools::Node* element, const char* name, uint64_t fallback)
{
    const XmlTools::Attribute* attribute = ActionTools::FindAttribute(element, name);
    if (attribute == nullptr)
        return fallback;
    const int32_t count = ActionTools::LeadingInt(ActionTools::ValueOf(attribute));
    if (count < 0 || count > ModMatrixInitializer::kMaxCount)
        THROW_ACTION_ERROR(std::string("[ModMatrixInitializer] attribute ") + name + " must be between 0 and " +
                           std::to_string(ModMatrixInitializer::kMaxCount) + ", not " +
                           ActionTools::ValueOf(attribute));
    return static_cast<uint64_t>(count);
}

uint32_t ReadFirstId(const XmlTools::Node* element, const char* child, const ParamIdFromName& paramIdFromName)
{
    const XmlTools::Node* node = element->first_node(child);
    if (node == nullptr)
        THROW_ACTION_ERROR(std::string("[ModMatrixInitializer] node ") + child + " missing");
    const XmlTools::Attribute* param = ActionTools::FindAttribute(node, "param");
    XmlTools::RequireAttribute(param, __FILE__, __LINE__, "param", std::string("[ModMatrixInitializer] ") + child);
    return paramIdFromName(ActionTools::ValueOf(param));
}

// Every id of the run is a parameter of the controller: the notification writes and reads
// them without further checks.
void CheckRun(IBaseController& controller, const char* child, uint64_t first, uint64_t count)
{
    if (count == 0)
        return;
    if (first + count - 1 > UINT32_MAX)
        THROW_ACTION_ERROR(std::string("[ModMatrixInitializer] ") + child + ": ids beyond the id range");
    for (uint64_t offset = 0; offset < count; ++offset)
    {
        const auto id = static_cast<uint32_t>(first + offset);
        bool found = false;
        try
        {
            found = controller.GetParamInterface(id) != nullptr;
        }
        catch (const std::out_of_range&)
        {
        }
        if (!found)
            THROW_ACTION_ERROR(std::string("[ModMatrixInitializer] ") + child + ": parameter " + std::to_string(id) +
                               " (entry " + std::to_string(offset) + " of " + std::to_string(count) +
                               ") does not exist");
    }
}

// The value as a float; data values log and count as 0, as everywhere.
float ValueOf(IBaseController& controller, uint64_t id)
{
    return controller.GetParamInterface(static_cast<uint32_t>(id))->GetValue().GetFloat();
}
bool IsNeutral(IBaseController& controller, uint32_t id)
{
    const ParamValue& value = controller.GetParamInterface(id)->GetValue();
    return value.IsFloat() && value.GetFloat() == kNeutral;
}
} // namespace

std::unique_ptr<IParamAction> ModMatrixInitializer::Create(const void* node, const std::string&,
                                                           ParamIdFromName paramIdFromName,
                                                           IBaseController* controller,
                                                           JuceKelvoraLib::DeclarativeUI::SShared&)
{
    const XmlTools::Node* element = ActionTools::AsNode(node);
    SLayout layout;
    layout.mNbRows = ReadCount(element, "nb-rows", 9);
    layout.mNbCols = ReadCount(element, "nb-cols", 10);
    layout.mEngineSrcCount = ReadCount(element, "engine-src", 10);
    layout.mEngineDestCount = ReadCount(element, "engine-dest", 49);
    layout.mFirstAmountId = ReadFirstId(element, "first_amount", paramIdFromName);
    layout.mFirstGuiSrcId = ReadFirstId(element, "first_gui_src", paramIdFromName);
    layout.mFirstGuiDestId = ReadFirstId(element, "first_gui_dest", paramIdFromName);
    layout.mFirstGuiAmountId = ReadFirstId(element, "first_gui_amount", paramIdFromName);
    if (controller != nullptr)
    {
        CheckRun(*controller, "first_amount", layout.mFirstAmountId, layout.mEngineSrcCount * layout.mEngineDestCount);
        CheckRun(*controller, "first_gui_src", layout.mFirstGuiSrcId, layout.mNbRows);
        CheckRun(*controller, "first_gui_dest", layout.mFirstGuiDestId, layout.mNbCols);
        CheckRun(*controller, "first_gui_amount", layout.mFirstGuiAmountId, layout.mNbRows * layout.mNbCols);
    }
    return std::make_unique<ModMatrixInitializer>(controller, layout);
}

ModMatrixInitializer::ModMatrixInitializer(IBaseController* controller, const SLayout& layout)
    : mController(controller), mLayout(layout)
{
    if (JuceKelvoraLib::IPresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr)
        presets->AddListener(this);
}

ModMatrixInitializer::~ModMatrixInitializer()
{
    // The controller's manager of now: one that was replaced meanwhile is gone with its set.
    if (JuceKelvoraLib::IPresetManager* presets = mController != nullptr ? mController->GetPresetManager() : nullptr)
        presets->RemoveListener(this);
}

void ModMatrixInitializer::OnEditedPresetChanged()
{
    if (mController == nullptr)
        return;
    // The other listeners of the preset change still run: a failed rebuild is logged only.
    try
    {
        Rebuild(*mController);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("internal", CLog::kError, "[ModMatrixInitializer] rebuild failed: ", error.what());
    }
}

void ModMatrixInitializer::Rebuild(IBaseController& controller)
{
    const SLayout& l = mLayout;
    const std::vector<SAmountWrite> pairs = PairWrites(controller);
    // A restored state brings the amounts the matrix had when it was saved: only those that
    // differ from what the grid gives are written, each once with its final value.
    JuceKelvoraLib::IPresetManager* presets = controller.GetPresetManager();
    if (presets != nullptr && presets->IsRestoringState())
    {
        std::vector<float> targets(l.mEngineSrcCount * l.mEngineDestCount, kNeutral);
        for (const SAmountWrite& pair : pairs)
            targets[pair.mId - l.mFirstAmountId] = pair.mAmount;
        for (uint64_t offset = 0; offset < targets.size(); ++offset)
        {
            const auto id = static_cast<uint32_t>(l.mFirstAmountId + offset);
            const ParamValue& value = controller.GetParamInterface(id)->GetValue();
            if (!value.IsFloat() || value.GetFloat() != targets[offset])
                controller.SetParamValue(kSourceProgrammatic, id, ParamValue(targets[offset]));
        }
        return;
    }
    // While initialize runs no write reaches the processor or the host: an amount already at
    // the neutral value is left as it is (the init preset's load met 490 of them).
    const bool starting = !controller.IsInitialized();
    for (uint64_t s = 0; s < l.mEngineSrcCount; ++s)
        for (uint64_t d = 0; d < l.mEngineDestCount; ++d)
        {
            const auto id = static_cast<uint32_t>(l.mFirstAmountId + s + l.mEngineSrcCount * d);
            if (starting && IsNeutral(controller, id))
                continue;
            controller.SetParamValue(kSourceProgrammatic, id, ParamValue(kNeutral));
        }
    for (const SAmountWrite& pair : pairs)
        controller.SetParamValue(kSourceProgrammatic, pair.mId, ParamValue(pair.mAmount));
}

std::vector<ModMatrixInitializer::SAmountWrite> ModMatrixInitializer::PairWrites(IBaseController& controller) const
{
    const SLayout& l = mLayout;
    // The manager's decoding: a selector value outside the engine's list selects nothing.
    std::vector<int32_t> rowSources(l.mNbRows);
    for (uint64_t r = 0; r < l.mNbRows; ++r)
        rowSources[r] = ModMatrixManager::Decode(ValueOf(controller, l.mFirstGuiSrcId + r), l.mEngineSrcCount);
    std::vector<int32_t> columnDestinations(l.mNbCols);
    for (uint64_t c = 0; c < l.mNbCols; ++c)
        columnDestinations[c] =
            ModMatrixManager::Decode(ValueOf(controller, l.mFirstGuiDestId + c), l.mEngineDestCount);

    // A pair several cells name is written once, with the sum the manager keeps for it.
    std::vector<SAmountWrite> writes;
    std::set<std::pair<int32_t, int32_t>> written;
    for (uint64_t r = 0; r < l.mNbRows; ++r)
        for (uint64_t c = 0; c < l.mNbCols; ++c)
        {
            const float amount = ValueOf(controller, l.mFirstGuiAmountId + l.mNbCols * r + c);
            const int32_t src = rowSources[r];
            const int32_t dest = columnDestinations[c];
            if (amount == kNeutral || src < 0 || dest < 0 || !written.emplace(src, dest).second)
                continue;
            const float pair =
                ModMatrixManager::PairAmount(controller, l.mFirstGuiAmountId, rowSources, columnDestinations, src, dest);
            writes.push_back({static_cast<uint32_t>(l.mFirstAmountId + static_cast<uint64_t>(src) +
                                                    l.mEngineSrcCount * static_cast<uint64_t>(dest)),
                              pair});
        }
    return writes;
}
} // namespace Vexo
