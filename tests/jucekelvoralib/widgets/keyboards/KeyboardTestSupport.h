#pragma once

// The keyboards under test: a run of 128 note parameters "KeyboardNote1" ... "KeyboardNote128"
// whose controllers record every gesture and write, a builder that binds them by name,
// widgets made from layout snippets, and synthetic presses, drags and releases.

#include "../../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../../DeclarativeUI/ViewControlledTestSupport.h"

#include "../WidgetFromSnippet.h"

#include "tests/support/StubParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace KeyboardTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

constexpr uint32_t kFirstKeyId = 100;
constexpr int kKeyParams = 128;

// One call a widget made on a note parameter: 'b' BeginEdit, 'w' SetValue, 'e' EndEdit.
struct SCall
{
    uint32_t mId;
    char mKind;
    float mValue;
    bool operator==(const SCall& other) const
    {
        return mId == other.mId && mKind == other.mKind && std::abs(mValue - other.mValue) < 1e-6f;
    }
};
inline std::ostream& operator<<(std::ostream& out, const SCall& call)
{
    return out << "{" << call.mId << " " << call.mKind << " " << call.mValue * 127.0f << "/127}";
}
inline SCall Begin(uint32_t id) { return {id, 'b', 0.0f}; }
inline SCall Write(uint32_t id, int velocity) { return {id, 'w', static_cast<float>(velocity) / 127.0f}; }
inline SCall End(uint32_t id) { return {id, 'e', 0.0f}; }

struct SNoteParams
{
    std::map<uint32_t, float> mValues;
    std::vector<SCall> mCalls;
    std::set<uint32_t> mDiscrete;
    // Every write throws, as a parameter whose change fails.
    bool mWritesThrow = false;
};

class NoteController : public TestStubs::StubParameterController
{
public:
    NoteController(uint32_t id, SNoteParams& params)
        : StubParameterController(id, "KeyboardNote" + std::to_string(id - kFirstKeyId + 1),
                                  params.mDiscrete.count(id) != 0 ? std::vector<std::string>{"Off", "On"}
                                                                  : std::vector<std::string>{}),
          mParams(params)
    {
    }
    float GetValue() override { return mParams.mValues[mParamId]; }
    bool BeginEdit() override
    {
        mParams.mCalls.push_back(Begin(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mParams.mCalls.push_back(End(mParamId));
        return true;
    }
    void SetValue(float value, bool) override
    {
        if (mParams.mWritesThrow)
            throw CException("the write failed", "NoteController", 1);
        mParams.mCalls.push_back({mParamId, 'w', value});
        mParams.mValues[mParamId] = value;
    }

private:
    SNoteParams& mParams;
};

class NoteBuilder : public UITest::TestBuilder
{
public:
    explicit NoteBuilder(JuceKelvoraLib::IPresetManager* presets, UI::SmartComponent* root = nullptr)
        : TestBuilder(presets, 0, root)
    {
    }

    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        if (id < kFirstKeyId || id >= kFirstKeyId + kKeyParams)
            return nullptr;
        return new NoteController(id, mParams);
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        const std::string prefix = "KeyboardNote";
        if (paramName.rfind(prefix, 0) != 0)
            return 0xFFFFFFFFu;
        const int number = std::atoi(paramName.c_str() + prefix.size());
        return number >= 1 && number <= kKeyParams ? kFirstKeyId + static_cast<uint32_t>(number - 1) : 0xFFFFFFFFu;
    }

    SNoteParams mParams;
};

class KeyboardFixture : public WidgetTestSupport::BuilderWidgetFixture<NoteBuilder>
{
protected:
    KeyboardFixture() { mWidgetName = "k"; }
    SNoteParams& Params() { return mBuilder->mParams; }
    std::vector<SCall> TakeCalls() { return std::exchange(Params().mCalls, {}); }
    // The note parameter of MIDI note n (KeyboardNote<n + 1>).
    static uint32_t IdOfNote(int note) { return kFirstKeyId + static_cast<uint32_t>(note); }

    // The build error a snippet gives, without its place; "built" when it builds.
    template <class T, class Factory>
    std::string BuildError(const std::string& xml, Factory factory, int width = 100, int height = 50)
    {
        try
        {
            Make<T>(xml, factory, width, height);
        }
        catch (const std::exception& error)
        {
            return UITest::MessageOf(error.what());
        }
        return "built";
    }

    // Whether a logged line holds the text.
    bool LoggedLine(const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

};

// A mouse event on the component at a point, its press at another.
inline juce::MouseEvent MouseOn(juce::Component& component, juce::Point<float> at, juce::Point<float> pressedAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, now, pressedAt, now, 1, at != pressedAt);
}
inline juce::MouseEvent MouseOn(juce::Component& component, juce::Point<float> at)
{
    return MouseOn(component, at, at);
}
} // namespace KeyboardTest
