/*
 * Reads the resolution list from the layout XML and ties it to the size parameter. Entries are
 * appended in document order, and when a size parameter is set its items must match them one for
 * one, since other code uses an index of the one as an index of the other. PercentageOf is the
 * shared reading of names such as "90%", and GetSizeParamController supplies the parameter's
 * controller.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ResolutionNames.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Exception.h"

#include <cctype>
#include <climits>

namespace JuceKelvoraLib::DeclarativeUI
{
void UIBuilder::BuildResolutionsNode(const XmlTools::Node* element)
{
    if (element == nullptr)
        return;
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (std::string(child->name(), child->name_size()) == "xmlfile")
        {
            // The include ends this node: the children after it are not read.
            ReadConstantsAndResolutionsFile(*this, child);
            break;
        }
        // An element other than "xmlfile" is read as a resolution, whatever its own name is.
        const XmlTools::Attribute* name = child->first_attribute("name");
        XmlTools::RequireAttribute(name, __FILE__, __LINE__, "name", "");
        SResolution resolution;
        resolution.mName = std::string(name->value(), name->value_size());
        if (!PercentageOf(resolution.mName))
            THROW_EXCEPTION("Resolution " + resolution.mName + " Invalid name, should be of type 90% ");
        const XmlTools::Attribute* path = child->first_attribute("path");
        // Without a path the images are looked up under the resolution's name.
        resolution.mPath = path == nullptr ? resolution.mName : std::string(path->value(), path->value_size());
        const std::string context = "Resolution " + resolution.mName;
        resolution.mWidth = UIBuilderUtils::GetRequiredAttributeWithMax<int>("w", child, nullptr, mShared.mConstants,
                                                                             context, INT_MAX);
        resolution.mHeight = UIBuilderUtils::GetRequiredAttributeWithMax<int>("h", child, nullptr,
                                                                              mShared.mConstants, context, INT_MAX);
        mShared.mResolutions.push_back(resolution);
    }
    if (mShared.mSizeParamId == -1)
        return;
    IParameterController* size = GetSizeParamController();
    if (size == nullptr)
        THROW_EXCEPTION("The resolutions node doesn't match the size parameter: no controller for param id " +
                        std::to_string(mShared.mSizeParamId));
    const std::vector<std::string> items = size->GetItems();
    const std::vector<SResolution>& resolutions = mShared.mResolutions;
    // The last entry's image set is selected before the comparison below, so it is already in
    // force when a mismatch throws.
    if (!resolutions.empty())
        KelvoraImageManager::Instance()->SetSize(resolutions.back().mPath);
    if (items.size() != resolutions.size())
        THROW_EXCEPTION("The resolutions node doesn't match the size parameter: The number of resolutions is not "
                        "the same.");
    // Names are compared position by position: the same names in another order fail too.
    for (size_t index = 0; index < items.size(); ++index)
        if (items[index] != resolutions[index].mName)
            THROW_EXCEPTION("The resolutions node doesn't match the size parameter: Got \"" + items[index] +
                            "\" in param, \"" + resolutions[index].mName + "\" in resolution node.");
}

IParameterController* UIBuilder::GetSizeParamController()
{
    // Created on first use and owned by the builder, so callers must not delete it. A null result
    // is not remembered, and the next call tries again. Callers test the id for -1 first, as the
    // cast would turn that into a large valid-looking id.
    if (mSizeParamController == nullptr)
        mSizeParamController.reset(
            CreateParameterController(static_cast<uint32_t>(mShared.mSizeParamId), nullptr, nullptr));
    return mSizeParamController.get();
}

// Reads the leading digits and leaves the last character out of the number: "90%" gives 90, "%"
// and "x90%" give nothing.
std::optional<int> PercentageOf(const std::string& name)
{
    const size_t end = name.empty() ? 0 : name.size() - 1;
    long long value = 0;
    size_t count = 0;
    while (count < end && std::isdigit(static_cast<unsigned char>(name[count])) != 0)
    {
        value = value * 10 + (name[count] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the name is.
        if (value > INT_MAX)
            return std::nullopt;
        ++count;
    }
    // Zero is refused as well because callers divide by the percentage.
    if (count == 0 || value == 0)
        return std::nullopt;
    return static_cast<int>(value);
}
} // namespace JuceKelvoraLib::DeclarativeUI
