// Image requests on a 512 x 512 PNG: a cached GetImage and the header-only size, against
// the toolkit's image cache on a hit and a full decode of the same file.

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Resources.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace
{
using JuceKelvoraLib::KelvoraImageManager;

// One folder and one image manager for the whole run. The JUCE runtime is each benchmark's
// own: a runtime held by this static would shut down in the exit handlers, after JUCE's list
// of objects deleted at shutdown (made by the first image cache lookup, later than this) is
// gone.
struct Fixture
{
    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-image-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        mFolder = pattern + "/";
        std::filesystem::create_directories(mFolder + "images");
        juce::Image image(juce::Image::ARGB, 512, 512, true);
        std::mt19937 random(7);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint32>(random()) | 0xFF000000u));
        mPath = mFolder + "images/knob.png";
        juce::FileOutputStream stream{juce::File(mPath)};
        juce::PNGImageFormat().writeImageToStream(image, stream);
        stream.flush();
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder);
        KelvoraImageManager::Instance()->ReloadImage("images/knob.png");
    }
    ~Fixture()
    {
        KelvoraImageManager::DeleteInstance();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    std::string mFolder;
    std::string mPath;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_GetImageHit(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Shared();
    KelvoraImageManager& images = *KelvoraImageManager::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(images.GetImage("images/knob.png").getWidth());
}
BENCHMARK(BM_GetImageHit);

void BM_ImageCacheGetFromFileHit(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File file(Shared().mPath);
    const juce::Image keep = juce::ImageCache::getFromFile(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(juce::ImageCache::getFromFile(file).getWidth());
}
BENCHMARK(BM_ImageCacheGetFromFileHit);

void BM_GetImageFileSize(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::string path = Shared().mPath;
    int width = 0;
    int height = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(KelvoraImageManager::GetImageFileSize(path, width, height));
}
BENCHMARK(BM_GetImageFileSize);

void BM_FullPngDecode(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File file(Shared().mPath);
    for (auto _ : state)
    {
        juce::FileInputStream stream(file);
        benchmark::DoNotOptimize(juce::PNGImageFormat().decodeImage(stream).getWidth());
    }
}
BENCHMARK(BM_FullPngDecode)->Unit(benchmark::kMicrosecond);
} // namespace
