#include "basictools/XmlTools.h"

#include "basictools/Exception.h"
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using CoreTest::ReadFile;
using CoreTest::TempDir;
using CoreTest::WriteFile;

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Every entry name of a folder, sorted.
std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The text of the parse error that loading the given file content raises.
std::string ParseErrorOf(const std::string& path, const std::string& content)
{
    WriteFile(path, content);
    XmlTools::Document document;
    std::string text;
    try
    {
        XmlTools::LoadDocumentFile(path, document, text, false);
    }
    catch (const CException& error)
    {
        return error.what();
    }
    return "<no exception>";
}

std::string ValueOf(const XmlTools::Node* node, const char* attribute)
{
    const XmlTools::Attribute* found = node->first_attribute(attribute);
    return found != nullptr ? std::string(found->value(), found->value_size()) : "<none>";
}

TEST(XmlToolsSave, NewStandardDocumentIsThreeLines)
{
    TempDir folder;
    XmlTools::Document document;
    ASSERT_NE(XmlTools::CreateDocumentWithRoot(&document), nullptr);
    ASSERT_TRUE(XmlTools::SaveDocument(folder.File("empty.xml"), &document));
    EXPECT_EQ(ReadFile(folder.File("empty.xml")), std::string(kDeclaration) + "<rootnode/>\n\n");
}

TEST(XmlToolsSave, WritesThePrintedFormByteForByte)
{
    TempDir folder;
    XmlTools::Document document;
    XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
    XmlTools::Node* items = XmlTools::AppendNode(document, "items", root);
    XmlTools::AppendAttribute(document, XmlTools::AppendNode(document, "item", items), "text", "a\"b");
    XmlTools::AppendAttribute(document, XmlTools::AppendNode(document, "item", items), "text", "it's");
    XmlTools::AppendAttribute(document, XmlTools::AppendNode(document, "item", items), "text",
                              "x\ny\tz\r&<>");
    XmlTools::AppendAttribute(document, XmlTools::AppendNode(document, "item", items), "text",
                              "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9");
    XmlTools::Node* note = XmlTools::AppendNode(document, "note", root);
    note->value("l1\n'2'\"3\"", 9);

    const std::string path = folder.File("out.xml");
    ASSERT_TRUE(XmlTools::SaveDocument(path, &document));
    EXPECT_EQ(ReadFile(path), std::string(kDeclaration) +
                                      "<rootnode>\n"
                                      "\t<items>\n"
                                      "\t\t<item text='a\"b'/>\n"
                                      "\t\t<item text=\"it's\"/>\n"
                                      "\t\t<item text=\"x&#10;y\tz\r&amp;&lt;&gt;\"/>\n"
                                      "\t\t<item text=\"&#xe9; &#x20ac; &#x1f3b9;\"/>\n"
                                      "\t</items>\n"
                                      "\t<note>l1&#10;&apos;2&apos;&quot;3&quot;</note>\n"
                                      "</rootnode>\n"
                                      "\n");
}

TEST(XmlToolsSave, SavedValuesReadBackUnchanged)
{
    TempDir folder;
    const std::string value = "line 1\nline 2 \xE2\x82\xAC \"q\" 'a' <&>";
    XmlTools::Document document;
    XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&document);
    XmlTools::AppendAttribute(document, XmlTools::AppendNode(document, "p", root), "v", value);
    ASSERT_TRUE(XmlTools::SaveDocument(folder.File("round.xml"), &document));

    XmlTools::Document loaded;
    std::string text;
    const XmlTools::Node* loadedRoot = XmlTools::LoadRootNode(folder.File("round.xml"), loaded, text, false);
    ASSERT_NE(loadedRoot, nullptr);
    EXPECT_EQ(ValueOf(loadedRoot->first_node("p"), "v"), value);
}

TEST(XmlToolsSave, FailuresLeaveTheOldFileAndNoTemporary)
{
    TempDir folder;
    const std::string path = folder.File("prefs.xml");
    const std::string old = "old contents\n";
    WriteFile(path, old);

    XmlTools::Document bad;
    XmlTools::Node* root = XmlTools::CreateDocumentWithRoot(&bad);
    XmlTools::AppendAttribute(bad, XmlTools::AppendNode(bad, "p", root), "v", "ok \xC3(");
    EXPECT_THROW(XmlTools::SaveDocument(path, &bad), utf8::exception);
    EXPECT_EQ(ReadFile(path), old);

    EXPECT_FALSE(XmlTools::SaveDocument(path, nullptr));
    EXPECT_EQ(ReadFile(path), old);

    XmlTools::Document good;
    XmlTools::CreateDocumentWithRoot(&good);
    EXPECT_FALSE(XmlTools::SaveDocument(folder.File("missing/prefs.xml"), &good));

    // A folder standing where the file should be is neither replaced nor entered.
    std::filesystem::create_directory(folder.File("taken.xml"));
    WriteFile(folder.File("taken.xml/inside"), "kept");
    EXPECT_FALSE(XmlTools::SaveDocument(folder.File("taken.xml"), &good));
    EXPECT_EQ(ReadFile(folder.File("taken.xml/inside")), "kept");

    EXPECT_EQ(EntriesOf(folder.Path()), (std::vector<std::string>{"prefs.xml", "taken.xml"}));
}

TEST(XmlToolsSave, ReplacesTheTargetOfALinkAndKeepsItsPermissions)
{
    TempDir folder;
    const std::string target = folder.File("real.xml");
    WriteFile(target, "old");
    std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    std::filesystem::create_symlink(target, folder.File("link.xml"));

    XmlTools::Document document;
    XmlTools::CreateDocumentWithRoot(&document);
    ASSERT_TRUE(XmlTools::SaveDocument(folder.File("link.xml"), &document));

    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.xml")));
    EXPECT_EQ(ReadFile(target), std::string(kDeclaration) + "<rootnode/>\n\n");
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(XmlToolsLoad, KeepsLineBreaksOfTheFile)
{
    TempDir folder;
    const std::string path = folder.File("lines.xml");
    WriteFile(path, "<rootnode>\n<a\nb=\"1\"/>\n<t>first\nsecond</t>\n</rootnode>\n");

    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ValueOf(root->first_node("a"), "b"), "1");
    EXPECT_EQ(std::string(root->first_node("t")->value()), "first\nsecond");
}

TEST(XmlToolsLoad, MissingEmptyOrOtherRootGiveNull)
{
    TempDir folder;
    WriteFile(folder.File("empty.xml"), "");
    WriteFile(folder.File("other.xml"), "<root><a/></root>");
    for (const char* name : {"none.xml", "empty.xml", "other.xml"})
    {
        XmlTools::Document document;
        std::string text;
        EXPECT_EQ(XmlTools::LoadRootNode(folder.File(name), document, text, false), nullptr) << name;
    }
    XmlTools::Document document;
    std::string text;
    EXPECT_FALSE(XmlTools::LoadDocumentFile(folder.File("empty.xml"), document, text, false));
    EXPECT_FALSE(XmlTools::LoadDocumentFile(folder.File("none.xml"), document, text, false));
}

TEST(XmlToolsLoad, ParseErrorNamesFileMessageAndLocation)
{
    TempDir folder;
    const std::string path = folder.File("bad.xml");
    const std::string message = ParseErrorOf(path, "<rootnode>\n<a b=1/>\n</rootnode>\n");
    EXPECT_EQ(message.rfind("Failed to parse file: " + path + "\nwith message: \"", 0), 0u) << message;
    EXPECT_NE(message.find("\"\nat location: 1/>("), std::string::npos) << message;

    // The excerpt stops at the end of the line.
    EXPECT_NE(ParseErrorOf(path, "<rootnode><a b=x c\nd/></rootnode>").find("\nat location: x c("),
              std::string::npos);
}

TEST(XmlToolsLoadDocument, KeepsThePreviousDocumentWhenLoadingFails)
{
    TempDir folder;
    WriteFile(folder.File("one.xml"), "<?xml version=\"1.0\"?>\n<!-- c --><rootnode n=\"1\"/>");
    WriteFile(folder.File("bad.xml"), "<rootnode><a></rootnode>");
    WriteFile(folder.File("empty.xml"), "");

    std::unique_ptr<XmlTools::OwnedDocument> owner;
    ASSERT_TRUE(XmlTools::LoadDocument(folder.File("one.xml"), owner, false));
    ASSERT_NE(owner->mRoot, nullptr);
    EXPECT_EQ(ValueOf(owner->mRoot, "n"), "1");
    const XmlTools::OwnedDocument* first = owner.get();

    EXPECT_FALSE(XmlTools::LoadDocument(folder.File("empty.xml"), owner, false));
    EXPECT_FALSE(XmlTools::LoadDocument(folder.File("none.xml"), owner, false));
    // parse_full checks closing tags; the default parse does not.
    EXPECT_THROW(XmlTools::LoadDocument(folder.File("bad.xml"), owner, true), CException);
    EXPECT_EQ(owner.get(), first);
    EXPECT_EQ(ValueOf(owner->mRoot, "n"), "1");
}

TEST(XmlToolsLoadDocument, KeepWholeSkipsTheDeclarationAndKeepsComments)
{
    TempDir folder;
    const std::string path = folder.File("layout.xml");
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n<!-- bounds -->\n"
                        "<view x=\"1\"/>\n</rootnode>\n");

    std::unique_ptr<XmlTools::OwnedDocument> owner;
    ASSERT_TRUE(XmlTools::LoadDocument(path, owner, true));
    ASSERT_NE(owner->mRoot, nullptr);
    EXPECT_EQ(std::string(owner->mRoot->name()), "rootnode");

    owner->mRoot->first_node("view")->first_attribute("x")->value("2");
    ASSERT_TRUE(XmlTools::SaveDocument(path, &owner->mDocument));
    EXPECT_EQ(ReadFile(path), std::string(kDeclaration) +
                                      "<rootnode>\n\t<!-- bounds -->\n\t<view x=\"2\"/>\n</rootnode>\n\n");
}
} // namespace
