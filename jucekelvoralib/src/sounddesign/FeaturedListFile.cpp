// The featured-list file.

#include "jucekelvoralib/src/sounddesign/FeaturedListFile.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "basictools/XmlTools.h"

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// Skips declarations, comments and whitespace text between elements, starting with node itself.
// Null in, or no element left, gives null, so callers can chain it without a check.
XmlTools::Node* ElementFrom(XmlTools::Node* node)
{
    while (node != nullptr && node->type() != rapidxml::node_element)
        node = node->next_sibling();
    return node;
}
} // namespace

std::vector<std::string> ReadFeaturedListPaths(const std::string& file)
{
    XmlTools::Document document;
    std::string text;
    XmlTools::LoadRootNode(file, document, text, false);
    std::vector<std::string> paths;
    XmlTools::Node* list = ElementFrom(document.first_node());
    // A document without any element leaves list null, and the loop then does not run. Each value
    // is copied by its length, because rapidxml's attribute values live only as long as the
    // document and its text.
    for (XmlTools::Node* item = list != nullptr ? ElementFrom(list->first_node()) : nullptr; item != nullptr;
         item = ElementFrom(item->next_sibling()))
        if (const XmlTools::Attribute* path = item->first_attribute("path"))
            paths.emplace_back(path->value(), path->value_size());
    return paths;
}

std::string FeaturedListPath(const PresetDataId& preset)
{
    const std::string instrument = GetInstrumentFullName(static_cast<InstrumentId>(preset.mInstrumentIndex));
    return "/" + GetPresetPackFolderName(preset, instrument);
}

bool WriteFeaturedList(const std::string& file, const std::vector<PresetDataId>& presets)
{
    XmlTools::Document document;
    // Created without a parent, so it is attached to the document by hand; an empty preset list
    // still writes this element.
    XmlTools::Node* root = XmlTools::AppendNode(document, "rootnode", nullptr);
    document.append_node(root);
    for (const PresetDataId& preset : presets)
        XmlTools::AppendAttribute(document, XmlTools::AppendNode(document, "item", root), "path",
                                  FeaturedListPath(preset));
    return XmlTools::SaveDocument(file, &document);
}

PresetDataId FindFeaturedPreset(PresetBrowserController& browser, const std::string& root, const std::string& path)
{
    PresetDataId preset = browser.GetPresetIdByFilePath(root + path);
    // An empty name is how a failed lookup is recognised; the replacement name keeps the entry
    // visible as not found.
    if (preset.mName.empty())
        preset.mName = kPresetNotFoundName;
    return preset;
}
} // namespace JuceKelvoraLib::SoundDesignManager
