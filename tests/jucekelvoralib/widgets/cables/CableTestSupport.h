#pragma once

// Cable managers built by the UI builder from layout snippets under a root view, on
// recording parameters with item lists, with the clock and the pointer in the test's hands.

#include "../../DeclarativeUI/FakeParameterController.h"

#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/cables/CableManager.h"
#include "tests/support/RecordingUndoSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CableTest
{
using JuceKelvoraLib::CableManager;
using JuceKelvoraLib::CableRope;
using JuceKelvoraLib::RopeParticle;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

constexpr uint32_t kPatch1 = 1;
constexpr uint32_t kPatch2 = 2;
constexpr uint32_t kPatch3 = 3;
constexpr uint32_t kPlain = 7;
constexpr uint32_t kPresetLoading = 8;
constexpr uint32_t kShort1 = 11;

class FakePointer : public JuceKelvoraLib::ICablePointer
{
public:
    bool AnyButtonDown() const override { return mPressed; }
    juce::Point<float> ScreenPosition() const override { return mPosition; }
    bool mPressed = false;
    juce::Point<float> mPosition{-1000.0f, -1000.0f};
};

class UndoPresets : public UITest::FakePresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return mHasUndo ? &mUndo : nullptr; }
    UndoTest::RecordingUndoSystem mUndo;
    bool mHasUndo = true;
};

// The jacks of a manager "M": inputs on the left at y = 10, 30, ..., outputs on the right.
inline std::string Jacks(int inputs, const std::vector<std::string>& params, const std::vector<std::string>& targets)
{
    std::string xml;
    for (int i = 0; i < inputs; ++i)
        xml += "<cableinput title=\"M In " + std::to_string(i + 1) + "\" x=\"10\" y=\"" + std::to_string(10 + 20 * i) +
               "\" w=\"6\" h=\"6\" param=\"" + params.at(static_cast<size_t>(i)) + "\"/>";
    for (size_t j = 0; j < targets.size(); ++j)
        xml += "<cableoutput title=\"M Out " + std::to_string(j + 1) + "\" x=\"180\" y=\"" + std::to_string(10 + 20 * j) +
               "\" w=\"6\" h=\"6\" out-target=\"" + targets[j] + "\" cable-color=\"FF3060C0\"/>";
    return xml;
}

inline std::string Params(const std::vector<std::string>& names)
{
    std::string xml;
    for (const std::string& name : names)
        xml += "<multiple_params param=\"" + name + "\" title=\"" + name + "\"/>";
    return xml;
}

class CableFixture : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void SetUp() override
    {
        BuilderWidgetFixture::SetUp();
        Fresh();
    }

    void TearDown() override
    {
        mRoot.reset();
        BuilderWidgetFixture::TearDown();
    }

    // A new builder and root, with the parameters of the tests.
    void Fresh()
    {
        mRoot.reset();
        mBuilder = std::make_unique<UITest::ParamBuilder>(&mUndoPresets);
        mBuilder->SetResourcesPath(mResources);
        for (uint32_t id : {kPatch1, kPatch2, kPatch3})
            mBuilder->Add(id, "Patch " + std::to_string(id), {"None", "Osc", "Lfo", "Env"});
        mBuilder->Add(kPlain, "Plain");
        mBuilder->Add(kPresetLoading, "Preset Loading", {"off", "on"});
        for (uint32_t k = 0; k < 3; ++k)
            mBuilder->Add(kShort1 + k, "Short " + std::to_string(k + 1), {"None", "A"});
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 400, 300);
    }

    // Builds the element under the root; the manager "M" it made, with the test's seams.
    CableManager* Build(const std::string& xml)
    {
        const UITest::Xml element(xml);
        mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        auto* manager = dynamic_cast<CableManager*>(mRoot->FindChild("M", true));
        if (manager != nullptr)
        {
            manager->SetClock([this] { return mNow; });
            manager->SetPointer(&mPointer);
        }
        return manager;
    }

    // A manager of two inputs on Patch 1 and Patch 2 and four outputs, one per item.
    CableManager* Standard(const std::string& attributes = "", const std::string& children = "")
    {
        return Build(R"(<cablemanager title="M" x="0" y="0" w="200" h="100" nb-inputs="2" nb-outputs="4" none-index="0" )" +
                     attributes + ">" + Params({"Patch 1", "Patch 2"}) +
                     Jacks(2, {"Patch 1", "Patch 2"}, {"None", "Osc", "Lfo", "Env"}) + children + "</cablemanager>");
    }

    // The item the parameter selects, told to the manager as the controller would.
    void Select(CableManager& manager, uint32_t id, int item)
    {
        UITest::SFakeParam& param = mBuilder->mParams.at(id);
        param.mValue = (static_cast<float>(item) + 0.5f) / static_cast<float>(param.mItems.size());
        manager.OnParamValueChanged(id);
    }

    void Tick(CableManager& manager, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            mNow += CableManager::kTickMs;
            manager.timerCallback();
        }
    }

    static std::vector<juce::Point<double>> Positions(const CableRope& cable)
    {
        std::vector<juce::Point<double>> positions;
        for (const RopeParticle& p : cable.GetParticles())
            positions.emplace_back(p.mX, p.mY);
        return positions;
    }

    static bool IsStraight(const CableRope& cable)
    {
        const auto& p = cable.GetParticles();
        const double dx = p.back().mX - p.front().mX;
        const double dy = p.back().mY - p.front().mY;
        for (const RopeParticle& each : p)
            if (std::abs((each.mX - p.front().mX) * dy - (each.mY - p.front().mY) * dx) > 1e-6)
                return false;
        return true;
    }

    UndoPresets mUndoPresets;
    std::unique_ptr<SmartComponent> mRoot;
    FakePointer mPointer;
    int64_t mNow = 1000;
};
// The fixture with its root on the desktop, so that jacks and cables can be showing.
class CableOnScreenFixture : public CableFixture
{
protected:
    void TearDown() override
    {
        if (mRoot != nullptr)
            mRoot->removeFromDesktop();
        mDisplay.reset();
        CableFixture::TearDown();
    }

    // False without an X server.
    bool Open()
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        if (!mDisplay)
            mDisplay.emplace();
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(0);
        mRoot->setVisible(true);
        return mRoot->getPeer() != nullptr;
    }

    std::optional<UiTest::DisplayLock> mDisplay;
};
} // namespace CableTest
