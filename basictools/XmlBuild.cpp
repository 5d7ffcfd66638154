/*
 * Builds XML trees node by node inside a document. Names and values are first copied into the
 * document's memory pool, so callers may pass temporaries, and the returned pointers belong to the
 * document and end with its pool. The larger helpers are all composed from AppendNode and
 * AppendAttribute.
 */
#include "basictools/XmlTools.h"

namespace XmlTools
{
namespace
{
// Copied with its terminator, so that name() and value() stay usable as C strings.
char* PoolCopy(Document& document, const std::string& text)
{
    return document.allocate_string(text.c_str(), text.size() + 1);
}
} // namespace

// A null parent leaves the node detached but still owned by the pool; the caller can attach it
// later.
Node* AppendNode(Document& document, const std::string& name, Node* parent)
{
    Node* node = document.allocate_node(rapidxml::node_element, PoolCopy(document, name), nullptr,
                                        name.size(), 0);
    if (parent != nullptr)
        parent->append_node(node);
    return node;
}

// Unlike a parent above, node must not be null. Existing attributes of the same name are not
// looked for, so a second call adds a second one.
Attribute* AppendAttribute(Document& document, Node* node, const std::string& name,
                           const std::string& value)
{
    Attribute* attribute = document.allocate_attribute(
        PoolCopy(document, name), PoolCopy(document, value), name.size(), value.size());
    node->append_attribute(attribute);
    return attribute;
}

Node* AppendNodeWithAttributes(Document& document, const std::string& name, Node* parent,
                               const std::string& firstName, const std::string& firstValue,
                               const std::string& secondName, const std::string& secondValue)
{
    Node* node = AppendNode(document, name, parent);
    AppendAttribute(document, node, firstName, firstValue);
    AppendAttribute(document, node, secondName, secondValue);
    return node;
}

// Copies depth first. Attribute values pass through the constants, while names stay as written:
// with W set to "10", size="W" is copied as size="10". The source's own text value is not taken
// over.
Node* CopyNodeWithConstants(Document& document, const std::string& name, Node* parent,
                            const Node* source, const TextConstants& constants)
{
    Node* copy = AppendNode(document, name, parent);
    for (const Attribute* attribute = source->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
    {
        const std::string value(attribute->value(), attribute->value_size());
        AppendAttribute(document, copy, std::string(attribute->name(), attribute->name_size()),
                        constants.empty() ? value : ResolveConstant(value, constants));
    }
    for (const Node* child = source->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Text between elements is not part of a template; copied as an element it would
        // be a nameless element that prints as broken markup.
        if (child->type() != rapidxml::node_element)
            continue;
        CopyNodeWithConstants(document, std::string(child->name(), child->name_size()), copy,
                              child, constants);
    }
    return copy;
}

Node* CreateDocumentWithRoot(Document* document)
{
    if (document == nullptr)
        return nullptr;
    Node* declaration = document->allocate_node(rapidxml::node_declaration);
    // The declaration goes in before the root because children print in order and XML allows it
    // only at the very start.
    document->append_node(declaration);
    AppendAttribute(*document, declaration, "version", "1.0");
    AppendAttribute(*document, declaration, "encoding", "utf-8");
    return AppendNode(*document, "rootnode", document);
}
} // namespace XmlTools
