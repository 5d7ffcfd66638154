/*
 * Turns a key's three pressed flags into an image number, loads the matching image and uses it for
 * both painting and hit testing, so what the user sees is also what can be clicked. Whoever
 * changes the toggle state or a neighbour flag has to call RefreshImage afterwards, since the
 * flags alone trigger neither a load nor a repaint. A failed lookup or load ends as a null image,
 * which paints nothing and makes hit testing fall back to the background colour.
 */
#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboardKey.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <exception>

namespace JuceKelvoraLib
{
EightPositionsKeyboardKey::EightPositionsKeyboardKey(const std::string& name, unsigned note,
                                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                                     uint32_t paramId)
    : KeyboardKey(name, generator, paramId, note, "EightPositionsKeyboard")
{
}

uint32_t EightPositionsKeyboardKey::PositionIndex() const
{
    // A pressed key with a pressed white key on its left gives 1 + 4 = 5; the sum stays within 0
    // to 7.
    return (GetToggleState() ? 1u : 0u) + (mLeftBlackDown ? 2u : 0u) + (mLeftWhiteDown ? 4u : 0u);
}

std::string EightPositionsKeyboardKey::GetKeyPositionImagePath(uint32_t position) const
{
    CLog& log = *CLog::Instance();
    if (position >= mPositionPaths.size())
    {
        log.Log("internal", CLog::kError, LOG_SOURCE, " [ GetKeyPositionImagePath ] ",
                "[EightPositionsKeyboard] Trying to access an element at an invalid position, mPositionPaths size : ",
                mPositionPaths.size(), " , position : ", position);
        return {};
    }
    const std::string& path = mPositionPaths[position];
    if (path.empty())
        log.Log("internal", CLog::kError, LOG_SOURCE, " [ GetKeyPositionImagePath ] ",
                "[EightPositionsKeyboard] Position path is an empty string");
    return ResolveConstant(path, {{"__SIZE__", KelvoraImageManager::Instance()->GetSize()}});
}

juce::Image EightPositionsKeyboardKey::GetKeyPositionImage(uint32_t position) const
{
    const std::string path = GetKeyPositionImagePath(position);
    if (path.empty())
        return {};
    // A file that cannot be read leaves the key without an image, not the editor without keys.
    try
    {
        return KelvoraImageManager::Instance()->LoadImageFromFile(path);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "EightPositionsKeyboard ", getName().toStdString(), " [ ",
                              "GetKeyPositionImage ] ", path, ": ", error.what());
    }
    return {};
}

bool EightPositionsKeyboardKey::RefreshImage()
{
    const uint32_t index = PositionIndex();
    // A null image counts as not loaded, so a position whose file failed is tried again on the
    // next call even with the same index.
    if (index == mImageIndex && mImage.isValid())
        return false;
    mImageIndex = index;
    mImage = GetKeyPositionImage(index);
    repaint();
    return true;
}

void EightPositionsKeyboardKey::ReloadImage()
{
    // Uses the stored index, not the flags: a flag changed since the last RefreshImage does not
    // show up here.
    mImage = GetKeyPositionImage(mImageIndex);
    repaint();
}

bool EightPositionsKeyboardKey::hitTest(int x, int y)
{
    CLog& log = *CLog::Instance();
    if (log.IsEnabled("gui_event", CLog::kNotice))
        log.Log("gui_event", CLog::kNotice, "Down  on component ", getName().toStdString());
    if (!mImage.isValid())
        return GetBgColour().getAlpha() != 0;
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;
    // Maps from component to image pixels: at width 50 with an image 100 wide, x = 20 reads column
    // 40.
    const int px = static_cast<int>(static_cast<double>(x) * mImage.getWidth() / getWidth());
    const int py = static_cast<int>(static_cast<double>(y) * mImage.getHeight() / getHeight());
    if (px < 0 || py < 0 || px >= mImage.getWidth() || py >= mImage.getHeight())
        return false;
    // Alpha 64 is a hit, while at 63 the press goes on to whatever lies behind this key.
    return mImage.getPixelAt(px, py).getAlpha() > kHitAlpha;
}

void EightPositionsKeyboardKey::PaintBackground(juce::Graphics& graphics)
{
    if (mImage.isValid())
        graphics.drawImage(mImage, 0, 0, getWidth(), getHeight(), 0, 0, mImage.getWidth(), mImage.getHeight());
}
} // namespace JuceKelvoraLib
