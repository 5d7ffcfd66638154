// The stomp slots: creation, sorting the effect pictures, swapping effects between slots and
// the repair after a preset load; and the stomp cable picture.

#include "jucekelvoralib/src/widgets/panels/Stomps.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kStompsUnit = "jucekelvoralib/src/widgets/Stomps";
// Create looks for these two names, first among the layout's parameter names and then in the
// controller's own name, to find the parameters that bracket a preset load.
const char* const kStartLoading = "Start Loading Stomps";
const char* const kStopLoading = "Stop Loading Stomps";

// Callers use the returned attribute at once without a test of their own, so the check for a
// missing one has to happen here.
const XmlTools::Attribute* RequiredStompAttribute(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = node->first_attribute(name);
    XmlTools::RequireAttribute(attribute, kStompsUnit, __LINE__, name, "");
    return attribute;
}
} // namespace

// The first nbEffects ids become the slots, in order; ids after them are bound to this view too,
// but hold no effect. paramIds must have at least nbEffects entries, or the copied range would run
// past its end; Create checks this beforehand.
Stomps::Stomps(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds,
               int nbEffects, int emptyIndex)
    : SmartComponent(name), IViewControlled(generator, paramIds, this),
      mSlotEffects(static_cast<size_t>(nbEffects)), mNbEffects(nbEffects),
      mSlotParamIds(paramIds.begin(), paramIds.begin() + nbEffects), mEmptyIndex(emptyIndex)
{
}

Stomps* Stomps::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const int nbEffects = std::atoi(RequiredStompAttribute(node, "nb-effects")->value());
    // atoi gives 0 for text that is no number, so such a value is refused here as well. The upper
    // limit follows from slot numbers being a single digit.
    if (nbEffects < 1 || nbEffects > kMaxSlots)
        throw CException("stomps " + name + ": nb-effects must be 1 to 9", kStompsUnit, __LINE__);
    std::vector<uint32_t> ids = params.mParamIds;
    // A lone parameter can arrive outside the list; it then serves as the only slot.
    if (ids.empty() && params.mParamId != kCurrentParamId)
        ids.push_back(params.mParamId);
    if (ids.size() < static_cast<size_t>(nbEffects))
        throw CException("stomps " + name + ": " + std::to_string(nbEffects) + " slot parameters expected, got " +
                             std::to_string(ids.size()),
                         kStompsUnit, __LINE__);
    // With -1 no effect step counts as empty. from_chars leaves the variable untouched when the
    // text is no number, so -1 also remains in that case.
    int emptyIndex = -1;
    if (const XmlTools::Attribute* empty = node->first_attribute("empty-index"))
    {
        const char* text = empty->value();
        std::from_chars(text, text + std::strlen(text), emptyIndex);
    }
    auto stomps = std::make_unique<Stomps>(name, shared.mBuilder, ids, nbEffects, emptyIndex);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const std::string role = i < params.mParamNames.size() ? params.mParamNames[i] : std::string();
        const std::string& paramName = stomps->GetParamController(ids[i])->GetName();
        if (role == kStopLoading || paramName == kStopLoading)
            stomps->mStopLoadingParamId = ids[i];
        else if (role == kStartLoading || paramName == kStartLoading)
            stomps->mStartLoadingParamId = ids[i];
    }
    // The unique_ptr frees the object if a lookup in the loop throws; from here on the caller
    // holds the raw pointer.
    return stomps.release();
}

// Sorts the pictures by slot, keeping the order of the children, and that order gives each picture
// its step: the third picture whose name ends in 2 appears when slot 2's parameter is at step 2.
// Reordering pictures in the layout therefore changes which effect they stand for.
void Stomps::UpdateAfterChildrenLoading()
{
    for (size_t i = 0; i < GetRelativeChildCount(); ++i)
    {
        SmartComponent* child = GetChildWithRelativeBoundsAt(i);
        const std::string name = child != nullptr ? child->getName().toStdString() : std::string();
        // A search that may only match at position 0 is a prefix test. It also ensures that the
        // name is not empty before back() is called.
        if (name.rfind("Effect", 0) != 0)
            continue;
        // Only one character is read, so a name ending in 12 means slot 2.
        const char last = name.back();
        if (last < '0' || last > '9')
        {
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning,
                                              "stomps " + getName().toStdString() + ": the picture " + name +
                                                  " does not end in a slot number and is ignored");
            continue;
        }
        const int slot = last - '0';
        if (slot < 1 || slot > mNbEffects)
            continue;
        mSlotEffects[static_cast<size_t>(slot - 1)].push_back(child);
        child->setVisible(false);
        child->setAlwaysOnTop(true);
    }
    // The starting values give the first change of a slot a previous effect to hand over in a
    // swap.
    for (uint32_t id : mSlotParamIds)
        mLastValues[id] = GetParamController(id)->GetValue();
    // Set last, because parameter notifications and layout passes leave the pictures alone until
    // the lists and recorded values are complete.
    mChildrenLoaded = true;
}

int Stomps::StepOf(uint32_t id)
{
    return GetParamController(id)->GetItemIndex();
}

// Only the keys of mLastValues matter here, as the list of slots. The step comes from the
// controller, so a slot counts with its present effect even when its recorded value is older.
bool Stomps::StepIsUsed(int step)
{
    for (const auto& [id, value] : mLastValues)
        if (StepOf(id) == step)
            return true;
    return false;
}

// Hides everything first, then shows at most one picture per slot. A step without a picture leaves
// its slot blank.
void Stomps::UpdateVisibility()
{
    for (auto& pictures : mSlotEffects)
        for (SmartComponent* picture : pictures)
            picture->setVisible(false);
    for (size_t k = 0; k < mSlotEffects.size(); ++k)
    {
        const int step = StepOf(mSlotParamIds[k]);
        if (step >= 0 && static_cast<size_t>(step) < mSlotEffects[k].size())
            mSlotEffects[k][static_cast<size_t>(step)]->setVisible(true);
    }
}

void Stomps::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // A layout pass only shows the pictures again: it is no notification of a parameter.
    if (mChildrenLoaded)
        GuardGui(*this, "LayoutChildren", [&] { UpdateVisibility(); });
}

// Sorts a notification into load start, load stop or slot change. For the two load parameters the
// notification itself counts, not the value. When one is absent, its empty optional equals no id
// and the branch is never taken.
void Stomps::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        if (!mChildrenLoaded)
            return;
        if (mStartLoadingParamId == paramId)
        {
            mLoading = true;
            return;
        }
        if (mStopLoadingParamId == paramId)
        {
            // Cleared before the repair, so slot changes notified during it count as ordinary
            // ones.
            mLoading = false;
            RepairAfterLoading();
            return;
        }
        for (size_t slot = 0; slot < mSlotParamIds.size(); ++slot)
            if (mSlotParamIds[slot] == paramId)
            {
                ApplySlotChange(slot, paramId);
                return;
            }
    });
}

// Swaps effects when the chosen one sits in another slot. Say slot 1 is recorded at 0.0 and slot 2
// at 0.5, and slot 1 is set to 0.5: slot 2 still reports the same step, so it receives 0.0, and
// slot 1 is then recorded at 0.5.
void Stomps::ApplySlotChange(size_t slot, uint32_t id)
{
    const int step = StepOf(id);
    if (step >= 0 && static_cast<size_t>(step) < mSlotEffects[slot].size())
    {
        SmartComponent* picture = mSlotEffects[slot][static_cast<size_t>(step)];
        auto* button = dynamic_cast<Button*>(picture->FindOptionalChild(picture->GetLookupChildName(), false));
        // A preset load changes slots without switching on the button of each picture.
        if (button != nullptr && !mLoading)
            button->SetToggleState(true);
    }
    const float value = GetParamController(id)->GetValue();
    // Several slots may be empty at once, so the empty step is never swapped.
    if (step != mEmptyIndex)
    {
        // The slot that held this effect takes over the one this slot had.
        const auto recorded = mLastValues.find(id);
        // Must be read before the new value is recorded below, or the other slot would be given
        // the effect it already has.
        const float previous = recorded != mLastValues.end() ? recorded->second : 0.0f;
        for (auto& [other, last] : mLastValues)
            if (other != id && StepOf(other) == step)
            {
                // Recorded before the parameter is set, so a notification arriving during that
                // call finds the new value in place.
                last = previous;
                SetParamValueById(other, false, previous);
            }
    }
    mLastValues[id] = value;
    UpdateVisibility();
}

// Gives each empty slot the lowest effect that no slot holds. With five steps, empty index 0 and
// slots at 0, 2, 0, the first slot gets effect 1 (value 0.25) and the third gets effect 3 (0.75);
// effect 4 stays unused and only has its controls reset.
void Stomps::RepairAfterLoading()
{
    for (uint32_t id : mSlotParamIds)
    {
        if (StepOf(id) != mEmptyIndex)
            continue;
        const int count = GetParamController(id)->GetItemCount();
        for (int effect = 0; effect < count; ++effect)
        {
            if (effect == mEmptyIndex || StepIsUsed(effect))
                continue;
            // Steps are spread evenly over 0 to 1; a parameter with a single step would otherwise
            // divide by zero.
            const float value = count > 1 ? static_cast<float>(effect) / static_cast<float>(count - 1) : 0.0f;
            mLastValues[id] = value;
            SetParamValueById(id, false, value);
            ResetControlsOf(effect);
            break;
        }
    }
    // The first slot's step count stands for all slots, and runs after the filling so that effects
    // just placed count as used.
    const int count = mSlotParamIds.empty() ? 0 : GetParamController(mSlotParamIds.front())->GetItemCount();
    for (int effect = 0; effect < count; ++effect)
        if (effect != mEmptyIndex && !StepIsUsed(effect))
            ResetControlsOf(effect);
    UpdateVisibility();
}

// Does nothing when the first slot has no picture for this effect. Only direct children of the
// picture are looked at, so a control nested deeper keeps its value.
void Stomps::ResetControlsOf(int effect)
{
    if (mSlotEffects.empty() || effect < 0 || static_cast<size_t>(effect) >= mSlotEffects.front().size())
        return;
    SmartComponent* picture = mSlotEffects.front()[static_cast<size_t>(effect)];
    for (int i = 0; i < picture->getNumChildComponents(); ++i)
        if (auto* control = dynamic_cast<IViewControlled*>(picture->getChildComponent(i)))
            control->ResetAllParams(true);
}

StompCable* StompCable::Create(const XmlTools::Node* node, const std::string& name, SShared& /*shared*/)
{
    const int from = std::atoi(RequiredStompAttribute(node, "from-slot")->value());
    const int to = std::atoi(RequiredStompAttribute(node, "to-slot")->value());
    return new StompCable(name, from, to);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateStomps(const SWidgetArgs& args)
{
    return Stomps::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateStompCable(const SWidgetArgs& args)
{
    return StompCable::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
