/*
 * Reads included layout files in two ways that differ in how long the parsed XML lives: constants
 * and resolutions use a document local to the call, while predefined styles keep theirs in the
 * builder. Both register the file in the include chain while reading it, and take an empty path as
 * nothing to read.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutFileCache.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The member pointer selects the path lookup. The path may come back empty, which callers must
// test.
std::string IncludedPath(const UIBuilder& builder, const XmlTools::Node* element,
                         std::string (UIBuilder::*find)(const std::string&) const)
{
    const XmlTools::Attribute* filename = element->first_attribute("filename");
    XmlTools::RequireAttribute(filename, __FILE__, __LINE__, "filename", "");
    const std::string path = (builder.*find)(std::string(filename->value(), filename->value_size()));
    CSingleton<CLog>::Instance()->Log("gui", CLog::kInfo, "Read xmlfilecomponent ", path);
    return path;
}
} // namespace

bool UIBuilder::ReadConstantsAndResolutionsFile(UIBuilder& builder, const XmlTools::Node* element)
{
    const std::string path = IncludedPath(builder, element, &UIBuilder::FindIncludedFile);
    if (path.empty())
        return true;
    // Held until the function returns, so includes nested in this file are read while its path is
    // still in the chain.
    const LayoutIncludeChain::Entry reading(builder.mIncludes, path);
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = LayoutFileCache::LoadRootNode(path, document, text);
    XmlTools::RequireChildNode(root, __FILE__, __LINE__, "rootnode in file " + path, "");
    bool result = true;
    // Passing false keeps the constants gathered so far. Resolutions follow even when the
    // constants stopped at an unknown element.
    if (const XmlTools::Node* constants = root->first_node("constants"))
        result = builder.BuildConstantsAndMacrosNode(constants, false);
    builder.BuildResolutionsNode(root->first_node("resolutions"));
    return result;
}

void UIBuilder::ReadPredefinedStylesFile(UIBuilder& builder, const XmlTools::Node* element)
{
    // rapidxml nodes point into the parsed text and live in the document's pool, so both must
    // outlast the style nodes.
    std::string& text = builder.mLoadedFiles.emplace_back();
    XmlTools::Document& document = *builder.mDocuments.emplace_back(std::make_unique<XmlTools::Document>());
    const std::string path = IncludedPath(builder, element, &UIBuilder::FindIncludedFile);
    if (path.empty())
        return;
    const LayoutIncludeChain::Entry reading(builder.mIncludes, path);
    const XmlTools::Node* root = LayoutFileCache::LoadRootNode(path, document, text);
    XmlTools::RequireChildNode(root, __FILE__, __LINE__, "rootnode in file " + path, "");
    builder.BuildPredefinedStylesNode(root->first_node("predefined-styles"));
}
} // namespace JuceKelvoraLib::DeclarativeUI
