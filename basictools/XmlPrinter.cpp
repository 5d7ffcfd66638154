/*
 * Turns a rapidxml tree into text. PrintNode chooses the form by node type and recurses through
 * PrintChildren, with the depth passed down as the number of tabs. All output is appended to one
 * string held by reference, and element text and attribute values go through Escape, while
 * comments, CDATA and similar nodes are written raw.
 */
#include "basictools/XmlPrinter.h"

#include <utf8.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace XmlTools
{
namespace
{
using Node = rapidxml::xml_node<char>;

class Printer
{
public:
    explicit Printer(std::string& out) : mOut(out) {}

    void PrintNode(const Node& node, int depth)
    {
        switch (node.type())
        {
        // A document node has no markup of its own, so its children stay at the same depth.
        case rapidxml::node_document:
            PrintChildren(node, depth);
            break;
        case rapidxml::node_element:
            PrintElement(node, depth);
            break;
        // Reached for text that has siblings; it gets its own indented line, which adds white
        // space around it.
        case rapidxml::node_data:
            Indent(depth);
            Escape(node.value(), node.value_size(), '\0');
            break;
        case rapidxml::node_cdata:
            Wrap(depth, "<![CDATA[", node, "]]>");
            break;
        case rapidxml::node_declaration:
            Indent(depth);
            mOut += "<?xml";
            PrintAttributes(node);
            mOut += "?>";
            break;
        case rapidxml::node_comment:
            Wrap(depth, "<!--", node, "-->");
            break;
        case rapidxml::node_doctype:
            Wrap(depth, "<!DOCTYPE ", node, ">");
            break;
        case rapidxml::node_pi:
            Indent(depth);
            mOut += "<?";
            mOut.append(node.name(), node.name_size());
            mOut += ' ';
            mOut.append(node.value(), node.value_size());
            mOut += "?>";
            break;
        }
        // This also runs for the document node, after its last child has ended its own line, so a
        // printed document ends with an empty line.
        mOut += '\n';
    }

private:
    void PrintChildren(const Node& node, int depth)
    {
        for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
            PrintNode(*child, depth);
    }

    void PrintElement(const Node& node, int depth)
    {
        Indent(depth);
        mOut += '<';
        mOut.append(node.name(), node.name_size());
        PrintAttributes(node);

        // By default the parser stores an element's text twice, as a data child and as the
        // element's value. The value is therefore used only when there is no child; otherwise the
        // text would appear twice.
        const Node* child = node.first_node();
        if (node.value_size() == 0 && child == nullptr)
        {
            mOut += "/>";
            return;
        }
        mOut += '>';
        if (child == nullptr)
            Escape(node.value(), node.value_size(), '\0');
        else if (child->next_sibling() == nullptr && child->type() == rapidxml::node_data)
            Escape(child->value(), child->value_size(), '\0');
        else
        {
            mOut += '\n';
            PrintChildren(node, depth + 1);
            Indent(depth);
        }
        mOut += "</";
        mOut.append(node.name(), node.name_size());
        mOut += '>';
    }

    void PrintAttributes(const Node& node)
    {
        for (const auto* attribute = node.first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            const char* value = attribute->value();
            const size_t size = attribute->value_size();
            // A value holding a double quote is single-quoted, so the quote stays readable.
            const char quote = std::string_view(value, size).find('"') != std::string_view::npos
                                   ? '\''
                                   : '"';
            mOut += ' ';
            mOut.append(attribute->name(), attribute->name_size());
            mOut += '=';
            mOut += quote;
            // The other quote character cannot end the value, so it stays as it is.
            Escape(value, size, quote == '"' ? '\'' : '"');
            mOut += quote;
        }
    }

    // The value is not escaped: entities are not decoded inside comments or CDATA, so a reference
    // written there would be read back literally.
    void Wrap(int depth, const char* open, const Node& node, const char* close)
    {
        Indent(depth);
        mOut += open;
        mOut.append(node.value(), node.value_size());
        mOut += close;
    }

    // Depth starts at 0 and only grows; a negative one would turn into a huge count in the cast.
    void Indent(int depth) { mOut.append(static_cast<size_t>(depth), '\t'); }

    // `unescaped` is written as it is ('\0' for none).
    void Escape(const char* begin, size_t size, char unescaped)
    {
        const char* end = begin + size;
        for (const char* p = begin; p != end;)
        {
            const char c = *p;
            if (static_cast<unsigned char>(c) >= 0x80)
            {
                // The decoder moves p past the whole sequence, so the loop must not advance it
                // again. The bytes C3 A9 become "&#xe9;".
                const uint32_t codePoint = utf8::next(p, end);
                // The longest reference, "&#x10ffff;", takes ten characters and a terminator.
                char reference[16];
                std::snprintf(reference, sizeof reference, "&#x%x;", codePoint);
                mOut += reference;
                continue;
            }
            ++p;
            if (c == unescaped && c != '\0')
            {
                mOut += c;
                continue;
            }
            // Values are taken as decoded text, so a literal "&lt;" in one comes out as "&amp;lt;"
            // and reads back unchanged.
            switch (c)
            {
            case '<': mOut += "&lt;"; break;
            case '>': mOut += "&gt;"; break;
            case '\'': mOut += "&apos;"; break;
            case '"': mOut += "&quot;"; break;
            case '&': mOut += "&amp;"; break;
            // Conforming parsers turn a raw line feed in an attribute into a space; the reference
            // preserves it.
            case '\n': mOut += "&#10;"; break;
            default: mOut += c; break;
            }
        }
    }

    std::string& mOut;
};
} // namespace

// A decoding error leaves through the exception, so no partly printed text is returned.
std::string PrintXml(const Node& node)
{
    std::string out;
    Printer(out).PrintNode(node, 0);
    return out;
}
} // namespace XmlTools
