/*
 * Loads one XML file on construction and keeps text, tree and root pointer together for its
 * lifetime.
 */
#include "basictools/XMLReader.h"

#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <fstream>

namespace Kelvora
{
XMLReader::XMLReader(const std::string& path)
{
    if (!std::ifstream(path).is_open())
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "XMLReader",
                                          " ] ", " File not found : ", path);
        return;
    }
    mDocument = std::make_unique<rapidxml::xml_document<char>>();
    // Parsing happens inside mText, so the nodes point into that string: changing it later would
    // break the tree behind mRoot.
    mRoot = XmlTools::LoadRootNode(path, *mDocument, mText, false);
    if (mRoot != nullptr)
        mLoaded = true;
    else
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "XMLReader",
                                          " ] ", " Error on opening XML file : ", path);
}

XMLReader::~XMLReader() = default;
} // namespace Kelvora
