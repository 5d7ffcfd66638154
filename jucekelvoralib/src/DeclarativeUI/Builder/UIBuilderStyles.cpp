/*
 * Fills mShared.mPredefinedStyles, a map from style name to XML node, from the layout's style
 * elements, and takes the styles of a node out again. Arrays and loops are unrolled by copying
 * their body once per pass with the constants of that pass filled in, then building the copy like
 * ordinary XML. The map holds bare pointers, so the documents that own the nodes, among them
 * mTemplateNodes and mDocuments, must live as long as the entries. A parent style has to be
 * defined before a style that inherits from it.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
using namespace LayoutXml;

// Text constants in the title are replaced, so a style inside a loop can get a different name on
// each pass.
std::string RequiredTitle(const XmlTools::Node* element, const std::map<std::string, std::string>& constants)
{
    const XmlTools::Attribute* title = element->first_attribute("title");
    XmlTools::RequireAttribute(title, __FILE__, __LINE__, "title", "");
    return ResolveConstant(ValueOf(title), constants);
}

[[noreturn]] void UnknownChild(const XmlTools::Node* child)
{
    THROW_EXCEPTION("predefined-styles    - Node not existing    " + NameOf(child));
}

// One more copy of a style template's node in the build's template document. Templates
// nested in templates multiply their copies: past kMaxTemplateValues copies in one build the
// layout fails rather than take memory its size does not justify.
XmlTools::Node* CopyStyleTemplate(std::unique_ptr<XmlTools::Document>& document, int64_t& copies,
                                  const std::string& name, const XmlTools::Node* source,
                                  const std::map<std::string, std::string>& constants)
{
    // The counter is raised before the copy is made: exactly kMaxTemplateValues copies pass and
    // the next one throws. Arrays and loops share the same counter.
    if (++copies > UIBuilderUtils::kMaxTemplateValues)
        THROW_EXCEPTION("predefined-styles    - templates make more than " +
                        std::to_string(UIBuilderUtils::kMaxTemplateValues) + " copies");
    // One document is made with the first copy and holds the later ones too, so earlier copies
    // stay valid while new ones are added.
    if (document == nullptr)
        document = std::make_unique<XmlTools::Document>();
    return XmlTools::CopyNodeWithConstants(*document, name, document.get(), source, constants);
}
} // namespace

// Handles the children in document order and calls itself for the bodies of arrays and loops,
// which may therefore be nested. An unknown element throws.
void UIBuilder::BuildPredefinedStylesNode(const XmlTools::Node* element)
{
    if (element == nullptr)
        return;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = NameOf(child);
        if (name == "predef-xml-file")
            ReadPredefinedStylesFile(*this, child);
        else if (name == "predefined-style")
            BuildPredefinedStyle(child);
        else if (name == "array")
        {
            for (const UIBuilderUtils::SAliasRecord& record :
                 UIBuilderUtils::ReplaceNodeGetListOfAliasMap(child, mShared.mConstants))
            {
                // Sets the record's values in the text constants before the body is copied,
                // because the copy takes the values that are in the table at that moment.
                UIBuilderUtils::RequireConstant(record.mAliases, mShared.mStringConstants);
                const XmlTools::Node* styles = record.mEntry->first_node("predefined-styles");
                XmlTools::RequireChildNode(styles, __FILE__, __LINE__, "predefined-styles", "");
                // The body needs a copy of its own per record: the map keeps pointers to nodes,
                // and styles read from one shared body would keep their unresolved constants.
                BuildPredefinedStylesNode(CopyStyleTemplate(mTemplateNodes, mStyleTemplateCopies,
                                                            "predefined-styles", styles, mShared.mStringConstants));
            }
        }
        else if (name == "for")
        {
            std::vector<UIBuilderUtils::UIBuilderForEntry> entries =
                UIBuilderUtils::ReadForNode(child, mShared.mConstants);
            for (;;)
            {
                bool exhausted = false;
                // The sources of one loop advance together. The walk goes on after one has run
                // out, and the pass is dropped as a whole.
                for (UIBuilderUtils::UIBuilderForEntry& entry : entries)
                    if (!UIBuilderUtils::AdvanceForEntry(entry, mShared.mStringConstants, nullptr))
                        exhausted = true;
                if (exhausted)
                    break;
                // The copy of the "for" node serves as the element here, so its children are read
                // as if they stood directly among the styles.
                BuildPredefinedStylesNode(
                    CopyStyleTemplate(mTemplateNodes, mStyleTemplateCopies, "for", child, mShared.mStringConstants));
            }
            // A source that had not run out when another did still has its constant in the table;
            // this removes it.
            UIBuilderUtils::EndForEntries(entries, mShared.mStringConstants, nullptr);
        }
        else
            UnknownChild(child);
    }
}

// Registers one style under the part of its title before the colon. A title "Big:Base" defines
// "Big" from a copy of "Base", while a plain title registers the element itself, whose document
// must then outlive the map entry.
void UIBuilder::BuildPredefinedStyle(const XmlTools::Node* element)
{
    const std::string title = RequiredTitle(element, mShared.mStringConstants);
    const size_t colon = title.find(':');
    std::string name = title;
    XmlTools::Node* style = const_cast<XmlTools::Node*>(element);
    if (colon != std::string::npos)
    {
        name = title.substr(0, colon);
        const std::string parent = title.substr(colon + 1);
        const auto parentStyle = mShared.mPredefinedStyles.find(parent);
        if (parentStyle == mShared.mPredefinedStyles.end())
            THROW_EXCEPTION("Style    " + parent + " not found in predefined styles so " + name + " can't inherits from");
        // Tested before the copy is made, so a duplicate name leaves no unused document behind.
        if (mShared.mPredefinedStyles.count(name) != 0)
            THROW_EXCEPTION("Style    " + name + " already found    in predefined styles");
        // The parent is copied into a document of its own, so changes to the heir do not reach the
        // parent. Its constants were dealt with when it was built, hence the empty table.
        auto& document = mDocuments.emplace_back(std::make_unique<XmlTools::Document>());
        XmlTools::Node* copy = XmlTools::CopyNodeWithConstants(*document, NameOf(parentStyle->second), document.get(),
                                                               parentStyle->second, {});
        // The element's attributes are copied over the parent's, its own values winning; the
        // element keeps them, so that the styles of an included file can be removed by title.
        for (const XmlTools::Attribute* attribute = element->first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            const std::string attributeName(attribute->name(), attribute->name_size());
            // The parent's attribute is removed first because appending would leave two attributes
            // of the same name. With width 10 in the parent and 20 in the element, the copy ends
            // with 20 alone.
            if (XmlTools::Attribute* same = copy->first_attribute(attributeName.c_str(), attributeName.size()))
                copy->remove_attribute(same);
            XmlTools::AppendAttribute(*document, copy, attributeName, ValueOf(attribute));
        }
        // The title has come over with the other attributes; the copy is found through the map's
        // key and does not need it.
        if (XmlTools::Attribute* copiedTitle = copy->first_attribute("title"))
            copy->remove_attribute(copiedTitle);
        mStyleNodes.push_back(copy);
        style = copy;
    }
    if (mShared.mPredefinedStyles.count(name) != 0)
        THROW_EXCEPTION("Style    " + name + " already found    in predefined styles");
    mShared.mPredefinedStyles[name] = style;
}

// Walks the node with the general template walker, so loops and arrays unroll again and yield the
// same titles as when the styles were built. The constants used in titles must therefore still be
// defined.
void UIBuilder::CleanPredefinedStylesFromNode(const XmlTools::Node* element)
{
    UIBuilderUtils::ForEachChild(
        element, mShared,
        [this](const XmlTools::Node* child) {
            const std::string name = NameOf(child);
            if (name == "predefined-style")
            {
                const std::string title = RequiredTitle(child, mShared.mStringConstants);
                // For "Big:Base" this erases "Big" and leaves "Base". A title without a colon is
                // used whole, and a name that is not in the map is ignored. The nodes themselves
                // stay in their documents.
                mShared.mPredefinedStyles.erase(title.substr(0, title.find(':')));
            }
            // The walk hands out the "predefined-styles" body of an "array" as it is: its
            // styles were defined too.
            else if (name == "predefined-styles")
                CleanPredefinedStylesFromNode(child);
            else if (name != "predef-xml-file")
                UnknownChild(child);
        },
        0);
}
} // namespace JuceKelvoraLib::DeclarativeUI
