/*
 * Turns the child elements of one node into SResolution entries, appended to mShared.mResolutions
 * in document order. An ordinary child needs a name that passes the percentage check, and its
 * width and height are read with mShared.mConstants at hand. An xmlfile child hands over to
 * ReadConstantsAndResolutionsFile instead; entries written before it are kept. A rejected name
 * throws, which leaves the entries already appended in place.
 */
#include "jucekelvoralib/src/DeclarativeUI/UIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <cctype>
#include <climits>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The percentage of a name such as "90%": its leading digits without the last character.
// A name without digits, or of 0%, could never size the editor.
bool HasValidPercentage(const std::string& name)
{
    const std::string digits = name.empty() ? std::string() : name.substr(0, name.size() - 1);
    long long value = 0;
    size_t count = 0;
    while (count < digits.size() && std::isdigit(static_cast<unsigned char>(digits[count])) != 0)
    {
        value = value * 10 + (digits[count] - '0');
        // Tested after each digit, so value is at most INT_MAX before the next multiplication and
        // long long cannot overflow: "2147483648%" is refused at its tenth digit.
        if (value > INT_MAX)
            return false;
        ++count;
    }
    return count > 0 && value > 0;
}
} // namespace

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
            return;
        }
        const XmlTools::Attribute* name = child->first_attribute("name");
        // Must stay ahead of the reads below, since first_attribute gives null for a missing name.
        XmlTools::RequireAttribute(name, __FILE__, __LINE__, "name", "");
        SResolution resolution;
        resolution.mName = std::string(name->value(), name->value_size());
        if (!HasValidPercentage(resolution.mName))
            THROW_EXCEPTION("Resolution " + resolution.mName + " Invalid name, should be of type 90% ");
        const XmlTools::Attribute* path = child->first_attribute("path");
        // Without a path attribute the name doubles as the path, so "90%" gives "90%"; a path that
        // is present but empty stays empty.
        resolution.mPath = path == nullptr ? resolution.mName : std::string(path->value(), path->value_size());
        const std::string context = "Resolution " + resolution.mName;
        resolution.mWidth = UIBuilderUtils::GetRequiredAttributeWithMax<int>("w", child, nullptr, mShared.mConstants,
                                                                             context, INT_MAX);
        resolution.mHeight = UIBuilderUtils::GetRequiredAttributeWithMax<int>("h", child, nullptr,
                                                                              mShared.mConstants, context, INT_MAX);
        mShared.mResolutions.push_back(resolution);
    }
}
} // namespace JuceKelvoraLib::DeclarativeUI
