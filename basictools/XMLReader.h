#pragma once

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Kelvora
{
// One file in the standard form ("rootnode" root), kept parsed with the text it points into.
// Nodes reached from the root are valid while the reader lives.
class XMLReader
{
public:
    // A missing file or one without "rootnode" leaves the reader not loaded (one "gui"
    // error line); a malformed file throws the parse CException.
    explicit XMLReader(const std::string& path);
    virtual ~XMLReader();

    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    bool IsLoaded() const { return mLoaded; }
    rapidxml::xml_node<char>* GetRootNode() const { return mRoot; }

private:
    bool mLoaded = false;
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    std::string mText;
    rapidxml::xml_node<char>* mRoot = nullptr;
};
} // namespace Kelvora
