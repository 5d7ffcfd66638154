// The cable manager's creation: counts, physics, parameters, slots and submenus.

#include "jucekelvoralib/src/widgets/cables/CableManager.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/StringUtils.h"
#include "basictools/XmlTools.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kManagerUnit = "jucekelvoralib/src/widgets/CableManager";

// Holds no state and asks the desktop afresh on each call, so one instance can serve every
// manager.
class SystemCablePointer : public ICablePointer
{
public:
    bool AnyButtonDown() const override
    {
        return juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown();
    }
    juce::Point<float> ScreenPosition() const override
    {
        return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    }
};

int64_t CableSteadyMillis()
{
    // The steady clock does not jump when the system time is changed; its values mean something
    // only as differences.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const XmlTools::Attribute* RequiredCableAttribute(const XmlTools::Node* node, const char* name)
{
    const XmlTools::Attribute* attribute = node->first_attribute(name);
    XmlTools::RequireAttribute(attribute, kManagerUnit, __LINE__, name, "");
    return attribute;
}

// A table size: 0 to kMaxJacks; text that is not a number gives 0.
int ReadCableCount(const XmlTools::Node* node, const char* name)
{
    const std::string text = RequiredCableAttribute(node, name)->value();
    long long value = 0;
    // On failure from_chars leaves value at 0, so an overflow shows only in the error code and not
    // in the number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // The sign is taken from the text because an overflowing negative also leaves 0:
    // "-99999999999999999999" is reported as negative, not as too big, while "-0" passes as 0.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative && (value < 0 || error == std::errc::result_out_of_range))
        throw CException(std::string("Cable Manager - ") + name + " must not be negative", kManagerUnit, __LINE__);
    // Checked while the value is still a long long, before the narrowing cast: "256" passes and
    // "257" throws.
    if (value > CableManager::kMaxJacks || error == std::errc::result_out_of_range)
        throw CException(std::string("attribute ") + name + " too big: " + text + " (max " +
                             std::to_string(CableManager::kMaxJacks) + ")",
                         kManagerUnit, __LINE__);
    return static_cast<int>(value);
}

void ReadCablePhysics(const XmlTools::Node* node, const char* name, double& field)
{
    const XmlTools::Attribute* attribute = node->first_attribute(name);
    // An absent attribute keeps the default of Physics, but one that is present and unreadable
    // sets the field to 0.
    if (attribute == nullptr)
        return;
    float value = 0;
    const char* text = attribute->value();
    std::from_chars(text, text + std::strlen(text), value);
    // The text is parsed as a float and then widened, so the double carries float precision: "0.1"
    // is stored as about 0.100000001.
    field = value;
}

Physics ReadCablePhysics(const XmlTools::Node* node)
{
    Physics physics;
    ReadCablePhysics(node, "gravity", physics.mGravity);
    ReadCablePhysics(node, "spring_damping", physics.mSpringDamping);
    ReadCablePhysics(node, "air_damping", physics.mAirDamping);
    ReadCablePhysics(node, "spring_strength", physics.mSpringStrength);
    ReadCablePhysics(node, "delta_time", physics.mTimeStep);
    ReadCablePhysics(node, "mass", physics.mMass);
    if (const XmlTools::Attribute* finger = node->first_attribute("finger_active"))
        physics.mFingerActive = XmlTools::GetBoolAttribute(finger, "cablemanager");
    ReadCablePhysics(node, "finger_size", physics.mFingerSize);
    ReadCablePhysics(node, "finger_strength", physics.mFingerStrength);
    ReadCablePhysics(node, "cable_tension", physics.mCableTension);
    return physics;
}

// The flat index of a submenu entry counts the entries of all submenus in order.
void SetCableEntryEnabled(std::vector<CableSubMenu>& menus, int index, bool enabled)
{
    if (index < 0)
        return;
    size_t rest = static_cast<size_t>(index);
    for (CableSubMenu& menu : menus)
    {
        // With submenus of 3 and 2 entries, index 4 fails here for the first menu, becomes 1, and
        // selects the second entry of the second menu. An index past the last entry changes
        // nothing.
        if (rest < menu.mEntries.size())
        {
            menu.mEntries[rest].second = enabled;
            return;
        }
        rest -= menu.mEntries.size();
    }
}

void SetCableMenuEnabled(std::vector<CableSubMenu>& menus, int index, bool enabled)
{
    if (index >= 0 && static_cast<size_t>(index) < menus.size())
        menus[static_cast<size_t>(index)].mEnabled = enabled;
}
} // namespace

ICablePointer& ICablePointer::System()
{
    // Built on the first call and kept until the program ends, so a manager can hold the plain
    // pointer.
    static SystemCablePointer pointer;
    return pointer;
}

// The current cable receives the address of the manager's own copy of the physics, not of the
// argument. mPhysics is declared before mCurrentCable and therefore outlives it; keep that order.
CableManager::CableManager(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& paramIds, int inputCount, int outputCount, int noneIndex,
                           const Physics& physics)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), IViewControlled(generator, paramIds, this),
      mInputCount(inputCount), mOutputCount(outputCount), mNoneIndex(noneIndex), mDraggedOutputIndex(noneIndex),
      mPhysics(physics), mCurrentCable("Current Cable", &mPhysics, 0, 0, 0, 0), mClock(&CableSteadyMillis),
      mPointer(&ICablePointer::System())
{
    // Negative coordinates put the finger outside the component, above and to the left of its
    // origin, until a real position is known.
    mPhysics.mFingerX = -40;
    mPhysics.mFingerY = -40;
    // addChildComponent does not make the child visible, so no loose cable shows before a drag.
    addChildComponent(mCurrentCable.GetStyle());
    mCurrentCable.SetPointerPressed(true);
    // Registers one slot that applies set to a menu list. The stored callback refers to the member
    // vector itself, so it sees submenus added later by ReadSubMenus; it also keeps the where
    // pointer, which must stay a string literal or something equally long-lived.
    const auto slot = [this](const char* where, std::vector<CableSubMenu>& menus, auto set) {
        RegisterSlot(where, e_void_int_int, SlotOf<e_void_int_int>([this, where, &menus, set](int index, int enabled) {
                         GuardGui(*this, where, [&] { set(menus, index, enabled != 0); });
                     }));
    };
    // The item slots count entries across all submenus and the submenu slots count whole submenus.
    // With submenus of 3 and 2 entries, index 1 is the second entry of the first menu for the
    // former and the entire second menu for the latter.
    slot("SetInputMenuItemEnabled", mInputSubMenus, &SetCableEntryEnabled);
    slot("SetInputSubMenuEnabled", mInputSubMenus, &SetCableMenuEnabled);
    slot("SetOutputMenuItemEnabled", mOutputSubMenus, &SetCableEntryEnabled);
    slot("SetOutputSubMenuEnabled", mOutputSubMenus, &SetCableMenuEnabled);
    // The true includes nested children; without it, movement over a jack would not wake the
    // animation.
    addMouseListener(&mWaker, true);
}

CableManager* CableManager::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const int inputCount = ReadCableCount(node, "nb-inputs");
    const int outputCount = ReadCableCount(node, "nb-outputs");
    const int noneIndex = std::atoi(RequiredCableAttribute(node, "none-index")->value());
    const Physics physics = ReadCablePhysics(node);
    // A single parameter arrives without a list; wrapping it in one lets the count checks below
    // treat both forms alike.
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;

    // Held by a unique_ptr until the end, so an exception from any later check destroys the
    // manager.
    auto manager =
        std::make_unique<CableManager>(name, shared.mBuilder, ids, inputCount, outputCount, noneIndex, physics);
    const size_t count = ids.size();
    const size_t inputs = static_cast<size_t>(inputCount);
    // With nb-inputs at 4, four ids are all cables, five make the last one the preset loading
    // parameter, and any other number throws.
    if (count == inputs + 1)
    {
        // The size test comes first: count is at least 1 here, so equal sizes guarantee that
        // back() has an element to read.
        if (params.mParamNames.size() != count || params.mParamNames.back() != "PresetLoading")
            throw CException("Cable Manager - If you define an additional parameter, it must be at the end, be "
                             "PresetLoading param and have the title PresetLoading",
                             kManagerUnit, __LINE__);
        manager->mPresetLoadingParamId = ids.back();
    }
    else if (count != inputs)
        throw CException("Cable Manager - The number of cable inputs does not match the number of parameters",
                         kManagerUnit, __LINE__);
    // Drops the extra id, so that position k in mParamIds is input k. The IViewControlled base was
    // given the full list, extra id included.
    manager->mParamIds.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(inputs));
    for (uint32_t id : manager->mParamIds)
        manager->CheckParamIsDiscrete(id);
    // Needs mParamIds filled, because its size bounds the entries; with an empty list every input
    // entry would be rejected.
    manager->ReadSubMenus(node, style, true);
    manager->ReadSubMenus(node, style, false);
    return manager.release();
}

void CableManager::ReadSubMenus(const XmlTools::Node* node, const XmlTools::Node* style, bool inputs)
{
    const char* const element = inputs ? "input-submenu" : "output-submenu";
    const char* const where = inputs ? "AddInputSubMenu" : "AddOutputSubMenu";
    // One controller's item count serves as the limit for all cable parameters. The max keeps a
    // negative count from wrapping to a huge size_t.
    const size_t items = static_cast<size_t>(std::max(0, GetParamController(kCurrentParamId)->GetItemCount()));
    const size_t cables = mParamIds.size();
    for (const XmlTools::Node* child = node->first_node(element); child != nullptr;
         child = child->next_sibling(element))
    {
        const XmlTools::Attribute* title = Utils::FindAttribute("title", child, style);
        const XmlTools::Attribute* order = Utils::FindAttribute("display-order", child, style);
        // A submenu without a title or an order, on itself or in the manager's style, is skipped
        // without an error.
        if (title == nullptr || order == nullptr)
            continue;
        const std::string text = order->value();
        const std::string prefix = "display-order " + text + " attribute on component " + getName().toStdString();
        std::vector<std::string> pieces;
        StringUtils::Split(text, pieces, "_", true);
        // Entries of an input menu are positions among the cable parameters and its length
        // is bounded by the outputs; an output menu the other way round.
        const size_t maxPieces = inputs ? items : cables;
        // With 4 cables and 6 items, an input menu holds up to 6 entries valued 0 to 3, and an
        // output menu up to 4 entries valued 0 to 5.
        const size_t maxValue = inputs ? cables : items;
        if (pieces.size() > maxPieces)
            throw CException(prefix + " not well formed (idxVstX_idxVstY_...)", where, __LINE__);
        CableSubMenu menu;
        menu.mTitle = title->value();
        for (size_t position = 0; position < pieces.size(); ++position)
        {
            const std::string& piece = pieces[position];
            int value = 0;
            // Leading digits count ("3a" is 3); a piece without any is malformed.
            if (std::from_chars(piece.data(), piece.data() + piece.size(), value).ec != std::errc())
                throw CException(prefix + " not well formed (idxVstX_idxVstY_...)", where, __LINE__);
            // from_chars accepts a minus sign; the cast turns -1 into 4294967295, so this one
            // comparison rejects negatives too, and the message shows the wrapped number.
            if (static_cast<unsigned>(value) >= maxValue)
                throw CException(prefix + " out of order for indexParam " +
                                     std::to_string(static_cast<unsigned>(value)),
                                 where, __LINE__);
            // The length check bounds an output menu by the cables alone. With 6 cables and 4
            // items, a fifth entry gets past it and is refused here at position 4.
            if (!inputs && position >= items)
                throw CException(prefix + " out of order for indexDisplay " + std::to_string(position), where,
                                 __LINE__);
            // Entries start enabled; the slots registered in the constructor can switch them
            // later.
            menu.mEntries.emplace_back(value, true);
        }
        (inputs ? mInputSubMenus : mOutputSubMenus).push_back(std::move(menu));
    }
}

} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The caller takes ownership of the returned component, and exceptions from Create pass through to
// it.
SmartComponent* CreateCableManager(const SWidgetArgs& args)
{
    return CableManager::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
