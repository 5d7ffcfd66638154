#pragma once

// The parameter displays under test: parameters of every kind (continuous with a value text
// and a mapping, discrete with items, data with a size) behind controllers that answer from
// them, a builder that binds them by name, and PNG files and strips written into the
// resources of the test.

#include "../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DisplayTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

struct SDisplayParam
{
    std::string mName;
    std::vector<std::string> mItems;
    float mValue = 0.0f;
    std::string mValueText;
    MappingTools::PotardMapping mMapping;
    // A data parameter answers with these bytes.
    bool mIsData = false;
    std::vector<uint8_t> mBytes;
};

class DisplayController : public JuceKelvoraLib::IParameterController
{
public:
    DisplayController(uint32_t id, SDisplayParam& param) : mParam(param) { mParamId = id; }

    float GetValue() override { return mParam.mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        if (mParam.mIsData)
        {
            bytes = mParam.mBytes.data();
            size = mParam.mBytes.size();
            return;
        }
        bytes = &mParam.mValue;
        size = sizeof mParam.mValue;
    }
    // Deliberately unbounded: the display must not rely on it.
    std::string GetDataAsString() override { return std::string(mParam.mBytes.begin(), mParam.mBytes.end()) + "!"; }
    bool HasName() const override { return true; }
    bool HasItems() const override { return !mParam.mItems.empty(); }
    int32_t GetItemCount() const override { return static_cast<int32_t>(mParam.mItems.size()); }
    int32_t GetItemIndex() override
    {
        const int32_t count = GetItemCount();
        return count < 1 ? 0 : std::clamp(static_cast<int32_t>(mParam.mValue * static_cast<float>(count)), 0, count - 1);
    }
    bool IsResetable() const override { return true; }
    float GetDefaultValue() override { return 0.0f; }
    int32_t GetProcessorParamIndex() const override { return -1; }
    const std::string& GetName() const override { return mParam.mName; }
    const std::string& GetDisplayName() override { return mParam.mName; }
    std::string GetDefaultDisplayName() const override { return mParam.mName; }
    std::string GetValueText() override
    {
        return mParam.mItems.empty() ? mParam.mValueText : mParam.mItems.at(static_cast<size_t>(GetItemIndex()));
    }
    const std::string& GetDescription() const override { return mEmpty; }
    const std::string& GetUnit() const override { return mEmpty; }
    std::vector<std::string> GetItems() const override { return mParam.mItems; }
    const MappingTools::PotardMapping& GetMapping() const override { return mParam.mMapping; }
    bool IsMidiAssignable() const override { return false; }
    bool IsMappable() const override { return false; }
    bool IsMacroAssignable() const override { return false; }
    bool IsPresetRelevant() const override { return true; }
    bool IsBypass() const override { return false; }
    bool IsDataParameter() const override { return mParam.mIsData; }
    uint64_t GetDataSize() const override { return mParam.mIsData ? mParam.mBytes.size() : 4; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForMidiAssignment(bool, bool) override { return false; }
    void SetData(const void*, uint32_t, bool) override {}
    void SetValue(float value, bool) override { mParam.mValue = value; }
    bool IsSelectedForMidiAssignment() override { return false; }
    void ClearMidiAssignmentSelection() override {}

private:
    SDisplayParam& mParam;
    std::string mEmpty;
};

// Parameters by id, found by name; an unknown name binds no controller.
class DisplayBuilder : public UITest::TestBuilder
{
public:
    explicit DisplayBuilder(JuceKelvoraLib::IPresetManager* presets) : TestBuilder(presets) {}

    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        const auto found = mParams.find(id);
        return found == mParams.end() ? nullptr : new DisplayController(id, found->second);
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        for (const auto& [id, param] : mParams)
            if (param.mName == paramName)
                return id;
        return 0xFFFFFFFFu;
    }

    std::map<uint32_t, SDisplayParam> mParams;
};

class DisplayFixture : public ViewTest::WidgetTest
{
protected:
    void SetUp() override
    {
        ViewTest::WidgetTest::SetUp();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        mBuilder = std::make_unique<DisplayBuilder>(&mPresets);
        mBuilder->SetResourcesPath(mResources);
    }
    void TearDown() override
    {
        mBuilder.reset();
        juce::ImageCache::releaseUnusedImages();
        ViewTest::WidgetTest::TearDown();
    }

    UI::SShared& Shared() { return mBuilder->GetShared(); }
    SDisplayParam& Param(uint32_t id) { return mBuilder->mParams[id]; }

    // The widget a factory makes from the snippet, with the common attributes applied and
    // laid out at that size, as the builder does.
    template <class T, class Factory>
    std::unique_ptr<T> Make(const std::string& xml, Factory factory, int width, int height)
    {
        // The place every element names, after the element's name.
        std::string placed = xml;
        placed.insert(placed.find_first_of(" /"), " x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"" +
                                                        std::to_string(height) + "\"");
        const UITest::Xml element(placed);
        std::unique_ptr<T> widget(factory(element.Root(), "m", Shared()));
        UI::SmartComponent::GetSmartComponentAttribute(element.Root(), *widget, Shared());
        widget->setBounds(0, 0, width, height);
        widget->UpdateAfterChildrenLoading();
        return widget;
    }

    // A PNG whose columns left of split have one colour and the others another.
    void WriteSplitPng(const std::string& relative, int width, int height, int split, juce::Colour left,
                       juce::Colour right) const
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), right);
        image.clear({0, 0, split, height}, left);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }

    static juce::Image Snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }
    static uint32_t PixelAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }

    UITest::FakePresetManager mPresets;
    std::unique_ptr<DisplayBuilder> mBuilder;
};
} // namespace DisplayTest
