#pragma once

// Where the browser's result list shows a preset: its rows in order as the browser opens on a
// new user's library (the featured presets first, the last of the bundle's featured list
// first, then every other preset by name) and the first row its box shows once a row has been
// scrolled into view. Computed from the bundle's files, so the tests follow its library.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace DemoHost
{
// The list's name order: letters compared without their case.
inline std::vector<std::string> InNameOrder(std::vector<std::string> names)
{
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}

// The factory presets' names: their files' names in the bundle's resources.
inline std::vector<std::string> FactoryPresetNames(const juce::File& resources)
{
    std::vector<std::string> names;
    const juce::File factory = resources.getChildFile("presets/Vexo V/Factory");
    for (const juce::File& file : factory.findChildFiles(juce::File::findFiles, true))
        if (!file.getFileName().startsWithChar('.') && !file.hasFileExtension("xml"))
            names.push_back(file.getFileName().toStdString());
    return names;
}

// The featured presets' names in the order of the bundle's featured list.
inline std::vector<std::string> FeaturedPresetNames(const juce::File& resources)
{
    std::vector<std::string> names;
    const std::unique_ptr<juce::XmlElement> list =
        juce::parseXML(resources.getChildFile("presets/Vexo V/presets.featured.xml"));
    if (list != nullptr)
        for (const juce::XmlElement* item : list->getChildWithTagNameIterator("item"))
            names.push_back(item->getStringAttribute("path").fromLastOccurrenceOf("/", false, false).toStdString());
    return names;
}

// The rows of a library (the factory presets and any of the user's) as the browser opens with
// featured presets first.
inline std::vector<std::string> OpeningOrder(const juce::File& resources, const std::vector<std::string>& library)
{
    std::vector<std::string> featured = FeaturedPresetNames(resources);
    std::reverse(featured.begin(), featured.end());
    std::vector<std::string> others;
    for (const std::string& name : library)
        if (std::find(featured.begin(), featured.end(), name) == featured.end())
            others.push_back(name);
    others = InNameOrder(others);
    featured.insert(featured.end(), others.begin(), others.end());
    return featured;
}

// The first row a box of `shown` rows shows after row `row` of `rows` has been scrolled into
// view from `first`: the list's viewport scrolls with a border of three rows, so the row stays
// three rows below the box's top and its top three rows above the box's bottom where the rows
// allow; a row between those borders leaves the list where it is.
inline int ScrolledFirstRow(int first, int row, int rows, int shown)
{
    const int border = 3;
    if (rows <= shown)
        return 0;
    if (row - first < border)
        return std::max(0, row - border);
    if (row - first >= shown - border)
        return std::min(row - shown + border, rows - shown);
    return first;
}

// A new user's result list as the browser opens with featured presets first: the current
// preset's row scrolled into the box; each row then selected alone (a click, an arrow key) is
// scrolled into view in turn.
class OpeningResultList
{
public:
    OpeningResultList(const juce::File& resources, const std::vector<std::string>& library,
                      const std::string& current, int shown)
        : mOrder(OpeningOrder(resources, library)), mShown(shown)
    {
        Select(current);
    }

    const std::vector<std::string>& Order() const { return mOrder; }
    // The first row the box shows.
    int First() const { return mFirst; }
    int Index(const std::string& name) const
    {
        return static_cast<int>(std::find(mOrder.begin(), mOrder.end(), name) - mOrder.begin());
    }
    // The row's place in the box, 0 its top row; outside 0 .. shown - 1 it is out of sight.
    int ShownRow(const std::string& name) const { return Index(name) - mFirst; }
    bool InSight(const std::string& name) const { return ShownRow(name) >= 0 && ShownRow(name) < mShown; }
    void Select(const std::string& name)
    {
        mFirst = ScrolledFirstRow(mFirst, Index(name), static_cast<int>(mOrder.size()), mShown);
    }

private:
    std::vector<std::string> mOrder;
    int mShown;
    int mFirst = 0;
};
} // namespace DemoHost
