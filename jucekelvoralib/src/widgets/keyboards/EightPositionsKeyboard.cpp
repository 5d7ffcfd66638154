#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboard.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardAttributes.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardBoundary.h"
#include "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboardKey.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyFolder.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kPlace = "jucekelvoralib/src/widgets/keyboards/EightPositionsKeyboard";
constexpr const char* kKind = "EightPositionsKeyboard";
constexpr const char* kNameRule =
    "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
constexpr float kSoftest = 1.0f / 127.0f;
// Rows above this are not looked at when the black keys' playing height is learnt.
constexpr int kRatioScanStart = 10;

// The whole piece as a decimal number within [low, high].
std::optional<int> WholeNumber(const std::string& piece, int low, int high)
{
    int value = 0;
    const char* end = piece.data() + piece.size();
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::vector<std::string> Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    StringUtils::Split(text, pieces, "_", false);
    return pieces;
}

// The name without folder and extension.
std::string Stem(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

struct SImageName
{
    bool mLower = false;
    int mPosition = 0;
    int mX = 0;
};

// "<part>_pos_<n>_x_<X>" or "pos_<n>_x_<X>"; nothing for any other name.
std::optional<SImageName> ParseImageName(const std::string& path)
{
    const std::vector<std::string> pieces = Pieces(Stem(path));
    size_t first = 0;
    if (pieces.size() >= 5 && pieces[1] == "pos" && pieces[3] == "x")
        first = 1;
    else if (!(pieces.size() >= 4 && pieces[0] == "pos" && pieces[2] == "x"))
        return std::nullopt;
    const std::optional<int> position = WholeNumber(pieces[first + 1], 1, EightPositionsKeyboard::kPositions);
    const std::optional<int> x = WholeNumber(pieces[first + 3], 0, EightPositionsKeyboard::kMaxOffset);
    if (!position || !x)
        return std::nullopt;
    return SImageName{first == 1 && pieces[0] == "lower", *position, *x};
}

std::string CurrentSize()
{
    return KelvoraImageManager::Instance()->GetSize();
}

// The header's size, when it is believable.
bool ReadImageSize(const std::string& path, int& width, int& height)
{
    int w = 0;
    int h = 0;
    if (path.empty() || !KelvoraImageManager::GetImageFileSize(path, w, h))
        return false;
    const auto fits = [](int side) { return side > 0 && side <= EightPositionsKeyboard::kMaxImageSide; };
    if (!fits(w) || !fits(h))
        return false;
    width = w;
    height = h;
    return true;
}

// atof without the locale: the leading decimal number of the text, 0 when there is none.
float LeadingDecimal(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(begin, end, value);
    (void)stop;
    return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

void Bring(EightPositionsKeyboardKey* key)
{
    // Without focus: asking for it would take the keyboard focus from the host's window.
    if (key != nullptr)
        key->toFront(false);
}
} // namespace

EightPositionsKeyboard::EightPositionsKeyboard(const std::string& name, const std::string& imageFolderPath,
                                               IParameterControllerGenerator* generator, const SSettings& settings)
    : SmartComponent(name),
      ISmartComponentListener(name + "_Listener"),
      mGenerator(generator),
      mParamIdBase(settings.mParamIdBase),
      mMidiFirst(settings.mMidiFirst),
      mNbKeys(settings.mNbKeys),
      mTransparency(settings.mTransparency),
      mScaleKeysPosX(settings.mScaleKeysPosX),
      mTransformed(name + "_Transformed"),
      mBlackKeyRatioKnown(settings.mHasBlackKeyHeight),
      mBlackKeyHeight(settings.mBlackKeyHeight)
{
    const std::string path = ResolveConstant(imageFolderPath, {{"__SIZE__", CurrentSize()}});
    const std::string marker = path + "/info.txt";
    std::string found;
    if (!Kelvora::Resources::Instance()->FindFile(marker, found, true))
        throw CException(std::string(kKind) + " " + name + ": " + marker + " not found", kPlace, __LINE__);
    const std::string full = found + marker;
    FillMapKeysInfos(full.substr(0, full.rfind('/')));
    SetPlacementMode(2);
}

EightPositionsKeyboard::~EightPositionsKeyboard()
{
    // A press still held would leave its note sounding for good.
    ReleaseHeldNotes("~EightPositionsKeyboard");
    for (auto& [note, position] : mPositions)
    {
        if (position.lowerKey != nullptr)
            position.lowerKey->RemoveListener(this);
        if (position.upperKey != nullptr)
            position.upperKey->RemoveListener(this);
    }
}

void EightPositionsKeyboard::Guarded(const char* function, FunctionRef call)
{
    RunAtKeyboardBoundary(kKind, getName().toStdString(), function, call);
}

void EightPositionsKeyboard::ReleaseHeldNotes(const char* function)
{
    while (!mHeldNotes.empty())
    {
        const uint32_t parent = mHeldNotes.begin()->first;
        Guarded(function, [&] { NoteOffMouse(parent); });
        mHeldNotes.erase(parent);
    }
}

EightPositionsKeyboard* EightPositionsKeyboard::Create(const XmlTools::Node* node, const std::string& name,
                                                       SShared& shared)
{
    namespace Attributes = KeyboardAttributes;
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Attribute* imagePath = node->first_attribute("img-path");
    XmlTools::RequireAttribute(imagePath, kPlace, __LINE__, "img-path", "");

    SSettings settings;
    settings.mParamIdBase = params.mParamId;
    settings.mMidiFirst = Attributes::ReadPlainInt(node, "midi-first", kKind, name);
    settings.mNbKeys = Attributes::ReadPlainInt(node, "nb-keys", kKind, name);
    Attributes::CheckKeyCount("nb-keys", settings.mNbKeys);
    // Each key's parameter is the element's first one plus the key's index: the keys stay on
    // the MIDI notes, and so within the element's run of parameters.
    if (settings.mNbKeys < 0 || settings.mMidiFirst < 0 ||
        static_cast<long long>(settings.mMidiFirst) + settings.mNbKeys > kMaxKeys)
        throw CException(std::string(kKind) + " " + name + ": midi-first (" + std::to_string(settings.mMidiFirst) +
                             ") and nb-keys (" + std::to_string(settings.mNbKeys) +
                             ") must stay within the MIDI notes 0 to 127",
                         kPlace, __LINE__);
    if (const XmlTools::Attribute* scale = node->first_attribute("scale-keys-pos-x"))
        settings.mScaleKeysPosX = LeadingDecimal(LayoutXml::ValueOf(scale));
    settings.mTransparency = Attributes::ReadPlainInt(node, "transparency", kKind, name, 0) > 0;
    settings.mHasBlackKeyHeight = node->first_attribute("black-key-height") != nullptr;
    settings.mBlackKeyHeight = Attributes::ReadPlainInt(node, "black-key-height", kKind, name, 0);

    const std::string folder = ResolveConstant(LayoutXml::ValueOf(imagePath), shared.mStringConstants);
    return std::make_unique<EightPositionsKeyboard>(name, folder, shared.mBuilder, settings).release();
}

void EightPositionsKeyboard::FillMapKeysInfos(const std::string& folder)
{
    mPositions.clear();
    const std::string name = getName().toStdString();
    const std::string size = CurrentSize();
    const long long last = static_cast<long long>(mMidiFirst) + mNbKeys;
    for (const KeyFolder::SEntry& entry : KeyFolder::List(folder, kKind, name))
    {
        if (!entry.mIsFolder)
            continue;
        const std::vector<std::string> pieces = Pieces(entry.mName);
        const std::optional<int> note =
            pieces.size() >= 2 && pieces[0] == "key" ? WholeNumber(pieces[1], 0, kMaxKeys - 1) : std::nullopt;
        if (!note)
        {
            CLog::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ FillMapKeysInfos ] ",
                                  "Folder found in EightPositionsKeyboard path is not a key : ", entry.mName);
            break;
        }
        if (*note < mMidiFirst || *note >= last)
            continue;
        const std::string keyFolder = folder + "/" + entry.mName;
        for (const KeyFolder::SEntry& image : KeyFolder::List(keyFolder, kKind, name))
        {
            const std::string path = keyFolder + "/" + image.mName;
            const std::optional<SImageName> parsed = ParseImageName(path);
            if (!parsed)
            {
                mPositions.clear();
                throw CException(kNameRule + path, kPlace, __LINE__);
            }
            Position& position = mPositions[static_cast<uint32_t>(*note)];
            const size_t i = static_cast<size_t>(parsed->mPosition - 1);
            std::string stored = path;
            if (!size.empty())
                StringUtils::ReplaceAll(stored, size, "__SIZE__");
            (parsed->mLower ? position.lowerPaths : position.upperPaths)[i] = stored;
            position.posX[i] = parsed->mX;
        }
    }
    if (static_cast<int>(mPositions.size()) != mNbKeys)
        throw CException("Nb keys in xml (" + std::to_string(mNbKeys) + ") is different of nb resources files (" +
                             std::to_string(mPositions.size()) + ")",
                         kPlace, __LINE__);
    if (!mPositions.empty() && static_cast<int>(mPositions.begin()->first) != mMidiFirst)
        throw CException("Midi Note found in xml (" + std::to_string(mMidiFirst) + ") is not in the file (" +
                             std::to_string(mPositions.begin()->first) + ")",
                         kPlace, __LINE__);
}

EightPositionsKeyboardKey* EightPositionsKeyboard::GetUpperKey(uint32_t note) const
{
    const auto found = mPositions.find(note);
    return found == mPositions.end() ? nullptr : found->second.upperKey;
}

EightPositionsKeyboardKey* EightPositionsKeyboard::GetLowerKey(uint32_t note) const
{
    const auto found = mPositions.find(note);
    return found == mPositions.end() ? nullptr : found->second.lowerKey;
}

void EightPositionsKeyboard::UpdateAfterChildrenLoading()
{
    if (mBlackKeyRatioKnown && getHeight() > 0)
        mBlackKeyRatio = static_cast<float>(mBlackKeyHeight) / static_cast<float>(getHeight());
}

void EightPositionsKeyboard::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    // A key that cannot be built fails the builder's final pass and so the build; the keys are
    // made before any is attached, so the keyboard is left with none.
    BuildKeys();
}

void EightPositionsKeyboard::DeleteKeys()
{
    ReleaseHeldNotes("DeleteKeys");
    for (auto& [note, position] : mPositions)
    {
        for (EightPositionsKeyboardKey* key : {position.lowerKey, position.upperKey})
            if (key != nullptr)
                key->RemoveListener(this);
        position.lowerKey = nullptr;
        position.upperKey = nullptr;
    }
    mTransformed.RemoveAllChildrenWithRelativeBounds();
    mImagesWidth = -1;
}

void EightPositionsKeyboard::BuildKeys()
{
    DeleteKeys();
    RemoveAllChildrenWithRelativeBounds();
    const std::string name = getName().toStdString();
    // Made first, owned here until all exist: a failing key leaves none behind.
    std::vector<std::unique_ptr<EightPositionsKeyboardKey>> keys;
    long long imagesWidth = 0;
    uint32_t k = 0;
    for (auto& [note, position] : mPositions)
    {
        const std::string keyName = name + "_" + std::to_string(note) + "_";
        const bool hasLower = !IsBlackNote(static_cast<int>(note)) &&
                              std::any_of(position.lowerPaths.begin(), position.lowerPaths.end(),
                                          [](const std::string& path) { return !path.empty(); });
        std::unique_ptr<EightPositionsKeyboardKey> lower;
        if (hasLower)
            lower = std::make_unique<EightPositionsKeyboardKey>(keyName + "Lower", note, mGenerator, mParamIdBase + k);
        auto upper = std::make_unique<EightPositionsKeyboardKey>(keyName + "Upper", note, mGenerator, mParamIdBase + k);
        for (size_t i = 0; i < static_cast<size_t>(kPositions) && !position.upperPaths[i].empty(); ++i)
        {
            upper->mPositionPaths.push_back(position.upperPaths[i]);
            const uint32_t index = static_cast<uint32_t>(i);
            ReadImageSize(upper->GetKeyPositionImagePath(index), position.width[i], position.upperHeight[i]);
            imagesWidth = std::max(imagesWidth, static_cast<long long>(position.posX[i]) + position.width[i]);
            // The lower paths stay aligned with the positions: a position without a lower
            // image keeps an empty entry, and the lower part then shows nothing there.
            if (lower != nullptr)
            {
                lower->mPositionPaths.push_back(position.lowerPaths[i]);
                if (!position.lowerPaths[i].empty())
                    ReadImageSize(lower->GetKeyPositionImagePath(index), position.width[i], position.lowerHeight[i]);
            }
        }
        keys.push_back(std::move(lower));
        keys.push_back(std::move(upper));
        ++k;
    }
    mImagesWidth = static_cast<int>(std::min<long long>(imagesWidth, std::numeric_limits<int>::max()));

    mTransformed.setVisible(true);
    addAndMakeVisible(mTransformed, -1);
    const size_t count = mPositions.size();
    size_t index = 0;
    for (auto& [note, position] : mPositions)
    {
        const int z = mTransparency && index < count / 2 ? -1 : 0;
        position.lowerKey = keys[2 * index].release();
        position.upperKey = keys[2 * index + 1].release();
        for (EightPositionsKeyboardKey* key : {position.lowerKey, position.upperKey})
            if (key != nullptr)
                key->AddListener(this);
        position.upperKey->setVisible(true);
        mTransformed.addChildComponent(position.upperKey, z);
        if (position.lowerKey != nullptr)
        {
            position.lowerKey->setVisible(true);
            mTransformed.addChildComponent(position.lowerKey, z);
        }
        LayoutKey(note);
        if (position.lowerKey != nullptr)
            mTransformed.AddChildWithRelativeBounds(position.lowerKey);
        mTransformed.AddChildWithRelativeBounds(position.upperKey);
        ++index;
    }
    const float scale = GetScale();
    const int layerHeight =
        scale > 0.0f ? static_cast<int>(std::min(static_cast<float>(getHeight()) / scale, 1.0e9f)) : getHeight();
    mTransformed.setBounds(0, 0, mImagesWidth, layerHeight);
    RescaleKeys();
    StackKeys();
    SetPlacementMode(1);
}

void EightPositionsKeyboard::StackKeys()
{
    const auto upper = [this](long long note) {
        return note >= 0 && note < kMaxKeys ? GetUpperKey(static_cast<uint32_t>(note)) : nullptr;
    };
    const auto lower = [this](long long note) {
        return note >= 0 && note < kMaxKeys ? GetLowerKey(static_cast<uint32_t>(note)) : nullptr;
    };
    const auto white = [](long long note) { return !IsBlackNote(static_cast<int>(note)); };
    const long long first = mMidiFirst;
    const long long n = static_cast<long long>(mPositions.size());
    if (n >= 2)
        for (long long c = 0; c < n / 2; ++c)
        {
            Bring(upper(first + c + 1));
            Bring(upper(first + n - 2 - c));
            Bring(lower(first + c));
            Bring(lower(first + n - 1 - c));
            if (white(first + c) && white(first + c + 1))
                Bring(upper(first + c + 1));
            if (white(first + n - 1 - c) && white(first + n - 2 - c))
                Bring(upper(first + n - 2 - c));
        }
    if (n > 0 && white(first + n / 2))
        Bring(lower(first + n / 2));
}

void EightPositionsKeyboard::LayoutKey(unsigned note)
{
    const auto found = mPositions.find(note);
    if (found == mPositions.end() || found->second.upperKey == nullptr)
        return;
    Position& position = found->second;
    position.upperKey->RefreshImage();
    if (position.lowerKey != nullptr)
        position.lowerKey->RefreshImage();
    const size_t i = std::min<size_t>(position.upperKey->mImageIndex, kPositions - 1);
    position.upperKey->setBounds(position.posX[i], 0, position.width[i], position.upperHeight[i]);
    if (position.lowerKey != nullptr)
        position.lowerKey->setBounds(position.posX[i], 0, position.width[i], position.lowerHeight[i]);
}

void EightPositionsKeyboard::RescaleKeys()
{
    if (mImagesWidth < 1)
        return;
    for (auto& [note, position] : mPositions)
    {
        LayoutKey(note);
        for (EightPositionsKeyboardKey* key : {position.upperKey, position.lowerKey})
            if (key != nullptr)
                key->ReloadImage();
    }
    mScaleX = static_cast<float>(getWidth()) / static_cast<float>(mImagesWidth);
    const float s = mScaleX * mScaleKeysPosX;
    mTransformed.setTransform(juce::AffineTransform::scale(s, s));
    mTransformed.repaint();
    repaint();
}

void EightPositionsKeyboard::LayoutChildren()
{
    RescaleKeys();
}

void EightPositionsKeyboard::UpdateSkin()
{
    SmartComponent::UpdateSkin();
    Guarded("UpdateSkin", [&] { RescaleKeys(); });
}

void EightPositionsKeyboard::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    // A key hidden under the pointer never sees its release.
    if (!isVisible())
        ReleaseHeldNotes("visibilityChanged");
}

int EightPositionsKeyboard::GetVelocity(bool isBlackKey, bool flag, const int& position, const int& length)
{
    if (!isBlackKey || flag)
        return VelocityOfRatio(static_cast<float>(position) / static_cast<float>(length));
    // The ratio is a float: 0.6 is a little above 0.6, and a press at the end of the black
    // key's ink would miss the full velocity by that much.
    constexpr double kRatioNoise = 1e-6;
    const double ratio = static_cast<double>(position) / (static_cast<double>(length) * mBlackKeyRatio);
    return VelocityOfRatio(static_cast<float>(ratio + kRatioNoise));
}

void EightPositionsKeyboard::LearnBlackKeyRatio(const EightPositionsKeyboardKey& key)
{
    mBlackKeyRatioKnown = true;
    mBlackKeyRatio = 1.0f;
    const juce::Image& image = key.mImage;
    if (!image.isValid() || image.getHeight() <= kRatioScanStart)
        return;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    bool inkSeen = false;
    for (int row = kRatioScanStart; row < image.getHeight(); ++row)
    {
        bool ink = false;
        for (int x = 0; x < image.getWidth() && !ink; ++x)
            ink = pixels.getPixelColour(x, row).getAlpha() != 0;
        if (ink)
            inkSeen = true;
        else if (inkSeen)
        {
            mBlackKeyRatio = static_cast<float>(row) / static_cast<float>(image.getHeight());
            return;
        }
    }
}

void EightPositionsKeyboard::LogKeyClicked(const std::string& paramName, float value)
{
    KeyboardKey::LogClick(*CLog::Instance(), paramName, value, kKind);
}

void EightPositionsKeyboard::NoteOnMouse(unsigned inKeyNum, int velocity, unsigned inParentKey)
{
    const auto found = mPositions.find(inKeyNum);
    if (found == mPositions.end() || found->second.upperKey == nullptr)
    {
        CLog::Instance()->Log("midi", CLog::kError, LOG_SOURCE, " [ NoteOnMouse ] ",
                              "Midi Note sent not enabled on EightPositionsKeyboard", LOG_VAR(inKeyNum),
                              LOG_VAR(inParentKey));
        return;
    }
    mHeldNotes[inParentKey] = inKeyNum;
    const float value = static_cast<float>(velocity) * kSoftest;
    EightPositionsKeyboardKey& key = *found->second.upperKey;
    if (IParameterController* controller = BoundParamController(key))
        LogKeyClicked(controller->GetName(), value);
    key.WriteValue(value);
}

void EightPositionsKeyboard::NoteOffMouse(unsigned inParentKey)
{
    const auto held = mHeldNotes.find(inParentKey);
    const uint32_t key = held == mHeldNotes.end() ? 0xFFFFFFFFu : held->second;
    const auto found = mPositions.find(key);
    if (found == mPositions.end() || found->second.upperKey == nullptr)
    {
        CLog::Instance()->Log("midi", CLog::kError, LOG_SOURCE, " [ NoteOffMouse ] ",
                              "Midi Note sent not enabled on EightPositionsKeyboard", LOG_VAR(key));
        return;
    }
    EightPositionsKeyboardKey& upper = *found->second.upperKey;
    if (IParameterController* controller = BoundParamController(upper))
        LogKeyClicked(controller->GetName(), 0.0f);
    mHeldNotes.erase(inParentKey);
    upper.WriteValue(0.0f);
}

void EightPositionsKeyboard::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (key == nullptr)
        return;
    Guarded("onSmartComponentClicked", [&] {
        const unsigned note = key->GetNote();
        const bool black = IsBlackNote(static_cast<int>(note));
        if (black && !mBlackKeyRatioKnown)
            LearnBlackKeyRatio(*key);
        const int y = event.getEventRelativeTo(key).getPosition().y;
        NoteOnMouse(note, GetVelocity(black, false, y, key->getHeight()), note);
    });
}

void EightPositionsKeyboard::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (auto* key = dynamic_cast<EightPositionsKeyboardKey*>(component))
        Guarded("onSmartComponentMouseUp", [&] { NoteOffMouse(key->GetNote()); });
}

void EightPositionsKeyboard::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    auto* from = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (from == nullptr)
        return;
    Guarded("onSmartComponentMouseDrag", [&] {
        const juce::Point<int> local = event.getEventRelativeTo(from).getPosition();
        const int x = local.x + from->getX();
        const int y = local.y + from->getY();
        const float d = mScaleKeysPosX * mScaleX;
        const juce::Point<int> at(static_cast<int>(static_cast<float>(x) * d), static_cast<int>(static_cast<float>(y) * d));
        auto* to = dynamic_cast<EightPositionsKeyboardKey*>(getComponentAt(at));
        if (to == nullptr)
            return;
        const uint32_t c = from->GetNote();
        const auto held = mHeldNotes.find(c);
        if (held == mHeldNotes.end())
            return;
        const uint32_t f = to->GetNote();
        const uint32_t g = held->second;
        const int r = y - to->getY();
        const bool fBlack = IsBlackNote(static_cast<int>(f));
        const bool gBlack = IsBlackNote(static_cast<int>(g));
        const bool move = (f > g && x > mLastDragX) || (f < g && x < mLastDragX) ||
                          (!fBlack && gBlack && r > mLastDragY) || (fBlack && !gBlack && r < mLastDragY);
        if (!move)
            return;
        mLastDragX = x;
        mLastDragY = y;
        CLog& log = *CLog::Instance();
        log.Log("gui_event", CLog::kNotice, "Drag kbd - release note ", g);
        NoteOffMouse(c);
        const int velocity = GetVelocity(fBlack, false, r, to->getHeight());
        log.Log("gui_event", CLog::kNotice, "Drag event from ", c, " to ", f, "(velo:", velocity, ")");
        NoteOnMouse(f, velocity, c);
    });
}

void EightPositionsKeyboard::SetNeighbourFlag(uint32_t target, bool black, bool down)
{
    Position& position = mPositions.at(target);
    for (EightPositionsKeyboardKey* key : {position.upperKey, position.lowerKey})
    {
        if (key == nullptr)
            continue;
        bool& flag = black ? key->mLeftBlackDown : key->mLeftWhiteDown;
        flag = down;
        key->RefreshImage();
        key->repaint();
    }
    LayoutKey(target);
}

void EightPositionsKeyboard::onSmartComponentButtonStateChanged(SmartComponent* component)
{
    auto* key = dynamic_cast<EightPositionsKeyboardKey*>(component);
    if (key == nullptr)
        return;
    Guarded("onSmartComponentButtonStateChanged", [&] {
        const uint32_t a = key->GetNote();
        const bool down = key->GetToggleState();
        key->RefreshImage();
        LayoutKey(a);
        const auto has = [this](uint32_t note) { return mPositions.count(note) != 0; };
        if (!IsBlackNote(static_cast<int>(a)))
        {
            if (!has(a + 1))
                return;
            const uint32_t target = IsBlackNote(static_cast<int>(a + 1)) ? a + 2 : a + 1;
            if (has(target))
                SetNeighbourFlag(target, false, down);
        }
        else if (has(a + 1))
            SetNeighbourFlag(a + 1, true, down);
    });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateEightPositionsKeyboard(const SWidgetArgs& args)
{
    return EightPositionsKeyboard::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
