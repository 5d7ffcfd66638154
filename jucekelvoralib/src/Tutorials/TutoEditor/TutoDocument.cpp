// Loading a tutorial file into the editor's model and writing the model back into the same
// document and file. Everything the save writes is copied into the document's memory, so no
// attribute points into a step that may be edited or removed before the next save.

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"

#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"
#include "jucekelvoralib/src/Tutorials/TutorialValues.h"
#include "jucekelvoralib/src/Tutorials/TutorialXml.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib::TutoEditor
{
namespace TutoDocumentDetail
{
using TutorialXml::ValueOf;

// An empty path, or one the file system reports an error for, counts as no file; the error_code
// overload keeps exists() from throwing.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) && !error;
}

// The value split at every ";", empty pieces kept; nothing for a missing attribute.
std::vector<std::string> SplitNames(const XmlTools::Attribute* attribute)
{
    std::vector<std::string> names;
    if (attribute == nullptr)
        return names;
    const std::string value = ValueOf(attribute);
    size_t start = 0;
    while (true)
    {
        const size_t end = value.find(';', start);
        names.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return names;
        // After a trailing ";" start equals the length, where find() and substr() are still valid:
        // "a;" gives "a" and "". An empty value gives one empty piece.
        start = end + 1;
    }
}

// Drops the empty pieces that SplitNames keeps, so a list read as "a;;b" is written as "a;b", and
// a list of empty names becomes "".
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
    {
        if (name.empty())
            continue;
        if (!joined.empty())
            joined += ';';
        joined += name;
    }
    return joined;
}

// A style's number is its position in kTutorialTextStyles, compared by exact spelling. An unknown
// name throws, which makes LoadTutorialFile give up the whole file.
int32_t StyleNumber(const std::string& name, const std::string& path)
{
    const auto found = std::find(kTutorialTextStyles.begin(), kTutorialTextStyles.end(), name);
    if (found == kTutorialTextStyles.end())
        throw std::runtime_error("Tutorial editor : unknown style " + name + " in " + path);
    return static_cast<int32_t>(found - kTutorialTextStyles.begin());
}

// Far beyond any editor, and small enough that no edge or scaled value overflows.
constexpr int32_t kZoneLimit = 1 << 24;

// Read as the player reads it (leading decimal integer), held within the zone limit; a value
// that does not start with a number is refused.
int32_t ZoneValue(const std::string& text, const std::string& path)
{
    // The form is checked before converting: white space, then one optional sign, then a digit. "
    // -12px" passes and gives -12, while "", "-" and "px" throw. The casts to unsigned char are
    // needed because isspace and isdigit are undefined for negative values.
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        throw std::runtime_error("Tutorial editor : zone value " + text + " is not a number in " + path);
    return std::clamp(TutorialValues::LeadingInteger(text), -kZoneLimit, kZoneLimit);
}

// File coordinates to the zone selection's: left and top edges round down, right and bottom
// edges up.
juce::Rectangle<int> ToScreen(const juce::Rectangle<int>& zone, float scale)
{
    // The edges are scaled, not the width, so that rounding only ever grows the zone. At scale
    // 1.5, x 3 and width 5 have edges 3 and 8: the left becomes floor(4.5) = 4, the right 12,
    // giving x 4 and width 8.
    const int x = static_cast<int>(std::floor(scale * static_cast<float>(zone.getX())));
    const int y = static_cast<int>(std::floor(scale * static_cast<float>(zone.getY())));
    const int right = static_cast<int>(std::ceil(scale * static_cast<float>(zone.getRight())));
    const int bottom = static_cast<int>(std::ceil(scale * static_cast<float>(zone.getBottom())));
    return {x, y, right - x, bottom - y};
}

// The inverse of ToScreen for every scale of 1 or more (a loaded zone is written back as it
// was read): the smallest file edge that rounds down to the left or top edge, the largest
// that rounds up to the right or bottom edge. Below a scale of 1 edges are rounded.
juce::Rectangle<int> ToFile(const juce::Rectangle<int>& zone, float scale)
{
    const double s = static_cast<double>(scale);
    // Absorbs floating-point error where an edge should divide exactly. At scale 1.1 the file edge
    // 10 becomes 11 on screen, but 11 divided by the float 1.1 is just under 10, and floor() alone
    // would give 9.
    constexpr double kSlack = 1e-4;
    auto left = [s](int value) { return static_cast<int>(std::ceil(value / s - kSlack)); };
    auto right = [s](int value) { return static_cast<int>(std::floor(value / s + kSlack)); };
    auto nearest = [s](int value) { return static_cast<int>(std::lround(value / s)); };
    // Below 1 several file edges share one screen edge, so there is no exact inverse: at 0.5 the
    // left edge 3 is shown at 1 and comes back as 2.
    if (s < 1.0)
    {
        const int x = nearest(zone.getX());
        const int y = nearest(zone.getY());
        return {x, y, nearest(zone.getRight()) - x, nearest(zone.getBottom()) - y};
    }
    const int x = left(zone.getX());
    const int y = left(zone.getY());
    // A zone drawn narrower than one file unit can hold no file edge at all. At scale 4, screen
    // edges 5 and 7 give left 2 and right 1; the width is then 0 instead of -1.
    return {x, y, std::max(right(zone.getRight()) - x, 0), std::max(right(zone.getBottom()) - y, 0)};
}

void RemoveChildren(XmlTools::Node* element, const char* name)
{
    // Looks for the first match again on each pass, since the node just removed no longer has a
    // sibling to go on from. Children of other names stay where they are.
    while (XmlTools::Node* child = element->first_node(name))
        element->remove_node(child);
}

void LogTutorials(int level, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("Tutorials", level, text);
}

// The value copied into the document's memory.
void SetValue(XmlTools::Document& document, XmlTools::Attribute* attribute, const std::string& value)
{
    // The extra byte copies the terminating zero; the size given to the attribute leaves it out.
    attribute->value(document.allocate_string(value.c_str(), value.size() + 1), value.size());
}

// The joined names into the attribute; a missing attribute is added only for a non-empty list.
void WriteNames(XmlTools::Document& document, XmlTools::Node* element, const char* name,
                const std::vector<std::string>& names)
{
    // An attribute already there is set to "" when the list is empty, not removed.
    const std::string joined = JoinNames(names);
    if (XmlTools::Attribute* attribute = element->first_attribute(name))
        SetValue(document, attribute, joined);
    else if (!joined.empty())
        XmlTools::AppendAttribute(document, element, name, joined);
}
} // namespace TutoDocumentDetail

// Builds one step per "screen" child, in file order. The root must exist, which LoadTutorialFile
// checks first. Each step keeps a pointer to its element, so the list must not outlive the
// document. Zone coordinates are converted with the scale in force at this moment.
TutoEditorController::StepList TutoEditorController::ReadSteps()
{
    namespace D = TutoDocumentDetail;
    using TutorialXml::ValueOf;
    StepList steps;
    const float scale = ZoneScale();
    int32_t index = 0;
    for (XmlTools::Node* element = GetRootNode()->first_node("screen"); element != nullptr;
         element = element->next_sibling("screen"))
    {
        TutoStep step;
        step.listeners = D::SplitNames(element->first_attribute("listeners"));
        step.components = D::SplitNames(element->first_attribute("components"));
        const XmlTools::Attribute* focus = element->first_attribute("focus");
        const XmlTools::Attribute* cond = element->first_attribute("cond");
        // A "focus" attribute replaces one of the two lists: the components when there is no
        // "cond", the listeners when "cond" has a value. With an empty "cond" both lists stay as
        // read.
        if (focus != nullptr && cond == nullptr)
            step.components = D::SplitNames(focus);
        else if (focus != nullptr && cond->value_size() != 0)
            step.listeners = D::SplitNames(focus);
        if (XmlTools::Attribute* text = element->first_attribute("text"))
        {
            // The text becomes the first block, ahead of the "body" elements. The attribute leaves
            // the element because WriteStep writes this block as a "body"; with both in the file,
            // the next load would show the text twice.
            step.substeps.push_back({ValueOf(text), static_cast<int32_t>(kTutorialBodyStyle)});
            element->remove_attribute(text);
        }
        if (const XmlTools::Attribute* title = element->first_attribute("title"))
            step.title = ValueOf(title);
        if (const XmlTools::Attribute* preset = element->first_attribute("preset"))
            step.preset = ValueOf(preset);
        for (const XmlTools::Node* body = element->first_node("body"); body != nullptr;
             body = body->next_sibling("body"))
        {
            const XmlTools::Attribute* text = body->first_attribute("text");
            const XmlTools::Attribute* style = body->first_attribute("style");
            if (text != nullptr && style != nullptr)
                step.substeps.push_back({ValueOf(text), D::StyleNumber(ValueOf(style), mFilePath)});
        }
        juce::RectangleList<int> zones;
        size_t zoneCount = 0;
        for (const XmlTools::Node* zone = element->first_node("zone"); zone != nullptr;
             zone = zone->next_sibling("zone"))
        {
            const XmlTools::Attribute* values[4] = {zone->first_attribute("x"), zone->first_attribute("y"),
                                                    zone->first_attribute("w"), zone->first_attribute("h")};
            // A zone lacking one of its four values is passed over and does not count towards the
            // limit.
            if (std::any_of(std::begin(values), std::end(values), [](const auto* value) { return value == nullptr; }))
                continue;
            int32_t numbers[4] = {};
            for (int i = 0; i < 4; ++i)
                numbers[i] = D::ZoneValue(ValueOf(values[i]), mFilePath);
            const juce::Rectangle<int> read(numbers[0], numbers[1], numbers[2], numbers[3]);
            // The count is raised before the test, so zone number kMaxZones is still editable and
            // the next is the first set aside. Those set aside stay in file coordinates, and
            // WriteStep writes them without scaling.
            if (++zoneCount > TutoFocusComponent::kMaxZones)
                step.zonesBeyondLimit.push_back(read);
            else
                zones.add(read);
        }
        if (zoneCount > TutoFocusComponent::kMaxZones)
            D::LogTutorials(CLog::kWarning, "Tutorial editor : only the first 256 zones of step " +
                                                std::to_string(index) + " are loaded from " + mFilePath +
                                                "; the others are kept as they are");
        for (const juce::Rectangle<int>& zone : zones)
            step.zones.addWithoutMerging(D::ToScreen(zone, scale));
        // The index identifies the step from here on; moving a step in the list does not renumber
        // it.
        step.index = index++;
        step.node = element;
        step.zoneSelection = mZoneSelection;
        steps.push_back(std::move(step));
    }
    return steps;
}

// The steps go before the document that holds their elements, and the iterator is reset because
// clear() invalidates it. Observers are told last, when they can only see the empty state.
// mLastError is kept, so FailLoad can set it first.
void TutoEditorController::Unload()
{
    ClearHighlights();
    mSteps.clear();
    mCurrentStep = mSteps.end();
    mDocument = std::make_unique<XmlTools::OwnedDocument>();
    mLoaded = false;
    mFilePath.clear();
    mTutoIndex = -1;
    NotifyObservers();
}

bool TutoEditorController::FailLoad(const std::string& error)
{
    mLastError = error;
    TutoDocumentDetail::LogTutorials(CLog::kError, error);
    Unload();
    return false;
}

bool TutoEditorController::LoadTutorialFile(const std::string& path)
{
    namespace D = TutoDocumentDetail;
    // Set before reading, because ReadSteps puts this path into its error messages and warnings.
    mFilePath = path;
    mLastError.clear();
    if (!D::FileExists(path))
    {
        mLastError = "Tutorial editor : no file " + path;
        return false;
    }
    ClearHighlights();
    mSteps.clear();
    mCurrentStep = mSteps.end();
    mDocument = std::make_unique<XmlTools::OwnedDocument>();

    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(path, sizeError);
    // Checked before the file is read into memory; a size that cannot be determined is refused in
    // the same way.
    if (sizeError || size > kMaxFileBytes)
        return FailLoad("Tutorial editor : file too large " + path);
    try
    {
        mDocument->mRoot = XmlTools::LoadRootNode(path, mDocument->mDocument, mDocument->mText, false);
        if (mDocument->mRoot == nullptr)
            return FailLoad("Tutorial editor : no rootnode element in " + path);
        // -1 stands for no index when there is no tutorial action to ask.
        mTutoIndex = mTutorialAction == nullptr ? -1 : mTutorialAction->FindTutorialByPath(path);
        mSteps = ReadSteps();
    }
    catch (const std::exception& error)
    {
        // Reached for an unknown style or a zone value that is not a number, among others. mSteps
        // is assigned only after ReadSteps returns, so no half-read list is ever seen.
        return FailLoad(error.what());
    }
    mLoaded = true;
    mCurrentStep = mSteps.begin();
    // A tutorial without steps still loads; the current step is then end(), which the editing
    // methods test for.
    if (mCurrentStep != mSteps.end())
        ShowZonesOf(*mCurrentStep);
    NotifyObservers();
    RefreshHighlights();
    return true;
}

// Brings the step's element in line with the model. Old "body" and "zone" children are removed
// before new ones are appended, so saving twice does not double them.
void TutoEditorController::WriteStep(TutoStep& step)
{
    namespace D = TutoDocumentDetail;
    XmlTools::Document& document = GetDocument();
    XmlTools::Node* element = step.node;
    // Its names are already in one of the two lists. Left in place, it would override the edited
    // list on the next load.
    if (XmlTools::Attribute* focus = element->first_attribute("focus"))
        element->remove_attribute(focus);
    D::WriteNames(document, element, "components", step.components);
    D::WriteNames(document, element, "listeners", step.listeners);
    if (XmlTools::Attribute* title = element->first_attribute("title"))
        D::SetValue(document, title, step.title);
    D::RemoveChildren(element, "body");
    for (const TutoSubstep& substep : step.substeps)
        XmlTools::AppendNodeWithAttributes(document, "body", element, "text", substep.text, "style",
                                           std::string(TutorialStyleName(static_cast<uint32_t>(substep.style))));
    D::RemoveChildren(element, "zone");
    // Zones come back unchanged only if this is the scale ReadSteps converted them with.
    const float scale = ZoneScale();
    std::vector<juce::Rectangle<int>> written;
    for (const juce::Rectangle<int>& zone : step.zones)
        written.push_back(D::ToFile(zone, scale));
    // These were never scaled, so they bypass ToFile and follow the editable zones.
    written.insert(written.end(), step.zonesBeyondLimit.begin(), step.zonesBeyondLimit.end());
    for (const juce::Rectangle<int>& zone : written)
    {
        XmlTools::Node* node = XmlTools::AppendNode(document, "zone", element);
        XmlTools::AppendAttribute(document, node, "x", std::to_string(zone.getX()));
        XmlTools::AppendAttribute(document, node, "y", std::to_string(zone.getY()));
        XmlTools::AppendAttribute(document, node, "w", std::to_string(zone.getWidth()));
        XmlTools::AppendAttribute(document, node, "h", std::to_string(zone.getHeight()));
    }
}

// Writes only over a file that still exists; it never creates one. The elements are updated before
// the file is written, so after a failed save the model and the document still agree and the save
// can be tried again.
bool TutoEditorController::SaveTutorial()
{
    namespace D = TutoDocumentDetail;
    if (!mLoaded || GetRootNode() == nullptr || !D::FileExists(mFilePath))
        return false;
    try
    {
        for (TutoStep& step : mSteps)
            if (step.node != nullptr)
                WriteStep(step);
        if (XmlTools::SaveDocument(mFilePath, &GetDocument()))
            return true;
        mLastError = "Tutorial editor : cannot save " + mFilePath;
    }
    catch (const std::exception& error)
    {
        mLastError = "Tutorial editor : cannot save " + mFilePath + ": " + error.what();
    }
    // Both a refused write and an exception end here, each with its own message.
    D::LogTutorials(CLog::kError, mLastError);
    return false;
}
} // namespace JuceKelvoraLib::TutoEditor
