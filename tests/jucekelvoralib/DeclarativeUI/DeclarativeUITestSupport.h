#pragma once

// A layout builder without components, a preset manager whose sound-design flag the test
// sets, parsed XML kept alive with its text, and a logger that records what the readers log.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "CoreTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Exception.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace UITest
{
// The text must outlive the document that is parsed in it.
class Xml
{
public:
    explicit Xml(const std::string& text) : mText(text)
    {
        mDocument.parse<0>(mText.data());
        mRoot = mDocument.first_node();
    }
    Xml(const Xml&) = delete;
    Xml& operator=(const Xml&) = delete;

    const XmlTools::Node* Root() const { return mRoot; }
    const XmlTools::Node* Child(const char* name) const { return mRoot->first_node(name); }

private:
    std::string mText;
    XmlTools::Document mDocument;
    const XmlTools::Node* mRoot;
};

class FakePresetManager : public JuceKelvoraLib::IPresetManager
{
public:
    bool GetSoundDesignMode() const override { return mSoundDesign; }
    bool mSoundDesign = false;
};

// The builder with its two creation operations stubbed; the test gives the instruments of
// the current preset state.
class TestBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    explicit TestBuilder(JuceKelvoraLib::IPresetManager* presets, int32_t slot = 0,
                         JuceKelvoraLib::DeclarativeUI::SmartComponent* root = nullptr)
        : UIBuilder(presets, nullptr, root, slot, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
    }

    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}

    bool mHasPresetState = false;
    std::vector<std::string> mInstruments;

    // Test access to the documents a build keeps.
    size_t DocumentCount() const { return mDocuments.size(); }

protected:
    bool GetPresetStateInstruments(std::vector<std::string>& entries) override
    {
        entries = mInstruments;
        return mHasPresetState;
    }
};

// The fixtures folder of these tests.
inline std::string FixturesFolder()
{
    const char* root = std::getenv("VEXO_TEST_DATA");
    return std::string(root == nullptr ? "." : root) + "/jucekelvoralib/DeclarativeUI/fixtures/";
}

// A logger that records the categories the builder writes to, resources searched in the
// fixtures folder, and a builder on a fake preset manager.
class BuilderTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        CoreTest::LogTest::SetUp();
        Configure("LogInRelease 1\ngui info\ntiming info\n");
        Resources::DeleteInstance();
        Resources::Instance()->SetResourcesFolder(FixturesFolder());
        mBuilder.SetResourcesPath(FixturesFolder());
    }

    void TearDown() override
    {
        Resources::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        CoreTest::LogTest::TearDown();
    }

    JuceKelvoraLib::DeclarativeUI::SShared& Shared() { return mBuilder.GetShared(); }

    // Whether some logged line contains the text.
    bool Logged(const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    FakePresetManager mPresets;
    TestBuilder mBuilder{&mPresets};
};

// The message of the exception the call throws, or "no exception".
template <class Exception = std::exception>
std::string ThrownText(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Exception& error)
    {
        return error.what();
    }
    return "no exception";
}

// A CException's message without its "(file:line)" tail.
inline std::string MessageOf(const std::string& text)
{
    const size_t cut = text.rfind('(');
    return cut == std::string::npos ? text : text.substr(0, cut);
}
} // namespace UITest
