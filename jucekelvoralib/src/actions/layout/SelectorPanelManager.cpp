/*
 * Finds out which parameter decides the panel to show and hands it to the derived class's ShowFor.
 * The constructor checks the parameter list against the envelope count; after that, GUI loading
 * and parameter changes both go through OnParamValueChanged and ChosenParameter. The selection is
 * remembered in mSelectedMinusOne, which decides whether a later change of an envelope's parameter
 * matters.
 */
#include "jucekelvoralib/src/actions/layout/SelectorPanelManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

SelectorPanelManager::SRead SelectorPanelManager::ReadParameters(const XmlTools::Node* element,
                                                                 const std::string& name, SShared& shared,
                                                                 const char* countAttribute)
{
    SRead read;
    read.mParamIds = ParametersAttributes::ReadMultiParam(element, name, shared).mParamIds;
    // Limited before the count is compared: the layout gives it.
    read.mNbEnvelopes = static_cast<int>(UIBuilderUtils::CheckAttributeRange<size_t>(
        countAttribute, element, nullptr, 0, shared.mConstants, kMaxEnvelopes));
    return read;
}

SelectorPanelManager::SelectorPanelManager(const std::string& name, IParameterControllerGenerator* generator,
                                           const SRead& read)
    : IViewControlled(generator, read.mParamIds, nullptr), ISmartComponentListener(name),
      mNbEnvelopes(read.mNbEnvelopes)
{
    // Three envelopes need four ids, the selector's included. Since at least one is required,
    // mParamIds is never empty, which onAllGUILoaded relies on when it takes the front.
    const size_t expected = static_cast<size_t>(mNbEnvelopes) + 1;
    if (read.mParamIds.size() != expected)
        throw CException("[Envelope Panel Manager] Wrong number of parameters, expected : " + std::to_string(expected) +
                             ", actual : " + std::to_string(read.mParamIds.size()),
                         __FILE__, __LINE__);
    mParamIds = read.mParamIds;
}

void SelectorPanelManager::onAllGUILoaded()
{
    // Treated as a change of the selector, so that the first panel and mSelectedMinusOne come from
    // its real value and not from the default 0.
    OnParamValueChanged(mParamIds.front());
}

void SelectorPanelManager::OnParamValueChanged(uint32_t paramId)
{
    Guarded("update", [&] {
        if (const std::optional<uint32_t> chosen = ChosenParameter(paramId))
            ShowFor(*chosen);
    });
}

std::optional<uint32_t> SelectorPanelManager::ChosenParameter(uint32_t paramId)
{
    // The first match counts: an id listed both as selector and as envelope is handled as the
    // selector.
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), paramId);
    if (found == mParamIds.end())
        return std::nullopt;
    const auto k = static_cast<size_t>(found - mParamIds.begin());
    if (k == 0)
    {
        const int32_t selected = GetParamController(paramId)->GetItemIndex();
        // A selector with more items than envelopes names no parameter past the list.
        if (selected < 0 || static_cast<size_t>(selected) >= mParamIds.size())
        {
            // mSelectedMinusOne is left as it was, so the envelope selected before stays the one
            // whose changes are followed.
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[Envelope Panel Manager] ", mListenerName,
                                              ": selector item ", selected, " ignored, there are ", mNbEnvelopes,
                                              " envelopes");
            return std::nullopt;
        }
        // Item 2 stores 1 and returns mParamIds[2], the second envelope's parameter. Item 0 stores
        // -1, which matches no envelope, so envelope changes are then ignored until another item
        // is selected.
        mSelectedMinusOne = selected - 1;
        // Item 0 reads the selector itself.
        return mParamIds[static_cast<size_t>(selected)];
    }
    // With mSelectedMinusOne at 1, a change at k = 2 passes, while one at k = 3 belongs to an
    // envelope that is not selected.
    if (k > static_cast<size_t>(mNbEnvelopes) || static_cast<int>(k) - 1 != mSelectedMinusOne)
        return std::nullopt;
    return paramId;
}
} // namespace JuceKelvoraLib
