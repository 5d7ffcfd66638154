#include "basictools/XmlTools.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Exception.h"
#include "basictools/XmlPrinter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace XmlTools
{
namespace
{
constexpr size_t kMaxExcerpt = 100;
} // namespace

// The whole file as it is: line breaks inside values and between markup survive.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return false;
    // A regular file in one read of its size: a character-wise copy costs more than parsing
    // a large layout. Anything else (or what a file gained meanwhile) comes character-wise.
    std::string contents;
    std::error_code error;
    const std::uintmax_t size =
        std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (!error && size > 0)
    {
        contents.resize(static_cast<size_t>(size));
        file.read(contents.data(), static_cast<std::streamsize>(size));
        contents.resize(static_cast<size_t>(file.gcount()));
        if (file.bad())
            return false;
        file.clear();
    }
    contents.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    text = std::move(contents);
    return true;
}

namespace
{
// From where the parser stopped up to the first ">", within the line and the text.
std::string Excerpt(const char* where, const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    std::string excerpt;
    if (where == nullptr || where < begin || where >= end)
        return excerpt;
    for (const char* p = where; p != end && excerpt.size() < kMaxExcerpt; ++p)
    {
        if (*p == '\n' || *p == '\0')
            break;
        excerpt += *p;
        if (*p == '>')
            break;
    }
    return excerpt;
}

// Parses the text in place; a parse error becomes the system's exception.
void ParseText(const std::string& path, Document& document, std::string& text, bool keepWhole)
{
    try
    {
        if (keepWhole)
            document.parse<rapidxml::parse_full>(&text[0]);
        else
            document.parse<rapidxml::parse_default>(&text[0]);
    }
    catch (const rapidxml::parse_error& error)
    {
        THROW_EXCEPTION("Failed to parse file: " + path + "\nwith message: \"" + error.what() +
                        "\"\nat location: " + Excerpt(error.where<char>(), text));
    }
}
} // namespace

bool LoadDocumentFile(const std::string& path, Document& document, std::string& text,
                      bool keepWhole)
{
    if (!ReadWholeFile(path, text) || text.empty())
        return false;
    ParseText(path, document, text, keepWhole);
    return true;
}

Node* LoadRootNode(const std::string& path, Document& document, std::string& text,
                   bool keepWhole)
{
    if (!ReadWholeFile(path, text) || text.empty())
        return nullptr;
    return ParseRootNode(path, document, text, keepWhole);
}

Node* ParseRootNode(const std::string& path, Document& document, std::string& text, bool keepWhole)
{
    if (text.empty())
        return nullptr;
    ParseText(path, document, text, keepWhole);
    for (Node* node = document.first_node(); node != nullptr; node = node->next_sibling())
        if (node->type() == rapidxml::node_element && node->name_size() == 8 &&
            std::memcmp(node->name(), "rootnode", 8) == 0)
            return node;
    return nullptr;
}

bool LoadDocument(const std::string& path, std::unique_ptr<OwnedDocument>& owner, bool keepWhole)
{
    std::string text;
    if (!ReadWholeFile(path, text) || text.empty())
        return false;

    auto loaded = std::make_unique<OwnedDocument>();
    loaded->mText = std::move(text);
    ParseText(path, loaded->mDocument, loaded->mText, keepWhole);

    Node* root = loaded->mDocument.first_node();
    if (root != nullptr && root->type() == rapidxml::node_declaration)
        root = root->next_sibling();
    loaded->mRoot = root;
    owner = std::move(loaded);
    return true;
}

bool SaveDocument(const std::string& path, const Document* document)
{
    if (document == nullptr)
        return false;
    // Printed first: a value that cannot be printed must not cost the old file.
    const std::string printed = PrintXml(*document);
    return WriteFileAtomically(path, printed);
}
} // namespace XmlTools
