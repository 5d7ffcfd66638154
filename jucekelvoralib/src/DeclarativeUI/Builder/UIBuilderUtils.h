#pragma once

// How every object built from the layout reads its settings: attributes are looked up on the
// element, then on its predefined style; texts get string-constant substitution, numbers are
// expressions over the numeric constants, booleans are "0" or "1". And the one walk over the
// children of an element, which expands the template elements (for, array, replace, group,
// with, if) on the way.

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/TraversalFlags.h"

#include "basictools/XmlTools.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class Signals;
class Slots;
} // namespace JuceKelvoraLib::DeclarativeUI

namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
{
// The walk flags are in TraversalFlags.h. What the parameter actions pass: numeric loop
// values, no arrays.
constexpr int kExpandTemplates = kSetNumericConstants | kForbidArrays;

// A template whose range yields more values than this fails before anything is built.
constexpr int64_t kMaxTemplateValues = 65536;

using ChildFunction = std::function<void(const XmlTools::Node*)>;
using StringConstants = std::map<std::string, std::string>;
using NumericConstants = std::map<std::string, double>;
using PredefinedStyles = std::map<std::string, XmlTools::Node*>;

// ---- Attribute readers -------------------------------------------------------------------

// The attribute on the element, else on its style element (pure XML, so it lives with the XML
// tools).
using XmlTools::FindAttribute;

// The style the element names (looked up as written, then after substitution), or null.
XmlTools::Node* GetPredefinedStyleNode(const XmlTools::Attribute* styleAttribute,
                                       const PredefinedStyles& styles, const StringConstants& constants);

std::string GetStringAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                               const StringConstants& constants, const std::string& defaultValue);
std::string GetRequiredStringAttribute(const std::string& name, const XmlTools::Node* node,
                                       const XmlTools::Node* style, const StringConstants& constants,
                                       const std::string& context);

// (false, 0) when absent.
std::pair<bool, double> EvaluateNumericAttribute(const std::string& name, const XmlTools::Node* node,
                                                 const XmlTools::Node* style, const NumericConstants& constants);

double GetDoubleAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                          const NumericConstants& constants, double defaultValue, double maximum);
double GetRequiredDoubleAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                                  const NumericConstants& constants, const std::string& context,
                                  double maximum);

// Optional, bounded: int (truncated toward zero), size_t or float. A value above the maximum,
// and for the integers one that has no value of the type, fails with the too-big text.
template <class T>
T CheckAttributeRange(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                      T defaultValue, const NumericConstants& constants, T maximum);

float GetFloatAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                        float defaultValue, const NumericConstants& constants, float maximum);

// Required, bounded: int or float; the message begins with the context.
template <class T>
T GetRequiredAttributeWithMax(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                              const NumericConstants& constants, const std::string& context, T maximum);

// Optional: the expression truncated to an integer and reduced to its low 8 bits; above the
// maximum fails with the too-big text.
uint8_t GetByteAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                         uint8_t defaultValue, const NumericConstants& constants, uint8_t maximum);

bool GetBoolAttribute(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style,
                      bool defaultValue, const NumericConstants& constants);

// The first "default" child of a tabbed group's element, or null: the builder reads it to
// choose the group's kind, the group's action to choose its first tab.
inline const XmlTools::Node* DefaultChild(const XmlTools::Node* element)
{
    return element->first_node("default");
}

// ---- Template walk -----------------------------------------------------------------------

// Every ordinary child, in document order after expansion, goes to the function; a non-empty
// filter lets only children of that name through (templates are expanded whatever it is).
void ForEachChildNamed(const XmlTools::Node* node, SShared& shared, const std::string& filter,
                       const ChildFunction& function, int flags = kExpandTemplates);
void ForEachChild(const XmlTools::Node* node, SShared& shared, const ChildFunction& function,
                  int flags = kExpandTemplates);

// One source of a "for" element.
struct UIBuilderForEntry
{
    std::string mName;
    std::string mFrom;
    std::string mTo;
    // Empty before the first value.
    std::string mCurrent;
    bool mDescending = false;
    bool mInclusive = true;
    int32_t mInc = 1;

    bool IsLetterMode() const;
};

std::vector<UIBuilderForEntry> ReadForNode(const XmlTools::Node* forNode, const NumericConstants& constants);
// Moves the source to its next value and publishes it as a constant; false, with the
// constant erased, when the source is exhausted.
bool AdvanceForEntry(UIBuilderForEntry& entry, StringConstants& stringConstants,
                     NumericConstants* numericConstants);

// Erases the constants of every source; sources whose steps differ may end apart.
void EndForEntries(const std::vector<UIBuilderForEntry>& entries, StringConstants& stringConstants,
                   NumericConstants* numericConstants);

// One copy of a duplication: the aliases and the element whose children are instantiated.
struct SAliasRecord
{
    std::map<std::string, std::string> mAliases;
    const XmlTools::Node* mEntry = nullptr;
};

std::vector<SAliasRecord> ReplaceNodeGetListOfAliasMap(const XmlTools::Node* node,
                                                       const NumericConstants& constants);
void ExpandReplaceNodes(const XmlTools::Node* node, SShared& shared, const std::string& filter,
                        const ChildFunction& function, bool setNumericConstants);
// Every alias must be a string constant already; its value becomes the alias text after
// substitution.
void RequireConstant(const std::map<std::string, std::string>& aliases, StringConstants& constants);

// ---- Name lookups --------------------------------------------------------------------------

// The named component or action of the build; null for an unknown name.
SmartComponent* FindComponent(const SShared& shared, const std::string& name);
ISmartComponentListener* FindAction(const SShared& shared, const std::string& name);
// The signals or slots of the named component, else of the named action. Throw CException
// for an action without them and for a name in neither table.
Signals* FindSignalSource(const SShared& shared, const std::string& name);
Slots* FindSlotTarget(const SShared& shared, const std::string& name);
} // namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
