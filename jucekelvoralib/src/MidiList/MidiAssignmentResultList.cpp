/*
 * Keeps a table of rows in step with the assignments held by a MIDI assignment manager, and puts
 * two range sliders on the rows that have an assignment. Data flows one way here: the manager
 * calls the On... handlers, they find or build rows, and BuildRow reads the range back from the
 * manager's current configuration. Sliders hold a raw pointer to the controller owned by their
 * row, so the two travel and die together, sliders first. Content leaving a row goes through
 * RetireContent, which delays its destruction until a later message. Row position doubles as
 * geometry: a slider's y is its row index times the row height.
 */
#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/widgets/sliders/UncontrolledSlider.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <climits>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = DeclarativeUI::UIBuilderUtils;

namespace
{
// Passed to CException with the line number as the place of the failure.
constexpr const char* kUnit = "MidiAssignmentResultList";

// Plain constants, so that the table below can be constexpr; ColumnsFor turns them into the list's
// column type.
struct SColumnSpec
{
    const char* mTitle;
    float mWidth;
    int mListJustification;
};
// The order is a contract: GetText switches on these indices and the sliders are placed in columns
// 3 and 4. Widths are fractions that add up to 1: 0.1 + 0.1 + 0.4 + 0.2 + 0.2.
constexpr SColumnSpec kColumns[MidiAssignmentRow::kColumnCount] = {
    {"Ch", 0.1f, juce::Justification::centred},
    {"CC", 0.1f, juce::Justification::centred},
    {"Control", 0.4f, juce::Justification::centredLeft},
    {"Min", 0.2f, juce::Justification::centred},
    {"Max", 0.2f, juce::Justification::centred},
};

// Titles and widths are the same for both callers, so header and list cells line up. With header
// set, the left-aligned "Control" column is centred like the others.
std::vector<SResultListColumn> ColumnsFor(bool header)
{
    std::vector<SResultListColumn> columns;
    for (const SColumnSpec& spec : kColumns)
    {
        SResultListColumn column;
        column.mTitle = spec.mTitle;
        column.mWidthFraction = spec.mWidth;
        column.mJustification = juce::Justification(header ? juce::Justification::centred : spec.mListJustification);
        columns.push_back(column);
    }
    return columns;
}

// Turns a missing attribute into an exception, so the returned pointer is not null and can be
// passed on directly.
const XmlTools::Attribute* Required(const std::string& name, const XmlTools::Node* node, const XmlTools::Node* style)
{
    const XmlTools::Attribute* attribute = Utils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        throw CException("Attribute (" + name + ") required not defined", kUnit, __LINE__);
    return attribute;
}
} // namespace

const std::vector<SResultListColumn>& MidiAssignmentListColumns()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<SResultListColumn> columns = ColumnsFor(false);
    return columns;
}

const std::vector<SResultListColumn>& MidiAssignmentHeaderColumns()
{
    static const std::vector<SResultListColumn> columns = ColumnsFor(true);
    return columns;
}

// The colours use the attribute that Required returns. The number helpers take the attribute's
// name instead, so for them Required is called beforehand, purely to throw when it is absent.
SMidiSliderStyle SMidiSliderStyle::Read(const XmlTools::Node* node, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const KColour& colours = *KColour::Instance();
    SMidiSliderStyle read;
    Required("slider-margin", node, style);
    read.mMargin = Utils::CheckAttributeRange<int>("slider-margin", node, style, 0, shared.mConstants, INT_MAX);
    read.mEmptyColour = colours.GetColourFromAttribute(Required("slider-empty-color", node, style), shared);
    read.mFillColour = colours.GetColourFromAttribute(Required("slider-fill-color", node, style), shared);
    read.mBorderColour = colours.GetColourFromAttribute(Required("slider-border-color", node, style), shared);
    Required("slider-border-thickness", node, style);
    read.mBorderThickness =
        Utils::GetFloatAttribute("slider-border-thickness", node, style, 0.0f, shared.mConstants, 1000.0f);
    read.mTextColour = colours.GetColourFromAttribute(Required("slider-text-color", node, style), shared);
    Required("slider-background-transparency", node, style);
    read.mBackgroundTransparency =
        Utils::GetFloatAttribute("slider-background-transparency", node, style, 0.0f, shared.mConstants, 1.0f);
    return read;
}

// ---- Rows ----

MidiAssignmentRow::MidiAssignmentRow() = default;
// The special members are defined here because the header only forward-declares the slider and
// controller types, and unique_ptr needs the complete type to destroy its object. The moved-from
// row loses its pointers but keeps its numbers.
MidiAssignmentRow::MidiAssignmentRow(MidiAssignmentRow&&) noexcept = default;
// Written out because a defaulted assignment follows declaration order: it would replace the
// controller first and destroy the old one while the old sliders still point to it.
MidiAssignmentRow& MidiAssignmentRow::operator=(MidiAssignmentRow&& other) noexcept
{
    // The sliders first: they read the controller.
    mLowerSlider = std::move(other.mLowerSlider);
    mUpperSlider = std::move(other.mUpperSlider);
    mParamController = std::move(other.mParamController);
    mParamId = other.mParamId;
    mChannel = other.mChannel;
    mCC = other.mCC;
    mMin = other.mMin;
    mMax = other.mMax;
    mRemoved = other.mRemoved;
    return *this;
}

// Same rule as in the assignment: sliders go before the controller they point to.
MidiAssignmentRow::~MidiAssignmentRow()
{
    mLowerSlider.reset();
    mUpperSlider.reset();
    mParamController.reset();
}

// Channels are stored from 0 and shown from 1, so a stored 0 reads "1" and a stored 9 reads "10";
// controller numbers are shown unchanged. The value -1 stands for unset and reads "--". Columns 3
// and 4 have no text because the sliders cover them.
std::string MidiAssignmentRow::GetText(size_t column) const
{
    switch (column)
    {
    case 0:
        return mChannel == -1 ? "--" : std::to_string(mChannel + 1);
    case 1:
        return mCC == -1 ? "--" : std::to_string(mCC);
    case 2:
        return mParamController == nullptr ? std::string()
                                           : mParamController->GetMidiPrefixName() + mParamController->GetName();
    case 3:
    case 4:
        return {};
    default:
        throw CException("Out of bound column index in MidiAssignmentResultList", kUnit, __LINE__);
    }
}

// ---- The list ----

MidiAssigmentResultList::MidiAssigmentResultList(const std::string& name, const SResultListInfos& infos,
                                                 IPresetManager* presets, IMidiAssignmentManager& midi,
                                                 IParameterControllerGenerator* generator,
                                                 const SMidiSliderStyle& style)
    : ResultList(name, infos, *this),
      IViewControlled(generator, midi.GetMidiAssignmentChangedParamId(), this),
      ISmartComponentListener(name + "_Listener"),
      mListenerName(name + "_Listener"),
      mPresets(presets),
      mMidi(midi),
      mGenerator(generator),
      mStyle(style)
{
    // A default row with no parameter stands in until the first rebuild or parameter selection
    // sweeps it out.
    mRows.emplace_back();
    mMidi.AddListener(this);
    // Needed before a slider is placed, since PlaceSlider takes the cell's position and width from
    // these columns.
    SetColumns(MidiAssignmentListColumns());
    SetDeleteKeyEnabled(true);
}

MidiAssigmentResultList::~MidiAssigmentResultList()
{
    // The pointer is already null if the button was deleted first, see onSmartComponentDeleted.
    if (mAssignButton != nullptr)
        mAssignButton->RemoveListener(static_cast<ISmartComponentListener*>(this));
    mMidi.RemoveListener(this);
    // The sliders are child components of this list, so they are destroyed here, while the list is
    // still a complete object.
    mRows.clear();
    mRetired.clear();
}

// Both style blocks are read before the list is allocated, so a missing attribute throws with
// nothing to release. The result is a plain new pointer that is not kept here.
MidiAssigmentResultList* MidiAssigmentResultList::Create(const XmlTools::Node* node, const std::string& name,
                                                         SShared& shared, IPresetManager* presets,
                                                         IMidiAssignmentManager& midi)
{
    const SResultListInfos infos = SResultListInfos::Read(node, shared);
    const SMidiSliderStyle style = SMidiSliderStyle::Read(node, shared);
    return new MidiAssigmentResultList(name, infos, presets, midi, shared.mBuilder, style);
}

std::string MidiAssigmentResultList::GetCellText(int row, int column) const
{
    // The row is tested before the column, so a bad row gives "" even when the column is bad too.
    if (row < 0 || row >= static_cast<int>(mRows.size()))
        return {};
    if (column < 0)
        throw CException("Out of bound column index in MidiAssignmentResultList", kUnit, __LINE__);
    return mRows[static_cast<size_t>(row)].GetText(static_cast<size_t>(column));
}

// Unlike GetCellText, a failure here ends as an empty cell. std::exchange hands back the old flag
// while setting it, so the first failure is logged and repeated paints do not fill the log; the
// flag is mutable because this method is const.
std::string MidiAssigmentResultList::GetRowText(size_t row, size_t column) const
{
    try
    {
        return row < mRows.size() ? mRows[row].GetText(column) : std::string();
    }
    catch (const std::exception& error)
    {
        if (!std::exchange(mCellFailureLogged, true))
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " ", getName().toStdString(), ": ",
                                              error.what());
        return {};
    }
}

// The result may be null. BuildRow and GetText both accept that: the row then keeps its parameter
// id and shows an empty name.
std::unique_ptr<IParameterController> MidiAssigmentResultList::MakeController(uint32_t paramId)
{
    if (mGenerator == nullptr)
        return nullptr;
    return std::unique_ptr<IParameterController>(mGenerator->CreateParameterController(paramId, this, nullptr));
}

// Sets style and bounds together, so a layout pass can call it again on a slider that is already
// placed. With a cell 100 wide and a margin of 4, the slider starts 4 pixels in and is 92 wide; a
// row height of 20 gives a slider 19 high with font size 10.
void MidiAssigmentResultList::PlaceSlider(MidiMinMaxSlider& slider, size_t column, int y)
{
    slider.SetBgColour(mStyle.mEmptyColour);
    slider.SetBorderColour(mStyle.mBorderColour);
    slider.SetBorderThickness(mStyle.mBorderThickness);
    slider.SetBorder(true);
    slider.SetFillColour(juce::Colours::transparentWhite);
    slider.SetTextColour(mStyle.mTextColour);
    const int rowHeight = GetRowHeight();
    slider.SetFontSize(static_cast<float>(rowHeight / 2));
    const std::vector<SResultListColumn>& columns = GetColumns();
    const SResultListColumn& cell = columns[std::min(column, columns.size() - 1)];
    // A margin wider than half the cell leaves a slider of no width.
    const int64_t width = static_cast<int64_t>(cell.mWidth) - 2 * static_cast<int64_t>(mStyle.mMargin);
    slider.setBounds(cell.mX + std::min(mStyle.mMargin, cell.mWidth), y,
                     static_cast<int>(std::max<int64_t>(0, width)), std::max(0, rowHeight - 1));
    addAndMakeVisible(slider);
    // False raises the slider without taking the keyboard focus.
    slider.toFront(false);
}

// Channel comes before controller number here, while MakeCCKey takes them the other way round;
// both are int32_t, so a swap would still compile.
void MidiAssigmentResultList::BuildRow(MidiAssignmentRow& row, std::unique_ptr<IParameterController> controller,
                                       int32_t channel, int32_t controllerNumber, int y)
{
    // The row may already hold content, which must leave through the delayed path and not be
    // overwritten.
    RetireContent(row);
    row.mParamController = std::move(controller);
    // With a null controller the row keeps the id it came with, which is why callers set mParamId
    // before calling.
    row.mParamId = row.mParamController != nullptr ? row.mParamController->mParamId : row.mParamId;
    row.mChannel = channel;
    row.mCC = controllerNumber;
    row.mRemoved = false;
    // The sliders borrow this pointer. It stays valid when the row is moved into the vector,
    // because moving a unique_ptr does not move the object it owns.
    IParameterController* shown = row.mParamController.get();
    row.mLowerSlider = std::make_unique<MidiMinMaxSlider>(MidiMinMaxSlider::NameFor(row.mParamId, MidiMinMaxSlider::kLowerEnd),
                                                          mMidi, shown, controllerNumber, channel,
                                                          MidiMinMaxSlider::kLowerEnd);
    row.mLowerSlider->UpdateText();
    PlaceSlider(*row.mLowerSlider, 3, y);
    row.mUpperSlider = std::make_unique<MidiMinMaxSlider>(MidiMinMaxSlider::NameFor(row.mParamId, MidiMinMaxSlider::kUpperEnd),
                                                          mMidi, shown, controllerNumber, channel,
                                                          MidiMinMaxSlider::kUpperEnd);
    row.mUpperSlider->UpdateText();
    PlaceSlider(*row.mUpperSlider, 4, y);
    const MidiConfig& config = mMidi.GetCurrentConfig(false);
    const MidiCCAssignment* entry = config.FindCC(mMidi.MakeCCKey(controllerNumber, channel));
    // The configuration holds the range in steps up to 127, the row as a fraction: 127 becomes 1.0
    // and 64 about 0.504. Without an entry the row gets the full range, 0 to 1.
    row.mMin = entry != nullptr ? static_cast<float>(entry->mMin) / 127.0f : 0.0f;
    row.mMax = entry != nullptr ? static_cast<float>(entry->mMax) / 127.0f : 1.0f;
}

// Empties the row's three pointers but leaves its parameter id, channel and controller number
// alone. A row without content returns early and schedules nothing.
void MidiAssigmentResultList::RetireContent(MidiAssignmentRow& row)
{
    if (row.mLowerSlider == nullptr && row.mUpperSlider == nullptr && row.mParamController == nullptr)
        return;
    MidiAssignmentRow retired;
    for (auto* slider : {row.mLowerSlider.get(), row.mUpperSlider.get()})
        if (slider != nullptr)
        {
            // The slider disappears from the list at once, although the object lives on in
            // mRetired.
            slider->setVisible(false);
            removeChildComponent(slider);
        }
    retired.mLowerSlider = std::move(row.mLowerSlider);
    retired.mUpperSlider = std::move(row.mUpperSlider);
    retired.mParamController = std::move(row.mParamController);
    // One callback is enough for a whole batch: if three rows are retired in the same event, the
    // first posts it and the clear destroys all three. The safe pointer covers a list that is
    // destroyed before the callback runs.
    const bool first = mRetired.empty();
    mRetired.push_back(std::move(retired));
    // A slider whose own drag led here is still in its handler: it goes once the event returned.
    if (first)
        juce::MessageManager::callAsync([self = juce::Component::SafePointer<MidiAssigmentResultList>(this)] {
            if (self != nullptr)
                self->mRetired.clear();
        });
}

// Runs from the back so that an erase shifts only rows already tested: with rows 1 and 2 to drop,
// 2 goes first and 1 keeps its index. Sliders of the rows that move up keep their old bounds until
// LayoutChildren places them again.
void MidiAssigmentResultList::RemoveRowsWhere(const std::function<bool(const MidiAssignmentRow&)>& drop)
{
    for (size_t i = mRows.size(); i-- > 0;)
        if (drop(mRows[i]))
        {
            RetireContent(mRows[i]);
            mRows.erase(mRows.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// Returns the index of the first match, or -1 when no row matches.
int MidiAssigmentResultList::FindRow(const std::function<bool(const MidiAssignmentRow&)>& match) const
{
    for (size_t i = 0; i < mRows.size(); ++i)
        if (match(mRows[i]))
            return static_cast<int>(i);
    return -1;
}

void MidiAssigmentResultList::LayoutChildren()
{
    // The base goes first, because PlaceSlider reads the row height and columns as they stand
    // after its layout.
    ResultList::LayoutChildren();
    const int rowHeight = GetRowHeight();
    for (size_t i = 0; i < mRows.size(); ++i)
    {
        // With a row height of 20, row 3 starts at y 60. Pending and removed rows have no sliders,
        // hence the null checks below.
        const int y = static_cast<int>(i) * rowHeight;
        if (mRows[i].mLowerSlider != nullptr)
            PlaceSlider(*mRows[i].mLowerSlider, 3, y);
        if (mRows[i].mUpperSlider != nullptr)
            PlaceSlider(*mRows[i].mUpperSlider, 4, y);
    }
    repaint();
}

// ---- Following the configuration ----

void MidiAssigmentResultList::RebuildRows()
{
    // Selection indices would point at other rows after the rebuild.
    ClearSelection();
    // Drops pending, removed and placeholder rows as well; what follows comes from the
    // configuration alone.
    RemoveRowsWhere([](const MidiAssignmentRow&) { return true; });
    const MidiConfig& config = mMidi.GetCurrentConfig(false);
    const int rowHeight = GetRowHeight();
    // Walking the keys in this order sorts the rows by channel, then by controller number.
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        {
            const MidiCCAssignment* entry = config.FindCC(mMidi.MakeCCKey(cc, channel));
            if (entry == nullptr)
                continue;
            MidiAssignmentRow row;
            row.mParamId = entry->mParamId;
            // The size before the push is the index this row is about to get.
            const int y = rowHeight * static_cast<int>(mRows.size());
            BuildRow(row, MakeController(entry->mParamId), channel, cc, y);
            mRows.push_back(std::move(row));
        }
    Refresh();
}

// The call carries no detail of what changed, so the whole list is rebuilt.
void MidiAssigmentResultList::OnMidiConfigsChanged()
{
    RebuildRows();
}

void MidiAssigmentResultList::OnParamSelectedForMidiAssignment(uint32_t paramId)
{
    ClearSelection();
    repaint();
    // At most the latest choice stays pending. Rows marked removed survive this sweep; the
    // placeholder does not.
    RemoveRowsWhere([](const MidiAssignmentRow& row) { return row.mCC == -1 && !row.mRemoved; });
    if (paramId == MidiAssignmentRow::kNoParam)
    {
        Refresh();
        return;
    }
    // The match is by parameter alone, so a removed row that still shows this parameter is
    // selected again and no second row is added.
    const int found = FindRow([&](const MidiAssignmentRow& row) { return row.mParamId == paramId; });
    if (found >= 0)
    {
        AddRowToSelection(found);
        Refresh();
        // After a click in this list the row is already under the mouse, and scrolling would move
        // it away.
        if (!mHandlingClick)
            ScrollToRow(found);
        return;
    }
    // Channel and controller keep their default of -1, so the row reads "--" twice and gets no
    // sliders.
    MidiAssignmentRow pending;
    pending.mParamController = MakeController(paramId);
    pending.mParamId = paramId;
    mRows.push_back(std::move(pending));
    Refresh();
    AddRowToSelection(static_cast<int>(mRows.size()) - 1);
}

// The range arguments are ignored: BuildRow looks the range up, so the configuration must already
// hold the assignment when this arrives.
void MidiAssigmentResultList::OnMidiCCAssignmentChanged(uint32_t paramId, int32_t controller, int32_t channel,
                                                        float /*min*/, float /*max*/)
{
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
    {
        CSingleton<CLog>::Instance()->Log("midi", CLog::kError, LOG_SOURCE, " ", getName().toStdString(),
                                          ": assignment of controller ", controller, " on channel ", channel,
                                          " refused");
        return;
    }
    // No parameter means that the assignment of this controller and channel is gone. The row
    // stays, with "--" in its first two columns.
    if (paramId == MidiAssignmentRow::kNoParam)
    {
        const int found =
            FindRow([&](const MidiAssignmentRow& row) { return row.mCC == controller && row.mChannel == channel; });
        if (found < 0)
            return;
        RemoveRowFromSelection(found);
        MidiAssignmentRow& row = mRows[static_cast<size_t>(found)];
        row.mChannel = -1;
        row.mCC = -1;
        // The name stays shown: the controller moves to the retired content only with the sliders.
        std::unique_ptr<IParameterController> keep = std::move(row.mParamController);
        RetireContent(row);
        row.mParamController = std::move(keep);
        // Protects the row from the sweep in OnParamSelectedForMidiAssignment; hiding the list
        // drops it.
        row.mRemoved = true;
        repaint();
        return;
    }
    // Either half may match. If a parameter moves from controller 10 to 11, its own row is reused;
    // if another parameter takes over controller 10, the row showing that controller is replaced.
    const int found = FindRow([&](const MidiAssignmentRow& row) {
        return row.mParamId == paramId || (row.mCC == controller && row.mChannel == channel);
    });
    const int index = found >= 0 ? found : static_cast<int>(mRows.size());
    MidiAssignmentRow built;
    built.mParamId = paramId;
    BuildRow(built, MakeController(paramId), channel, controller, GetRowHeight() * index);
    if (found < 0)
    {
        // A new row goes to the end, whatever its channel; the sorted order returns with the next
        // rebuild.
        mRows.push_back(std::move(built));
        AddRowToSelection(index);
        Refresh();
        ScrollToRow(index);
        return;
    }
    // Retired before the assignment, which would otherwise destroy the old sliders on the spot,
    // perhaps inside their own event handler.
    RetireContent(mRows[static_cast<size_t>(found)]);
    mRows[static_cast<size_t>(found)] = std::move(built);
    AddRowToSelection(found);
    Refresh();
}

void MidiAssigmentResultList::OnMidiAssignmentRangeChanged(int32_t controller, int32_t channel, float min, float max)
{
    const int found =
        FindRow([&](const MidiAssignmentRow& row) { return row.mCC == controller && row.mChannel == channel; });
    if (found < 0)
        return;
    MidiAssignmentRow& row = mRows[static_cast<size_t>(found)];
    row.mMin = min;
    row.mMax = max;
    // Leaves alone a slider that already shows nearly this value, such as the one being dragged.
    // At 0.50 a new limit of 0.505 changes no text, while 0.52 does.
    constexpr float kTextStep = 0.01f;
    if (row.mLowerSlider != nullptr && std::abs(row.mLowerSlider->GetValue() - min) > kTextStep)
        row.mLowerSlider->UpdateText();
    if (row.mUpperSlider != nullptr && std::abs(row.mUpperSlider->GetValue() - max) > kTextStep)
        row.mUpperSlider->UpdateText();
    repaint();
}

// ---- The header ----

MidiAssigmentResultListHeader::MidiAssigmentResultListHeader(const std::string& name, const SResultListInfos& infos)
    : ResultListHeader(name, infos)
{
    SetColumns(MidiAssignmentHeaderColumns());
}

MidiAssigmentResultListHeader* MidiAssigmentResultListHeader::Create(const XmlTools::Node* node,
                                                                     const std::string& name, SShared& shared)
{
    return new MidiAssigmentResultListHeader(name, SResultListInfos::Read(node, shared));
}

namespace DeclarativeUI
{
// The list keeps the manager as a reference, so a null one has to be refused before it is
// dereferenced.
SmartComponent* CreateMidiAssigmentResultList(const SWidgetArgs& args)
{
    if (args.mMidiAssignmentManager == nullptr)
        throw CException("No MIDI assignment manager for " + args.mComponentName, kUnit, __LINE__);
    return MidiAssigmentResultList::Create(args.mElement, args.mComponentName, *args.mShared, args.mPresetManager,
                                           *args.mMidiAssignmentManager);
}

// Titles need no manager, so unlike the list the header can be created without one.
SmartComponent* CreateMidiAssigmentResultListHeader(const SWidgetArgs& args)
{
    return MidiAssigmentResultListHeader::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
