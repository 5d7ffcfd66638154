// The note curve editor: its record, its table, its notes' markers and its grid.

#include "jucekelvoralib/src/widgets/curves/NoteCurveEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
constexpr float kNoteStep = 0.007874016f; // 1/127
constexpr const char* kCorrupted = "Note curve editor : corrupted preset data";

// Spreads notes 0 to 127 over the whole width: on 640 pixels note 60 falls on column 302. The
// table, the grid and the markers share this mapping, so they line up.
int NoteColumn(int note, int width)
{
    return static_cast<int>(static_cast<float>(note) * static_cast<float>(width) * kNoteStep);
}
} // namespace

SmartComponent* NoteCurveEditor::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // The least that any editor needs: one parameter per note and the curve record. ReadAttributes
    // asks for one more when the table is sent.
    if (params.mParamIds.size() < static_cast<size_t>(kNotes + 1))
        throw CException("Note curve editor - Wrong number of parameters", __FILE__, __LINE__);
    auto editor = std::make_unique<NoteCurveEditor>(name, shared.mBuilder, params.mParamIds);
    editor->ReadAttributes(node, shared);
    return editor.release();
}

NoteCurveEditor::NoteCurveEditor(const std::string& name, IParameterControllerGenerator* generator,
                                 const std::vector<uint32_t>& ids)
    : IMultiPointEnvelopeEditor(name), IViewControlled(generator, ids, this)
{
    mBipolar = true;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

NoteCurveEditor::~NoteCurveEditor()
{
    // Ends the ticks before the marker arrays they count down are destroyed.
    stopTimer();
}

void NoteCurveEditor::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    // The base class goes first, because the limit on mMaxPoints is tested right after.
    IMultiPointEnvelopeEditor::ReadAttributes(node, shared);
    const std::string name = getName().toStdString();
    // The record holds 32 points.
    if (mMaxPoints > SNoteCurveData::kMaxPoints)
        throw CException(name + ": Note curve editor holds at most 32 points", __FILE__, __LINE__);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    if (const auto send = Utils::EvaluateNumericAttribute("send-to-processor", node, style, shared.mConstants);
        send.first)
        mSendToProcessor = static_cast<int>(send.second) > 0;
    const std::vector<SControlledParam>& params = GetControlledParams();
    if (params.size() < static_cast<size_t>(mSendToProcessor ? kNotes + 2 : kNotes + 1))
        throw CException("Note curve editor - Wrong number of parameters", __FILE__, __LINE__);
    // The list is ordered: kNotes note parameters, then the record, then the table. ConsumeGuiData
    // turns a position in mNoteParamIds into a note number, so that order must hold.
    mNoteParamIds.clear();
    for (int k = 0; k < kNotes; ++k)
        mNoteParamIds.push_back(params[static_cast<size_t>(k)].mParamId);
    mDataParamId = params[kNotes].mParamId;
    if (mSendToProcessor)
        mTableParamId = params[kNotes + 1].mParamId;
    // Comes last, as it needs the data parameter's id and the limits read above.
    ReadCurveData();
}

bool NoteCurveEditor::ReadCurveData()
{
    const void* bytes = nullptr;
    uint64_t size = 0;
    GetParamController(mDataParamId)->GetData(bytes, size);
    bool repaired = false;
    // Decoding works on a copy, so a refused record leaves the current curve as it was.
    SNoteCurveData read = mCurveData;
    const bool decoded = NoteCurveData::Decode(bytes, size, mMaxPoints, mMaxTension, read, repaired);
    if (!decoded || repaired)
        CSingleton<CLog>::Instance()->Log("preset", CLog::kError, kCorrupted);
    // The result tells ConsumeGuiData whether there is a new curve to rebuild the points from.
    if (!decoded)
        return false;
    mCurveData = read;
    if (repaired)
    {
        // The stored bytes are repaired too.
        unsigned char fixed[SNoteCurveData::kBytes];
        NoteCurveData::Encode(mCurveData, fixed);
        GetParamController(mDataParamId)->SetData(fixed, SNoteCurveData::kBytes, false);
    }
    return true;
}

// ---- The record for the base ----

int NoteCurveEditor::GetNbPointsFromParam()
{
    return mCurveData.nbPoints;
}

float NoteCurveEditor::GetPointXFromParam(int index)
{
    // Checked against the array's size, not the point count, so an index past the last point but
    // below 32 reads what the record holds there.
    return index >= 0 && index < SNoteCurveData::kMaxPoints ? mCurveData.x[index] : 0.0f;
}

float NoteCurveEditor::GetPointYFromParam(int index)
{
    return index >= 0 && index < SNoteCurveData::kMaxPoints ? mCurveData.y[index] : 0.0f;
}

float NoteCurveEditor::GetSegmentTensionFromParam(int index)
{
    // With a maximum of 0 there is no bend to scale and the division would fail, hence 0. An index
    // without a segment gets 0.5, which stands for no bend.
    if (mMaxTension == 0.0f || index < 0 || index + 1 >= SNoteCurveData::kMaxPoints)
        return mMaxTension == 0.0f ? 0.0f : 0.5f;
    // Maps a bend from -mMaxTension to mMaxTension onto 0 to 1: with a maximum of 10, a bend of 5
    // gives 15 / 20 = 0.75. SendPointsFrom does the reverse.
    return (mMaxTension + mCurveData.bend[index]) / (2.0f * mMaxTension);
}

float NoteCurveEditor::PixelToNormX(int pixelX, int /*indexBefore*/)
{
    return getWidth() > 0 ? static_cast<float>(pixelX) / static_cast<float>(getWidth()) : 0.0f;
}

float NoteCurveEditor::PixelToNormY(int pixelY)
{
    // Half a point is kept free at the top and bottom so the end points fit inside. With a height
    // of 210 and points of 10 pixels, row 55 gives 50 / 200 = 0.25, and NormToPixelY leads back to
    // 55. Here 0 is the top.
    const int span = getHeight() - PointSize();
    return span != 0 ? static_cast<float>(pixelY - HalfPointSize()) / static_cast<float>(span) : 0.0f;
}

int NoteCurveEditor::NormToPixelX(int index)
{
    // Positions come from the working points mX and mY, not from the stored record, and are
    // limited by mNbPoints.
    if (index < 0 || index >= mNbPoints)
        return 0;
    return static_cast<int>(static_cast<float>(getWidth()) * mX[static_cast<size_t>(index)]);
}

int NoteCurveEditor::NormToPixelY(int index)
{
    if (index < 0 || index >= mNbPoints)
        return 0;
    return static_cast<int>(static_cast<float>(getHeight() - PointSize()) * mY[static_cast<size_t>(index)] +
                            static_cast<float>(HalfPointSize()));
}

// ---- Writes ----

void NoteCurveEditor::SendPoint(int /*index*/)
{
    // The curve is stored as one block, so a change to one point or one bend sends all of it.
    SendPointsFrom(0);
}

void NoteCurveEditor::SendSegmentTension(int /*index*/)
{
    SendPointsFrom(0);
}

void NoteCurveEditor::OnPointDragged(DraggablePoint* point, int index, juce::Point<int> position,
                                     const juce::MouseEvent& event)
{
    // The base class handles the drag first, so the record is built from the points as it leaves
    // them.
    IMultiPointEnvelopeEditor::OnPointDragged(point, index, position, event);
    Guarded("OnPointDragged", [&] { SendPointsFrom(0); });
}

// Rebuilds the record from the working points, stores it, then sends the note table if that is
// enabled. The argument plays no part.
void NoteCurveEditor::SendPointsFrom(int /*first*/)
{
    const int n = mNbPoints;
    // Starts zeroed, so entries past the last point are stored as 0 and nothing remains of deleted
    // points.
    SNoteCurveData record;
    record.nbPoints = n;
    for (int i = 0; i < n && i < SNoteCurveData::kMaxPoints; ++i)
    {
        record.x[i] = mX[static_cast<size_t>(i)];
        // The last point has no segment after it, so n points carry n - 1 bends. A tension of 0.75
        // with a maximum of 10 gives 0.75 * 20 - 10 = 5.
        record.y[i] = mY[static_cast<size_t>(i)];
        if (i + 1 < n)
            record.bend[i] = mTension[static_cast<size_t>(i)] * 2.0f * mMaxTension - mMaxTension;
    }
    mCurveData = record;
    unsigned char bytes[SNoteCurveData::kBytes];
    NoteCurveData::Encode(record, bytes);
    GetParamController(mDataParamId)->SetData(bytes, SNoteCurveData::kBytes, false);
    // The table is sent only when asked for, and a curve needs two points. The record has already
    // been stored by then.
    if (n < 2 || !mSendToProcessor)
        return;
    std::array<float, kNotes> table{};
    ComputeTable(table);
    unsigned char tableBytes[kNotes * 4];
    for (int k = 0; k < kNotes; ++k)
    {
        // Least significant byte first, the same order as the record.
        uint32_t word = 0;
        std::memcpy(&word, &table[static_cast<size_t>(k)], sizeof word);
        for (int b = 0; b < 4; ++b)
            tableBytes[4 * k + b] = static_cast<unsigned char>(word >> (8 * b));
    }
    GetParamController(mTableParamId)->SetData(tableBytes, sizeof tableBytes, false);
}

// Samples the curve once per note, comparing note columns with point centres in pixels of the
// current width. Notes left of the first point take its value and notes from the last point on
// take the last one's. y is measured from the top, so the value is 1 - y.
void NoteCurveEditor::ComputeTable(std::array<float, kNotes>& table) const
{
    const int n = mNbPoints;
    const int width = getWidth();
    const auto value = [this](int i) { return 1.0f - mY[static_cast<size_t>(i)]; };
    for (int k = 0; k < kNotes; ++k)
    {
        const float c = static_cast<float>(NoteColumn(k, width));
        float v = n > 0 ? value(n - 1) : 0.0f;
        if (n > 0 && c < static_cast<float>(PointCentre(0).x))
            v = value(0);
        else
            for (int i = 0; i + 1 < n; ++i)
            {
                const float x1 = static_cast<float>(PointCentre(i).x);
                const float x2 = static_cast<float>(PointCentre(i + 1).x);
                // The half-open range puts a note on a shared point in the segment to its right.
                // Two points on the same column match no note, so x2 - x1 is never 0 below.
                if (!(c >= x1 && c < x2))
                    continue;
                const float u = (c - x1) / (x2 - x1);
                const float b = mTension[static_cast<size_t>(i)] * 2.0f * mMaxTension - mMaxTension;
                const float y1 = mY[static_cast<size_t>(i)];
                const float y2 = mY[static_cast<size_t>(i + 1)];
                // The quotient runs from 0 at u = 0 to 1 at u = 1. With b = 2 and u = 0.5 it is
                // 1.718 / 6.389, about 0.27, so a positive bend stays near the first point longer.
                // Close to b = 0 it would become 0 / 0, so a straight line is used.
                float y = std::abs(b) < 1e-4f ? y1 + (y2 - y1) * u : y1 + (y2 - y1) * std::expm1(b * u) / std::expm1(b);
                // A very large bend overflows both exponentials and gives no number; the segment
                // then keeps its first point's height.
                if (!std::isfinite(y))
                    y = y1;
                v = 1.0f - y;
                break;
            }
        table[static_cast<size_t>(k)] = v;
    }
}

// ---- Changes and markers ----

void NoteCurveEditor::ConsumeGuiData(uint32_t paramId)
{
    Guarded("ConsumeGuiData", [&] {
        // A change to the record rebuilds the points, but only if it could be decoded.
        if (paramId == mDataParamId)
        {
            if (ReadCurveData())
                RebuildPoints(false);
            return;
        }
        // The table is written by this editor and needs no answer.
        if (paramId == mTableParamId)
            return;
        const auto note = std::find(mNoteParamIds.begin(), mNoteParamIds.end(), paramId);
        if (note == mNoteParamIds.end())
            return;
        const float v = GetParamController(paramId)->GetValue();
        // A 0 is no new marker: one that is still fading carries on undisturbed.
        if (v == 0.0f || !std::isfinite(v))
            return;
        // Only the integer part sizes the marker, and never beyond the editor.
        const float height = std::clamp(std::trunc(v), 0.0f, 1.0f) * static_cast<float>(getHeight());
        const auto k = static_cast<size_t>(note - mNoteParamIds.begin());
        mMarkerHeight[k] = static_cast<int>(height);
        // A note that comes again starts its fade anew. 0.6 has an integer part of 0 and gives a
        // marker of height 0, while 1 fills the editor.
        mMarkerCountdown[k] = kMarkerTicks;
        // A running timer is left alone, as a restart would delay the tick of the other markers.
        if (!isTimerRunning())
            startTimer(kTickMs);
        repaint();
    });
}

// Takes one step off each marker and stops the timer when none is left. The repaint comes after
// that, so the last marker is cleared from view.
void NoteCurveEditor::timerCallback()
{
    bool alive = false;
    for (int& countdown : mMarkerCountdown)
    {
        if (countdown >= 1 && countdown <= kMarkerTicks)
            --countdown;
        alive = alive || countdown > 0;
    }
    if (!alive)
        stopTimer();
    repaint();
}

void NoteCurveEditor::EmitPointMoved(int index)
{
    const int n = mNbPoints;
    if (index >= n)
        return;
    if (n >= 2)
        for (int j = std::max(index - 1, 0); j < n - 1; ++j)
            UpdateSegment(j % (n - 1));
    mPointMoved(index);
}

// ---- Painting ----

void NoteCurveEditor::PaintBackground(juce::Graphics& graphics)
{
    // Painted back to front, with the curve last so that grid and markers do not cover it.
    SmartComponent::PaintBackground(graphics);
    PaintGrid(graphics);
    PaintMarkers(graphics);
    PaintCurve(graphics);
}

void NoteCurveEditor::PaintGrid(juce::Graphics& graphics)
{
    const int width = getWidth();
    const int height = getHeight();
    const juce::Colour line =
        mSegmentColour.withAlpha(static_cast<juce::uint8>(std::min(255, (mSegmentColour.getAlpha() + 1) / 2)));
    graphics.setFont(graphics.getCurrentFont().withHeight(0.05f * static_cast<float>(height)));
    // One step per octave, from C-2 at note 0 to C8 at note 120. Note 0 lies on the left edge and
    // gets a label but no line.
    for (int d = 0, octave = -2; d <= 120; d += 12, ++octave)
    {
        const int x = NoteColumn(d, width);
        graphics.setColour(line);
        if (d > 0)
            for (int y = 0; y < height; y += 2)
                graphics.fillRect(x, y, 1, 1);
        graphics.setColour(mTextColour);
        const int side = static_cast<int>(0.083f * static_cast<float>(height));
        graphics.drawText("C" + juce::String(octave),
                          juce::Rectangle<int>(static_cast<int>(static_cast<float>(x) + 0.01f * static_cast<float>(width)),
                                               static_cast<int>(0.87f * static_cast<float>(height)), side, side),
                          juce::Justification::bottomLeft, false);
    }
}

void NoteCurveEditor::PaintMarkers(juce::Graphics& graphics)
{
    const int width = getWidth();
    const float height = static_cast<float>(getHeight());
    for (int k = 0; k < kNotes; ++k)
    {
        const int c = mMarkerCountdown[static_cast<size_t>(k)];
        if (c <= 0)
            continue;
        const int xk = NoteColumn(k, width);
        // The top of the solid part. A marker of height 0 puts it below the editor, so only the
        // gradient is drawn.
        const float top = (height - static_cast<float>(mMarkerHeight[static_cast<size_t>(k)])) + 0.5f;
        for (int t = -4; t <= 4; ++t)
        {
            // Each marker is nine columns wide, strongest in the middle, and fades with its
            // countdown. At c = 10 the middle column has a root of 0.5 and a strength of 0.25, so
            // an alpha of 63; the outermost have 0.1 and 0.01, an alpha of 2. Squaring makes the
            // sides fall off faster.
            const float root = static_cast<float>(c) * 0.01f * static_cast<float>(5 - std::abs(t));
            const float strength = root * root;
            const int alpha = strength <= 0.0f ? 0 : strength >= 1.0f ? 255 : static_cast<int>(strength * 255.996f);
            const juce::Colour colour = mSegmentColour.withAlpha(static_cast<juce::uint8>(alpha));
            const float x = static_cast<float>(xk + t);
            if (top < height)
            {
                graphics.setColour(colour);
                graphics.fillRect(x, top, 1.0f, height - top);
            }
            if (top > 0.0f)
            {
                // Above the solid part the colour fades to nothing at the top edge.
                graphics.setGradientFill(juce::ColourGradient(colour, x, top, colour.withAlpha(static_cast<juce::uint8>(0)),
                                                              x, 0.0f, false));
                graphics.fillRect(x, 0.0f, 1.0f, top);
            }
        }
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// The caller takes ownership of the new editor, which Create has released from its unique_ptr.
SmartComponent* CreateNoteCurveEditor(const SWidgetArgs& args)
{
    return NoteCurveEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
