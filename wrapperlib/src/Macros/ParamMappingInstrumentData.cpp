// The readers of a destination holder: its destinations, their ranges and conditions, and
// the per-instrument rules (links, name aliases, display rules, bipolar names).

#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"

#include "wrapperlib/src/Macros/MappingXmlText.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/StringUtils.h"
#include "basictools/XmlTools.h"

#include <cmath>
#include <stdexcept>

namespace WrapperLib
{
using namespace MappingXml;

namespace
{
// One text for two outcomes: a rule-level "for" without its bounds is logged and skipped, while
// one inside a "dest" throws.
const char* const kBadForNode = "[XML] Mapping : For Node bad formed (from and to are mandatory)";

// Every "IDX2", then every "IDX", replaced by the loop's numbers.
std::string Substitute(std::string text, int64_t idx, int64_t idx2)
{
    // "IDX" is also the start of "IDX2", so the longer name has to go first. With idx 3 and idx2
    // 7, "P_IDX_IDX2" becomes "P_3_7"; in the other order it would end as "P_3_32". An index of -1
    // means there is none, and its replacement is left out.
    if (idx2 != -1)
        StringUtils::ReplaceAll(text, "IDX2", std::to_string(idx2));
    if (idx != -1)
        StringUtils::ReplaceAll(text, "IDX", std::to_string(idx));
    return text;
}

// An absent attribute leaves the field as it was, so the defaults of the structs (-1 for "no
// test") survive. A present one that is not a number throws from Float.
void StoreIfPresent(const Node* element, const char* name, float& field)
{
    if (const Attribute* attribute = Find(element, name))
        field = Float(attribute);
}

// The range of a rule-level "for"; false (after the log line) when it lacks "from" or "to":
// that "for" is skipped.
bool RuleLoopRange(const Node* loop, int64_t& from, int64_t& to)
{
    const Attribute* first = Find(loop, "from");
    const Attribute* last = Find(loop, "to");
    if (first == nullptr || last == nullptr)
    {
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ ", "LoadDefaultParams", " ] ", kBadForNode);
        return false;
    }
    // Only a missing bound is forgiven. A bound that is not a number, or a range that is too long,
    // still throws and ends the whole read.
    from = Integer(first);
    to = Integer(last);
    CheckRepetitions(from, to);
    return true;
}

// Each named child of each rule-level "for", with the loop's index as text.
template <class Read>
void ForEachInRuleLoops(const Node* holder, const char* childName, Read read)
{
    for (XmlTools::NamedChildIterator loop(holder, "for"), end; loop != end; ++loop)
    {
        int64_t from = 0;
        int64_t to = 0;
        if (!RuleLoopRange(loop.Get(), from, to))
            continue;
        // The index is the outer loop, so children A and B over 1 to 2 are read as A1, B1, A2, B2.
        for (int64_t i = from; i <= to; ++i)
            for (XmlTools::NamedChildIterator node(loop.Get(), childName), nodeEnd; node != nodeEnd; ++node)
                read(node.Get(), std::to_string(i));
    }
}

// All four attributes are needed. On false the rule is left untouched, since it is assigned only
// after the check, so a caller may reuse one object for several nodes.
bool ReadDisplayRule(const Node* node, DisplayRule& rule)
{
    const Attribute* param = Find(node, "param");
    const Attribute* displayName = Find(node, "display_name");
    const Attribute* condParam = Find(node, "cond_param");
    const Attribute* condValue = Find(node, "cond_discrete_value");
    if (param == nullptr || displayName == nullptr || condParam == nullptr || condValue == nullptr)
        return false;
    rule = DisplayRule{Text(param), Text(displayName), Text(condParam), static_cast<int32_t>(Integer(condValue))};
    return true;
}

// Adds the conditions of a "for" inside a destination, one set per index. The destination's range
// must already be read, because each condition starts from a copy of it.
void ReadConditionLoop(const Node* loop, Mapping& mapping)
{
    const Attribute* first = Find(loop, "from");
    const Attribute* last = Find(loop, "to");
    if (first == nullptr || last == nullptr)
        THROW_EXCEPTION(kBadForNode);
    const Attribute* idx2Formula = Find(loop, "idx2");
    const int64_t from = Integer(first);
    const int64_t to = Integer(last);
    CheckRepetitions(from, to);
    for (int64_t i = from; i <= to; ++i)
    {
        int64_t idx2 = -1;
        // The formula is evaluated again for each index, with IDX bound to it, and the result is
        // cut towards zero: 2.5 gives 2 and -0.5 gives 0. Without a formula idx2 stays -1 and
        // "IDX2" is not replaced as a name of its own.
        if (idx2Formula != nullptr)
            idx2 = static_cast<int64_t>(std::trunc(evaluate(Text(idx2Formula), {{"IDX", static_cast<double>(i)}})));
        for (XmlTools::NamedChildIterator child(loop, "condition"), end; child != end; ++child)
        {
            MappingCondition condition;
            // The condition inherits the destination's range, and its own attributes then replace
            // just the texts they name. Steps are different: they are appended to the inherited
            // ones.
            condition.mRange = mapping.mRange;
            if (ParamMappingInstrumentData::LoadMappingCondition(child.Get(), condition, i, idx2))
                mapping.mConditions.push_back(std::move(condition));
        }
    }
}

Mapping ReadDestination(const Node* dest)
{
    Mapping mapping;
    mapping.mName = Text(Require(dest, "name", __FILE__, __LINE__));
    if (const Attribute* selectable = Find(dest, "selectable"))
        mapping.mSelectable = XmlTools::GetBoolAttribute(selectable, "selectable");
    mapping.mDisplayName = Text(dest, "display_name");
    // Read before any condition, since the nested conditions below copy this range as their
    // starting point.
    ParamMappingInstrumentData::LoadMappingRange(dest, mapping.mRange);

    // The "dest" element can carry a condition in its own attributes. Its range is not seeded from
    // the mapping: LoadMappingCondition reads the same element again, so with a seed 3 steps would
    // be appended to the same 3 and become 6.
    MappingCondition own;
    if (ParamMappingInstrumentData::LoadMappingCondition(dest, own, -1, -1))
        mapping.mConditions.push_back(std::move(own));
    // The children are walked in document order instead of by name, so that single conditions and
    // those from a "for" stay in the order of the file. The element's own condition, if it has
    // one, comes before them.
    for (const Node* child = dest->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name(child->name(), child->name_size());
        if (name == "condition")
        {
            MappingCondition condition;
            condition.mRange = mapping.mRange;
            if (ParamMappingInstrumentData::LoadMappingCondition(child, condition, -1, -1))
                mapping.mConditions.push_back(std::move(condition));
        }
        else if (name == "for")
            ReadConditionLoop(child, mapping);
    }
    for (XmlTools::NamedChildIterator layout(dest, "layout"), end; layout != end; ++layout)
    {
        MappingLayout entry;
        entry.mName = Text(Require(layout.Get(), "name", __FILE__, __LINE__));
        entry.mParam = Text(Require(layout.Get(), "param", __FILE__, __LINE__));
        mapping.mLayouts.push_back(std::move(entry));
    }
    return mapping;
}

void ReadLinks(const Node* holder, ParamMappingInstrumentData& data)
{
    // Each rule reader empties its list first, so reading a holder again into the same data
    // replaces the rules and does not add to them.
    data.mLinks.clear();
    for (XmlTools::NamedChildIterator node(holder, "link"), end; node != end; ++node)
    {
        const Attribute* name = Find(node.Get(), "name");
        const Attribute* linked = Find(node.Get(), "linked_param");
        const Attribute* value = Find(node.Get(), "linked_value");
        // A link that lacks one of its three basic attributes is dropped without a message; the
        // links after it are still read.
        if (name == nullptr || linked == nullptr || value == nullptr)
            continue;
        ParamLink link;
        link.mName = Text(name);
        link.mLinkedParam = Text(linked);
        link.mLinkedValue = Float(value);
        StoreIfPresent(node.Get(), "linked_if_value", link.mLinkedIfValue);
        const Attribute* linked2 = Find(node.Get(), "linked_param2");
        const Attribute* value2 = Find(node.Get(), "linked_value2");
        // The second target counts only as a pair. With just one of the two attributes,
        // mLinkedParam2 stays empty and mLinkedValue2 keeps its default of 1.
        if (linked2 != nullptr && value2 != nullptr)
        {
            link.mLinkedParam2 = Text(linked2);
            link.mLinkedValue2 = Float(value2);
            StoreIfPresent(node.Get(), "linked_if_value2", link.mLinkedIfValue2);
        }
        data.mLinks.push_back(std::move(link));
    }
}

void ReadNameAliases(const Node* holder, ParamMappingInstrumentData& data)
{
    data.mNameAliases.clear();
    for (XmlTools::NamedChildIterator node(holder, "names"), end; node != end; ++node)
    {
        const Attribute* name = Find(node.Get(), "name");
        const Attribute* display = Find(node.Get(), "display_param_name");
        if (name != nullptr && display != nullptr)
            data.mNameAliases.push_back({Text(name), Text(display)});
    }
}

// Builds the list in three passes: the direct "display" children, those inside rule-level "for"
// nodes, and last the names that the destinations and their conditions bring along. It therefore
// needs the mappings fully read, with the indices in their conditions already replaced.
void ReadDisplayRules(const Node* holder, const std::vector<Mapping>& mappings, ParamMappingInstrumentData& data)
{
    data.mDisplayRules.clear();
    DisplayRule rule;
    for (XmlTools::NamedChildIterator node(holder, "display"), end; node != end; ++node)
        if (ReadDisplayRule(node.Get(), rule))
            data.mDisplayRules.push_back(rule);
    ForEachInRuleLoops(holder, "display", [&data](const Node* node, const std::string& index) {
        DisplayRule looped;
        if (!ReadDisplayRule(node, looped))
            return;
        StringUtils::ReplaceAll(looped.mParam, "IDX", index);
        StringUtils::ReplaceAll(looped.mCondParam, "IDX", index);
        data.mDisplayRules.push_back(std::move(looped));
    });
    for (const Mapping& mapping : mappings)
    {
        for (const MappingCondition& condition : mapping.mConditions)
        {
            // The derived rules have an empty condition parameter, which makes them apply always.
            // Both outcomes of a condition get one, since either parameter may become the
            // destination.
            if (!condition.mParam.empty() && !condition.mDisplayName.empty())
                data.mDisplayRules.push_back({condition.mParam, condition.mDisplayName, "", -1});
            if (!condition.mElseParam.empty() && !condition.mElseDisplayName.empty())
                data.mDisplayRules.push_back({condition.mElseParam, condition.mElseDisplayName, "", -1});
        }
        if (!mapping.mName.empty() && !mapping.mDisplayName.empty())
            data.mDisplayRules.push_back({mapping.mName, mapping.mDisplayName, "", -1});
    }
}

void ReadBipolarNames(const Node* holder, ParamMappingInstrumentData& data)
{
    data.mBipolarParams.clear();
    for (XmlTools::NamedChildIterator node(holder, "bipolar"), end; node != end; ++node)
        if (const Attribute* name = Find(node.Get(), "name"))
            data.mBipolarParams.push_back(Text(name));
    // The looped names follow the direct ones. A node "Pan_IDX" in a "for" from 1 to 3 adds
    // "Pan_1", "Pan_2" and "Pan_3".
    ForEachInRuleLoops(holder, "bipolar", [&data](const Node* node, const std::string& index) {
        const Attribute* name = Find(node, "name");
        if (name == nullptr)
            return;
        std::string text = Text(name);
        StringUtils::ReplaceAll(text, "IDX", index);
        data.mBipolarParams.push_back(std::move(text));
    });
}
} // namespace

std::string MappingInstrumentName(uint32_t id)
{
    return JuceKelvoraLib::GetInstrumentName(id);
}

// Overwrites the range texts the element has and leaves the others, which is what lets a condition
// inherit from its destination. The texts are stored as they are; nothing here checks that they
// can be evaluated.
size_t ParamMappingInstrumentData::LoadMappingRange(const Node* element, MappingRange& range)
{
    const std::pair<const char*, std::string*> fields[] = {
        {"min", &range.mMin},         {"max", &range.mMax},         {"env_ymin", &range.mEnvYMin},
        {"env_xmid", &range.mEnvXMid}, {"env_ymid", &range.mEnvYMid}, {"env_ymax", &range.mEnvYMax}};
    for (const auto& field : fields)
        if (const Attribute* attribute = Find(element, field.first))
            *field.second = Text(attribute);
    // Steps are numbered from 1 without gaps, and the first missing number ends the list: with
    // env_step1, env_step2 and env_step4, two steps are read.
    for (size_t n = 1;; ++n)
    {
        const std::string name = "env_step" + std::to_string(n);
        const Attribute* step = Find(element, name.c_str());
        if (step == nullptr)
            break;
        range.mEnvSteps.push_back(Text(step));
        // Checked as the steps come, so that a long list is refused without being read.
        if (range.mEnvSteps.size() > kMaxEnvelopeSteps)
            break;
    }
    // The limit counts inherited steps as well: a destination with 20 steps and a condition with
    // 12 of its own make 32 and throw, while 31 still pass.
    if (range.mEnvSteps.size() > kMaxEnvelopeSteps)
        THROW_EXCEPTION("Does not support more than 31 steps (e.g 32 points) on envelopes - you must modify both "
                        "gui-macro.xml and macro-internal-params.xml");
    return range.mEnvSteps.size();
}

// Fills the condition and returns true, or returns false when the element holds no usable one. On
// false mIf and mParam may already be written, so the caller has to discard the object.
bool ParamMappingInstrumentData::LoadMappingCondition(const Node* element, MappingCondition& condition, int64_t idx,
                                                      int64_t idx2)
{
    const Attribute* tested = Find(element, "if");
    const Attribute* param = Find(element, "param");
    if (tested == nullptr || param == nullptr)
        return false;
    condition.mIf = Substitute(Text(tested), idx, idx2);
    condition.mParam = Substitute(Text(param), idx, idx2);

    // The order of this table is the priority of the tests. The first attribute found is the only
    // one stored, so an element with both "discrete_value" and "value" is tested on
    // "discrete_value" alone. Both arrays must keep the same order, because the index found in one
    // selects the field in the other.
    const char* const firstTests[] = {"discrete_value", "not_discrete_value", "value", "greater_than", "less_than"};
    float* const firstFields[] = {&condition.mDiscreteValue, &condition.mNotDiscreteValue, &condition.mValue,
                                  &condition.mGreaterThan, &condition.mLessThan};
    const Attribute* firstTest = nullptr;
    size_t firstIndex = 0;
    for (size_t i = 0; i < 5 && firstTest == nullptr; ++i)
        if ((firstTest = Find(element, firstTests[i])) != nullptr)
            firstIndex = i;
    const bool sampleActive = Find(element, "sample_active") != nullptr;
    // A condition needs a test, except when "if" is the literal text "1", which is accepted
    // without one.
    if (firstTest == nullptr && !sampleActive && condition.mIf != "1")
        return false;
    // "sample_active" counts only when no numeric test was found, and by its presence: its value
    // is not read.
    if (firstTest != nullptr)
        *firstFields[firstIndex] = Float(firstTest);
    else if (sampleActive)
        condition.mSampleActive = true;

    condition.mDisplayName = Text(element, "display_name");
    // Unlike the first test, where one attribute wins, every "and_" attribute present is stored.
    // The "and2_" group is nested here, so an "and2_if" without an "and_if" is ignored.
    if (const Attribute* andIf = Find(element, "and_if"))
    {
        condition.mAndIf = Substitute(Text(andIf), idx, idx2);
        StoreIfPresent(element, "and_discrete_value", condition.mAndDiscreteValue);
        StoreIfPresent(element, "and_not_discrete_value", condition.mAndNotDiscreteValue);
        StoreIfPresent(element, "and_value", condition.mAndValue);
        StoreIfPresent(element, "and_not_value", condition.mAndNotValue);
        StoreIfPresent(element, "and_greater_than", condition.mAndGreaterThan);
        StoreIfPresent(element, "and_less_than", condition.mAndLessThan);
        if (const Attribute* and2If = Find(element, "and2_if"))
        {
            condition.mAnd2If = Substitute(Text(and2If), idx, idx2);
            StoreIfPresent(element, "and2_discrete_value", condition.mAnd2DiscreteValue);
            StoreIfPresent(element, "and2_not_discrete_value", condition.mAnd2NotDiscreteValue);
            StoreIfPresent(element, "and2_value", condition.mAnd2Value);
            StoreIfPresent(element, "and2_not_value", condition.mAnd2NotValue);
        }
    }
    // An absent "else_param" gives an empty text, meaning no other destination. The main display
    // name is reused for the else branch only when there is an else parameter to carry it.
    condition.mElseParam = Substitute(Text(element, "else_param"), idx, idx2);
    if (const Attribute* elseName = Find(element, "else_display_name"))
        condition.mElseDisplayName = Text(elseName);
    else if (!condition.mDisplayName.empty() && !condition.mElseParam.empty())
        condition.mElseDisplayName = condition.mDisplayName;
    LoadMappingRange(element, condition.mRange);
    return true;
}

// Reads the destinations, checks their order, then reads the four rule lists. A format error in
// the first two stages throws before data is touched, but the mappings have by then been cleared
// or partly filled.
bool ParamMappingInstrumentData::LoadDefaultParams(const Node* holder, std::vector<Mapping>& mappings,
                                                   ParamMappingInstrumentData& data)
{
    mappings.clear();
    for (XmlTools::NamedChildIterator dest(holder, "dest"), end; dest != end; ++dest)
        mappings.push_back(ReadDestination(dest.Get()));

    // Destinations with envelope steps must come before the named ones without. Steps, steps, none
    // is accepted; none, steps throws. An unnamed destination without steps is not counted as
    // continuous, so it may stand anywhere. Steps that only a condition has are not looked at.
    bool continuousSeen = false;
    for (const Mapping& mapping : mappings)
    {
        const bool discrete = !mapping.mRange.mEnvSteps.empty();
        if (discrete && continuousSeen)
            THROW_EXCEPTION("[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping");
        if (!discrete && !mapping.mName.empty())
            continuousSeen = true;
    }

    ReadLinks(holder, data);
    ReadNameAliases(holder, data);
    ReadDisplayRules(holder, mappings, data);
    ReadBipolarNames(holder, data);
    // The rules have been replaced even when this is false; the result tells only whether a
    // destination was found.
    return !mappings.empty();
}

bool ParamMappingInstrumentData::LoadDefaultMappingMacros(
    const Node* element, std::array<std::vector<DefaultMappingMacro>, kMappingInstrumentCount>& lists,
    std::array<ParamMappingInstrumentData, kMappingInstrumentCount>& data, uint32_t id)
{
    // Both lookups are checked and come before the clear, so an id out of range throws with the
    // stores unchanged.
    std::vector<DefaultMappingMacro>& macros = lists.at(id);
    ParamMappingInstrumentData& rules = data.at(id);
    macros.clear();
    for (XmlTools::NamedChildIterator node(element, "macro"), end; node != end; ++node)
    {
        // The macro is filled in place. The reference holds only until the next emplace_back,
        // which may move the vector's elements, so it is taken afresh in each pass.
        macros.emplace_back();
        DefaultMappingMacro& macro = macros.back();
        macro.mName = Text(node.Get(), "name");
        macro.mDisplayParamName = Text(node.Get(), "display_param_name");
        // The first macro without a destination ends the read. The macros before it and this one,
        // with no mappings, stay in the list. An element with no "macro" child at all gives an
        // empty list and true.
        if (!LoadDefaultParams(node.Get(), macro.mMappings, rules))
        {
            CLog::Instance()->Log("parameters", CLog::kError, "[XML] Mapping : instrument ", MappingInstrumentName(id),
                                  " not found.");
            return false;
        }
    }
    return true;
}
} // namespace WrapperLib
