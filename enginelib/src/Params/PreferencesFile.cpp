#include "enginelib/src/Params/Base64Bytes.h"
#include "enginelib/src/Params/NumberText.h"
#include "enginelib/src/Params/Preferences.h"

#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <exception>
#include <fstream>
#include <memory>

namespace WrapperLib
{
namespace
{
std::string TextOf(const XmlTools::Attribute& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

bool NameIs(const XmlTools::Node& node, const char* name)
{
    return std::string(node.name(), node.name_size()) == name;
}

bool HoldsNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

void LogNul(const std::string& name)
{
    CSingleton<CLog>::Instance()->Log("Preferences ", CLog::kError, LOG_SOURCE, " [ ", "Load", " ] ",
                                      " Error while reading preference (NUL character in pref ",
                                      std::string(name.c_str()), ")");
}

// Runs the file work; an exception is logged after the prefix and the path, and fails it.
template <class Work>
bool LoggingExceptions(const char* prefix, const std::string& path, Work work)
{
    CLog* log = CSingleton<CLog>::Instance();
    try
    {
        return work();
    }
    catch (const std::exception& error)
    {
        log->Log("gui", CLog::kError, prefix, path, " : ", error.what());
    }
    catch (...)
    {
        log->Log("gui", CLog::kError, prefix, path);
    }
    return false;
}
} // namespace

bool Preferences::ReadFile()
{
    CLog* log = CSingleton<CLog>::Instance();
    if (!std::ifstream(mFilePath).is_open())
    {
        log->Log("gui", CLog::kNotice, LOG_SOURCE, " [ ", "Load", " ] ",
                 " xml pref file not found : ", mFilePath);
        return false;
    }
    return LoggingExceptions(
        "[XML] Error on parse preferences file ", mFilePath,
        [&]
        {
            // The parser's pool is large: kept off the caller's stack.
            auto document = std::make_unique<XmlTools::Document>();
            std::string text;
            const XmlTools::Node* root = XmlTools::LoadRootNode(mFilePath, *document, text, false);
            if (root == nullptr)
            {
                log->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "Load", " ] ",
                         " Error on opening preferences XML file : ", mFilePath);
                return false;
            }
            // Stray text between the entries is no entry.
            for (const XmlTools::Node* child = root->first_node(); child != nullptr;
                 child = child->next_sibling())
                if (child->type() == rapidxml::node_element)
                    ReadEntry(*child);
            return true;
        });
}

void Preferences::ReadEntry(const XmlTools::Node& node)
{
    const XmlTools::Attribute* nameAttribute = node.first_attribute("name");
    XmlTools::RequireAttribute(nameAttribute, __FILE__, __LINE__, "name", "");
    const std::string name = TextOf(*nameAttribute);
    // A character reference to character 0 ("&#0;") reads as a NUL that no XML file can hold:
    // written back, it would leave a file that no longer reads, and every preference with it.
    if (HoldsNul(name))
    {
        LogNul(name);
        return;
    }

    if (const XmlTools::Attribute* data = node.first_attribute("data"))
    {
        std::vector<uint8_t> bytes;
        if (!DecodeBase64(TextOf(*data), bytes))
            CSingleton<CLog>::Instance()->Log(
                "Preferences ", CLog::kError, LOG_SOURCE, " [ ", "Load", " ] ",
                " Error while reading preference (bad data for data pref ", name, ")");
        // What decoded before the fault is kept.
        mDataParams.push_back({name, std::move(bytes)});
        return;
    }

    const XmlTools::Attribute* valueAttribute = node.first_attribute("value");
    XmlTools::RequireAttribute(valueAttribute, __FILE__, __LINE__, "value", "");
    const std::string value = TextOf(*valueAttribute);
    if (NameIs(node, "guiStr"))
    {
        if (HoldsNul(value))
        {
            LogNul(name);
            return;
        }
        mGuiStrings[name] = value;
        return;
    }
    const float number = static_cast<float>(ParseLeadingNumber(value));
    if (NameIs(node, "param"))
        mParams.push_back({name, number});
    else if (NameIs(node, "gui"))
        mGuiFloats[name] = number;
}

bool Preferences::WriteFile()
{
    CLog* log = CSingleton<CLog>::Instance();
    return LoggingExceptions(
        "[XML] Error on write preferences file ", mFilePath,
        [&]
        {
            auto owned = std::make_unique<XmlTools::Document>();
            XmlTools::Document& document = *owned;
            XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
            if (root == nullptr)
            {
                log->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "Save", " ] ",
                         " Error on opening XML document.");
                return false;
            }
            for (const SFloatEntry& entry : mParams)
                XmlTools::AppendNodeWithAttributes(document, "param", root, "name", entry.mName,
                                                   "value", FloatToFixedText(entry.mValue));
            for (const auto& [name, value] : mGuiFloats)
                XmlTools::AppendNodeWithAttributes(document, "gui", root, "name", name, "value",
                                                   FloatToFixedText(value));
            for (const auto& [name, value] : mGuiStrings)
                XmlTools::AppendNodeWithAttributes(document, "guiStr", root, "name", name, "value",
                                                   value);
            for (const SDataEntry& entry : mDataParams)
                XmlTools::AppendNodeWithAttributes(
                    document, "param", root, "name", entry.mName, "data",
                    EncodeBase64(entry.mBytes.data(), entry.mBytes.size()));
            if (!XmlTools::SaveDocument(mFilePath, &document))
            {
                log->Log("gui", CLog::kError, LOG_SOURCE, " [ ", "Save", " ] ",
                         " Failed to save preferences on file ", mFilePath);
                return false;
            }
            return true;
        });
}
} // namespace WrapperLib
