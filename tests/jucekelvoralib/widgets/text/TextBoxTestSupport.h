/*
 * Builds text boxes from XML snippets and binds them to parameters that live in plain memory.
 * Builder turns a parameter name into an id and hands the box a Controller, which reads and writes
 * the SModel entry of that id and adds a journal line for each write or gesture call. The fixture
 * owns the model and the builder, and its helpers create boxes, press keys and run pending
 * messages. Editor notifications arrive as messages, so a test has to call Flush after typing
 * before it looks at their effects.
 */
#pragma once

// Text boxes under test: boxes made from layout snippets through the element factory, a
// parameter model whose controllers are discrete or hold data and write what is done to
// them into a journal (telling the view back when asked to notify), and a recorder of the
// box's signals and listener calls.

#include "../controls/ButtonTestSupport.h"

#include "jucekelvoralib/src/widgets/text/TextBox.h"
#include "jucekelvoralib/src/widgets/text/TextBoxControlled.h"
#include "tests/support/StubParameterController.h"
#include "tests/support/Waits.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TextBoxTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::TextBox;
using JuceKelvoraLib::TextBoxControlled;

// One parameter: discrete with items, or a block of data, or neither (continuous).
struct SParam
{
    std::string mName;
    // More than zero makes the parameter discrete; zero means it has no items.
    int mItems = 0;
    // More than zero makes it a data parameter. This is the size reported to the box and it does
    // not follow mData, so a test must set both alike.
    size_t mDataSize = 0;
    float mValue = 0.0f;
    std::vector<unsigned char> mData;
};

struct SModel
{
    // Controllers look entries up again on each call, so a test may change a parameter while a box
    // is bound to it.
    std::map<uint32_t, SParam> mParams;
    std::vector<std::string> mJournal;
    // Every write throws, as a failing host would.
    bool mThrowOnWrite = false;

    // Returns the lines so far and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> Take()
    {
        std::vector<std::string> journal;
        journal.swap(mJournal);
        return journal;
    }
};

// Gives two upper-case digits per byte with single spaces between: the bytes 10 and 0 become "0A
// 00", and an empty block gives an empty text.
inline std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string text;
    // Room for a space, two digits and the closing zero.
    char byte[4];
    for (unsigned char b : bytes)
    {
        std::snprintf(byte, sizeof byte, "%s%02X", text.empty() ? "" : " ", b);
        text += byte;
    }
    return text;
}

class Controller : public TestStubs::StubParameterController
{
public:
    // The base class gets an empty name because the name getters below answer from the model.
    Controller(SModel& model, uint32_t id, UI::IViewControlled* view)
        : StubParameterController(id, ""), mModel(model), mView(view)
    {
    }

    float GetValue() override { return P().mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        // The pointer leads into the model's own vector, so it is good only until the next write
        // to that parameter.
        bytes = P().mData.data();
        size = P().mData.size();
    }
    bool HasItems() const override { return P().mItems > 0; }
    int32_t GetItemCount() const override { return P().mItems; }
    const std::string& GetName() const override { return P().mName; }
    const std::string& GetDisplayName() override { return P().mName; }
    std::string GetDefaultDisplayName() const override { return P().mName; }
    // All items carry the same name, so a number shown by a box cannot have come from an item's
    // text.
    std::vector<std::string> GetItems() const override { return std::vector<std::string>(P().mItems, "item"); }
    bool IsMidiAssignable() const override { return true; }
    bool IsDataParameter() const override { return P().mDataSize > 0; }
    uint64_t GetDataSize() const override { return P().mDataSize; }
    bool BeginEdit() override
    {
        mModel.mJournal.push_back("begin");
        return true;
    }
    bool EndEdit() override
    {
        mModel.mJournal.push_back("end");
        return true;
    }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        // The throw comes before the parameter or the journal is touched, so a refused write
        // leaves no trace in the model.
        if (mModel.mThrowOnWrite)
            throw CException("the host refused", "test", 0);
        const auto* first = static_cast<const unsigned char*>(bytes);
        P().mData.assign(first, first + size);
        mModel.mJournal.push_back("data " + Hex(P().mData));
        // The view is called back from inside the write, after the bytes are stored, so it reads
        // the new content when it refreshes.
        if (notify)
            mView->OnParamValueChanged(mParamId);
    }
    void SetValue(float value, bool notify) override
    {
        if (mModel.mThrowOnWrite)
            throw CException("the host refused", "test", 0);
        P().mValue = value;
        // The flag becomes part of the line, so a test can tell a silent write from one that asks
        // for a refresh: "set 0.285714" against "set 1 notify".
        mModel.mJournal.push_back("set " + ViewTest::Number(value) + (notify ? " notify" : ""));
        if (notify)
            mView->OnParamValueChanged(mParamId);
    }

private:
    // The lookup creates a missing entry, so an id absent from the model reads as a nameless
    // continuous parameter.
    SParam& P() const { return mModel.mParams[mParamId]; }

    SModel& mModel;
    UI::IViewControlled* mView;
};

class Builder : public UITest::TestBuilder
{
public:
    Builder(JuceKelvoraLib::IPresetManager* presets, SModel& model) : TestBuilder(presets), mModel(model) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new Controller(mModel, id, view);
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        // The search runs in order of id, so of two parameters with the same name the lower id
        // wins.
        for (const auto& [id, param] : mModel.mParams)
            if (param.mName == paramName)
                return id;
        // The largest 32-bit id stands for "not found"; a test must not use it for a parameter.
        return 0xFFFFFFFFu;
    }

private:
    SModel& mModel;
};

// The box's signals (recorded as "<name>" or "<name> <text>") and listener calls, in order.
class TextRecorder : public ButtonTest::Recorder
{
public:
    void onTextBoxTextChanged(UI::SmartComponent* box) override
    {
        // Listener lines begin with "on" and signal lines do not. Both go into the same list,
        // which is how a test can check their order against each other.
        mEvents.push_back("onTextChanged " + box->GetText());
    }
    void onTextBoxEditingEnded(UI::SmartComponent*, bool validated) override
    {
        mEvents.push_back(validated ? "onEditingEnded validated" : "onEditingEnded");
    }
    void onTextBoxReturnKeyPressed(UI::SmartComponent*) override { mEvents.push_back("onReturnKeyPressed"); }

    // This covers the signals only; for the listener calls the recorder must also be added with
    // AddListener.
    void WatchAll(UI::Signals& owner)
    {
        for (const char* name : {"TextChanged", "ReturnKeyPressed", "EscapeKeyPressed", "TextValidatedSuccessfully"})
            Watch(owner, name);
    }
};

class TextBoxFixture : public ButtonTest::ButtonFixture
{
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        mTextBuilder = std::make_unique<Builder>(&mPresets, mTextModel);
        mTextBuilder->SetResourcesPath(mResources);
    }
    void TearDown() override
    {
        // The builder was given a pointer to the presets of the base fixture, so it goes before
        // the base is torn down.
        mTextBuilder.reset();
        ButtonFixture::TearDown();
    }

    UI::SShared& TextShared() { return mTextBuilder->GetShared(); }

    // The element built by the registry's factory, sized and laid out.
    std::unique_ptr<TextBox> Box(const std::string& xml, int width = 200, int height = 24)
    {
        const UITest::Xml element(xml);
        UI::SmartComponent* built = TextBoxControlled::Create(element.Root(), "t", TextShared());
        auto* box = dynamic_cast<TextBox*>(built);
        EXPECT_NE(box, nullptr);
        std::unique_ptr<TextBox> owned(box);
        owned->setBounds(0, 0, width, height);
        // This comes after setBounds so that the box already has its final size, which the
        // ellipsis depends on.
        owned->UpdateAfterChildrenLoading();
        return owned;
    }
    std::unique_ptr<TextBoxControlled> Bound(const std::string& xml, int width = 200, int height = 24)
    {
        std::unique_ptr<TextBox> box = Box(xml, width, height);
        auto* bound = dynamic_cast<TextBoxControlled*>(box.get());
        EXPECT_NE(bound, nullptr) << xml;
        // Both pointers name the same object; ownership is let go here and taken up again under
        // the derived type in the return.
        box.release();
        // Lines journaled while the box was being built are dropped, so tests start from an empty
        // journal.
        mTextModel.Take();
        return std::unique_ptr<TextBoxControlled>(bound);
    }
    std::string BuildFailure(const std::string& xml)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Box(xml); }));
    }

    // Keys as the editor gets them from its peer.
    static void Type(TextBox& box, const std::string& text)
    {
        // The loop goes over whole characters and not bytes, so an accented letter is one key
        // press.
        for (juce::juce_wchar c : juce::String::fromUTF8(text.c_str()))
            box.mEditor.keyPressed(juce::KeyPress(c, juce::ModifierKeys(), c));
    }
    static void Press(TextBox& box, int key) { box.mEditor.keyPressed(juce::KeyPress(key)); }
    // Delivers the editor's pending listener messages (the editor posts them).
    static void Flush()
    {
        // The flag is shared because the queued message may outlive this call if the wait gives
        // up. Messages run in the order they were posted, so once the flag is set the earlier ones
        // have been delivered.
        auto done = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([done] { *done = true; });
        ASSERT_TRUE(TestWaits::PumpUntil([done] { return *done; }));
    }

    // Declared before the builder, which keeps a reference to it, so that it is destroyed after
    // the builder.
    SModel mTextModel;
    std::unique_ptr<Builder> mTextBuilder;
};
} // namespace TextBoxTest
