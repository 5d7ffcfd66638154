#pragma once

// Parameter links and panel choosers built from small layouts: parameters of the fake model
// added by the test (values, items, defaults), a preset manager whose loading flag the test
// sets and whose undo system writes into the model's journal, and panels inside a container
// so that they are found below the root.

#include "../Preset/PresetManagerTestSupport.h"
#include "ActionsTestSupport.h"
#include "TabbedGroupTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace LinkedParamsTest
{
using DispatchersTest::FakeParamModel;
using LayoutSupport::SmartComponent;
using Writes = std::vector<std::string>;

// Writes "undo reverse <0|1>" into the journal it is given.
class JournalUndo : public PresetManagerTest::FakeUndo
{
public:
    explicit JournalUndo(std::vector<std::string>& journal) : mJournal(journal) {}
    void SetReverseUndoOrder(bool reverse) override { mJournal.push_back(std::string("undo reverse ") + (reverse ? "1" : "0")); }

private:
    std::vector<std::string>& mJournal;
};

class LoadingPresets : public UITest::FakePresetManager
{
public:
    explicit LoadingPresets(std::vector<std::string>& journal) : mUndo(journal) {}
    bool IsPresetLoading() const override { return mLoading; }
    IUndoSystem* GetUndoSystem() override { return &mUndo; }

    bool mLoading = false;
    JournalUndo mUndo;
};

// "<multiple_params param="id"/>" for each id.
inline std::string Params(const std::vector<uint32_t>& ids)
{
    std::string text;
    for (uint32_t id : ids)
        text += "<multiple_params param=\"" + std::to_string(id) + "\"/>";
    return text;
}

class LinkedParamsTestBase : public LayoutSupport::LayoutTestBase
{
protected:
    // A continuous parameter of the model.
    void Continuous(uint32_t id, float value, float defaultValue = 0.0f)
    {
        mModel.mParams[id] = {"P" + std::to_string(id), {}, value, false, {}, defaultValue};
    }
    // A discrete parameter of that many items at that item.
    void Discrete(uint32_t id, int items, int item)
    {
        std::vector<std::string> names;
        for (int i = 0; i < items; ++i)
            names.push_back("i" + std::to_string(i));
        mModel.mParams[id] = {"P" + std::to_string(id), names, 0.0f, false, {}, 0.0f};
        SetItem(id, item);
    }
    void SetItem(uint32_t id, int item)
    {
        const size_t count = mModel.mParams[id].mItems.size();
        mModel.mParams[id].mValue = count <= 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1);
    }

    // The constants, the panels E0 ... E3 inside the container "Area" and the preset
    // components Pr0 and Pr1 (then any further components of the test), then the actions.
    bool BuildActions(const std::string& actions, const std::string& constants = "",
                      const std::string& extraComponents = "")
    {
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mLayout = std::make_unique<TabbedGroupSupport::ModelBuilder>(&mLoadingPresets, &mMidi, mRoot.get(), mModel);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        std::string components = constants + R"(<components x="0" y="0" w="PW" h="PH"><smartcomponent title="Area" x="0" y="0" w="400" h="100">)";
        for (const char* name : {"E0", "E1", "E2", "E3", "Pr0", "Pr1"})
            components += std::string("<smartcomponent title=\"") + name + R"(" x="0" y="0" w="10" h="10"/>)";
        components += extraComponents + "</smartcomponent></components>";
        const bool built = Build(components + "<actions>" + actions + "</actions>");
        mModel.TakeWrites();
        return built;
    }

    template <class T>
    T& Action(const std::string& title) const
    {
        auto* action = dynamic_cast<T*>(mLayout->FindAction(title));
        if (action == nullptr)
            throw std::runtime_error("no action " + title + " of the expected class");
        return *action;
    }

    // "1" for each of the named components that is (asked to be) visible, else "0".
    std::string Shown(std::initializer_list<const char*> names) const
    {
        std::string digits;
        for (const char* name : names)
            digits += Find(name)->GetRequestedVisible() ? '1' : '0';
        return digits;
    }
    std::string Panels() const { return Shown({"E0", "E1", "E2", "E3"}); }

    // The values of the parameters, "%g" each, separated by blanks.
    std::string Values(std::initializer_list<uint32_t> ids)
    {
        std::string text;
        for (uint32_t id : ids)
            text += (text.empty() ? "" : " ") + DispatchersTest::Number(mModel.Param(id).mValue);
        return text;
    }

    // The warnings logged under "gui" that contain the text.
    int Warnings(const std::string& text) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : UiTest::ParseLines(SinkLines()))
            if (line.mCategory == "gui" && line.mLevel == "warning" && line.mText.find(text) != std::string::npos)
                ++count;
        return count;
    }

    FakeParamModel mModel;
    LoadingPresets mLoadingPresets{mModel.mWrites};
};
} // namespace LinkedParamsTest
