// One whole paint of a 400 x 400 panel of 100 buttons with PNG state images (one hovered with the
// hover tint, one with an SVG state image in its text colour) against 100 plain components
// drawing the same images by hand; and the hover tint's scan for a visible pixel alone, on a
// state image whose first column starts transparent and on a fully transparent one (the scan's
// worst case).

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::Button;

constexpr int kSide = 40;
constexpr int kColumns = 10;
constexpr int kButtons = 100;
constexpr int kHovered = 12; // an off one: the tint of the off state
constexpr int kVector = 55;
const juce::Colour kTint(0x40FFFFFFu);
const juce::Colour kTextColour(0xFFF2F4F7u);

// A flat colour whose top-left 4 x 4 corner is transparent, as a state image with a cut corner.
juce::Image StateImage(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, kSide, kSide, true, juce::SoftwareImageType());
    image.clear(image.getBounds(), colour);
    image.clear({0, 0, 4, 4}, juce::Colours::transparentBlack);
    return image;
}

// A play mark in black (drawn in the button's text colour) on a coloured disc.
const char* const kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
<circle cx="20" cy="20" r="18" fill="#2060A0"/><path d="M15 11 L30 20 L15 29 Z" fill="#000000"/></svg>)";

// JUCE's runtime, the resource folder with the state images, and the painted image.
struct Fixture
{
    Fixture()
        : mFolder(std::filesystem::temp_directory_path() / ("vexo-button-bench-" + std::to_string(::getpid()))),
          mCanvas(juce::Image::ARGB, kColumns * kSide, kButtons / kColumns * kSide, true, juce::SoftwareImageType())
    {
        std::filesystem::create_directories(mFolder / "bench");
        Write("bench/play_On.png", StateImage(juce::Colour(0xFF30D070u)));
        Write("bench/play_Off.png", StateImage(juce::Colour(0xFF1060C0u)));
        std::ofstream(mFolder / "bench/play.svg") << kSvg;
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");
    }
    ~Fixture()
    {
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
        CSingleton<Kelvora::Resources>::DeleteInstance();
        juce::ImageCache::releaseUnusedImages();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    void Write(const std::string& relative, const juce::Image& image)
    {
        juce::File file((mFolder / relative).string());
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    juce::Image Load(const std::string& relative) const
    {
        return juce::ImageFileFormat::loadFrom(juce::File((mFolder / relative).string()));
    }
    static juce::Rectangle<int> Place(int index)
    {
        return {index % kColumns * kSide, index / kColumns * kSide, kSide, kSide};
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    std::filesystem::path mFolder;
    juce::Image mCanvas;
};

std::unique_ptr<Button> MakeButton(const std::string& xml)
{
    std::string text = xml;
    XmlTools::Document document;
    document.parse<0>(text.data());
    JuceKelvoraLib::DeclarativeUI::SShared shared;
    return std::unique_ptr<Button>(Button::Create(document.first_node(), "B", shared));
}

void BM_ButtonPanelPaint(benchmark::State& state)
{
    Fixture fixture;
    juce::Component panel;
    panel.setSize(fixture.mCanvas.getWidth(), fixture.mCanvas.getHeight());
    std::vector<std::unique_ptr<Button>> buttons;
    for (int i = 0; i < kButtons; ++i)
    {
        buttons.push_back(MakeButton(i == kVector ? R"(<button img-on="bench/play.svg" img-off="bench/play.svg"/>)"
                                                  : R"(<button img-path="bench/play_" no-hover-img="1"/>)"));
        Button& button = *buttons.back();
        panel.addAndMakeVisible(button);
        button.setBounds(Fixture::Place(i));
        // As a layout's common attributes come before the button's own pass.
        button.SetTextColour(kTextColour);
        if (i == kHovered)
            button.SetHoverColour(kTint);
        button.UpdateAfterChildrenLoading();
        button.SetForcedHover(i == kHovered);
        if (i % 2 == 1)
            button.SetToggleState(true);
    }
    for (auto _ : state)
    {
        juce::Graphics g(fixture.mCanvas);
        panel.paintEntireComponent(g, false);
    }
    panel.removeAllChildren();
}
BENCHMARK(BM_ButtonPanelPaint);

// The same images drawn by the toolkit: the state image, the tint in its shape over the hovered
// one, the vector image recoloured once beforehand.
class PlainButton : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
        if (mDrawable != nullptr)
        {
            mDrawable->drawWithin(g, bounds, juce::RectanglePlacement::centred, 1.0f);
            return;
        }
        g.drawImage(mImage, bounds);
        if (mHovered)
        {
            g.setColour(kTint);
            g.drawImage(mImage, bounds, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    juce::Image mImage;
    bool mHovered = false;
    std::unique_ptr<juce::Drawable> mDrawable;
};

void BM_PlainComponentsPaint(benchmark::State& state)
{
    Fixture fixture;
    const juce::Image on = fixture.Load("bench/play_On.png");
    const juce::Image off = fixture.Load("bench/play_Off.png");
    juce::Component panel;
    panel.setSize(fixture.mCanvas.getWidth(), fixture.mCanvas.getHeight());
    std::vector<std::unique_ptr<PlainButton>> buttons;
    for (int i = 0; i < kButtons; ++i)
    {
        buttons.push_back(std::make_unique<PlainButton>());
        PlainButton& button = *buttons.back();
        button.mImage = i % 2 == 1 ? on : off;
        button.mHovered = i == kHovered;
        if (i == kVector)
        {
            button.mDrawable = juce::Drawable::createFromSVG(*juce::parseXML(juce::String(kSvg)));
            button.mDrawable->replaceColour(juce::Colours::black, kTextColour);
        }
        panel.addAndMakeVisible(button);
        button.setBounds(Fixture::Place(i));
    }
    for (auto _ : state)
    {
        juce::Graphics g(fixture.mCanvas);
        panel.paintEntireComponent(g, false);
    }
    panel.removeAllChildren();
}
BENCHMARK(BM_PlainComponentsPaint);

// Arg 0: a state image (its first visible pixel is the fifth of the first column); arg 1: a
// fully transparent image, every pixel read.
void BM_HoverTintPixelScan(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::Image image = state.range(0) == 0
                                  ? StateImage(juce::Colour(0xFF1060C0u))
                                  : juce::Image(juce::Image::ARGB, kSide, kSide, true, juce::SoftwareImageType());
    for (auto _ : state)
        benchmark::DoNotOptimize(Button::HasVisiblePixel(image));
}
BENCHMARK(BM_HoverTintPixelScan)->Arg(0)->Arg(1);
} // namespace
