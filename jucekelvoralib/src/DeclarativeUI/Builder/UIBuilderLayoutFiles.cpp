// Layout files beyond the build: a component's position written back into the layout file
// that declares it (the developer toolbar's save), and the check that every tutorial of
// the instrument loads and shows against the built interface.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Timing.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace JuceKelvoraLib::DeclarativeUI
{
using LayoutXml::NameOf;
using LayoutXml::Own;

namespace
{
void LogSaveError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ SaveComponentBoundsInFile ] ", text);
}

// Rewrites the first of the axis's three attributes the element has; the value is stored
// unscaled, truncated toward zero.
void RewriteAxis(XmlTools::Document& document, XmlTools::Node* node, const char* const (&names)[3],
                 const float (&values)[3])
{
    // The order of the names decides which attribute is rewritten; an element with none of the
    // three is left unchanged. A value of 12.9 is written as 12, and -3.7 as -3.
    for (int i = 0; i < 3; ++i)
        if (XmlTools::Attribute* attribute = node->first_attribute(names[i]))
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%i", static_cast<int>(values[i]));
            // rapidxml stores only the pointer, so the text is copied into the document's pool;
            // the local buffer is gone before the document is saved.
            attribute->value(document.allocate_string(text));
            return;
        }
}
} // namespace

// Searches depth first in document order, testing an element before its children. When several
// elements share the title, the first one wins.
const XmlTools::Node* UIBuilder::FindComponentNodeByTitle(const SmartComponent* component,
                                                          const XmlTools::Node* element)
{
    const std::string name = component->getName().toStdString();
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const XmlTools::Attribute* title = Own(child, "title");
        if (title != nullptr && LayoutXml::ValueOf(title) == name)
            return child;
        if (const XmlTools::Node* found = FindComponentNodeByTitle(component, child))
            return found;
    }
    return nullptr;
}

// Appends the paths in document order and keeps duplicates. It looks inside other elements at any
// depth but does not open the files it finds; a file that cannot be located is logged and left
// out.
void UIBuilder::CollectXmlFileComponentPaths(const XmlTools::Node* element, std::vector<std::string>& paths) const
{
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (NameOf(child) != "xmlfile_component")
        {
            CollectXmlFileComponentPaths(child, paths);
            continue;
        }
        const XmlTools::Attribute* filename = Own(child, "filename");
        XmlTools::RequireAttribute(filename, __FILE__, __LINE__, "filename", "");
        const std::string path = FindIncludedFile(LayoutXml::ValueOf(filename));
        if (path.empty())
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "Could not get xml file: ",
                                              LayoutXml::ValueOf(filename));
        else
            paths.push_back(path);
    }
}

// Looks for the component in this file first, then in the files it includes, and rewrites only the
// file that declares it. Returns true only once a file is written; a title found nowhere gives
// false, and a file that fails to parse throws.
bool UIBuilder::SaveComponentBoundsInFile(SmartComponent* component, const std::string& path)
{
    // The nodes used below point into both of these, so they must stay alive until the document is
    // saved.
    XmlTools::Document document;
    std::string text;
    XmlTools::Node* root = nullptr;
    try
    {
        root = XmlTools::LoadRootNode(path, document, text, true);
    }
    catch (const CException& error)
    {
        // Only this parse error gets a hint in the log. Whatever the CException was, the caller
        // receives a runtime_error with an empty message.
        if (std::string(error.what()).find("\"expected element name\"") != std::string::npos)
            LogSaveError(" Error parsing the XML document, you might have too many closing brackets " + path);
        throw std::runtime_error("");
    }
    // Logged here because the check that follows does not mention the path.
    if (root == nullptr)
        LogSaveError(" Error on opening XML document " + path);
    XmlTools::RequireChildNode(root, __FILE__, __LINE__, "rootnode", "");

    CTiming timing("BuildComponentsNode", 2, true);
    XmlTools::Node* components = root->first_node("components");
    XmlTools::RequireChildNode(components, __FILE__, __LINE__, "components", "");
    // The search works on const nodes; casting back is sound because the document is local and not
    // const.
    auto* node = const_cast<XmlTools::Node*>(FindComponentNodeByTitle(component, components));
    if (node == nullptr)
    {
        std::vector<std::string> included;
        CollectXmlFileComponentPaths(components, included);
        // The first include that saves the component ends the search. One that answers false,
        // because it lacks the component, lets the loop try the next.
        for (const std::string& each : included)
            if (SaveComponentBoundsInFile(component, each))
                return true;
        return false;
    }

    // Layout files hold unscaled values, so the bounds are divided by the scale: at scale 2, an x
    // of 300 is saved as 150.
    const float k = 1.0f / mShared.mScale;
    const juce::Rectangle<int> bounds = component->getBounds();
    float previousRight = 0;
    float previousBottom = 0;
    // Offsets are measured from the previous child in the parent's relative list. The loop starts
    // at 1 because the first child has no predecessor; for it, or without a parent, the edges stay
    // 0 and the offset equals the plain position.
    if (SmartComponent* parent = component->FindSmartComponentParent())
        for (size_t i = 1; i < parent->GetRelativeChildCount(); ++i)
            if (parent->GetChildWithRelativeBoundsAt(i) == component)
            {
                const SmartComponent* previous = parent->GetChildWithRelativeBoundsAt(i - 1);
                previousRight = static_cast<float>(previous->getRight());
                previousBottom = static_cast<float>(previous->getBottom());
                break;
            }
    const float x = static_cast<float>(bounds.getX());
    const float y = static_cast<float>(bounds.getY());
    static const char* const kHorizontal[3] = {"x", "offset-x", "center-x"};
    static const char* const kVertical[3] = {"y", "offset-y", "center-y"};
    // The values must follow the order of the names. At scale 2, with x 230, width 50 and a
    // previous right edge of 200, x would be 115, offset-x 15 and center-x 127.5, stored as 127.
    RewriteAxis(document, node, kHorizontal,
                {x * k, (x - previousRight) * k, (x + static_cast<float>(bounds.getWidth()) / 2) * k});
    RewriteAxis(document, node, kVertical,
                {y * k, (y - previousBottom) * k, (y + static_cast<float>(bounds.getHeight()) / 2) * k});

    // The file may sit in a read-only bundle: the answer is whether it was written.
    if (!XmlTools::SaveDocument(path, &document))
    {
        LogSaveError("Could not write the layout file " + path);
        return false;
    }
    return true;
}

// Returns true when there is no tutorial action, as there is nothing to check. On failure
// mLastError names the first tutorial that failed.
bool UIBuilder::CheckTutorialsAreValid()
{
    // The action is named by its element ("Tutorial" in the product's layouts): the builder
    // keeps the one it built.
    auto* tutorials = dynamic_cast<ITutorialAction*>(mTutorialAction);
    // Looks the action up by name when the kept one is null or is not an ITutorialAction.
    if (tutorials == nullptr)
        tutorials = dynamic_cast<ITutorialAction*>(FindAction("TutorialAction"));
    if (tutorials == nullptr)
        return true;
    // The player reads leniently; the check does not let a file it left out pass.
    const std::vector<std::pair<std::string, std::string>> skipped = tutorials->GetSkippedTutorials();
    // Only the first skipped file is reported, by its name without folder or extension. Returning
    // here needs no preset restore, since no tutorial has been loaded yet.
    if (!skipped.empty())
    {
        mLastError = "[XML] Fail to load tutorial " + std::filesystem::path(skipped.front().first).stem().string();
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ CheckTutorialsAreValid ] ", mLastError,
                                          ": ", skipped.front().second);
        return false;
    }
    // Each tutorial loads its own preset: the edited one comes back afterwards.
    PresetData edited;
    if (mPresetManager != nullptr)
        edited = mPresetManager->GetCurrentPresetData();
    bool result = true;
    const std::vector<std::string> names = tutorials->GetTutorialList();
    // The result is part of the condition, so the check stops at the first tutorial that fails.
    for (size_t index = 0; index < names.size() && result; ++index)
    {
        try
        {
            tutorials->LoadTuto(static_cast<int>(index));
            const std::vector<std::string> screens = tutorials->GetScreens();
            // ShowScreen takes no index; it is called once for each screen listed, so a tutorial
            // with no screens only has to load.
            for (size_t screen = 0; screen < screens.size(); ++screen)
                tutorials->ShowScreen();
        }
        catch (...)
        {
            // Catching every exception type turns a failure into a result and lets control reach
            // the preset restore below.
            mLastError = "[XML] Fail to load tutorial " + names[index];
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ CheckTutorialsAreValid ] ",
                                              mLastError);
            result = false;
        }
    }
    // Runs after success and failure alike, and only under the condition that filled the saved
    // data.
    if (mPresetManager != nullptr)
        mPresetManager->ApplyStateFromPresetData(edited);
    return result;
}
} // namespace JuceKelvoraLib::DeclarativeUI
