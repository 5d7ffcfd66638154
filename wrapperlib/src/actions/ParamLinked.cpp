/*
 * Keeps a group of parameters at the same value, or at the mirrored value for members marked
 * reverse. Create validates the members against the descriptor tables and subscribes to them and
 * to the optional link parameter that switches the coupling. A change enters through
 * ParamChangedNotification, which blocks the echoes of its own writes, and Handle then decides
 * whether and how to pass it on through SetLinked. During a preset load only changes of master
 * members are passed on.
 */
#include "wrapperlib/src/actions/ParamLinked.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/InstrumentParamDescProxy.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
namespace
{
bool ReadFlag(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = ActionTools::FindAttribute(node, name);
    return attribute != nullptr && XmlTools::GetBoolAttribute(attribute, name);
}
} // namespace

std::unique_ptr<IParamAction> ParamLinked::Create(const void* node, const std::string&,
                                                  ParamIdFromName paramIdFromName,
                                                  IBaseController* controller,
                                                  JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* element = ActionTools::AsNode(node);
    // Returns before anything else is read or checked, so callers must be ready for a null action.
    if (ReadFlag(element, "quodeck"))
        return nullptr;
    // An error here, because the member checks below cannot be made without the descriptors.
    if (controller == nullptr)
        THROW_ACTION_ERROR("[ParamLinked] a controller is required to read the descriptors");
    InstrumentParamDescProxy& descriptors = controller->GetDescProxy();

    uint32_t linkId = kInvalidParamId;
    if (const XmlTools::Attribute* link = ActionTools::FindAttribute(element, "link"))
    {
        linkId = paramIdFromName(ResolveConstant(ActionTools::ValueOf(link), shared.mStringConstants));
        // Handle compares the link's value with 0 as a float, so a parameter of another type could
        // not act as the switch.
        if (!descriptors.GetDescriptorFromParamId(linkId).mDefaultValue.IsFloat())
            THROW_ACTION_ERROR("[ParamLinked] Link param must be a float param");
    }

    std::vector<LinkedParam> params;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = ActionTools::NameOf(child);
        if (childName != "param")
            THROW_ACTION_ERROR("[ParamLinked] Unknown node " + childName);
        const uint32_t id = ActionTools::RequiredParamId(child, "name", paramIdFromName, shared,
                                                         "[ParamLinked] param", __FILE__, __LINE__);
        const bool reverse = ReadFlag(child, "reverse");
        const bool master = ReadFlag(child, "master");

        uint32_t slot = 0;
        descriptors.GetSlotIdFromParamId(id, slot);
        // A reversed member in a slot other than 0 must be neither transmitted to the processor
        // nor automatable, and it is registered in the descriptor view as the mirror of a master.
        if (slot != 0 && reverse)
        {
            const ParamDescriptor& descriptor = descriptors.GetDescriptorFromParamId(id);
            if (descriptor.mTransmittedToProcessor)
                THROW_EXCEPTION("[ParamLinked] Reversed ParamLinked must be used with vst non "
                                "transmitted to processor only");
            if ((descriptor.mVstFlags & kVstCanAutomate) != 0)
                THROW_EXCEPTION("[ParamLinked] Reversed ParamLinked must be used with vst non "
                                "automatable only");
            // The list holds only the members read so far, so the master has to stand before its
            // reversed members in the description. With several masters, the first one is taken.
            const auto masterEntry = std::find_if(params.begin(), params.end(),
                                                  [](const LinkedParam& entry) { return entry.master != 0; });
            if (masterEntry == params.end())
                THROW_EXCEPTION("[ParamLinked] Reversed ParamLinked must be associated with a master "
                                "parameter");
            descriptors.SetReversedLinkParamId(id, masterEntry->id);
        }
        if (slot == 0 && !IsInternalParamId(id))
            THROW_EXCEPTION("[ParamLinked] ParamLinked must be used with internal parameters only");
        // Switching the link on copies one value to all members without mirroring, which would be
        // wrong for a reversed one.
        if (linkId != kInvalidParamId && reverse)
            THROW_EXCEPTION("[ParamLinked] reverse and link_param does not work well together");
        params.push_back({id, static_cast<uint8_t>(reverse), static_cast<uint8_t>(master)});
    }
    if (params.empty())
        THROW_ACTION_ERROR("[ParamLinked] Found no parameters to link ");

    auto action = std::make_unique<ParamLinked>(linkId, std::move(params), controller);
    if (linkId != kInvalidParamId)
        action->mSubscriptions.Join(linkId);
    for (const LinkedParam& entry : action->mParams)
        action->mSubscriptions.Join(entry.id);
    // Without a link parameter no notification could ever switch the coupling on, so it is active
    // from the start.
    if (linkId == kInvalidParamId)
        action->mLinkActive = true;
    return action;
}

ParamLinked::ParamLinked(uint32_t linkParamId, std::vector<LinkedParam> params,
                         IBaseController* controller)
    : mLinkParamId(linkParamId),
      mParams(std::move(params)),
      mController(controller),
      mSubscriptions(controller, this)
{
}

void ParamLinked::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source)
{
    if (mController == nullptr)
        return;
    // Writing a member notifies this action again, and passing that on would send the value round
    // the group. While one parameter is being propagated, changes of the others are therefore
    // dropped; a repeated change of the same parameter still gets through.
    if (mPropagating && mBusyParamId != paramId)
        return;
    mPropagating = true;
    mBusyParamId = paramId;
    // The flag has to be cleared on an exception too, or later changes of the other members would
    // be ignored as echoes.
    try
    {
        Handle(paramId, value.GetFloat(), source);
    }
    catch (...)
    {
        mPropagating = false;
        mBusyParamId = 0;
        throw;
    }
    mPropagating = false;
    mBusyParamId = 0;
}

void ParamLinked::Handle(uint32_t paramId, float value, int32_t source)
{
    if (mController->IsPresetManagerLoading())
    {
        // The link's state is followed during a load, but the return below keeps it from copying
        // the first member's value over what the preset brings.
        if (paramId == mLinkParamId)
            mLinkActive = value > 0.0f;
        const bool isMaster = std::any_of(mParams.begin(), mParams.end(), [&](const LinkedParam& entry) {
            return entry.id == paramId && entry.master != 0;
        });
        if (!isMaster)
            return;
    }

    if (paramId == mLinkParamId)
    {
        const bool on = value > 0.0f;
        // Only a switch from off to on, or back, has an effect. A link moving from 0.4 to 0.9
        // stays on and copies nothing.
        if (on == mLinkActive)
            return;
        mLinkActive = on;
        if (!on)
            return;
        // Switching on brings the group together at the value of the first member listed,
        // whichever member was changed last.
        const float first = ReadFirstValue();
        for (const LinkedParam& entry : mParams)
            SetLinked(entry.id, first, source);
        return;
    }

    if (!mLinkActive)
        return;
    uint8_t reverse = 0;
    for (const LinkedParam& entry : mParams)
        if (entry.id == paramId)
            reverse = entry.reverse;
    // The value is mirrored only between members whose reverse flags differ. If a normal member
    // moves to 0.3, the reversed ones get 0.7 and the other normal ones 0.3; if a reversed member
    // moves to 0.7, the normal ones get 0.3.
    for (const LinkedParam& entry : mParams)
        if (entry.id != paramId)
            SetLinked(entry.id, entry.reverse != reverse ? 1.0f - value : value, source);
}

void ParamLinked::SetLinked(uint32_t paramId, float value, int32_t source)
{
    // Begin and end carry the same source number so that they pair up, while the value itself
    // keeps the source of the change that set it off.
    mController->BeginParamEdit(kSourceProgrammatic, paramId);
    mController->SetParamValue(source, paramId, ParamValue(value));
    mController->EndParamEdit(kSourceProgrammatic, paramId);
}

// Reads the first member by the route its id calls for: a float for VST ids, raw bytes for the
// others. Create guarantees that the list is not empty. If the bytes are missing or not the size
// of a float, the result is -1, outside the normalised range.
float ParamLinked::ReadFirstValue()
{
    const uint32_t firstId = mParams.front().id;
    if (IsVstParamId(firstId))
        return mController->GetParamValue(firstId);
    uint64_t size = 0;
    const void* data = nullptr;
    bool modified = false;
    mController->GetParamData(firstId, size, data, modified);
    float stored = -1.0f;
    if (size == sizeof stored && data != nullptr)
        std::memcpy(&stored, data, sizeof stored);
    return stored;
}
} // namespace WrapperLib
