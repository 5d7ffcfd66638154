// vexo_image_maker: draws the product's images into a folder (resources/images/), or with
// --check tells whether the files there are still what the code draws.

#include "ProductImages.h"

#include <iostream>

namespace
{
// Also returned when the folder cannot be made or a PNG cannot be written, so outside --check it
// means a failure.
constexpr int kExitDiffers = 1;
constexpr int kExitUsage = 2;

bool WritePng(const juce::Image& image, const juce::File& file, juce::String& error)
{
    // A FileOutputStream opened on an existing file starts at its end; without the delete the new
    // PNG would land behind the old bytes.
    file.deleteFile();
    // A file name can carry a folder, as "banks/Stage.png" does, and the stream does not make it.
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    if (!stream.openedOk() || !png.writeImageToStream(image, stream))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}

// The image as a PNG file gives it back: semi-transparent pixels lose a little in the round
// trip through the file's straight alpha.
juce::Image ThroughPng(const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream(image, stream);
    return juce::ImageFileFormat::loadFrom(stream.getData(), stream.getDataSize());
}

// The first pixel that differs, or empty when the file holds the image.
juce::String Difference(const juce::Image& image, const juce::File& file)
{
    // The fresh drawing takes the same trip through PNG as the stored file; compared directly, a
    // semi-transparent edge pixel could differ though nothing changed.
    const juce::Image drawn = ThroughPng(image);
    const juce::Image stored = juce::ImageFileFormat::loadFrom(file);
    if (!stored.isValid())
        return "cannot read it";
    // Sizes are settled before the pixels, so the loop reads both images at the same coordinates.
    if (stored.getBounds() != drawn.getBounds())
        return "it is " + juce::String(stored.getWidth()) + " x " + juce::String(stored.getHeight()) + ", drawn " +
               juce::String(drawn.getWidth()) + " x " + juce::String(drawn.getHeight());
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            if (stored.getPixelAt(x, y).getARGB() != drawn.getPixelAt(x, y).getARGB())
                return "pixel (" + juce::String(x) + ", " + juce::String(y) + ") is " +
                       stored.getPixelAt(x, y).toDisplayString(true) + ", drawn " +
                       drawn.getPixelAt(x, y).toDisplayString(true);
    return {};
}
} // namespace

int main(int argc, char* argv[])
{
    const bool check = argc == 3 && juce::String(argv[1]) == "--check";
    if (argc != 2 && !check)
    {
        std::cerr << "usage: vexo_image_maker [--check] <resources/images folder>\n";
        return kExitUsage;
    }
    // The folder is the last argument in both forms; a relative one counts from the working
    // directory, an absolute one is taken as it is.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[argc - 1]);
    // A check makes no folder: where it is missing, each image is reported as unreadable instead.
    if (!check && !folder.createDirectory())
    {
        std::cerr << "vexo_image_maker: cannot make " << folder.getFullPathName() << std::endl;
        return kExitDiffers;
    }

    // A failure is remembered and the loop goes on, so one run names all the files that differ or
    // could not be written.
    int status = 0;
    for (const ImageMaker::SProductImage& each : ImageMaker::DrawProductImages())
    {
        const juce::File file = folder.getChildFile(each.mFileName);
        juce::String error;
        if (check)
        {
            error = Difference(each.mImage, file);
            if (error.isNotEmpty())
                error = file.getFullPathName() + " is not what the code draws (" + error +
                        "): run the vexo_images target";
        }
        else if (WritePng(each.mImage, file, error))
            std::cout << "wrote " << file.getFullPathName() << std::endl;
        if (error.isNotEmpty())
        {
            std::cerr << "vexo_image_maker: " << error << std::endl;
            status = kExitDiffers;
        }
    }
    return status;
}
