// The effect chain: creation from the layout, the cables it places once it has a width, and the
// refresh that shows the chosen pictures and the cables between the occupied positions.

#include "jucekelvoralib/src/widgets/panels/EffectPedals.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/XmlTools.h"

#include <charconv>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kPedalsUnit = "jucekelvoralib/src/widgets/EffectPedals";

// Failures in placing are logged as errors and not thrown, so a missing picture costs one cable
// and the rest of the widget still loads. The method name in the text is fixed, also when
// LayoutChildren started the placing.
void LogPlacement(const std::string& text, int line)
{
    CSingleton<CLog>::Instance()->Log("init", CLog::kError,
                                      text + " UpdateAfterChildrenLoading " + std::to_string(line));
}

// Element n - first holds number n: ("cable", 1, 3) gives cable1.png, cable2.png and cable3.png.
// An empty path, or last below first, gives an empty list, which MakeCable later treats as a
// missing image.
std::vector<std::string> NumberedImages(const std::string& path, int first, int last)
{
    std::vector<std::string> images;
    if (path.empty())
        return images;
    for (int i = first; i <= last; ++i)
        images.push_back(path + std::to_string(i) + ".png");
    return images;
}

// Parses by hand because std::from_chars neither skips blanks nor throws. Zero and negative counts
// pass here; Create refuses them when it compares the count with the number of positions, which is
// at least 1.
int ReadSlotCount(const std::string& name, const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin != end && *begin == ' ')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    (void)stop;
    if (error == std::errc::invalid_argument)
        throw CException("effect-pedals " + name + ": nb-slots is not a number: " + text, kPedalsUnit, __LINE__);
    // from_chars leaves value untouched on overflow, so 99999999999 would still read as 0 and slip
    // under the maximum if the error code were not tested too.
    if (error == std::errc::result_out_of_range || value > EffectPedals::kMaxSlots)
        throw CException("attribute nb-slots too big: " + text + " (max " + std::to_string(EffectPedals::kMaxSlots) +
                             ")",
                         kPedalsUnit, __LINE__);
    return value;
}
} // namespace

// The ids come in a fixed order: routing, pedal, then one per slot. Five ids thus make 4
// positions, the pedal and 3 slots, as routing occupies none. The list needs at least two ids;
// at(1) throws on a shorter one before begin() + 2 is formed, because members are initialised in
// the order of their declaration.
EffectPedals::EffectPedals(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& paramIds, int slotWidth, SImages images)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mSlotWidthPixels(slotWidth),
      mNbPositions(static_cast<int>(paramIds.size()) - 1), mImages(std::move(images)),
      mNoStompCableOwned(std::make_unique<SmartComponent>("No Stomp Cable")),
      mNoStompDirectCableOwned(std::make_unique<SmartComponent>("No Stomp Direct Cable")),
      mRoutingParamId(paramIds.at(0)), mPedalParamId(paramIds.at(1)), mSlotParamIds(paramIds.begin() + 2, paramIds.end())
{
}

EffectPedals* EffectPedals::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto text = [&](const char* attribute) {
        return Utils::GetStringAttribute(attribute, node, style, shared.mStringConstants, "");
    };
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    SImages images;
    // The in cable has a single picture, number 1, whatever the position. Here and below an empty
    // path stays empty instead of becoming a bare file name, so that MakeCable sees that there is
    // none.
    const std::string in = text("cable-in-img-path");
    images.mCableIn = in.empty() ? in : in + "1.png";
    // Only nb-slots and slot-width go through this check. An absent cable path reads as an empty
    // string and merely leaves out its cables.
    const auto require = [&](const char* attribute) {
        XmlTools::RequireAttribute(Utils::FindAttribute(attribute, node, style), kPedalsUnit, __LINE__, attribute, "");
        return text(attribute);
    };
    const int slots = ReadSlotCount(name, require("nb-slots"));
    // The text is dropped: this call only checks presence, and the value is evaluated below, where
    // layout constants can take part.
    require("slot-width");
    const int slotWidth =
        static_cast<int>(Utils::EvaluateNumericAttribute("slot-width", node, style, shared.mConstants).second);
    images.mCableOut = NumberedImages(text("cable-out-img-path"), 1, slots);
    images.mCableDirectOut = NumberedImages(text("cable-direct-out-img-path"), 1, slots);
    // A link spans at least one position and at most slots - 1, hence one picture fewer than for
    // the out cables. With one slot the list is empty.
    images.mCableLink = NumberedImages(text("cable-link-img-path"), 1, slots - 1);
    const std::string noStomp = text("cable-nostomp-img-path");
    images.mCableNoStomp = noStomp.empty() ? noStomp : noStomp + ".png";
    const std::string noStompDirect = text("cable-nostomp-direct-img-path");
    images.mCableNoStompDirect = noStompDirect.empty() ? noStompDirect : noStompDirect + ".png";

    const std::vector<uint32_t>& ids = params.mParamIds;
    if (ids.size() < 2)
        throw CException("effect-pedals " + name + ": routing and pedal parameters expected", kPedalsUnit, __LINE__);
    const int positions = static_cast<int>(ids.size()) - 1;
    // The out pictures are indexed by position and the link pictures by span - 1, so a smaller
    // nb-slots would leave the last positions without a path. Four positions use out elements 0 to
    // 3 and link elements 0 to 2.
    if (slots < positions)
        throw CException("effect-pedals " + name + ": nb-slots (" + std::to_string(slots) +
                             ") is less than the number of positions (" + std::to_string(positions) + ")",
                         kPedalsUnit, __LINE__);
    return new EffectPedals(name, shared.mBuilder, ids, slotWidth, std::move(images));
}

// Sorts the layout's children by name into the two picture lists. Their order in the layout
// matters: element n is the picture shown for step n.
void EffectPedals::UpdateAfterChildrenLoading()
{
    for (size_t i = 0; i < GetRelativeChildCount(); ++i)
    {
        SmartComponent* child = GetChildWithRelativeBoundsAt(i);
        if (child == nullptr)
            continue;
        const std::string name = child->getName().toStdString();
        // Pedal is tested first, so a name holding both words counts as a pedal. A child with
        // neither word is in no list, yet is hidden like the others.
        if (name.find("Pedal") != std::string::npos)
            mPedals.push_back(child);
        else if (name.find("Effect") != std::string::npos)
            mEffects.push_back(child);
        // On top, so that the cables added later lie beneath the pictures.
        child->setVisible(false);
        child->setAlwaysOnTop(true);
    }
    // Placing waits for both the children and a width, in whichever order they come: it is tried
    // here and again from LayoutChildren.
    mChildrenLoaded = true;
    if (getWidth() > 0)
        PlaceCables();
}

SmartComponent* EffectPedals::MakeCable(const std::string& name, const std::string& image, const char* kind)
{
    // The unique_ptr frees the component when the image fails. On success the caller gets a raw
    // pointer and has to hand it to Place, which makes it a child.
    auto cable = std::make_unique<SmartComponent>(name);
    if (image.empty() || !cable->SetImage("bg-image", image, false))
    {
        LogPlacement(std::string("There is no background image for the ") + kind + " cable " + image, __LINE__);
        return nullptr;
    }
    return cable.release();
}

SmartComponent* EffectPedals::MakeCable(const std::string& name, const std::vector<std::string>& images,
                                        size_t index, const char* kind)
{
    // An index past the list becomes an empty name, so it ends in the same logged null as a failed
    // load.
    return MakeCable(name, index < images.size() ? images[index] : std::string(), kind);
}

void EffectPedals::Place(SmartComponent* cable, int x, int y, int width, int height, bool behind)
{
    cable->setBounds(x, y, width, height);
    // Index 0 is the back of the child order and -1 the front. Even at the front a cable stays
    // under the pedal and effect pictures, which are always on top.
    addAndMakeVisible(cable, behind ? 0 : -1);
    AddChildWithRelativeBounds(cable);
}

void EffectPedals::PlaceCables()
{
    if (mCablesPlaced)
        return;
    // Set before the work, so that a layout arriving while children are being added returns at
    // once and no cable is made twice. It also means that a failed image is not tried again.
    mCablesPlaced = true;
    const int W = getWidth();
    // Taken once, at the first non-zero width, and kept as a fraction so that positions follow
    // later resizes. With slot-width 100 and W = 800 it is 0.125; at a width of 1600 the positions
    // are then 200 pixels apart.
    mSlotWidth = static_cast<float>(mSlotWidthPixels) / static_cast<float>(W);
    const size_t N = static_cast<size_t>(std::max(0, mNbPositions));
    mInCables.assign(N, nullptr);
    mOutCables.assign(N, nullptr);
    mDirectOutCables.assign(N, nullptr);
    // Row i holds the links that start at position i, so the last position needs no row. The
    // tables get their sizes before the early return below, and a position whose cables fail keeps
    // its nulls.
    mLinkCables.assign(N > 0 ? N - 1 : 0, {});
    if (mPedals.empty())
    {
        LogPlacement("The list of pedals is empty ", __LINE__);
        return;
    }
    // All offsets below derive from the slot width S and the first pedal's bounds. For S = 100 and
    // a pedal at (10, 60) that is 80 wide, inY is 76, outY is 60 - 33 - 12 = 15, linkY is 35 and
    // linkX is 90 - 50 = 40.
    const int S = static_cast<int>(static_cast<float>(W) * mSlotWidth);
    const int px = mPedals.front()->getX();
    const int py = mPedals.front()->getY();
    const int pw = mPedals.front()->getWidth();
    const int inY = py + S / 6;
    const int outX = px + pw - S / 2;
    const int outY = py - S / 3 - 12;
    const int linkY = py - S / 4;
    const float linkX = static_cast<float>(px + pw) - static_cast<float>(S / 2);
    const auto size = [](SmartComponent* cable) { return cable->GetImage("bg-image").getBounds(); };
    for (size_t i = 0; i < N; ++i)
    {
        const std::string position = std::to_string(i);
        SmartComponent* in = MakeCable("In Cable " + position, mImages.mCableIn, "IN");
        // Without its in cable a position gets no link or out cables either. Its row stays empty,
        // which the bounds check in Refresh turns into null.
        if (in == nullptr)
            continue;
        const auto inSize = size(in);
        // The in cable's bottom edge rests on inY, so a taller picture grows upwards.
        Place(in, static_cast<int>(mSlotWidth * static_cast<float>(i) * static_cast<float>(W)),
              inY - inSize.getHeight(), inSize.getWidth(), inSize.getHeight(), false);
        mInCables[i] = in;
        for (size_t j = i + 1; j < N; ++j)
        {
            SmartComponent* link = MakeCable("Link Cable " + position + " to " + std::to_string(j), mImages.mCableLink,
                                             j - i - 1, "link");
            // Nulls are stored too, because Refresh finds a link by its index j - i - 1. The link
            // from 1 to 3 is mLinkCables[1][1] and shows picture number 2; skipping a failed one
            // would shift those after it.
            mLinkCables[i].push_back(link);
            if (link == nullptr)
                continue;
            const auto linkSize = size(link);
            Place(link, static_cast<int>(mSlotWidth * static_cast<float>(i) * static_cast<float>(W) + linkX), linkY,
                  linkSize.getWidth(), linkSize.getHeight(), false);
        }
        SmartComponent* out = MakeCable("Out Cable " + position, mImages.mCableOut, i, "out");
        if (out == nullptr)
            continue;
        const auto outSize = size(out);
        Place(out, outX, outY, outSize.getWidth() + 20, outSize.getHeight() + 10, false);
        mOutCables[i] = out;
        SmartComponent* direct = MakeCable("Out Cable " + position, mImages.mCableDirectOut, i, "direct out");
        if (direct == nullptr)
            continue;
        const auto directSize = size(direct);
        Place(direct, outX, outY, directSize.getWidth() + 20, directSize.getHeight() + 10, true);
        mDirectOutCables[i] = direct;
    }
    const auto placeNoStomp = [&](std::unique_ptr<SmartComponent>& owned, const std::string& image, const char* kind,
                                  int x, int y) -> SmartComponent* {
        // The component leaves its unique_ptr only once the image has loaded; on failure the
        // member keeps it and frees it with the widget.
        if (image.empty() || !owned->SetImage("bg-image", image, false))
        {
            LogPlacement(std::string("There is no background image for the ") + kind + " cable " + image, __LINE__);
            return nullptr;
        }
        const auto imageSize = owned->GetImage("bg-image").getBounds();
        SmartComponent* cable = owned.release();
        Place(cable, x, y, imageSize.getWidth() + 20, imageSize.getHeight() + 10, true);
        return cable;
    };
    // For W = 800 and S = 100, y0 is 40 + 8 = 48 and doubleSlot is 200. The no stomp cable then
    // starts at x = 33 + 200 + 128 = 361 and the direct one at 230 + 128 = 358.
    const int y0 = (2 * S) / 5 + 8;
    const float doubleSlot = 2.0f * static_cast<float>(W) * mSlotWidth;
    mNoStompCable = placeNoStomp(mNoStompCableOwned, mImages.mCableNoStomp, "no stomp",
                                 static_cast<int>(static_cast<float>(S / 3) + doubleSlot) + 128, y0);
    if (mNoStompCable == nullptr)
        return;
    mNoStompDirectCable = placeNoStomp(mNoStompDirectCableOwned, mImages.mCableNoStompDirect, "no stomp direct",
                                       static_cast<int>(doubleSlot + 30.0f) + 128, y0);
}

void EffectPedals::LayoutChildren()
{
    // The base lays out the children first, since PlaceCables measures the first pedal and Refresh
    // keeps the pictures' y.
    SmartComponent::LayoutChildren();
    GuardGui(*this, "LayoutChildren", [&] {
        // Placing before the children are loaded would find no pedals and use up the single
        // attempt.
        if (mChildrenLoaded && getWidth() > 0)
            PlaceCables();
        if (!mPedals.empty() && !mEffects.empty())
            Refresh();
    });
}

int EffectPedals::StepOf(uint32_t id)
{
    // The controller is dereferenced unchecked, so the id must be one of those given to the
    // constructor. Refresh takes step 0 as an unoccupied position.
    return GetParamController(id)->GetItemIndex();
}

void EffectPedals::WarnMissingPicture(const char* kind, int step)
{
    if (mReportedSteps.insert({kind, step}).second)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning,
                                          "effect-pedals " + getName().toStdString() + ": no " + kind +
                                              " picture for step " + std::to_string(step));
}

void EffectPedals::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        // A change of the routing or the pedal skips the exclusion and only redraws. If slot 1
        // holds step 3 and slot 2 is set to 3, slot 1 is written back to 0.
        const auto changed = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), paramId);
        if (changed != mSlotParamIds.end())
        {
            // Each effect sits in one slot: the one that held it before is emptied.
            const int step = StepOf(paramId);
            for (uint32_t other : mSlotParamIds)
                if (other != paramId && StepOf(other) == step)
                    SetParamValueById(other, false, 0.0f);
        }
        Refresh();
    });
}

// Rebuilds the whole view from the current parameter values: everything is hidden first, then what
// applies is shown. It keeps no memory of the previous state, so it can run at any time after
// placing.
void EffectPedals::Refresh()
{
    const int pedal = StepOf(mPedalParamId);
    for (SmartComponent* each : mPedals)
        each->setVisible(false);
    if (!mPedals.empty())
    {
        if (pedal >= 0 && static_cast<size_t>(pedal) < mPedals.size())
            mPedals[static_cast<size_t>(pedal)]->setVisible(true);
        else
            WarnMissingPicture("Pedal", pedal);
    }
    for (SmartComponent* each : mEffects)
        each->setVisible(false);
    const int W = getWidth();
    for (size_t k = 0; k < mSlotParamIds.size(); ++k)
    {
        const int effect = StepOf(mSlotParamIds[k]);
        if (effect < 0 || static_cast<size_t>(effect) >= mEffects.size())
        {
            WarnMissingPicture("Effect", effect);
            continue;
        }
        SmartComponent* picture = mEffects[static_cast<size_t>(effect)];
        // Slot k is position k + 1, as position 0 belongs to the pedal. At W = 800 and a fraction
        // of 0.125, slot 1 lands at x = 2 * 100 + 10 = 210. Only x is computed; y stays as laid
        // out.
        picture->setTopLeftPosition(
            static_cast<int>(static_cast<float>(k + 1) * mSlotWidth * static_cast<float>(W)) + 10, picture->getY());
        picture->setVisible(true);
    }
    // Filled in ascending order, which the cable search below relies on. A pedal at step 2 with
    // slots at steps 0, 5 and 1 gives 0, 2, 3.
    mActivePositions.clear();
    if (pedal != 0)
        mActivePositions.push_back(0);
    for (size_t k = 0; k < mSlotParamIds.size(); ++k)
        if (StepOf(mSlotParamIds[k]) != 0)
            mActivePositions.push_back(static_cast<int>(k + 1));

    const auto show = [](SmartComponent* cable, bool visible) {
        if (cable != nullptr)
            cable->setVisible(visible);
    };
    for (auto* lists : {&mInCables, &mOutCables, &mDirectOutCables})
        for (SmartComponent* cable : *lists)
            show(cable, false);
    for (auto& links : mLinkCables)
        for (SmartComponent* cable : links)
            show(cable, false);
    show(mNoStompCable, false);
    show(mNoStompDirectCable, false);

    const bool direct = StepOf(mRoutingParamId) == 0;
    // Covers positions beyond a table as well as rows cut short by a failed image; both give null,
    // which show ignores.
    const auto at = [](const std::vector<SmartComponent*>& cables, int position) {
        return position >= 0 && static_cast<size_t>(position) < cables.size() ? cables[static_cast<size_t>(position)]
                                                                                : nullptr;
    };
    if (mActivePositions.empty())
    {
        SmartComponent* alone = direct ? mNoStompDirectCable : mNoStompCable;
        show(alone, true);
        if (alone != nullptr)
            alone->toBack();
    }
    else
    {
        // The signal path is one in cable, a link between neighbouring occupied positions and one
        // out cable. For 0, 2, 3 that is in cable 0, link row 0 element 1, link row 2 element 0,
        // and out cable 3.
        show(at(mInCables, mActivePositions.front()), true);
        for (size_t p = 1; p < mActivePositions.size(); ++p)
        {
            const int a = mActivePositions[p - 1];
            const int b = mActivePositions[p];
            if (static_cast<size_t>(a) < mLinkCables.size())
                show(at(mLinkCables[static_cast<size_t>(a)], b - 1 - a), true);
        }
        show(at(direct ? mDirectOutCables : mOutCables, mActivePositions.back()), true);
    }
    repaint();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateEffectPedals(const SWidgetArgs& args)
{
    return EffectPedals::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
