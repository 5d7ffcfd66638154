#include "jucekelvoralib/src/actions/layout/TabbedGroupControlled.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

uint32_t TabbedGroupControlled::ReadParamId(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const XmlTools::Node* defaultChild = element->first_node("default");
    XmlTools::RequireChildNode(defaultChild, __FILE__, __LINE__, "default", name);
    return ParametersAttributes::ReadMultiParam(defaultChild, name, shared).mParamId;
}

TabbedGroupControlled* TabbedGroupControlled::Create(const XmlTools::Node* element, const std::string& name,
                                                     SShared& shared)
{
    std::unique_ptr<TabbedGroupControlled> group(
        new TabbedGroupControlled(name, shared.mBuilder, ReadParamId(element, name, shared)));
    group->InitFromXml(element, name, shared);
    return group.release();
}

TabbedGroupControlled::TabbedGroupControlled(const std::string& name, IParameterControllerGenerator* generator,
                                             uint32_t paramId)
    : TabbedGroup(name), IViewControlled(generator, std::vector<uint32_t>{paramId}, nullptr)
{
    RegisterSlot("ActivateParameter", e_void_int, SlotOf<e_void_int>([this](int i) {
                     Guarded("ActivateParameter", [&] { ActivateParameter(i); });
                 }));
    const int32_t items = GetParamController(kCurrentParamId)->GetItemCount();
    for (int32_t k = 0; k < items; ++k)
        RegisterSlot("ActivateParameterIdx_" + std::to_string(k), e_void_void, SlotOf<e_void_void>([this, k] {
                         Guarded("ActivateParameterIdx_", [&] { ActivateParameter(k); });
                     }));
    RegisterSlot("ResetParameter", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("ResetParameter", [&] {
                         WriteValue(GetParamController(kCurrentParamId)->GetDefaultValue());
                         SelectIndex(ParameterIndex(), false);
                     });
                 }));
    RegisterSlot("RefreshParameter", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("RefreshParameter", [&] { SelectIndex(ParameterIndex(), false); });
                 }));
}

void TabbedGroupControlled::InitFromXml(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    TabbedGroup::InitFromXml(element, name, shared);
    if (const XmlTools::Attribute* attribute = LayoutXml::Own(element, "no-change-after-init"))
        mNoChangeAfterInit = XmlTools::GetBoolAttribute(attribute, LayoutXml::NameOf(element));
}

int TabbedGroupControlled::ParameterIndex()
{
    IParameterController* controller = GetParamController(kCurrentParamId);
    const int32_t items = controller->GetItemCount();
    if (items < 1)
        return 0;
    const float product = controller->GetValue() * static_cast<float>(items);
    // Not a number, or below the first item.
    if (!(product >= 0.0f))
        return 0;
    if (product >= static_cast<float>(items))
        return items - 1;
    return static_cast<int>(product);
}

float TabbedGroupControlled::ValueOfTab(int index)
{
    const int32_t items = GetParamController(kCurrentParamId)->GetItemCount();
    // Without two items there is no step: the first item, never a negative value.
    return items < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(items - 1);
}

void TabbedGroupControlled::WriteValue(float value)
{
    const uint32_t id = BeginGestureOn(kCurrentParamId);
    struct SEnd
    {
        TabbedGroupControlled& mGroup;
        uint32_t mId;
        ~SEnd() { mGroup.EndGestureOn(mId); }
    } end{*this, id};
    SetActiveParamsValue(true, value);
}

void TabbedGroupControlled::ActivateParameter(int index)
{
    // Refused before the write: a value past the tabs would reach the parameter for nothing.
    if (!IsSingleToggle() && (index < 0 || static_cast<size_t>(index) >= mConnections.size()))
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Idx ", index, " not valid for tabbed button group ",
                                          mListenerName);
        return;
    }
    WriteValue(ValueOfTab(index));
    SelectIndex(index, false);
}

void TabbedGroupControlled::SelectByButton(SmartComponent* component)
{
    TabbedGroup::SelectByButton(component);
    if (IsSingleToggle())
    {
        Button* button = mConnections.front().mButton;
        if (button != nullptr)
            WriteValue(button->GetToggleState() ? 1.0f : 0.0f);
        return;
    }
    auto* button = dynamic_cast<Button*>(component);
    for (size_t i = 0; button != nullptr && i < mConnections.size(); ++i)
        if (mConnections[i].mButton == button)
            WriteValue(ValueOfTab(mAllOffIdx == -1 || button->GetToggleState() ? static_cast<int>(i) : mAllOffIdx));
}

void TabbedGroupControlled::SetSelectedIndex(int /*index*/, bool /*byClick*/)
{
    if (!IsFrozen())
        RefreshFromParameter();
}

void TabbedGroupControlled::RefreshFromParameter()
{
    if (!IsFrozen())
        SelectIndex(ParameterIndex(), false);
}

void TabbedGroupControlled::OnParamValueChanged(uint32_t /*paramId*/)
{
    Guarded("parameter change", [&] { RefreshFromParameter(); });
}

void TabbedGroupControlled::onAllGUILoaded()
{
    Guarded("all loaded", [&] { mSwitchVisible(ParameterIndex()); });
    mGuiLoaded = true;
}

void TabbedGroupControlled::CheckConnections()
{
    const size_t connections = mConnections.size();
    const int32_t items = GetParamController(kCurrentParamId)->GetItemCount();
    if (connections == 1)
    {
        if (items != 2)
            throw CException("Parameter used for tabbed group '" + mListenerName +
                                 "' with 2 elements should have 2 items instead of " + std::to_string(items),
                             __FILE__, __LINE__);
        return;
    }
    if (static_cast<int64_t>(connections) != items)
        throw CException("There is not as many parameter id as buttons in the tabbed group '" + mListenerName +
                             "'. comp: " + std::to_string(connections) + " param: " + std::to_string(items),
                         __FILE__, __LINE__);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateTabbedGroupControlled(const SActionArgs& args)
{
    return TabbedGroupControlled::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
