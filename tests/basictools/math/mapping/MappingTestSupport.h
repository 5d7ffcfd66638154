#pragma once

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"

#include <functional>
#include <string>

namespace MappingTest
{
// A document parsed from a literal, with the text it points into.
struct ParsedXml
{
    explicit ParsedXml(const std::string& xml) : mText(xml) { mDocument.parse<0>(&mText[0]); }

    XmlTools::Node* Root() { return mDocument.first_node(); }

    std::string mText;
    XmlTools::Document mDocument;
};

// The whole text of the exception the action throws, "<none>" when it throws nothing.
inline std::string ThrownText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "<none>";
}

// The message of a CException without the "(file:line)" that ends it.
inline std::string MessageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const CException& error)
    {
        const std::string text = error.what();
        return text.substr(0, text.rfind('('));
    }
    return "<no CException>";
}
// The table registry lives as long as the process: each registration takes a fresh name,
// so that repeated runs in one process do not collide.
inline std::string UniqueTableName(const std::string& base)
{
    static int counter = 0;
    return base + "-" + std::to_string(++counter);
}
} // namespace MappingTest
