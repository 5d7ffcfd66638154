#include "jucekelvoralib/src/actions/links/UnisonPolyConstrainer.h"
#include "jucekelvoralib/src/actions/ActionParameters.h"
#include "jucekelvoralib/src/actions/IntegerList.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;

namespace
{
void RequireVoiceCount(int32_t value, const std::string& text)
{
    if (value < 0 || value > UnisonPolyConstrainer::kMaxVoices)
        throw CException("[UnisonPolyConstrainer] voice counts lie between 0 and " +
                             std::to_string(UnisonPolyConstrainer::kMaxVoices) + ": " + text,
                         __FILE__, __LINE__);
}
} // namespace

UnisonPolyConstrainer* UnisonPolyConstrainer::Create(const XmlTools::Node* element, const std::string& name,
                                                     SShared& shared)
{
    const std::vector<uint32_t> ids = ActionParameters::ReadParamList(element, name, shared);
    if (ids.size() < kPositions)
        throw CException("[UnisonPolyConstrainer] five parameters expected, got " + std::to_string(ids.size()),
                         __FILE__, __LINE__);
    std::unique_ptr<UnisonPolyConstrainer> constrainer(new UnisonPolyConstrainer(name, shared.mBuilder, ids));
    constrainer->ReadUnisonVoices();
    constrainer->mInvertPolyMode =
        UIBuilderUtils::GetBoolAttribute("invert-poly-mode", element, nullptr, false, shared.mConstants);
    if (const XmlTools::Attribute* list = Own(element, "poly-voices"))
    {
        const std::string text = LayoutXml::ValueOf(list);
        std::vector<int32_t> voices = IntegerList::Read(text);
        if (voices.size() > kMaxPolyEntries)
            throw CException("[UnisonPolyConstrainer] poly-voices has " + std::to_string(voices.size()) +
                                 " entries, at most " + std::to_string(kMaxPolyEntries),
                             __FILE__, __LINE__);
        for (int32_t value : voices)
            RequireVoiceCount(value, text);
        std::sort(voices.begin(), voices.end());
        constrainer->mPolyVoices = voices;
    }
    return constrainer.release();
}

UnisonPolyConstrainer::UnisonPolyConstrainer(const std::string& name, IParameterControllerGenerator* generator,
                                             const std::vector<uint32_t>& paramIds)
    : ISmartComponentListener(name), IViewControlled(generator, paramIds, nullptr), mIds(paramIds)
{
    RegisterSignal("DisableItem", e_void_int_int, &mDisableItem);
}

void UnisonPolyConstrainer::ReadUnisonVoices()
{
    IParameterController* unison = GetParamController(mIds[kUnison]);
    if (!unison->HasItems())
        throw CException("[UnisonPolyConstrainer] Unison voices parameter must be discrete.", __FILE__, __LINE__);
    const std::vector<std::string> items = unison->GetItems();
    if (static_cast<int64_t>(items.size()) != unison->GetItemCount())
        throw CException("[UnisonPolyConstrainer] Unison voices list must have as many elements as unison voices "
                         "parameters discrete values.",
                         __FILE__, __LINE__);
    for (const std::string& text : items)
    {
        int32_t voices = 0;
        if (!IntegerList::ReadLeadingInteger(text, voices))
            throw CException("[UnisonPolyConstrainer] Error converting unison voices parameter list to number, "
                             "ensure strings can be cast to integers.",
                             __FILE__, __LINE__);
        if (voices < 1)
        {
            // A count of 0 would divide the largest polyphony by zero.
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[UnisonPolyConstrainer] ", GetListenerName(),
                                              ": unison item \"", text, "\" counts as 1 voice");
            voices = 1;
        }
        RequireVoiceCount(voices, text);
        mUnisonVoices.push_back(voices);
    }
}

size_t UnisonPolyConstrainer::TableIndex(size_t position, size_t tableSize)
{
    IParameterController* controller = GetParamController(mIds[position]);
    const int32_t count = controller->GetItemCount();
    double index = count < 1 ? 0.0 : std::floor(static_cast<double>(controller->GetValue()) * count);
    index = std::clamp(index, 0.0, static_cast<double>(std::max(count - 1, 0)));
    if (index >= static_cast<double>(tableSize))
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "[UnisonPolyConstrainer] ", GetListenerName(),
                                          ": item ", static_cast<int64_t>(index), " of parameter ", mIds[position],
                                          " has no voice count among ", tableSize);
        return tableSize - 1;
    }
    return static_cast<size_t>(index);
}

void UnisonPolyConstrainer::Learn(size_t position)
{
    const float x = GetParamController(mIds[position])->GetValue();
    switch (position)
    {
    case kPolyMode:
        mPolyModeOn = mInvertPolyMode ? x < 0.5f : x > 0.0f;
        break;
    case kUnison:
        mCurrentUnison = mUnisonVoices[TableIndex(kUnison, mUnisonVoices.size())];
        break;
    case kPoly:
        mCurrentPoly = mSavedPoly = mPolyVoices[TableIndex(kPoly, mPolyVoices.size())];
        mPolyPending = false;
        break;
    case kHold:
        mHoldOn = x > 0.5f;
        break;
    default:
        mLimitOn = x > 0.5f;
        break;
    }
}

void UnisonPolyConstrainer::WritePoly(size_t index)
{
    const size_t count = mPolyVoices.size();
    const float value = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    mWritingPoly = true;
    try
    {
        SetParamValueById(mIds[kPoly], false, value);
    }
    catch (...)
    {
        mWritingPoly = false;
        throw;
    }
    mWritingPoly = false;
}

void UnisonPolyConstrainer::OnParamValueChanged(uint32_t paramId)
{
    if (mWritingPoly && paramId == mIds[kPoly])
        return;
    const auto found = std::find(mIds.begin(), mIds.begin() + kPositions, paramId);
    if (found == mIds.begin() + kPositions)
        return;
    const auto position = static_cast<size_t>(found - mIds.begin());
    Learn(position);
    if (position == kLimit && !mLimitOn && !mHoldOn && !mPolyPending)
    {
        mCurrentPoly = mSavedPoly;
        const auto saved = std::find(mPolyVoices.begin(), mPolyVoices.end() - 1, mSavedPoly);
        WritePoly(static_cast<size_t>(saved - mPolyVoices.begin()));
    }
    if (position == kLimit || (!mHoldOn && mPolyModeOn))
        Constrain(false);
}

void UnisonPolyConstrainer::Constrain(bool emitOnly)
{
    const size_t count = mPolyVoices.size();
    const int32_t maximum = mPolyVoices.back() / mCurrentUnison;
    size_t index = count - 1;
    int32_t allowed = maximum;
    if (maximum < mPolyVoices.front())
    {
        // More unison voices than the largest polyphony: one note at the smallest entry.
        index = 0;
        allowed = mPolyVoices.front();
    }
    else
    {
        for (size_t i = 0; i + 1 < count; ++i)
            if (mPolyVoices[i] <= maximum && maximum < mPolyVoices[i + 1])
            {
                index = i;
                allowed = mPolyVoices[i];
                break;
            }
    }
    if (!emitOnly && mLimitOn && allowed < mCurrentPoly)
    {
        mSavedPoly = mCurrentPoly;
        mCurrentPoly = allowed;
        WritePoly(index);
    }
    for (size_t j = 0; j < count; ++j)
        mDisableItem(static_cast<int>(j), mLimitOn && j > index ? 1 : 0);
}

// The editor may open on a state that is already constrained: the selector learns it here,
// and nothing is written.
void UnisonPolyConstrainer::onAllGUILoaded()
{
    for (size_t position = 0; position < kPositions; ++position)
        Learn(position);
    if (mPolyModeOn)
        Constrain(true);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateUnisonPolyConstrainer(const SActionArgs& args)
{
    return UnisonPolyConstrainer::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
