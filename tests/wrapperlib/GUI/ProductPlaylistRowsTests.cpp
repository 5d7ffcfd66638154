// The browser's playlists column in the product at every size the editor offers: its rows are
// as high as the layout says at that size, inside the column, and their text is drawn whole
// inside its row at the layout's font size scaled like the rest of the browser, for rows built
// at the full size and for rows built again at the smaller one. Each row is painted into an
// image and its ink measured against the same text drawn alone. Presets dragged to the
// column's bottom edge scroll its later rows into view until the drag leaves the edge, drops
// or leaves the column.

#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::EditableButton;
using JuceKelvoraLib::PlaylistComponent;
using JuceKelvoraLib::ZoomableComponent;

// The ink of an image: the box of its pixels drawn over a transparent background.
// The box of what is drawn over the row's own background (a row fills itself with it).
juce::Rectangle<int> InkBox(const juce::Image& image, juce::Colour background = juce::Colours::transparentBlack)
{
    const auto ink = [&](juce::Colour pixel) {
        if (pixel.getAlpha() <= 96)
            return false;
        if (background.getAlpha() == 0)
            return true;
        const auto far = [](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) > 48; };
        return far(pixel.getRed(), background.getRed()) || far(pixel.getGreen(), background.getGreen()) ||
               far(pixel.getBlue(), background.getBlue());
    };
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (ink(image.getPixelAt(x, y)))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
}

class ProductPlaylistRowsTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        StartWithBuiltLayout();
        if (HasFatalFailure())
            return;
        mColumn = dynamic_cast<ZoomableComponent*>(mRoot->FindOptionalChild("Playlists Zoomable", true));
        ASSERT_NE(mColumn, nullptr);
        // The column shows the view in its viewport.
        mView = dynamic_cast<PlaylistComponent*>(mColumn->GetAttachedComponent());
        ASSERT_NE(mView, nullptr);
        JuceKelvoraLib::IPresetManager* presets = mController->GetPresetManager();
        ASSERT_NE(presets, nullptr);
        auto* browser =
            dynamic_cast<JuceKelvoraLib::PresetBrowserController*>(&presets->GetPresetBrowserController());
        ASSERT_NE(browser, nullptr);
        mPlaylists = browser->GetPlaylistControllerObject();
        ASSERT_NE(mPlaylists, nullptr);
    }

    static JuceKelvoraLib::PresetData Named(const std::string& name)
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentIndex = 51;
        return preset;
    }

    // The row painted alone onto a transparent image of its size.
    static juce::Image Painted(EditableButton& row)
    {
        juce::Image image(juce::Image::ARGB, row.getWidth(), row.getHeight(), true);
        juce::Graphics graphics(image);
        row.paintEntireComponent(graphics, false);
        return image;
    }

    // The row of the editor at this scale: its height, its place in the column, and its text
    // whole inside it at the layout's font size times the scale.
    void ExpectRowAtScale(int row, double scale)
    {
        EditableButton* item = mView->GetItem(row);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE("row " + std::to_string(row) + " \"" + item->GetText() + "\"");
        EXPECT_NEAR(item->getHeight(), Constant("PLAYLISTS_PITCH") * scale, 1.0) << "the row's height scales";

        // Inside the column's shown part: the viewport clips whatever lies beyond it.
        const juce::Rectangle<int> shown = mColumn->GetViewport().getViewArea();
        const juce::Rectangle<int> inView = mView->getLocalArea(item, item->getLocalBounds());
        EXPECT_GE(inView.getX(), shown.getX());
        EXPECT_LE(inView.getRight(), shown.getRight()) << "the row ends inside the column";
        EXPECT_LE(shown.getWidth(), mColumn->getWidth());

        const juce::Image image = Painted(*item);
        const juce::Rectangle<int> ink = InkBox(image, item->GetBgColour());
        ASSERT_FALSE(ink.isEmpty()) << "the row shows its text";
        EXPECT_GT(ink.getY(), 0) << "no glyph cut at the row's top";
        EXPECT_LT(ink.getBottom(), item->getHeight()) << "no glyph cut at the row's bottom";
        EXPECT_LT(ink.getRight(), item->getWidth()) << "no glyph cut at the row's right";
        // A header's ink holds its expand button too.
        if (mView->IsHeaderItem(row))
            return;

        // The same text alone, at the layout's size scaled, wide enough to be whole.
        const int wide = 4 * std::max(1, item->getWidth());
        const int high = 3 * std::max(1, item->getHeight());
        juce::Image alone(juce::Image::ARGB, wide, high, true);
        {
            juce::Graphics graphics(alone);
            graphics.setColour(juce::Colours::white);
            graphics.setFont(juce::Font().withPointHeight(static_cast<float>(Constant("PRL_FONT") * scale)));
            graphics.drawText(juce::String(item->GetText()), 0, 0, wide, high, juce::Justification::centredLeft,
                              false);
        }
        const juce::Rectangle<int> whole = InkBox(alone);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_NEAR(ink.getWidth(), whole.getWidth(), 2) << "every letter drawn, at the scaled size";
        EXPECT_NEAR(ink.getHeight(), whole.getHeight(), 1) << "the text's height scales";
    }

    PlaylistComponent* mView = nullptr;
    ZoomableComponent* mColumn = nullptr;
    JuceKelvoraLib::PlaylistController* mPlaylists = nullptr;
};

TEST_F(ProductPlaylistRowsTest, RowsAndTheirTextFollowTheEditorsSizeBeforeAndAfterARebuild)
{
    ASSERT_TRUE(mPlaylists->CreatePlaylist("Evening Set", -1, false));
    mPlaylists->AddPresetsToPlaylist({Named("Warm Analog Pad"), Named("Glassy Bell Keys")}, 0, -1);
    ASSERT_EQ(mView->GetItemCount(), 3);

    const auto& resolutions = mBuilder->GetShared().mResolutions;
    ASSERT_EQ(resolutions.size(), 3u);
    int added = 0;
    // From the full size down and back: rows built at one size are laid out at the next.
    for (const char* name : {"100%", "75%", "90%", "100%"})
    {
        const auto found = std::find_if(resolutions.begin(), resolutions.end(),
                                        [&](const auto& resolution) { return resolution.mName == name; });
        ASSERT_NE(found, resolutions.end()) << name;
        SCOPED_TRACE(name);
        mBuilder->SetResolution(found->mName);
        const double scale = static_cast<double>(found->mWidth) / Constant("EDITOR_W");
        for (int row = 0; row < mView->GetItemCount(); ++row)
            ExpectRowAtScale(row, scale);

        // Rows built again at this size: a playlist added.
        ASSERT_TRUE(mPlaylists->CreatePlaylist("Late Set " + std::to_string(++added), -1, false));
        ASSERT_GE(mView->GetItemCount(), 4);
        SCOPED_TRACE("rebuilt");
        for (int row : {1, mView->GetItemCount() - 1})
            ExpectRowAtScale(row, scale);
    }
}

// A faint line under each row tells a header and its presets apart on the dark column.
TEST_F(ProductPlaylistRowsTest, EachRowEndsInASeparatorAtEverySize)
{
    ASSERT_TRUE(mPlaylists->CreatePlaylist("Evening Set", -1, false));
    mPlaylists->AddPresetsToPlaylist({Named("Warm Analog Pad"), Named("Glassy Bell Keys")}, 0, -1);
    ASSERT_TRUE(mPlaylists->CreatePlaylist("Empty Set", -1, false));
    ASSERT_EQ(mView->GetItemCount(), 4);
    const juce::Colour separator = Colour("BG_TITLEBAR");
    ASSERT_NE(separator, juce::Colour());
    for (const auto& resolution : mBuilder->GetShared().mResolutions)
    {
        SCOPED_TRACE(resolution.mName);
        mBuilder->SetResolution(resolution.mName);
        const juce::Image image = mView->createComponentSnapshot(mView->getLocalBounds(), true, 1.0f);
        for (int row = 0; row < mView->GetItemCount(); ++row)
        {
            const EditableButton* item = mView->GetItem(row);
            ASSERT_NE(item, nullptr);
            // Right of the header's expand button, where a row shows only its background.
            const int x = item->getRight() - 4;
            EXPECT_EQ(image.getPixelAt(x, item->getBottom() - 1), separator) << "row " << row;
            EXPECT_NE(image.getPixelAt(x, item->getBottom() - 2), separator) << "1 px at this size, row " << row;
        }
    }
}

// The edge scrolling of a drag from the result list, its timer fired by hand: every move in
// the bottom zone keeps it going, a move out of the zone stops it, and so do a drop and an
// exit from the column.
TEST_F(ProductPlaylistRowsTest, ADragAtTheBottomEdgeScrollsUntilItLeavesTheEdgeDropsOrExits)
{
    ASSERT_TRUE(mPlaylists->CreatePlaylist("Long Set", -1, false));
    std::vector<JuceKelvoraLib::PresetData> presets;
    for (int i = 0; i < 40; ++i)
        presets.push_back(Named("Entry " + std::to_string(i)));
    mPlaylists->AddPresetsToPlaylist(presets, 0, -1);
    ASSERT_EQ(mView->GetItemCount(), 41);
    ASSERT_GT(mView->getHeight(), 2 * mColumn->getHeight()) << "the rows go beyond the column";
    auto* list = dynamic_cast<JuceKelvoraLib::PresetBrowserResultList*>(mBuilder->FindComponent("PRL Body"));
    ASSERT_NE(list, nullptr);

    const auto top = [&] { return mColumn->GetVisibleArea().getY(); };
    // A move of the drag at that height of the column.
    const auto moveAt = [&](int y) {
        const juce::Point<int> at = mView->getLocalPoint(mColumn, juce::Point<int>(mColumn->getWidth() / 2, y));
        mView->itemDragMove({"presets", list, at});
    };
    // The timer's ticks as the message loop would run them while it runs.
    const auto tick = [&](int times) {
        for (int i = 0; i < times && mColumn->isTimerRunning(ZoomableComponent::kAutoScrollTimer); ++i)
            mColumn->timerCallback(ZoomableComponent::kAutoScrollTimer);
    };
    const int bottomZone = mColumn->getHeight() - 4;
    const struct
    {
        const char* mEnd;
        std::function<void()> mFinish;
    } ends[] = {
        {"a move out of the zone", [&] { moveAt(mColumn->getHeight() / 2); }},
        {"a drop",
         [&] {
             const juce::Point<int> at = mView->getLocalPoint(mColumn, juce::Point<int>(4, bottomZone));
             mView->itemDropped({"presets", list, at});
         }},
        {"an exit", [&] { mView->itemDragExit({"presets", list, {}}); }},
    };
    for (const auto& end : ends)
    {
        SCOPED_TRACE(end.mEnd);
        mColumn->SetViewPosition(0, 0);
        ASSERT_EQ(top(), 0);
        for (int move = 0; move < 3; ++move)
            moveAt(bottomZone - move);
        ASSERT_TRUE(mColumn->isTimerRunning(ZoomableComponent::kAutoScrollTimer)) << "armed in the zone";
        tick(3);
        const int scrolled = top();
        EXPECT_GT(scrolled, 0) << "later rows in view";
        moveAt(bottomZone);
        tick(3);
        EXPECT_GT(top(), scrolled) << "a further move in the zone keeps it scrolling";

        end.mFinish();
        EXPECT_FALSE(mColumn->isTimerRunning(ZoomableComponent::kAutoScrollTimer));
        const int stopped = top();
        mColumn->timerCallback(ZoomableComponent::kAutoScrollTimer);
        EXPECT_EQ(top(), stopped) << "no scrolling after it";
    }
}
} // namespace
#endif
