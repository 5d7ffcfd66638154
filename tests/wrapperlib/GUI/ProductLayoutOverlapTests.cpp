// The product's layout ("Vexo V_gui.xml") built against the real controller at each of its
// resolutions: no two of its elements overlap where the editor shows them, at rest and with
// each of its panels and popups open; only those open over the editor may cover it.
#include "LayoutOverlaps.h"
#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// The layout's elements that open over the editor, each opened by the editor.
const std::set<std::string>& Overlays()
{
    static const std::set<std::string> overlays = {
        "Preset Browser",     "MidiPanel",       "MacroContentPanel",    "AboutPanel",  "SearchResultDialog",
        "PresetSavePopup",    "LocalPresetSavePopup", "MessagePopup",    "MidiSavePopup", "Filter Hover Panel", "Tutorial_Main", "First Start MessagePopup"};
    return overlays;
}

class ProductLayoutOverlapTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override { StartWithBuiltLayout(); }

    // The message line stands for the message manager: its box is the line's place at full
    // size, the line what the editor shows, at the editor's size.
    std::vector<std::string> OverlapsShown()
    {
        auto components = mBuilder->GetShared().mComponents;
        auto* messages = dynamic_cast<JuceKelvoraLib::MessageManager*>(components["Message Manager"]);
        EXPECT_NE(messages, nullptr);
        if (messages != nullptr)
            components["Message Manager"] = &messages->GetNotification();
        std::set<std::string> overlays = Overlays();
        return ProductLayoutSupport::Overlaps(ProductLayoutSupport::VisibleElements(*mRoot, components, overlays));
    }
    static std::string Listed(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += "\n  " + line;
        return text;
    }
};

TEST_F(ProductLayoutOverlapTest, NoTwoElementsOverlapAtAnyResolutionWithOrWithoutAnOverlayOpen)
{
    const auto& resolutions = mBuilder->GetShared().mResolutions;
    ASSERT_EQ(resolutions.size(), 3u);
    for (const auto& resolution : resolutions)
    {
        SCOPED_TRACE(resolution.mName);
        mBuilder->SetResolution(resolution.mName);
        ASSERT_EQ(mRoot->getWidth(), resolution.mWidth);
        // A hovered control's name and value in the header, placed for this size.
        auto& messages = dynamic_cast<JuceKelvoraLib::MessageManager&>(*mBuilder->FindComponent("Message Manager"));
        messages.HideNotificationAndPopup();
        messages.ShowMessage("Cutoff : 5024 Hz");
        EXPECT_EQ(OverlapsShown(), std::vector<std::string>{}) << Listed(OverlapsShown());
        for (const std::string& name : Overlays())
        {
            SmartComponent* overlay = mBuilder->FindComponent(name);
            ASSERT_NE(overlay, nullptr) << name;
            // Its parent overlay (the browser's panels) opens with it.
            std::vector<juce::Component*> opened;
            for (juce::Component* at = overlay; at != mRoot.get(); at = at->getParentComponent())
                if (!at->isVisible())
                {
                    at->setVisible(true);
                    opened.push_back(at);
                }
            SCOPED_TRACE(name + " open");
            EXPECT_EQ(OverlapsShown(), std::vector<std::string>{}) << Listed(OverlapsShown());
            for (juce::Component* at : opened)
                at->setVisible(false);
        }
    }
}
} // namespace
#endif
