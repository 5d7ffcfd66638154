/*
 * Builds and runs a control that edits two parameters by dragging and shows the frame of an image
 * grid that matches their values. Creation reads the layout node, settles the frame count and
 * takes mappings and start values from the parameter controllers. A press records both normalized
 * values and a drag adds the whole distance from that press to them, so dragging relies on the
 * press having run. Calls that reach the parameters may end with the component deleted, so the
 * mouse handlers check a SafePointer before going on. Value changes come back through
 * OnParamValueChanged, which repaints only for a new frame.
 */
#include "jucekelvoralib/src/widgets/xy/Joystick.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/controls/LeadingNumber.h"
#include "jucekelvoralib/src/widgets/xy/TwoParamIds.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/StringUtils.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kJoystickUnit = "jucekelvoralib/src/widgets/Joystick";
// The 45-degree mode: a hair under pi/4, with the scales of sqrt(2) and its inverse.
constexpr float kAngle = 0.785379f;
constexpr float kOffsetScale = 1.4142135f;
constexpr float kFrameScale = 0.70710677f;
// Pixels of drag for the full 0 to 1 range. At 250, a drag of 25 pixels moves a value by 0.1; the
// fine setting needs 400 pixels for the same change.
constexpr float kSensitivity = 250.0f;
constexpr float kFineSensitivity = 4000.0f;

// The leading decimal integer, as atoi reads it; one too large for the type is the largest.
bool LeadingInt(const std::string& text, long long& value)
{
    // Text without a leading number returns false, while a number out of range still counts as
    // read. A negative one too large to hold becomes 0.
    const std::from_chars_result read = ReadLeadingNumber(text, value);
    if (read.ec == std::errc::result_out_of_range)
        value = text.find('-') == std::string::npos ? std::numeric_limits<long long>::max() : 0;
    return read.ec == std::errc() || read.ec == std::errc::result_out_of_range;
}

int CheckedFrameCount(long long count, const std::string& text)
{
    // The limit is tested on the wide type, before the cast to int could lose digits. 4096 passes,
    // 4097 throws, and a negative count becomes 0.
    if (count > Joystick::kMaxFrames)
        throw CException("attribute image-nb too big: " + text + " (max " + std::to_string(Joystick::kMaxFrames) +
                             ")",
                         kJoystickUnit, __LINE__);
    return static_cast<int>(std::max(0LL, count));
}

} // namespace

// The mappings, the start values and the image strip are not set here; Create fills them in
// afterwards.
Joystick::Joystick(const std::string& name, IParameterControllerGenerator* generator,
                   const std::vector<uint32_t>& paramIds, int frameCount, bool rotate)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mNbImages(frameCount), mParamIds(paramIds),
      mRotate(rotate)
{
    SetClickOnMouseDown(true);
}

int Joystick::FrameCountFromFileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts as the start of the extension only after the last slash, so the folder in
    // "skin.v2/pad_64" is not cut.
    const std::string base =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    const size_t underscore = base.find_last_of('_');
    // "img/pad_64.png" leaves "64" and gives 64 frames. Without an underscore the whole base is
    // tried, so "64.png" gives 64 as well.
    const std::string tail = underscore == std::string::npos ? base : base.substr(underscore + 1);
    long long count = 0;
    // -1 keeps "no number in the name" apart from a real count of 0, and makes Create ask for
    // "image-nb".
    if (!LeadingInt(tail, count))
        return -1;
    return CheckedFrameCount(count, tail);
}

Joystick* Joystick::Create(const XmlTools::Node* node, const std::string& name, IMidiAssignmentManager* midi,
                           SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // The order of the ids matters from here on: the first is X, the second is Y.
    const std::vector<uint32_t> ids = RequireTwoParamIds(params, "joystick", name, kJoystickUnit);
    const auto find = [&](const char* attribute) { return Utils::FindAttribute(attribute, node, style); };

    std::string image;
    int frames = 0;
    if (const XmlTools::Attribute* given = find("image"))
    {
        image = ResolveConstant(LayoutXml::ValueOf(given), shared.mStringConstants);
        frames = FrameCountFromFileName(image);
        // "image-nb" is read, and required, only when the file name carries no count.
        if (frames < 0)
        {
            const XmlTools::Attribute* count = find("image-nb");
            XmlTools::RequireAttribute(count, kJoystickUnit, __LINE__, "image-nb", "");
            const std::string text = LayoutXml::ValueOf(count);
            long long value = 0;
            // Text that is not a number counts as 0 frames, and PaintBackground then draws
            // nothing.
            frames = CheckedFrameCount(LeadingInt(text, value) ? value : 0, text);
        }
    }

    const XmlTools::Attribute* curve = find("mapping");
    const XmlTools::Attribute* lower = find("mapping-min");
    const XmlTools::Attribute* upper = find("mapping-max");
    // Any one of the three attributes switches the layout's own mapping on. Both bounds are then
    // mandatory, while a missing curve means "linear".
    const bool mapped = curve != nullptr || lower != nullptr || upper != nullptr;
    MappingTools::PotardMapping layoutMapping;
    if (mapped)
    {
        XmlTools::RequireAttribute(lower, kJoystickUnit, __LINE__, "mapping-min", "");
        XmlTools::RequireAttribute(upper, kJoystickUnit, __LINE__, "mapping-max", "");
        MappingTools::GetPotardMapping(layoutMapping, curve != nullptr ? LayoutXml::ValueOf(curve) : "linear", -1,
                                       LeadingNumber<float>(LayoutXml::ValueOf(lower)),
                                       LeadingNumber<float>(LayoutXml::ValueOf(upper)));
    }
    // -1 stands for no precision given and keeps the one of the mapping; an unreadable text gives
    // 0.
    int precision = -1;
    if (const XmlTools::Attribute* given = find("mapping-precision"))
    {
        long long value = 0;
        precision = LeadingInt(LayoutXml::ValueOf(given), value) ? static_cast<int>(value) : 0;
    }
    const XmlTools::Attribute* rotate = find("rotate");
    const bool rotated = rotate != nullptr && XmlTools::GetBoolAttribute(rotate, "rotate");

    // Held by a unique_ptr so that an exception further down, such as the one for a missing image,
    // frees the component. The release at the end hands it to the caller.
    auto joystick = std::make_unique<Joystick>(name, shared.mBuilder, ids, frames, rotated);
    joystick->mMappingX = joystick->GetParamController(ids[0])->GetMapping();
    joystick->mMappingY = joystick->GetParamController(ids[1])->GetMapping();
    joystick->mGuiOldValueNormalizedX = joystick->GetParamController(ids[0])->GetValue();
    joystick->mGuiOldValueNormalizedY = joystick->GetParamController(ids[1])->GetValue();
    // The frame index is set before SetSizeFromImage, which measures the current frame.
    joystick->UpdateImageIndex();
    // The layout's mapping replaces those of both controllers. The precision is applied after it,
    // so it wins over either source.
    if (mapped)
        joystick->mMappingX = joystick->mMappingY = layoutMapping;
    if (precision != -1)
    {
        joystick->mMappingX.precision = precision;
        joystick->mMappingY.precision = precision;
    }
    if (!image.empty() && !joystick->SetImageStrip("image", image))
        throw CException("Can't find image " + image + " for joystick " + name, kJoystickUnit, __LINE__);
    // This has to follow the loading of the strip, as the size comes from one of its frames.
    joystick->SetSizeFromImage("image");
    joystick->InitMidiAssignables(midi, joystick.get());
    ParametersAttributes::ApplyTooltipOptions(params, joystick.get(), *joystick, shared);
    return joystick.release();
}

const AttributesMap& Joystick::GetAttributesMap() const
{
    // Built on the first call and then shared by all joysticks. It holds pointers to members, not
    // the values of the joystick that happened to build it.
    static const AttributesMap table = [this] {
        AttributesMap map("joystick", SmartComponent::GetAttributesMap());
        map.DefReadWrite("image-nb", &Joystick::mNbImages, 1).DefReadWrite("rotate", &Joystick::mRotate, false);
        return map;
    }();
    return table;
}

int Joystick::ComputeImageIndex(float x, float y) const
{
    // The side of the square grid, rounded down: 64 frames give 8, and 10 frames give 3, so the
    // tenth is never chosen. With no frames the index falls back to 1.
    const int n = static_cast<int>(std::sqrt(static_cast<double>(mNbImages)));
    if (n < 1)
        return 1;
    const auto cell = [n](float position) {
        // With n at 8, a position of 0.5 gives cell 4, and 1.0 gives 8, which is clamped to 7. The
        // inner clamp comes before the cast because converting a float too large for an int is
        // undefined.
        const float scaled = position * static_cast<float>(n);
        // A non-finite value shows the first cell rather than an undefined one.
        return std::isfinite(scaled) ? std::clamp(static_cast<int>(std::clamp(scaled, -1.0f, static_cast<float>(n))),
                                                  0, n - 1)
                                     : 0;
    };
    int col = 0;
    int row = 0;
    if (!mRotate)
    {
        col = cell(x);
        // Y is flipped because rows count from the top of the grid: a value of 1 lands in row 0.
        row = cell(1.0f - y);
    }
    else
    {
        const float c = std::cos(-kAngle);
        const float s = std::sin(-kAngle);
        // Turns the point about the centre and shrinks it so that the corners of the square still
        // fall within 0 to 1. With x and y both 1, u is about 1 and v about 0.5: the last column,
        // half way through the rows.
        const float u = 0.5f + kFrameScale * (c * (x - 0.5f) - s * (y - 0.5f));
        const float v = 0.5f + kFrameScale * (s * (x - 0.5f) + c * (y - 0.5f));
        col = cell(u);
        row = cell(v);
    }
    // Frames run row by row and count from 1. In an unrotated 8 by 8 grid, two values of 0.5 give
    // row 4 and column 4, hence frame 4 * 8 + 4 + 1 = 37.
    return row * n + col + 1;
}

void Joystick::UpdateImageIndex()
{
    // Both values are read again whichever one changed, as the frame depends on the pair.
    const int index =
        ComputeImageIndex(GetParamController(mParamIds[0])->GetValue(), GetParamController(mParamIds[1])->GetValue());
    if (index < 1 || index == mCurrentImageIndex)
        return;
    mCurrentImageIndex = index;
    repaint();
}

void Joystick::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] { UpdateImageIndex(); });
}

void Joystick::TransformOffset(float& dx, float& dy) const
{
    if (!mRotate)
    {
        // Screen Y grows downwards, so the sign is turned to make an upward drag raise the value.
        dy = -dy;
        return;
    }
    const float c = std::cos(kAngle);
    const float s = std::sin(kAngle);
    // Copies are needed because each result uses both inputs. The scale cancels the cosine, so the
    // results are close to x - y and x + y: 10 pixels to the right give 10 and 10, 10 pixels up
    // give 10 and -10.
    const float x = dx;
    const float y = dy;
    dx = kOffsetScale * (c * x - s * y);
    dy = kOffsetScale * (s * x + c * y);
}

bool Joystick::IsLearningOrMapping() const
{
    // Only the first controlled parameter is asked, and having none counts as not learning.
    return !mControlledParams.empty() && mControlledParams.front().mMidiAssignable.IsActive();
}

void Joystick::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    GuardGui(*this, "mouseDown", [&] {
        // Both gestures open before the learning check below, so even a press that only selects a
        // parameter needs its mouseUp to close them.
        BeginGestureOn(mParamIds[0]);
        BeginGestureOn(mParamIds[1]);
        // Shift selects the Y parameter for MIDI assignment, a plain press the X one.
        GetParamController(event.mods.isShiftDown() ? mParamIds[1] : mParamIds[0])
            ->SelectForMidiAssignment(IsPopupMenuClick(event.mods), false);
        // The pointer is tested first, since IsLearningOrMapping reads members that a deleted
        // component no longer has.
        if (self == nullptr || IsLearningOrMapping())
            return;
        // Drag counts from these values until the next press.
        mGuiOldValueNormalizedX = GetParamController(mParamIds[0])->GetValue();
        mGuiOldValueNormalizedY = GetParamController(mParamIds[1])->GetValue();
        SmartComponent::mouseDown(event);
    });
}

void Joystick::mouseDrag(const juce::MouseEvent& event)
{
    if (!isEnabled() || IsLearningOrMapping())
        return;
    GuardGui(*this, "mouseDrag", [&] { Drag(event); });
}

void Joystick::Drag(const juce::MouseEvent& event)
{
    // Dragging with the popup-menu click gives the fine setting.
    const float sensitivity = IsPopupMenuClick(event.mods) ? kFineSensitivity : kSensitivity;
    float offsetX = static_cast<float>(event.getDistanceFromDragStartX());
    float offsetY = static_cast<float>(event.getDistanceFromDragStartY());
    TransformOffset(offsetX, offsetY);
    const float mouseDiffX = static_cast<float>(offsetX * (1.0 / sensitivity));
    const float mouseDiffY = static_cast<float>(offsetY * (1.0 / sensitivity));
    // The distance is the total since the press, not a step. From 0.4, 50 pixels to the right give
    // 0.6. From 0.9 they give 1.1, held at 1.0, and coming back to 10 pixels gives 0.94.
    const float newX = std::clamp(mGuiOldValueNormalizedX + mouseDiffX, 0.0f, 1.0f);
    const float newY = std::clamp(mGuiOldValueNormalizedY + mouseDiffY, 0.0f, 1.0f);
    juce::Component::SafePointer<juce::Component> self(this);
    SetParamValueById(mParamIds[0], true, newX);
    // Setting X may have deleted the component, so mParamIds must not be read before this check.
    if (self == nullptr)
        return;
    SetParamValueById(mParamIds[1], true, newY);
    if (self == nullptr)
        return;
    CLog& log = *CSingleton<CLog>::Instance();
    // The controller is read again after the write, so the log shows the value it holds rather
    // than the one requested.
    LogMouseDrag(log, "Joystick::MouseDrag mGuiOldValueNormalizedX=", mGuiOldValueNormalizedX,
                 GetParamController(mParamIds[0])->GetValue(), sensitivity, "mouseDiffX", mouseDiffX, "offsetX", offsetX);
    LogMouseDrag(log, "Joystick::MouseDrag mGuiOldValueNormalizedY=", mGuiOldValueNormalizedY,
                 GetParamController(mParamIds[1])->GetValue(), sensitivity, "mouseDiffY", mouseDiffY, "offsetY", offsetY);
    SmartComponent::mouseDrag(event);
}

void Joystick::LogMouseDrag(CLog& log, const char* head, float oldValue, float paramValue, float sensitivity,
                            const char* diffName, float diff, const char* offsetName, float offset)
{
    if (!log.IsEnabled("gui_event", CLog::kNotice))
        return;
    std::ostringstream text;
    text << head << oldValue << " - mParamFloatValue=" << paramValue << "\n[LOG] ## sensitivity = " << sensitivity
         << "\n[LOG] ## " << diffName << " = " << diff << "\n[LOG] ## " << offsetName << " = " << offset;
    log.Write("gui_event", CLog::kNotice, text);
}

void Joystick::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    // There is no learning check here, because mouseDown opens the gestures even while learning.
    GuardGui(*this, "mouseUp", [&] {
        juce::Component::SafePointer<juce::Component> self(this);
        EndGestureOn(GetParamController(mParamIds[0])->mParamId);
        if (self == nullptr)
            return;
        EndGestureOn(GetParamController(mParamIds[1])->mParamId);
        if (self != nullptr)
            SmartComponent::mouseUp(event);
    });
}

// mouseUp returns early on a disabled control, so gestures left open at that moment have to be
// closed here.
void Joystick::enablementChanged()
{
    // A drag cut short by disabling still closes the host's gestures, X then Y.
    if (!isEnabled())
        GuardGui(*this, "enablementChanged", [&] { EndAllGestures(); });
    SmartComponent::enablementChanged();
}

void Joystick::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (IsLearningOrMapping())
        return;
    GuardGui(*this, "mouseDoubleClick", [&] {
        IParameterController* x = GetParamController(mParamIds[0]);
        IParameterController* y = GetParamController(mParamIds[1]);
        // Both parameters must allow a reset, or neither is touched.
        if (!x->IsResetable() || !y->IsResetable())
            return;
        juce::Component::SafePointer<juce::Component> self(this);
        if (event.mods.isCtrlDown())
        {
            // Y is read before X is written, so that a side effect of the first write cannot
            // change what is written back for Y. Both parameters get their present values again.
            const float currentY = y->GetValue();
            SetParamValueById(mParamIds[0], false, x->GetValue());
            if (self != nullptr)
                SetParamValueById(mParamIds[1], false, currentY);
            return;
        }
        // The normalized centre of both axes; X goes first, and Y follows only if the component
        // survived.
        SetParamValueById(mParamIds[0], true, 0.5f);
        if (self != nullptr)
            SetParamValueById(mParamIds[1], true, 0.5f);
    });
}

void Joystick::PaintBackground(juce::Graphics& graphics)
{
    if (mNbImages < 1)
        return;
    const juce::Image frame = GetImageFromStrip("image", mCurrentImageIndex);
    if (!frame.isValid())
        return;
    graphics.drawImage(frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight());
    // The overlay and the hover colour take the shape of the frame: its alpha, filled.
    if (!mControlledParams.empty() && mControlledParams.front().mMidiAssignable.PaintOverlay(graphics))
        graphics.drawImage(frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight(), true);
    // The hover colour is laid over the frame and the MIDI overlay, and is skipped when disabled
    // or fully transparent.
    if (isEnabled() && isMouseOver(false) && !mHoverColour.isTransparent())
    {
        graphics.setColour(mHoverColour);
        graphics.drawImage(frame, 0, 0, getWidth(), getHeight(), 0, 0, frame.getWidth(), frame.getHeight(), true);
    }
}

void Joystick::SetSizeFromImage(const std::string& role)
{
    const juce::Image frame = GetImageFromStrip(role, mCurrentImageIndex);
    if (!frame.isValid())
        return;
    // An axis that already has a size keeps it; the image only supplies a missing one.
    const int width = getWidth() > 0 ? getWidth() : frame.getWidth();
    const int height =
        getHeight() > 0 ? getHeight() : (mNbImages < 2 ? frame.getHeight() : frame.getHeight() / mNbImages);
    setSize(width, height);
}

float Joystick::PlainOf(const MappingTools::PotardMapping& mapping, uint32_t paramId)
{
    const float value = GetParamController(paramId)->GetValue();
    // A value that is not finite is shown as the plain value at normalized 0.
    return mapping.ToPlain(std::isfinite(value) ? value : 0.0f);
}

std::string Joystick::GetParamValueText(uint32_t paramId)
{
    if (paramId == mParamIds[1])
        return StringUtils::FloatToString(PlainOf(mMappingY, paramId), mMappingY.precision);
    if (paramId == mParamIds[0])
        return StringUtils::FloatToString(PlainOf(mMappingX, paramId), mMappingX.precision);
    // An id that belongs to neither axis gives zero, written with the precision of X.
    return StringUtils::FloatToString(0.0f, mMappingX.precision);
}

void Joystick::GetParamInfos(std::vector<SParamInfo>& infos)
{
    // The caller's vector may still hold lines from an earlier call.
    infos.clear();
    SParamInfo info;
    // Both axes share a single entry, which carries the id and name of the X parameter.
    info.mParamId = static_cast<int32_t>(mParamIds[0]);
    info.mName = GetParamController(mParamIds[0])->GetName();
    // Fixed three decimals with a point, whatever the size of the values and the locale.
    const auto fixed3 = [](float value) {
        // Room for the largest float's integer digits, a sign, the point and three decimals.
        std::string text(std::numeric_limits<float>::max_exponent10 + 8, '\0');
        // The buffer holds 38 + 8 = 46 characters, and the longest finite result needs 44: 39
        // digits, the sign, the point and three decimals.
        const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(),
                                                           static_cast<double>(value), std::chars_format::fixed, 3);
        // A failed conversion leaves an empty text instead of the zero bytes of the buffer.
        text.resize(written.ec == std::errc() ? static_cast<size_t>(written.ptr - text.data()) : 0);
        return text;
    };
    // Plain values of 0.5 and -12 give "X:0.500, Y:-12.000".
    info.mValueString = "X:" + fixed3(PlainOf(mMappingX, mParamIds[0])) + ", Y:" +
                        fixed3(PlainOf(mMappingY, mParamIds[1]));
    infos.push_back(std::move(info));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateJoystick(const SWidgetArgs& args)
{
    // mShared must not be null, as it is dereferenced here. The caller receives ownership of the
    // joystick.
    return Joystick::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
