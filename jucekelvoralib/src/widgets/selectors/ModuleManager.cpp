#include "jucekelvoralib/src/widgets/selectors/ModuleManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/indicators/ParamLabel.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ModuleManager::ModuleManager(const std::string& name, IParameterControllerGenerator* generator,
                             const std::vector<uint32_t>& slotParamIds, int32_t emptyIndex)
    : SmartComponent(name),
      IViewControlled(generator, slotParamIds, this),
      mEmptyIndex(emptyIndex),
      mSlotFraction(1.0f / static_cast<float>(slotParamIds.size())),
      mSlotParamIds(slotParamIds),
      mShownPerSlot(slotParamIds.size(), emptyIndex),
      mModuleChanged(std::make_shared<SignalOf<e_void_int_int>>())
{
    RegisterSignal("ModuleChanged", e_void_int_int, mModuleChanged.get());
}

ModuleManager* ModuleManager::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Attribute* empty = node->first_attribute("empty-index");
    const int32_t emptyIndex =
        empty == nullptr ? 0 : ParamLabel::ReadLeadingInteger("empty-index", LayoutXml::ValueOf(empty));
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    std::vector<uint32_t> ids = params.mParamIds;
    if (ids.empty() && params.mParamId != kCurrentParamId)
        ids.push_back(params.mParamId);
    if (ids.size() < 2)
        THROW_EXCEPTION("Module Manager - This component must contain at least two modules");
    auto manager = std::make_unique<ModuleManager>(name, shared.mBuilder, ids, emptyIndex);
    for (size_t slot = 0; slot < ids.size(); ++slot)
    {
        IParameterController* controller = manager->GetParamController(ids[slot]);
        if (controller == nullptr || controller->GetItemCount() < 2)
            THROW_EXCEPTION("Module Manager - slot parameters must have at least two values");
    }
    return manager.release();
}

int32_t ModuleManager::ModuleIndexOf(size_t slot)
{
    IParameterController* controller = GetParamController(mSlotParamIds[slot]);
    return controller == nullptr ? mEmptyIndex : controller->GetItemIndex();
}

bool ModuleManager::IsSelected(int32_t module)
{
    if (module == mEmptyIndex)
        return false;
    for (size_t slot = 0; slot < mSlotParamIds.size(); ++slot)
        if (ModuleIndexOf(slot) == module)
            return true;
    return false;
}

void ModuleManager::Emit(int32_t module, int32_t shown)
{
    const auto signal = mModuleChanged;
    (*signal)(module, shown);
}

void ModuleManager::UpdateAfterChildrenLoading()
{
    GuardGui(*this, "UpdateAfterChildrenLoading", [&] {
        mModules.clear();
        for (size_t i = 0; i < GetRelativeChildCount(); ++i)
            if (SmartComponent* module = GetChildWithRelativeBoundsAt(i))
            {
                module->setAlwaysOnTop(true);
                mModules.push_back(module);
            }
        for (uint32_t id : mSlotParamIds)
            Update(id);
        for (size_t module = 0; module < mModules.size(); ++module)
            if (!IsSelected(static_cast<int32_t>(module)))
            {
                mModules[module]->setVisible(false);
                Emit(static_cast<int32_t>(module), 0);
            }
    });
}

void ModuleManager::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    GuardGui(*this, "InitAfterAllGUILoaded", [&] {
        for (size_t module = 0; module < mModules.size(); ++module)
            Emit(static_cast<int32_t>(module), IsSelected(static_cast<int32_t>(module)) ? 1 : 0);
    });
}

void ModuleManager::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] { Update(paramId); });
}

void ModuleManager::Update(uint32_t paramId)
{
    const auto found = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), paramId);
    const int32_t moduleCount = static_cast<int32_t>(mModules.size());
    const size_t slot = static_cast<size_t>(found - mSlotParamIds.begin());
    const int32_t chosen = found == mSlotParamIds.end() ? -1 : ModuleIndexOf(slot);
    if (found == mSlotParamIds.end() || ((chosen < 0 || chosen > moduleCount - 1) && chosen != mEmptyIndex))
    {
        CSingleton<CLog>::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [UpdateViewFromModel] ",
                                          "Module Manager - Incorrect index value");
        return;
    }
    const int32_t previous = mShownPerSlot[slot];
    mShownPerSlot[slot] = chosen;
    if (chosen != previous && chosen != mEmptyIndex)
        for (size_t other = 0; other < mSlotParamIds.size(); ++other)
        {
            if (other == slot || ModuleIndexOf(other) != chosen)
                continue;
            // The empty index as the other parameter's own values read it back.
            IParameterController* controller = GetParamController(mSlotParamIds[other]);
            const int32_t values = controller->GetItemCount();
            controller->SetValue(static_cast<float>(mEmptyIndex) / static_cast<float>(values - 1), false);
            // Its next change must not hide the module that now stands here.
            mShownPerSlot[other] = mEmptyIndex;
        }
    if (chosen != previous && previous != mEmptyIndex && previous >= 0 && previous < moduleCount)
    {
        mModules[static_cast<size_t>(previous)]->setVisible(false);
        Emit(previous, 0);
    }
    juce::Component::SafePointer<juce::Component> self(this);
    for (size_t i = 0; i < mSlotParamIds.size() && self != nullptr; ++i)
    {
        const int32_t module = ModuleIndexOf(i);
        if (module == mEmptyIndex || module < 0 || module >= moduleCount)
            continue;
        SmartComponent* shown = mModules[static_cast<size_t>(module)];
        const int x = static_cast<int>(static_cast<float>(i) * mSlotFraction * static_cast<float>(getWidth()));
        const juce::Rectangle<int> bounds = shown->getBounds().withX(x);
        shown->setBounds(bounds);
        UpdateChildRelativeBounds(shown, bounds);
        shown->setVisible(true);
        Emit(module, 1);
    }
    if (self != nullptr)
        repaint();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateModuleManager(const SWidgetArgs& args)
{
    return ModuleManager::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
