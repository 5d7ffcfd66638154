// Building a signal dispatcher: its element, its children, the checks of its kind and the
// slots the kind registers.

#include "jucekelvoralib/src/actions/dispatchers/SignalDispatcher.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/StringUtils.h"

#include <cmath>
#include <limits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
// Negative on purpose of range: ToIndex accepts digits alone, so a parsed index is at least 0 and
// cannot be mistaken for this mark.
constexpr int64_t kSkipArgument = -1;

bool IsDigits(const std::string& text)
{
    // Without this test an empty text would pass the loop and be read as the number 0.
    if (text.empty())
        return false;
    for (char each : text)
        if (each < '0' || each > '9')
            return false;
    return true;
}

// Digits only, within the int range; leading zeros are fine ("007").
bool ToIndex(const std::string& text, int64_t& out)
{
    if (!IsDigits(text))
        return false;
    int64_t value = 0;
    for (char each : text)
    {
        value = value * 10 + (each - '0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        // For "2147483648" the first nine digits give 214748364, the tenth gives 2147483648, and
        // that is refused. On failure out keeps its old value.
        if (value > std::numeric_limits<int32_t>::max())
            return false;
    }
    out = value;
    return true;
}

// A callable of the signature that takes its arguments and does nothing.
void SetNoOpSlot(SignalSlotEntry& entry, FunctionType type)
{
    entry.type = type;
    // VisitFunctionType supplies the signature as a compile-time constant, so the stored callable
    // has the exact slot type that belongs to entry.type, and one generic lambda serves all
    // signatures.
    VisitFunctionType(type, [&](auto kind) { entry.object = SlotOf<decltype(kind)::value>([](const auto&...) {}); });
}
} // namespace

// Reads the attributes, adds the children in order, and checks the kind last, since the rules on
// child count and slot types need the whole list. Targets are looked up at once, so a component or
// action must already be in the shared tables. The unique pointer destroys the half-built
// dispatcher when a step throws.
SignalDispatcher* SignalDispatcher::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    const XmlTools::Attribute* kind = Own(element, "slot_transfered");
    XmlTools::RequireAttribute(kind, __FILE__, __LINE__, "slot_transfered", "");
    const std::string title = ResolveConstant(name, shared.mStringConstants);

    int32_t count = 0;
    if (const XmlTools::Attribute* countAttribute = Own(element, "nb-generated-slots"))
    {
        const std::string text = ValueOf(countAttribute);
        // The attribute is an expression, cut to a whole number towards zero: 3.9 gives 3, and
        // 4096.9 gives 4096 and still passes. The negated range test also refuses a NaN, for which
        // both comparisons are false.
        const double value = std::trunc(evaluate(text, shared.mConstants));
        // Refused rather than wrapped: a negative count would generate four billion slots.
        if (!(value >= 0 && value <= kMaxGeneratedSlots))
            throw CException("SignalDispatcher " + title + ": \"nb-generated-slots\" " + text +
                                 " is outside 0 .. " + std::to_string(kMaxGeneratedSlots),
                             __FILE__, __LINE__);
        count = static_cast<int32_t>(value);
    }

    // Stays empty without the attribute; the later checks use emptiness to tell whether arguments
    // were given.
    std::vector<std::string> arguments;
    if (const XmlTools::Attribute* argumentsAttribute = Own(element, "arguments"))
        StringUtils::Split(ValueOf(argumentsAttribute), arguments, ",", true);

    auto dispatcher = std::make_unique<SignalDispatcher>(title, ValueOf(kind), count, arguments);
    UIBuilderUtils::ForEachChild(
        element, shared,
        [&](const XmlTools::Node* child) {
            const std::string childName = LayoutXml::NameOf(child);
            if (childName != "target")
                throw CException("[SIGNAL DISPATCHER] Unknown node " + childName, __FILE__, __LINE__);
            // There are three forms of child: one with a title is a real target, one without any
            // attribute is a placeholder, and one with attributes but no title is an error. In the
            // sequence A, placeholder, C, the target C keeps index 2.
            if (const XmlTools::Attribute* targetTitle = Own(child, "title"))
            {
                const std::string targetName = ResolveConstant(ValueOf(targetTitle), shared.mStringConstants);
                Slots* target = nullptr;
                const auto component = shared.mComponents.find(targetName);
                // Components come first: an action of the same title is considered only when there
                // is no component, or a null one.
                if (component != shared.mComponents.end() && component->second != nullptr)
                {
                    target = component->second;
                }
                else
                {
                    const auto action = shared.mActions.find(targetName);
                    if (action == shared.mActions.end())
                        throw CException("The SignalDispatcher target component " + targetName +
                                             " has not been found.",
                                         __FILE__, __LINE__);
                    // An action is a listener and need not offer slots, so the cast can fail; a
                    // null action ends in the same error.
                    target = dynamic_cast<Slots*>(action->second);
                    if (target == nullptr)
                        throw CException("The SignalDispatcher target component " + targetName + " has no slots.",
                                         __FILE__, __LINE__);
                }
                const XmlTools::Attribute* slot = Own(child, "slot");
                XmlTools::RequireAttribute(slot, __FILE__, __LINE__, "slot", "");
                dispatcher->AddChildTarget(target, targetName,
                                           ResolveConstant(ValueOf(slot), shared.mStringConstants));
            }
            else if (child->first_attribute() != nullptr)
            {
                throw CException("SignalDispatcher : a child with no title can't have any attributes", __FILE__,
                                 __LINE__);
            }
            else
            {
                dispatcher->AddChildTarget(nullptr, std::string(), std::string());
            }
        },
        0);
    dispatcher->CheckAndRecordSlots();
    return dispatcher.release();
}

// Stores the settings without checking them. No slot is registered until CheckAndRecordSlots has
// run.
SignalDispatcher::SignalDispatcher(const std::string& name, const std::string& slotKind, int32_t generatedSlotCount,
                                   const std::vector<std::string>& arguments)
    : ISmartComponentListener(name), mSlotKind(slotKind), mGeneratedSlotCount(generatedSlotCount),
      mArguments(arguments)
{
}

// The slot name is parked in mSlot until ResolveChildSlots replaces the entry with the target's
// own. The child's place in the list is its index.
void SignalDispatcher::AddChildTarget(Slots* target, const std::string& targetName, const std::string& slotName)
{
    ChildTarget child;
    child.mTarget = target;
    child.mTargetName = targetName;
    child.mSlot.name = slotName;
    mChildren.push_back(std::move(child));
}

void SignalDispatcher::onSmartComponentDeleted(SmartComponent* component)
{
    // The children hold copies of the targets' callables, which no disconnection reaches.
    const Slots* gone = component;
    // Every match is marked, as one component may serve several children. Entries are flagged and
    // not erased, so the indices of the others stay as configured. The pointers are compared as
    // Slots pointers and not dereferenced.
    for (ChildTarget& child : mChildren)
        if (child.mTarget == gone)
            child.mGone = true;
}

void SignalDispatcher::CheckNoArguments() const
{
    if (!mArguments.empty())
        throw CException("SignalDispatcher " + mListenerName + ": \"arguments\" are useless for slot " + mSlotKind,
                         __FILE__, __LINE__);
}

// Besides checking, this fills the table that maps an incoming index to the one passed on. "2,_,0"
// becomes 2, kSkipArgument, 0, so index 0 turns into 2 and index 1 calls nothing. "-3" is refused
// because of its sign.
void SignalDispatcher::CheckArguments()
{
    if (mArguments.empty())
        throw CException("SignalDispatcher " + mListenerName + ": must have an \"arguments\" attribute for slot " +
                             mSlotKind,
                         __FILE__, __LINE__);
    // Starts from an empty table so that positions match those in mArguments.
    mMappedArguments.clear();
    for (const std::string& argument : mArguments)
    {
        // The preset value stands for "_": the test below then stops before ToIndex and leaves it
        // unchanged.
        int64_t mapped = kSkipArgument;
        // Converted here, not at call time: a number beyond the int range is a layout error,
        // not an exception out of a slot.
        if (argument != "_" && !ToIndex(argument, mapped))
            throw CException("SignalDispatcher " + mListenerName + ": bad argument \"" + argument + "\"  for " +
                                 mSlotKind + ". Expected integer or \"_\".",
                             __FILE__, __LINE__);
        mMappedArguments.push_back(mapped);
    }
}

// Both bounds are inclusive. The pair 0 and 1 makes the child optional, and with 1 and 1 the first
// test reports a missing child and a surplus one with the same message.
void SignalDispatcher::CheckChildCount(size_t minimum, size_t maximum) const
{
    const size_t count = mChildren.size();
    if (minimum == 1 && maximum == 1 && count != 1)
        throw CException("The SignalDispatcher " + mListenerName + " must have exactly one child for slot " +
                             mSlotKind,
                         __FILE__, __LINE__);
    if (count > maximum)
        throw CException("The SignalDispatcher " + mListenerName + " cannot have more than one child for slot " +
                             mSlotKind,
                         __FILE__, __LINE__);
    if (count < minimum)
        throw CException("The SignalDispatcher " + mListenerName + " must have at least one child for slot " +
                             mSlotKind,
                         __FILE__, __LINE__);
}

// A count of zero and an absent attribute look the same here, since Create leaves the count at 0
// without the attribute. An explicit 0 is therefore refused where a count is required and accepted
// where it is not used.
void SignalDispatcher::CheckGeneratedCount(bool required) const
{
    if (required && mGeneratedSlotCount == 0)
        throw CException("SignalDispatcher " + mListenerName + ": slot " + mSlotKind +
                             " requires a 'nb-generated-slots' attribute",
                         __FILE__, __LINE__);
    if (!required && mGeneratedSlotCount != 0)
        throw CException("SignalDispatcher " + mListenerName + ": slot " + mSlotKind +
                             " doesn't use 'nb-generated-slots' attribute.",
                         __FILE__, __LINE__);
}

// Fills each child's entry with the callable of its target. The signature text serves the error
// message alone; the type decides.
void SignalDispatcher::ResolveChildSlots(FunctionType type, const char* signature)
{
    for (ChildTarget& child : mChildren)
    {
        if (child.mTarget == nullptr)
        {
            // A placeholder gets a callable of the same type as the real children, so the whole
            // list has one signature after this loop.
            SetNoOpSlot(child.mSlot, type);
            continue;
        }
        // Copied because GetSlot receives the entry that holds this name as its output, while the
        // name is still needed for the error message.
        const std::string slotName = child.mSlot.name;
        if (!child.mTarget->GetSlot(slotName, child.mSlot))
            throw CException("The SignalDispatcher " + mListenerName + " cannot connect to unknown slot " + slotName +
                                 " for component " + child.mTargetName,
                             __FILE__, __LINE__);
        // The type must match exactly; no argument is converted or dropped to make a slot fit. A
        // void(int) slot is refused where void(void) is expected.
        if (child.mSlot.type != type)
            throw CException("The SignalDispatcher " + mListenerName + " should connect to a slot " + signature +
                                 " for component " + child.mTargetName,
                             __FILE__, __LINE__);
    }
}

// The cast gives null for placeholders and for actions that are not components, so those are not
// watched. For the others, onSmartComponentDeleted marks the child when its component goes.
void SignalDispatcher::WatchComponentTargets()
{
    for (ChildTarget& child : mChildren)
        if (auto* component = dynamic_cast<SmartComponent*>(child.mTarget))
            component->AddListener(this);
}

// Chooses the rules by the kind's name. Each branch makes its checks and resolves the children
// before RecordKindSlots runs, so a configuration error leaves no slot registered and no target
// listened to. The kinds in the table share one treatment; the rest differ in child count,
// arguments or generated slots.
void SignalDispatcher::CheckAndRecordSlots()
{
    constexpr size_t kAny = std::numeric_limits<size_t>::max();
    const std::string& kind = mSlotKind;
    struct SForwardRule
    {
        const char* mKind;
        FunctionType mChildType;
        const char* mSignature;
    };
    // These kinds pass their values on unchanged, so a child needs the signature named here. The
    // number of children is not limited, and the generated slot count is not checked. A new row
    // also needs a name that RecordKindSlots can sort.
    static const SForwardRule kForwardRules[] = {
        {"TransfertVoidToChildren", e_void_void, "void(void)"},
        {"TransfertIntToChildren", e_void_int, "void(int)"},
        {"TransfertStringToChildren", e_void_string, "void(string)"},
        {"SignalAllVoid", e_void_void, "void(void)"},
        {"SignalAllInt", e_void_int, "void(int)"},
        {"SignalAllString", e_void_string, "void(string)"},
        {"SignalAllDoubleDouble", e_void_double_double, "void(double, double)"},
        {"SignalAllDouble", e_void_double, "void(double)"},
    };
    for (const SForwardRule& rule : kForwardRules)
        if (kind == rule.mKind)
        {
            CheckNoArguments();
            ResolveChildSlots(rule.mChildType, rule.mSignature);
            RecordKindSlots();
            return;
        }

    // The child gets the incoming value followed by an index, so its signature is one int longer
    // than the call: a string call needs a void(string,int) child. Having no child is allowed.
    if (kind == "Void_AddIdx" || kind == "String_AddIdx" || kind == "Double_AddIdx")
    {
        CheckNoArguments();
        CheckChildCount(0, 1);
        if (kind == "Void_AddIdx")
            ResolveChildSlots(e_void_int, "void(int)");
        else if (kind == "String_AddIdx")
            ResolveChildSlots(e_void_string_int, "void(string,int)");
        else
            ResolveChildSlots(e_void_double_int, "void(double,int)");
    }
    else if (kind == "And" || kind == "AndVoid" || kind == "Or" || kind == "OrVoid")
    {
        CheckNoArguments();
        if (kind == "And" || kind == "Or")
            ResolveChildSlots(e_void_int, "void(int)");
        else
            ResolveChildSlots(e_void_void, "void(void)");
        // Each generated slot is one input of the combination, so zero inputs are refused, as is a
        // combination with no child to tell.
        CheckGeneratedCount(true);
        CheckChildCount(1, kAny);
    }
    else if (kind == "ReindexVoid" || kind == "ReindexInt1" || kind == "ReindexInt2" || kind == "ReindexString")
    {
        // At most one child, which receives the mapped index as an int, after the string for
        // ReindexString. ReindexInt1 and ReindexInt2 both need a void(int,int) child.
        CheckChildCount(0, 1);
        CheckArguments();
        if (kind == "ReindexVoid")
            ResolveChildSlots(e_void_int, "void(int)");
        else if (kind == "ReindexString")
            ResolveChildSlots(e_void_string_int, "void(string,int)");
        else
            ResolveChildSlots(e_void_int_int, "void(int,int)");
    }
    else if (kind == "DropInt" || kind == "DropIntInt" || kind == "DropString")
    {
        // The values of the call are dropped, so the single child must take none, and there is no
        // use for generated slots.
        CheckNoArguments();
        CheckChildCount(1, 1);
        ResolveChildSlots(e_void_void, "void()");
        CheckGeneratedCount(false);
    }
    else if (kind == "DropStringInt")
    {
        ResolveChildSlots(e_void_void, "void()");
        CheckGeneratedCount(false);
    }
    else
    {
        // RecordKindSlots treats an unmatched name as one of the Drop kinds, so unknown names have
        // to be stopped here.
        throw CException("The SignalDispatcher " + mListenerName + " cannot handle slot " + kind, __FILE__, __LINE__);
    }
    RecordKindSlots();
}

// Must follow the checks, as it sorts kinds by parts of their names and relies on them being
// known. A search result of 0 from rfind with position 0 means "starts with", while "_AddIdx" may
// stand anywhere: "String_AddIdx" goes to the indexed slots, "SignalAllString" to the second
// branch.
void SignalDispatcher::RecordKindSlots()
{
    const std::string& kind = mSlotKind;
    if (kind.rfind("Transfert", 0) == 0 || kind.find("_AddIdx") != std::string::npos)
        RecordIndexedSlots();
    else if (kind.rfind("SignalAll", 0) == 0)
        RecordSignalAllSlots();
    else if (kind == "And" || kind == "AndVoid")
        RecordLogicSlots("And", true);
    else if (kind == "Or" || kind == "OrVoid")
        RecordLogicSlots("Or", false);
    else if (kind.rfind("Reindex", 0) == 0)
        RecordReindexSlots();
    else
        RecordDropSlots();
    // Comes last, after the slots are recorded, so the targets get this listener only once the
    // dispatcher is fully set up.
    WatchComponentTargets();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The factory form of Create: args.mShared is dereferenced and must not be null, and the caller
// takes ownership of the returned listener.
ISmartComponentListener* CreateSignalDispatcher(const SActionArgs& args)
{
    return SignalDispatcher::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
