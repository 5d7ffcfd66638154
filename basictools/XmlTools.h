#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// An exact constant name gives its value; otherwise every name found in the text is
// replaced, in key order, and a result that is itself a name gives that name's value.
std::string ResolveConstant(const std::string& text,
                            const std::map<std::string, std::string>& constants);

// Reading and writing the system's XML files over rapidxml. Nothing here keeps state.
namespace XmlTools
{
using Document = rapidxml::xml_document<char>;
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;
using TextConstants = std::map<std::string, std::string>;
using NumericConstants = std::map<std::string, double>;

// The attribute on the element, else on its style element, else null. Throws for no element.
const Attribute* FindAttribute(std::string_view name, const Node* node, const Node* style);

// The caller's file and line go into the exception, so that it points at the code that
// needed the item.
void RequireAttribute(const Attribute* attribute, const char* file, int line,
                      const std::string& name, const std::string& context);
void RequireChildNode(const Node* node, const char* file, int line, const std::string& name,
                      const std::string& context);

// "0" is false, "1" is true; anything else throws, naming attribute, node and text.
bool ParseBool(const std::string& text, const std::string& nodeName,
               const std::string& attributeName);
bool GetBoolAttribute(const Attribute* attribute, const std::string& requestedName);
bool GetBoolAttributeWithConstants(const Attribute* attribute, const std::string& requestedName,
                                   const NumericConstants& numericConstants);
bool GetBoolAttributeWithConstantMaps(const Attribute* attribute,
                                      const std::string& requestedName,
                                      const NumericConstants& numericConstants,
                                      const TextConstants& textConstants);

// 0 "item", 1 "path", 2 "id", 3 "name".
std::string IdAttributeName(unsigned kind);

std::string GetRequiredAttributeValue(const Node* node, const std::string& name);

// Reads "major.minor.bugfix" from the "version" attribute.
bool ReadVersion(const Node* node, int& major, int& minor, int& bugfix);

// Walks the children of one name (every child when the name is empty).
class NamedChildIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = Node*;
    using reference = Node&;

    // The end of every iteration.
    NamedChildIterator() = default;
    NamedChildIterator(const Node* parent, const std::string& name);

    Node& operator*() const { return *mNode; }
    Node* operator->() const { return mNode; }
    Node* Get() const { return mNode; }

    NamedChildIterator& operator++();
    NamedChildIterator operator++(int);

    bool operator==(const NamedChildIterator& other) const { return mNode == other.mNode; }
    bool operator!=(const NamedChildIterator& other) const { return mNode != other.mNode; }

private:
    bool Matches(const Node* node) const;
    Node* FirstMatchFrom(Node* node) const;

    std::string mName;
    Node* mNode = nullptr;
};

// Names and values are copied into the document's pool.
Node* AppendNode(Document& document, const std::string& name, Node* parent);
Attribute* AppendAttribute(Document& document, Node* node, const std::string& name,
                           const std::string& value);
Node* AppendNodeWithAttributes(Document& document, const std::string& name, Node* parent,
                               const std::string& firstName, const std::string& firstValue,
                               const std::string& secondName, const std::string& secondValue);

// Copies the source's attributes and element children under a new element of the given
// name, resolving constants in the attribute values.
Node* CopyNodeWithConstants(Document& document, const std::string& name, Node* parent,
                            const Node* source, const TextConstants& constants);

// A parsed file with the text it points into. Never copied or moved once parsed.
struct OwnedDocument
{
    OwnedDocument() = default;
    OwnedDocument(const OwnedDocument&) = delete;
    OwnedDocument& operator=(const OwnedDocument&) = delete;

    Document mDocument;
    std::string mText;
    // The first top-level node after the declaration, if any.
    Node* mRoot = nullptr;
};

// The document is parsed in place in the text, which must live as long as the document.
// keepWhole keeps the declaration, comments and the like and checks closing tags.
// False when the file cannot be read or is empty; a parse error throws CException.
bool LoadDocumentFile(const std::string& path, Document& document, std::string& text,
                      bool keepWhole);
// The whole file as it is; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);
// Parses the text in place (the path names it in errors); the top-level "rootnode" element, or
// null. A parse error throws CException.
Node* ParseRootNode(const std::string& path, Document& document, std::string& text, bool keepWhole);
// The top-level "rootnode" element, or null.
Node* LoadRootNode(const std::string& path, Document& document, std::string& text,
                   bool keepWhole);
// Replaces the owner's document only when the new one was parsed.
bool LoadDocument(const std::string& path, std::unique_ptr<OwnedDocument>& owner, bool keepWhole);

// Appends the declaration and the "rootnode" element; null without a document.
Node* CreateDocumentWithRoot(Document* document);

// The previous file survives any failure. False without a document or when the file
// cannot be written; a value that is not valid UTF-8 throws the decoder's error.
bool SaveDocument(const std::string& path, const Document* document);
} // namespace XmlTools
