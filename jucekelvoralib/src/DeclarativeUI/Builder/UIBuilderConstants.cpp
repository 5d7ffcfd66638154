/*
 * Fills the shared tables of numeric, colour and string constants from a constants node, in
 * document order, so an entry can use those declared before it. A reset pass first seeds some
 * numbers from the builder's own state; included files come back in through
 * ReadConstantsAndResolutionsFile without a reset and add to the same tables. A value is either
 * written in the entry or, for numbers and strings, picked by the current item of a parameter. The
 * string names __SKIN__ and __SIZE__ set shared state instead of entering a table. Malformed
 * entries throw, while an element of unknown type ends the pass with a false answer.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
using namespace LayoutXml;

// Compares the new name with each key of one table only, so a numeric and a string constant are
// not checked against each other. With SIZE in the table, SIZE_MAX is refused, and the other way
// round.
template <class Table>
void CheckConflicts(const Table& table, const std::string& name, const char* message)
{
    for (const auto& existing : table)
        if (Overlaps(existing.first, name))
            THROW_EXCEPTION(message + name + " vs " + existing.first + " ");
}

// Only the exact text "1" turns the skip on. Callers ask before they read the value, so a skipped
// entry's value is neither evaluated nor required.
bool SkipExisting(const XmlTools::Node* element, bool exists)
{
    const XmlTools::Attribute* ignore = Own(element, "ignore-if-exists");
    return exists && ignore != nullptr && ValueOf(ignore) == "1";
}

// Returns the text as written; the caller evaluates it as a number, or resolves it as a colour or
// a string.
std::string RequiredValue(const XmlTools::Node* element)
{
    const XmlTools::Attribute* value = Own(element, "value");
    XmlTools::RequireAttribute(value, __FILE__, __LINE__, "value", "");
    return ValueOf(value);
}

// The "val" texts of a bound constant's children, one per step of its parameter.
std::vector<std::string> StepValues(const XmlTools::Node* element, const SShared& shared)
{
    std::vector<std::string> values;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Whitespace text and XML comments must not count as steps, since the number of values is
        // compared with the parameter's item count.
        if (child->type() != rapidxml::node_element)
            continue;
        // The style is looked up for each child, so a step can get its val through a predefined
        // style.
        const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
            Own(child, "predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
        const XmlTools::Attribute* value = UIBuilderUtils::FindAttribute("val", child, style);
        XmlTools::RequireAttribute(value, __FILE__, __LINE__, "val", "");
        values.push_back(ValueOf(value));
    }
    return values;
}

constexpr const char* kConflict = "Conflict in constant names (one is a substring of the other): ";
constexpr const char* kColourConflict = "Conflict in color constant names (one is a substring of the other): ";
} // namespace

uint32_t UIBuilder::ReadConstantParamId(const XmlTools::Node* element, const std::string& constantName)
{
    return ParametersAttributes::ReadParamAttribute(element, constantName, Own(element, "param"), mShared).mParamId;
}

// Gives the caller ownership of a controller that is never null, so callers use it without a test
// of their own.
std::unique_ptr<IParameterController> UIBuilder::CreateConstantController(uint32_t id, const std::string& constantName)
{
    std::unique_ptr<IParameterController> controller(CreateParameterController(id, nullptr, nullptr));
    if (controller == nullptr)
        THROW_EXCEPTION("Constant " + constantName + ": no parameter controller for param id " + std::to_string(id));
    return controller;
}

// Picks the text whose position matches the parameter's current item: with children 10, 20 and 30
// and item index 1 the result is "20". It is returned unevaluated, and read once, at build time.
std::string UIBuilder::ReadBoundConstantValue(const XmlTools::Node* element, const std::string& constantName)
{
    const std::unique_ptr<IParameterController> controller =
        CreateConstantController(ReadConstantParamId(element, constantName), constantName);
    const std::vector<std::string> values = StepValues(element, mShared);
    const int32_t count = controller->GetItemCount();
    // A negative count is taken as 0 before the cast, which would otherwise turn it into a huge
    // size. An empty list is refused even for a count of 0, so the lookup below has at least one
    // value.
    if (values.empty() || values.size() != static_cast<size_t>(std::max(count, 0)))
        THROW_EXCEPTION("Number of values node of constant " + constantName +
                        " doesn't match with nb of discrete values of param " + controller->GetName() + " : " +
                        std::to_string(values.size()) + " vs " + std::to_string(count) + " ");
    // An index outside the list makes at() throw; a negative one becomes a huge size_t and throws
    // too.
    return values.at(static_cast<size_t>(controller->GetItemIndex()));
}

// Returns false when this node or an included one holds an unknown element; the constants read up
// to then stay in the tables. Entries that break a rule throw instead.
bool UIBuilder::BuildConstantsAndMacrosNode(const XmlTools::Node* element, bool reset)
{
    const auto start = std::chrono::steady_clock::now();
    // Adds the elapsed microseconds to a running total. It is called before each return, so a pass
    // that ends in an exception adds nothing.
    auto addTime = [&] {
        mConstantsLoadingTime += static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    };
    std::map<std::string, double>& numbers = mShared.mConstants;
    if (reset)
    {
        ResetPlaceholders();
        std::vector<std::string> instruments;
        // Both counts exist only for slot 0, and only when the preset state yields its
        // instruments.
        if (mShared.mSlotIndex == 0 && GetPresetStateInstruments(instruments))
        {
            // Counts distinct leading numbers, with 0 always among them. The entries "0", "2", "2"
            // and "5" give 4 instruments but 3 variations; an entry with no leading number parses
            // as 0 and adds none.
            std::set<long> variations{0};
            for (const std::string& entry : instruments)
                variations.insert(std::strtol(entry.c_str(), nullptr, 10));
            numbers.emplace("INSTRUMENTS_NB", static_cast<double>(instruments.size()));
            numbers.emplace("VARIATIONS_NB", static_cast<double>(variations.size()));
        }
        // Flags are stored as 1.0 or 0.0 because the table holds doubles. They go in before the
        // entries are read, so expressions can use them, and a numeric constant whose name
        // overlaps one of them is refused.
        numbers.emplace("__HOSTED__", mShared.mHosted ? 1.0 : 0.0);
        const bool soundDesign = mPresetManager != nullptr && mPresetManager->GetSoundDesignMode();
        numbers.emplace("SOUND_DESIGN_MODE", soundDesign ? 1.0 : 0.0);
    }
    // Tested after the seeding, so a layout with no constants node still gets the built-in
    // numbers.
    if (element == nullptr)
    {
        addTime();
        return true;
    }

    bool result = true;
    bool stopped = false;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr && !stopped;
         child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string type = NameOf(child);
        // Handled before the name check because an include needs no name. Its constants are in the
        // tables before the next sibling is read.
        if (type == "xmlfile")
        {
            // An include stopped by an unknown element makes this node's answer false too.
            if (!ReadConstantsAndResolutionsFile(*this, child))
                result = false;
            continue;
        }
        const XmlTools::Attribute* nameAttribute = Own(child, "name");
        XmlTools::RequireAttribute(nameAttribute, __FILE__, __LINE__, "name", "");
        const std::string name = ValueOf(nameAttribute);
        // The test for an empty name comes first so that name[0] is a real character. The rule
        // holds for every named entry, even one that ignore-if-exists would skip.
        if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
            THROW_EXCEPTION("Constants can't begin with a '-' or a number: " + name);
        const bool bound = Own(child, "param") != nullptr;

        if (type == "double")
        {
            if (SkipExisting(child, numbers.count(name) != 0))
                continue;
            // Both sources give text that is evaluated here, so the val of a bound step may itself
            // be an expression over the numbers read so far.
            const double value = evaluate(bound ? ReadBoundConstantValue(child, name) : RequiredValue(child), numbers);
            CheckConflicts(numbers, name, kConflict);
            numbers.emplace(name, value);
        }
        else if (type == "color")
        {
            if (SkipExisting(child, mShared.mColourConstants.count(name) != 0))
                continue;
            // A colour comes from its value attribute only; param plays no part here.
            CheckConflicts(mShared.mColourConstants, name, kColourConflict);
            const juce::Colour colour = KColour::Instance()->ResolveColour(mShared, RequiredValue(child));
            mShared.mColourConstants.emplace(name, colour);
        }
        else if (type == "string")
        {
            if (SkipExisting(child, mShared.mStringConstants.count(name) != 0))
                continue;
            CheckConflicts(mShared.mStringConstants, name, kConflict);
            // The reserved name is tested on its own, whether or not the table holds it.
            if (Overlaps(name, "BLOCK_IDX"))
                THROW_EXCEPTION("Constant " + name + " conflicts with macro " + "BLOCK_IDX" +
                                " reserved by ParamBlockSelector.");
            // This name is not added to the string table here, so a later __SKIN__ entry replaces
            // the skin set by an earlier one. A written value wins over param; with neither, the
            // missing value is what gets reported.
            if (name == "__SKIN__")
            {
                if (Own(child, "value") != nullptr || !bound)
                    mShared.mSkin = RequiredValue(child);
                else
                    mShared.mSkin = CreateConstantController(ReadConstantParamId(child, name), name)->GetValueText();
                KelvoraImageManager::Instance()->SetSkin(mShared.mSkin);
                CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "[XML] Set Current skin to ", mShared.mSkin);
                continue;
            }
            if (name == "__SIZE__")
            {
                if (!bound)
                    THROW_EXCEPTION("No parameter attribute for node " + name);
                // The id is stored first because GetSizeParamController takes no argument to tell
                // it which parameter is meant.
                mShared.mSizeParamId = static_cast<int32_t>(ReadConstantParamId(child, name));
                IParameterController* size = GetSizeParamController();
                if (size == nullptr)
                    THROW_EXCEPTION("Constant " + name + ": no parameter controller for param id " +
                                    std::to_string(mShared.mSizeParamId));
                mShared.mSize = size->GetValueText();
                continue;
            }
            // For ordinary strings param wins over a written value, the reverse of __SKIN__.
            const std::string text = bound ? ReadBoundConstantValue(child, name) : RequiredValue(child);
            // The text is resolved before it is stored, against the strings read so far, so
            // declaration order matters.
            mShared.mStringConstants.emplace(name, ResolveConstant(text, mShared.mStringConstants));
        }
        else
        {
            // Siblings after the unknown element are not read. An include that answers false is
            // different: it only marks the result, and the loop goes on.
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [BuildConstantsAndMacrosNode] ",
                                              "[XML] Constants Node not existing ", type, " title = ", name);
            result = false;
            stopped = true;
        }
    }
    addTime();
    return result;
}
} // namespace JuceKelvoraLib::DeclarativeUI
