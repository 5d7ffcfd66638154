#pragma once

#include "jucekelvoralib/src/DeclarativeUI/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/TraversalFlags.h"

#include "basictools/XmlTools.h"

#include <cstring>
#include <functional>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
{
// The flags the action framework passes: numeric loop values, no arrays.
constexpr int kExpandTemplates = kSetNumericConstants | kForbidArrays;

using ChildFunction = std::function<void(const XmlTools::Node*)>;

// Calls the function on every child element of the node, in document order. The builder
// expands its template elements here with the context's constants; no template element
// exists yet, so every child is passed as written.
inline void ForEachChild(const XmlTools::Node* node, const SShared& /*shared*/,
                         const ChildFunction& function, int /*flags*/ = kExpandTemplates)
{
    if (node == nullptr)
        return;
    for (const XmlTools::Node* child = node->first_node(); child != nullptr;
         child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            function(child);
}

// The same, restricted to the children of one name.
inline void ForEachChildNamed(const XmlTools::Node* node, const SShared& shared,
                              const std::string& name, const ChildFunction& function,
                              int flags = kExpandTemplates)
{
    ForEachChild(
        node, shared,
        [&](const XmlTools::Node* child) {
            if (name == std::string(child->name(), child->name_size()))
                function(child);
        },
        flags);
}

// The attribute on the node, else on its predefined style node, else null.
inline const XmlTools::Attribute* FindAttribute(const std::string& name, const XmlTools::Node* node,
                                                const XmlTools::Node* style)
{
    for (const XmlTools::Node* holder : {node, style})
        if (holder != nullptr)
            if (const XmlTools::Attribute* found = holder->first_attribute(name.c_str(), name.size()))
                return found;
    return nullptr;
}
} // namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
