/*
 * Builds a playable keyboard from a folder of up and down images and turns mouse events on its
 * keys into parameter writes. Create checks the layout and has ReadKeyImages fill the note table;
 * InitAsynchronouslyAtTheEnd then makes one component per table entry, and LayoutChildren scales
 * them to the keyboard's height. Listener calls from the keys end in NoteOnMouse and NoteOffMouse,
 * which share mHeldNotes: it maps the key where the press began to the note now sounding, and the
 * two differ after a drag.
 */
#include "jucekelvoralib/src/widgets/keyboards/Keyboard.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardAttributes.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardBoundary.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardKey.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyFolder.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kPlace = "jucekelvoralib/src/widgets/Keyboard";
constexpr const char* kKind = "Keyboard";
constexpr const char* kNameRule = "Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
// Positions and sizes are kept within this many pixels, whatever the file names and the
// keyboard's height make of them: their sums and differences stay ints.
constexpr long long kMaxPixels = 1 << 24;
// How far left, by note class (C = 0), the white neighbour of a white key lies; 0 for black keys.
constexpr int kLeftWhiteNeighbour[12] = {1, 0, 2, 0, 2, 1, 0, 2, 0, 2, 0, 2};

// Clamps before the cast, because converting a double outside the range of int is undefined.
int Pixels(double value)
{
    return static_cast<int>(std::clamp(value, -static_cast<double>(kMaxPixels), static_cast<double>(kMaxPixels)));
}

[[noreturn]] void ThrowBadName(const std::string& path, int line)
{
    throw CException(kNameRule + path, kPlace, line);
}

// The folder's regular files by name.
std::vector<std::string> ListImageFiles(const std::string& folder, const std::string& name)
{
    std::vector<std::string> files;
    for (const KeyFolder::SEntry& entry : KeyFolder::List(folder, kKind, name))
        if (!entry.mIsFolder)
            files.push_back(entry.mName);
    return files;
}
} // namespace

Keyboard::Keyboard(const std::string& name, IParameterControllerGenerator* generator, const SSettings& settings)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mGenerator(generator), mSettings(settings)
{
}

Keyboard::~Keyboard()
{
    // A press still held would leave its note sounding for good.
    while (!mHeldNotes.empty())
    {
        // Copied because NoteOffMouse erases the entry it would otherwise be read from.
        const int parent = mHeldNotes.begin()->first;
        Guarded("~Keyboard", [&] { NoteOffMouse(static_cast<unsigned>(parent)); });
        // NoteOffMouse can return early or throw before it erases the entry; without this second
        // erase the loop would then never end.
        mHeldNotes.erase(parent);
    }
    for (auto& [note, info] : mKeys)
        if (info.mKey != nullptr)
            info.mKey->RemoveListener(this);
}

void Keyboard::Guarded(const char* function, FunctionRef call)
{
    RunAtKeyboardBoundary("Keyboard", getName().toStdString(), function, call);
}

Keyboard* Keyboard::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    namespace Attributes = KeyboardAttributes;
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Attribute* imagePath = node->first_attribute("img-path");
    XmlTools::RequireAttribute(imagePath, kPlace, __LINE__, "img-path", "");

    SSettings settings;
    settings.mFirstParamId = params.mParamId;
    settings.mMidiFirst = Attributes::ReadPlainInt(node, "midi-first", kKind, name);
    settings.mNbKeys = Attributes::ReadPlainInt(node, "nb-keys", kKind, name);
    // An empty table would leave the keys' origin undefined.
    if (settings.mNbKeys < 1)
        throw CException("Keyboard " + name + ": nb-keys must be at least 1", kPlace, __LINE__);
    Attributes::CheckKeyCount("nb-keys", settings.mNbKeys);
    settings.mScaleKeysPosX =
        UIBuilderUtils::GetFloatAttribute("scale-keys-pos-x", node, nullptr, 1.0f, shared.mConstants, FLT_MAX);
    settings.mFit = Attributes::ReadPlainInt(node, "fit", kKind, name, 0) > 0;
    settings.mTransparency = Attributes::ReadPlainInt(node, "transparency", kKind, name, 0) > 0;
    settings.mAdjustSpacing = Attributes::ReadPlainInt(node, "adjust-spacing", kKind, name, 0) > 0;
    settings.mMinimalSpacing =
        UIBuilderUtils::CheckAttributeRange<int>("minimal-spacing", node, nullptr, 0, shared.mConstants, INT_MAX);

    // Checked here rather than when the keys are made, after the build: the layout's author
    // hears of it with the other build errors.
    for (int k = 0; k < settings.mNbKeys; ++k)
    {
        // Each key has its own parameter, with ids running on from the first. The controller is
        // made for this check alone and freed at the end of the pass; an id that yields none is
        // accepted here.
        std::unique_ptr<IParameterController> controller(shared.mBuilder->CreateParameterController(
            settings.mFirstParamId + static_cast<uint32_t>(k), nullptr, nullptr));
        if (controller != nullptr && controller->HasItems())
            throw CException("Do not use a discrete parameter for Keyboard keys - it makes the top part of the keys "
                             "inactive due to a velocity < 0.5",
                             kPlace, __LINE__);
    }

    // The layout's constants go in first, so a constant may itself contain "__SIZE__". The size is
    // fixed into the paths at this point, for as long as this keyboard uses them.
    const std::string relative =
        ResolveConstant(ResolveConstant(DeclarativeUI::LayoutXml::ValueOf(imagePath), shared.mStringConstants),
                        {{"__SIZE__", KelvoraImageManager::Instance()->GetSize()}});
    const std::string marker = relative + "/info.txt";
    std::string found;
    if (!Kelvora::Resources::Instance()->FindFile(marker, found, true))
        throw CException("Can't find image folder " + relative + " (no info.txt) for keyboard " + name, kPlace,
                         __LINE__);
    // The search result is the part that goes before the relative path. Cutting the sum at its
    // last slash drops "info.txt" and leaves the image folder.
    const std::string full = found + marker;

    // Held by a unique_ptr because ReadKeyImages throws on a bad name or a wrong key count; on
    // success the caller gets the raw pointer and with it the ownership.
    auto keyboard = std::make_unique<Keyboard>(name, shared.mBuilder, settings);
    keyboard->ReadKeyImages(full.substr(0, full.rfind('/')));
    return keyboard.release();
}

// Fills the table from names such as key_up_60_bounds_120_150.png, two files sharing one entry per
// note. It has to run before the key components exist, since clearing the table forgets their
// pointers without removing them.
void Keyboard::ReadKeyImages(const std::string& folder)
{
    mKeys.clear();
    // One past the last note, in long long so that a large midi-first cannot overflow the sum.
    // With midi-first 21 and 88 keys it is 109, so notes 21 to 108 are taken.
    const long long last = static_cast<long long>(mSettings.mMidiFirst) + mSettings.mNbKeys;
    for (const std::string& file : ListImageFiles(folder, getName().toStdString()))
    {
        std::vector<std::string> pieces;
        StringUtils::Split(file, pieces, "_", true);
        // Names with fewer than five pieces are not key images and are passed over, "info.txt"
        // among them; from five pieces on, a wrong piece is an error.
        if (pieces.size() < 5)
            continue;
        const std::string path = folder + "/" + file;
        if (pieces[0] != "key" || pieces[3] != "bounds")
            ThrowBadName(path, __LINE__);
        const std::optional<int> note = KeyboardAttributes::ParseWholeDecimal(pieces[2]);
        if (!note)
            ThrowBadName(path, __LINE__);
        // Only the range's notes, and only MIDI notes, get a key.
        if (*note < mSettings.mMidiFirst || *note >= last || *note < 0 || *note > 127)
            continue;
        const bool up = pieces[1] == "up";
        if (!up && pieces[1] != "down")
            ThrowBadName(path, __LINE__);
        const std::optional<int> start = KeyboardAttributes::ParseWholeDecimal(pieces[4]);
        if (!start)
            ThrowBadName(path, __LINE__);
        // The first image of a note creates its entry and the second fills in the other half. A
        // start of 120 with a scale of 0.5 is stored as 60.
        KeyInfo& info = mKeys[*note];
        const int x = Pixels(static_cast<double>(mSettings.mScaleKeysPosX) * *start);
        (up ? info.mUpImage : info.mDownImage) = path;
        (up ? info.mUpX : info.mDownX) = x;
    }
    // Counts notes, not files. As the notes are distinct and all lie in the range, a matching
    // count also proves that the range has no gaps, which the parameter numbering relies on.
    if (static_cast<int>(mKeys.size()) != mSettings.mNbKeys)
        throw CException("Nb keys in xml (" + std::to_string(mSettings.mNbKeys) + ") is different of nb resources files (" +
                             std::to_string(mKeys.size()) + ")",
                         kPlace, __LINE__);
}

KeyboardKey* Keyboard::GetKey(int note) const
{
    const auto found = mKeys.find(note);
    return found == mKeys.end() ? nullptr : found->second.mKey;
}

void Keyboard::DeleteKeys()
{
    for (auto& [note, info] : mKeys)
    {
        if (info.mKey == nullptr)
            continue;
        KeyboardKey* key = info.mKey;
        // Cleared before the removal, so that GetKey and the mouse handlers find no key while it
        // is being taken down.
        info.mKey = nullptr;
        key->RemoveListener(this);
        RemoveChildWithRelativeBounds(key);
    }
}

void Keyboard::InitAsynchronouslyAtTheEnd()
{
    DeleteKeys();
    mHeldNotes.clear();
    if (mKeys.empty())
        return;
    // Made first, owned here until all exist: a failing key leaves none behind.
    std::vector<std::unique_ptr<KeyboardKey>> keys;
    uint32_t k = 0;
    for (auto& [note, info] : mKeys)
    {
        // The table is sorted by note and has no gaps, so k equals the note minus midi-first: with
        // midi-first 36, note 40 gets the first parameter id plus 4.
        auto key = std::make_unique<KeyboardKey>(getName().toStdString() + "_" + std::to_string(note), mGenerator,
                                                 mSettings.mFirstParamId + k, static_cast<unsigned>(note));
        key->SetImage("img-on", info.mDownImage, true);
        // The hover images repeat the normal ones, so moving the mouse over a key does not change
        // its look.
        key->SetImage("img-hover-on", info.mDownImage, true);
        key->SetImage("img-off", info.mUpImage, true);
        key->SetImage("img-hover-off", info.mUpImage, true);
        keys.push_back(std::move(key));
        ++k;
    }

    const KeyInfo& lowest = mKeys.begin()->second;
    // The lowest note's leftmost image becomes x = 0. With its up image at 120 and its down image
    // at 118, the origin is 118 and they move to 2 and 0. A second run finds the origin already at
    // 0 and shifts nothing.
    mXOrigin = std::min(lowest.mUpX, lowest.mDownX);
    for (auto& [note, info] : mKeys)
    {
        info.mUpX -= mXOrigin;
        info.mDownX -= mXOrigin;
    }

    const size_t count = mKeys.size();
    size_t index = 0;
    for (auto& [note, info] : mKeys)
    {
        KeyboardKey* key = keys[index].release();
        info.mKey = key;
        key->AddListener(this);
        // Without transparency every higher note lies behind the lower ones; with it the
        // keys overlap towards the middle.
        const bool front = mSettings.mTransparency && index < count / 2;
        // In JUCE a z-order of -1 puts the child in front and 0 puts it at the back. Five keys
        // with transparency give count / 2 = 2, so from front to back they lie 1, 0, 2, 3, 4.
        addAndMakeVisible(key, front ? -1 : 0);
        int width = 0;
        int height = 0;
        key->GetImageFileSize("img-off", width, height);
        // Placed in unscaled image pixels before being registered as a relative child; the
        // LayoutChildren call at the end replaces the size with the scaled one.
        key->setBounds(info.mUpX, 0, width, height);
        AddChildWithRelativeBounds(key);
        ++index;
    }
    LayoutChildren();
}

void Keyboard::LayoutChildren()
{
    // The base class's layout runs code that may delete this keyboard; the safe pointer then turns
    // null and no member is touched any more.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::LayoutChildren();
    if (self == nullptr)
        return;
    const float height = static_cast<float>(getHeight());
    // The image's size scaled to the keyboard's height.
    auto scaled = [height](const KeyboardKey& key, const char* role, int& outWidth, int& outHeight) {
        int w = 0;
        int h = 0;
        if (!key.GetImageFileSize(role, w, h) || h <= 0)
            return;
        // An image of 40 x 200 on a keyboard 100 high has ratio 0.5 and becomes 20 x 100. If the
        // image has no usable size, the early return above keeps the earlier values.
        const float ratio = height / static_cast<float>(h);
        outWidth = Pixels(static_cast<double>(static_cast<float>(w) * ratio));
        outHeight = Pixels(static_cast<double>(static_cast<float>(h) * ratio));
    };
    for (auto& [note, info] : mKeys)
    {
        if (info.mKey == nullptr || info.mKey->getWidth() <= 0)
            continue;
        // Both states start at the x the base layout has just given the key, so that layout has to
        // run first. The keys are then shown released until their next state change.
        info.mDownStateX = info.mUpStateX = info.mKey->getX();
        scaled(*info.mKey, "img-on", info.mDownWidth, info.mDownHeight);
        scaled(*info.mKey, "img-off", info.mUpWidth, info.mUpHeight);
        UpdateKeyBounds(static_cast<unsigned>(note), false);
    }
    if (mSettings.mAdjustSpacing)
        EqualiseSpacing();
}

// Evens out the gaps between white keys by changing the width of the left key of each pair; no key
// moves. It needs the fresh widths LayoutChildren has just computed. Gaps of 3 and 5 with a
// minimal spacing of 0 make 3 the target, so the left key of the second pair grows by 2.
void Keyboard::EqualiseSpacing()
{
    // Each white key with a white left neighbour on the keyboard, and the gap between them.
    struct SPair
    {
        int mNeighbour;
        int mGap;
    };
    std::vector<SPair> pairs;
    for (auto& [note, info] : mKeys)
    {
        if (info.mKey == nullptr || info.mKey->getWidth() <= 0)
            continue;
        // The added 12 keeps the index in range even for a negative note. For note 60 (class 0)
        // the distance is 1, giving 59; for note 62 it is 2, giving 60.
        const int distance = kLeftWhiteNeighbour[((note % 12) + 12) % 12];
        const auto neighbour = distance == 0 ? mKeys.end() : mKeys.find(note - distance);
        if (neighbour == mKeys.end())
            continue;
        // All gaps are measured before any width changes, so the result does not depend on the
        // order of the pairs.
        pairs.push_back({neighbour->first, info.mDownStateX - neighbour->second.mDownStateX -
                                               neighbour->second.mDownWidth});
    }
    int smallest = 1000;
    for (const SPair& pair : pairs)
        smallest = std::min(smallest, pair.mGap);
    // The minimal spacing can raise the target above existing gaps: with a minimum of 4, a gap of
    // 3 makes its left key one pixel narrower. The cap keeps the differences below within int.
    smallest = std::max(smallest, static_cast<int>(std::min<long long>(mSettings.mMinimalSpacing, kMaxPixels)));
    for (const SPair& pair : pairs)
    {
        if (pair.mGap == smallest)
            continue;
        KeyInfo& neighbour = mKeys[pair.mNeighbour];
        // A white key is the left neighbour of at most one other, so its width is corrected once
        // at most. The up width changes by the same amount, although the gap was measured on the
        // down width.
        neighbour.mDownWidth += pair.mGap - smallest;
        neighbour.mUpWidth += pair.mGap - smallest;
        UpdateKeyBounds(static_cast<unsigned>(pair.mNeighbour), false);
    }
}

// The two images may differ in size, so the bounds follow the state; otherwise one image would be
// stretched into the other's rectangle.
void Keyboard::UpdateKeyBounds(unsigned note, bool down)
{
    const auto found = mKeys.find(static_cast<int>(note));
    if (found == mKeys.end() || found->second.mKey == nullptr)
        return;
    const KeyInfo& info = found->second;
    if (down)
        info.mKey->setBounds(info.mDownStateX, 0, info.mDownWidth, info.mDownHeight);
    else
        info.mKey->setBounds(info.mUpStateX, 0, info.mUpWidth, info.mUpHeight);
}

int Keyboard::GetVelocity(bool isBlackKey, bool flag, const int& position, const int& length)
{
    // A length of 0 with position 0 gives NaN, which std::min passes on in this argument order and
    // VelocityOfRatio turns into 1. A press at 30 of 100 gives 38 on a white key and, doubled to
    // 0.6, 76 on a black key.
    float ratio = std::min(static_cast<float>(position) / static_cast<float>(length), 1.0f);
    // The lower half of a black key already plays at full velocity.
    if (isBlackKey && !flag)
        ratio = std::min(ratio * 2.0f, 1.0f);
    return VelocityOfRatio(ratio);
}

// inParentKey is the key where the mouse went down, inKeyNum the one to sound. They are equal for
// a click and differ during a drag, and the later release knows just the parent.
void Keyboard::NoteOnMouse(unsigned inKeyNum, int velocity, unsigned inParentKey)
{
    const auto found = mKeys.find(static_cast<int>(inKeyNum));
    if (found == mKeys.end() || found->second.mKey == nullptr)
    {
        CLog::Instance()->Log("midi", CLog::kError, LOG_SOURCE, " [ NoteOnMouse ] ",
                              "Midi Note sent not enabled on Keyboard", LOG_VAR(inKeyNum), LOG_VAR(inParentKey));
        return;
    }
    // Noted before the value is written, so that a write that throws still leaves an entry for the
    // release to find.
    mHeldNotes[static_cast<int>(inParentKey)] = static_cast<int>(inKeyNum);
    const float value = static_cast<float>(velocity) * (1.0f / 127.0f);
    KeyboardKey& key = *found->second.mKey;
    // The controller serves the log alone; a key without one still gets its value written.
    if (IParameterController* controller = BoundParamController(key))
        KeyboardKey::LogClick(*CLog::Instance(), controller->GetName(), value);
    key.WriteValue(value);
}

void Keyboard::NoteOffMouse(unsigned inParentKey)
{
    const auto held = mHeldNotes.find(static_cast<int>(inParentKey));
    // -1 stands for "nothing held" and cannot match, as the table holds notes from 0 to 127. A
    // parent without a press and a note without a key therefore share the error below.
    const int note = held == mHeldNotes.end() ? -1 : held->second;
    const auto found = mKeys.find(note);
    if (found == mKeys.end() || found->second.mKey == nullptr)
    {
        CLog::Instance()->Log("midi", CLog::kError, LOG_SOURCE, " [ NoteOffMouse ] ",
                              "Midi Note sent not enabled on Keyboard", LOG_VAR(inParentKey));
        return;
    }
    KeyboardKey& key = *found->second.mKey;
    if (IParameterController* controller = BoundParamController(key))
        KeyboardKey::LogClick(*CLog::Instance(), controller->GetName(), 0.0f);
    // Erased before the write, so a release that throws is not tried again for the same press.
    mHeldNotes.erase(static_cast<int>(inParentKey));
    key.WriteValue(0.0f);
}

void Keyboard::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    auto* key = dynamic_cast<KeyboardKey*>(component);
    if (key == nullptr)
        return;
    Guarded("onSmartComponentClicked", [&] {
        // The height of the press is measured within the key itself, from its top edge: the
        // further down, the louder.
        const int y = event.getEventRelativeTo(key).getPosition().y;
        const int velocity = GetVelocity(IsBlackNote(static_cast<int>(key->GetNote())), false, y, key->getHeight());
        NoteOnMouse(key->GetNote(), velocity, key->GetNote());
    });
}

void Keyboard::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // Passes the key the press began on, even if the mouse has since moved to another;
    // NoteOffMouse looks up the note that is really sounding.
    if (auto* key = dynamic_cast<KeyboardKey*>(component))
        Guarded("onSmartComponentMouseUp", [&] { NoteOffMouse(key->GetNote()); });
}

void Keyboard::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    auto* from = dynamic_cast<KeyboardKey*>(component);
    if (from == nullptr)
        return;
    Guarded("onSmartComponentMouseDrag", [&] {
        // The event is relative to the key where the drag began; adding that key's position gives
        // keyboard coordinates, which getComponentAt expects.
        const juce::Point<int> point = event.getEventRelativeTo(from).getPosition() + from->getPosition();
        auto* to = dynamic_cast<KeyboardKey*>(getComponentAt(point));
        // Off the keys nothing is released: the last note sounds on until the mouse reaches
        // another key or goes up.
        if (to == nullptr)
            return;
        const int a = static_cast<int>(from->GetNote());
        const int b = static_cast<int>(to->GetNote());
        const auto held = mHeldNotes.find(a);
        // Compares with the sounding note, not with the starting key. Moving within one key thus
        // does not retrigger it, while dragging from 60 to 62 and back to 60 plays 60 again.
        if (held == mHeldNotes.end() || held->second == b)
            return;
        CLog& log = *CLog::Instance();
        log.Log("gui_event", CLog::kNotice, "Drag kbd - release note ", held->second);
        // The old note has to end first: both calls use the same parent entry, and NoteOnMouse
        // would overwrite the note to be released.
        NoteOffMouse(static_cast<unsigned>(a));
        const float y = static_cast<float>(point.y - to->getY());
        // A drag takes the plain height ratio for black and white keys alike, so arriving at 30 of
        // 100 gives 38 on either.
        const int velocity = VelocityOfRatio(y / static_cast<float>(to->getHeight()));
        log.Log("gui_event", CLog::kNotice, "Drag event from ", a, " to ", b, "(velo:", velocity, ")");
        NoteOnMouse(static_cast<unsigned>(b), velocity, static_cast<unsigned>(a));
    });
}

void Keyboard::onSmartComponentButtonStateChanged(SmartComponent* component)
{
    if (auto* key = dynamic_cast<KeyboardKey*>(component))
        UpdateKeyBounds(key->GetNote(), key->GetToggleState());
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateKeyboard(const SWidgetArgs& args)
{
    return Keyboard::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
