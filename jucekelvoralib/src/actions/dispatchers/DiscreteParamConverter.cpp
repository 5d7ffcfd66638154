/*
 * Turns the item index of one or two discrete parameters into the signal described by a table, and
 * offers slots that set those parameters by index. Create reads the element, builds the object and
 * then calls CompleteAndCheck, which must run before use because it fills an empty table and
 * registers the slots. A parameter change, the end of GUI loading or the ConvertAndSignalParam
 * slot leads to the same conversion: current value to index, index to table row, row to signal.
 */
#include "jucekelvoralib/src/actions/dispatchers/DiscreteParamConverter.h"
#include "jucekelvoralib/src/actions/ActionParameters.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;

DiscreteParamConverter* DiscreteParamConverter::Create(const XmlTools::Node* element, const std::string& name,
                                                       SShared& shared)
{
    const uint32_t first = ActionParameters::ReadOptionalParamId(element, name, "param", shared);
    const bool twoParams = Own(element, "param2") != nullptr;
    const uint32_t second = ActionParameters::ReadOptionalParamId(element, name, "param2", shared);
    EType type = e_string;
    std::vector<SChildInfo> table;
    GetTypeAndChildrenInfo(element, name, shared, type, table, true);
    // Held by a unique_ptr until the end, so an exception from the checks or the style lookup
    // frees the half-prepared converter.
    std::unique_ptr<DiscreteParamConverter> converter(
        twoParams ? new DiscreteParamConverter(name, shared.mBuilder, first, second, type, table)
                  : new DiscreteParamConverter(name, shared.mBuilder, first, type, table));
    converter->CompleteAndCheck();
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        Own(element, "predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    converter->mSignalOnParamChanged =
        UIBuilderUtils::GetBoolAttribute("signal_on_param_changed", element, style, true, shared.mConstants);
    return converter.release();
}

// Binds one parameter, so index 0 is the valid index for GetParamIdFromIdx.
DiscreteParamConverter::DiscreteParamConverter(const std::string& name, IParameterControllerGenerator* generator,
                                               uint32_t paramId, EType type, const std::vector<SChildInfo>& table)
    : IViewControlled(generator, std::vector<uint32_t>{paramId}, nullptr), DiscreteSignalConverter(name, type, table),
      mTwoParams(false)
{
}

DiscreteParamConverter::DiscreteParamConverter(const std::string& name, IParameterControllerGenerator* generator,
                                               uint32_t paramId, uint32_t secondParamId, EType type,
                                               const std::vector<SChildInfo>& table)
    : IViewControlled(generator, std::vector<uint32_t>{paramId, secondParamId}, nullptr),
      DiscreteSignalConverter(name, type, table), mTwoParams(true)
{
}

// Kept apart from the constructors because it needs the parameters already bound.
void DiscreteParamConverter::CompleteAndCheck()
{
    const size_t bound = mTwoParams ? 2 : 1;
    for (size_t i = 0; i < bound; ++i)
    {
        const uint32_t id = GetParamIdFromIdx(static_cast<int32_t>(i));
        CheckParamIsDiscrete(id);
        IParameterController* controller = GetParamController(id);
        // An empty table is filled from the parameter's own items: three items give 0, 1, 2 for
        // e_int, or their names for e_string. Once the first parameter has added rows, the second
        // adds none and is checked against them.
        if (mTable.empty() && (mType == e_int || mType == e_string))
        {
            const std::vector<std::string> names = controller->GetItems();
            const int32_t count = controller->GetItemCount();
            for (int32_t j = 0; j < count; ++j)
            {
                SChildInfo entry;
                if (mType == e_int)
                    entry.mInt1 = j;
                else if (static_cast<size_t>(j) < names.size())
                    entry.mString = names[static_cast<size_t>(j)];
                mTable.push_back(entry);
            }
        }
        CheckDiscreteValueCount(id, static_cast<int32_t>(mTable.size()));
    }

    // The slots capture this, so they must not be called after the converter is gone.
    RegisterSlot("SetParamValue", e_void_int, SlotOf<e_void_int>([this](int index) { SetParamValue(index); }));
    const int32_t items = GetParamController(GetParamIdFromIdx(0))->GetItemCount();
    // One argument-free slot per item of the first parameter: three items give SetParamValue_0 to
    // SetParamValue_2. Each lambda copies its own i.
    for (int32_t i = 0; i < items; ++i)
        RegisterSlot("SetParamValue_" + std::to_string(i), e_void_void,
                     SlotOf<e_void_void>([this, i] { SetParamValue(i); }));
    RegisterSlot("ConvertAndSignalParam", e_void_void, SlotOf<e_void_void>([this] { ConvertAndSignalParam(); }));
}

void DiscreteParamConverter::SetParamValue(int index)
{
    const size_t bound = mTwoParams ? 2 : 1;
    for (size_t i = 0; i < bound; ++i)
    {
        const uint32_t id = GetParamIdFromIdx(static_cast<int32_t>(i));
        const int32_t count = GetParamController(id)->GetItemCount();
        // Tested per parameter: an index too large for one is skipped there and still applied to
        // the other.
        if (index < 0 || index >= count)
            continue;
        // Spreads the items over 0..1 with the last at exactly 1: index 3 of 5 is 0.75. A single
        // item would divide by zero, hence the fixed 0.
        SetParamValueById(id, true, count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1));
    }
}

int DiscreteParamConverter::CurrentIndex(uint32_t paramId)
{
    IParameterController* controller = GetParamController(paramId);
    const int32_t count = controller->GetItemCount();
    if (count < 1)
        return 0;
    // Cuts 0..1 into equal parts, one per item, and reads back what SetParamValue wrote: with 5
    // items, 0.75 gives 3.75 and so index 3. A value of 1.0 gives 5, which the final clamp brings
    // to 4.
    const double product = std::floor(static_cast<double>(controller->GetValue()) * count);
    // Written as a negated range test so that NaN, which fails both comparisons, also returns 0
    // and never reaches the int cast.
    if (!(product >= std::numeric_limits<int>::min() && product <= std::numeric_limits<int>::max()))
        return 0;
    return std::clamp(static_cast<int>(product), 0, count - 1);
}

void DiscreteParamConverter::ConvertAndSignalParam()
{
    if (!mTwoParams)
    {
        Convert(CurrentIndex(GetParamIdFromIdx(0)));
        return;
    }
    const int a = CurrentIndex(GetParamIdFromIdx(0));
    const int b = CurrentIndex(GetParamIdFromIdx(1));
    // Two parameters can be combined only as an int pair, so other types send nothing here.
    if (mType != e_int_int || static_cast<size_t>(a) >= mTable.size() || static_cast<size_t>(b) >= mTable.size())
        return;
    const SChildInfo& first = mTable[static_cast<size_t>(a)];
    const SChildInfo& second = mTable[static_cast<size_t>(b)];
    if (first.mIgnored || second.mIgnored)
        return;
    // The pair mixes two rows: with indices 1 and 2 it sends mInt1 of row 1 and mInt2 of row 2. If
    // either row is ignored, the whole signal is withheld.
    mIntIntChanged(first.mInt1, second.mInt2);
}

// The id is not needed, because the conversion reads all bound parameters afresh.
void DiscreteParamConverter::OnParamValueChanged(uint32_t)
{
    if (mSignalOnParamChanged)
        ConvertAndSignalParam();
}

// Sends the starting state once the GUI exists, without waiting for a first change. Going through
// OnParamValueChanged keeps it silent when mSignalOnParamChanged is off.
void DiscreteParamConverter::onAllGUILoaded()
{
    OnParamValueChanged(GetParamIdFromIdx(0));
    if (mTwoParams)
        OnParamValueChanged(GetParamIdFromIdx(1));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateDiscreteParamConverter(const SActionArgs& args)
{
    return DiscreteParamConverter::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
