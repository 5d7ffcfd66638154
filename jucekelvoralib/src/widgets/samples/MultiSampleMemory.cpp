/*
 * Keeps one decoded sample per data parameter and tells its listeners when a slot changes. A
 * parameter change is mapped to a slot, the path is read from the controller, the file is decoded
 * into a temporary, and the result is moved into the slot before Notify runs. mListeners, mSamples
 * and mPaths run in parallel, indexed by slot. Listeners are raw pointers that the memory does not
 * own, so the destructors on both sides cut the link.
 */
#include "jucekelvoralib/src/widgets/samples/MultiSampleMemory.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/samples/SampleWidgetNames.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"
#include "basictools/SndfileHandle.h"

#include <cstdint>
#include <utility>

namespace JuceKelvoraLib
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
namespace Names = SampleWidgetNames;

namespace
{
// One slot per parameter: the single "param" first, then the listed ones.
std::vector<uint32_t> SlotParamIds(const SParameterAttribute& record)
{
    // With a single id of 7, a list {3, 5} becomes {7, 3, 5}, while {7, 5} is kept because it
    // already starts with 7. kCurrentParamId stands for no single id and leaves the list as it is.
    std::vector<uint32_t> ids = record.mParamIds;
    if (record.mParamId != DeclarativeUI::kCurrentParamId && (ids.empty() || ids.front() != record.mParamId))
        ids.insert(ids.begin(), record.mParamId);
    return ids;
}
} // namespace

MultiSampleMemory::Listener::~Listener()
{
    // mMemory is null if the listener was never attached or the memory went first, so the two may
    // be destroyed in either order.
    if (mMemory != nullptr)
        mMemory->Detach(this);
}

// The three slot vectors take their size from paramIds here, and the methods below never resize
// them. No file is read yet: slots start empty until a parameter change arrives.
MultiSampleMemory::MultiSampleMemory(DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<uint32_t>& paramIds, const std::string& title,
                                     int64_t memoryIndex, uint64_t maxDurationMs,
                                     DeclarativeUI::SmartComponent* rootComponent)
    : DeclarativeUI::IViewControlled(generator, paramIds, nullptr), mTitle(title), mMemoryIndex(memoryIndex),
      mMaxDurationMs(maxDurationMs), mListeners(paramIds.size()), mSamples(paramIds.size()),
      mPaths(paramIds.size()), mRootComponent(rootComponent)
{
}

MultiSampleMemory::~MultiSampleMemory()
{
    // Every attached listener hears it once, whatever slot it listens to: none keeps a
    // pointer to this memory.
    const std::set<Listener*> attached = std::move(mAttached);
    // A moved-from set is valid but its content is unspecified, hence the explicit clear.
    mAttached.clear();
    for (std::set<Listener*>& listeners : mListeners)
        listeners.clear();
    for (Listener* listener : attached)
    {
        // Cleared before the callback: a listener that deletes itself there must not call Detach
        // on a memory that is being destroyed.
        listener->mMemory = nullptr;
        LoggedFailureOf(mTitle, "OnMemoryDestroyed", [&] { listener->OnMemoryDestroyed(); });
    }
}

std::unique_ptr<MultiSampleMemory> MultiSampleMemory::Create(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    // Read from the element itself: a memory names no style.
    const std::string title = Utils::GetRequiredStringAttribute("title", node, nullptr, shared.mStringConstants, "");
    const SParameterAttribute record =
        DeclarativeUI::ParametersAttributes::ReadMultiParam(node, title, shared, "param");
    const int memoryIndex = Utils::GetRequiredAttributeWithMax<int>(std::string(Names::kMemoryIndex), node, nullptr,
                                                                    shared.mConstants, title, 2147483647);
    const auto maxDuration = Utils::CheckAttributeRange<size_t>(std::string(Names::kMaxDuration), node, nullptr,
                                                                size_t(6000), shared.mConstants, SIZE_MAX);
    const std::vector<uint32_t> ids = SlotParamIds(record);
    auto memory = std::make_unique<MultiSampleMemory>(shared.mBuilder, ids, title, memoryIndex,
                                                      static_cast<uint64_t>(maxDuration), shared.mRootComponent);
    // Changed reads each path with GetDataAsString, so every id needs a controller for a data
    // parameter. The check needs the finished memory to look controllers up; the unique_ptr frees
    // it when this throws.
    for (uint32_t id : ids)
    {
        IParameterController* controller = memory->GetParamController(id);
        if (controller == nullptr || !controller->IsDataParameter())
            throw CException("MultiSampleMemory : each sample path param must be a data.", __FILE__, __LINE__);
    }
    return memory;
}

void MultiSampleMemory::OnParamValueChanged(uint32_t paramId)
{
    // Called from the parameter machinery: what a load throws goes no further, and the slot
    // is left empty.
    if (!LoggedFailureOf(mTitle, "OnParamValueChanged", [&] { Changed(paramId); }))
        return;
    // Reached only when Changed threw. The slot is looked up again because the failure left no
    // result behind. Only the sample is dropped; mPaths keeps whatever Changed had stored.
    const int32_t slot = GetParamIdxFromId(paramId);
    if (slot >= 0 && static_cast<size_t>(slot) < mSamples.size())
    {
        Empty(static_cast<size_t>(slot));
        Notify(static_cast<size_t>(slot));
    }
}

void MultiSampleMemory::Changed(uint32_t paramId)
{
    if (mSamples.empty())
        return;
    const int32_t found = GetParamIdxFromId(paramId);
    if (found < 0 || static_cast<size_t>(found) >= mSamples.size())
        return;
    const auto slot = static_cast<size_t>(found);
    IParameterController* controller = GetParamController(paramId);
    const std::string path = controller != nullptr ? controller->GetDataAsString() : std::string();
    if (path.empty())
    {
        // Clearing a slot that has no path changes nothing, so its listeners are not told again. A
        // non-empty path has no such shortcut: the same path is read from disk once more.
        if (mPaths[slot].empty())
            return;
        mPaths[slot].clear();
        Empty(slot);
        Notify(slot);
        return;
    }
    // Stored before loading, so GetPath returns the requested path even when the load fails and
    // GetSample still returns the earlier sample.
    mPaths[slot] = path;
    // Loading into a local leaves the slot untouched until the whole sample is ready.
    SSampleData data;
    std::string error;
    if (LoadSample(path, data, error))
    {
        mSamples[slot] = std::move(data);
        Notify(slot);
    }
    else if (!error.empty())
    {
        // A text means the file was too short or reading threw. As in the branch below, the slot
        // keeps its sample and no listener is notified.
        ShowError(error);
    }
    else
    {
        // A file that does not open leaves the slot with the sample it had: the viewers keep
        // showing it, and the log says which path was refused.
        CSingleton<CLog>::Instance()->Log("sample", CLog::kError, "MultiSampleMemory: cannot read the sample ", path,
                                          ": the previous sample stays");
    }
}

bool MultiSampleMemory::LoadSample(const std::string& path, SSampleData& data, std::string& error)
{
    try
    {
        SndfileHandle file;
        if (!OpenSampleFile(file, path))
            return false;
        const SF_INFO& info = file.GetInfo();
        // These limits also protect the arithmetic below: the sample rate is a divisor, and
        // ReadSampleFrames handles one or two channels.
        if (info.frames <= 0 || info.samplerate <= 0 || (info.channels != 1 && info.channels != 2))
            return false;
        std::vector<float> left;
        std::vector<float> right;
        ReadSampleFrames(file.GetFile(), info, path, left, right, mMaxDurationMs, mFrameCap);
        // Measured from the frames actually read, not from the count in the file's header. At
        // 44100 Hz, 22050 frames make 500 ms, while 30 frames make about 0.68 ms and are refused.
        const float durationMs =
            static_cast<float>(left.size()) / (0.001f * static_cast<float>(info.samplerate));
        if (durationMs < static_cast<float>(kMinDurationMs))
        {
            error = path + " length is less than " + std::to_string(kMinDurationMs) + "ms.";
            return false;
        }
        data.mChannels = info.channels;
        data.mSampleRate = static_cast<float>(info.samplerate);
        // Taken before the move below, after which the size of left can no longer be relied on.
        data.mFrames = left.size();
        data.mLeft = std::move(left);
        // A mono sample has an empty mRight, so readers must look at mChannels before using it.
        data.mRight = info.channels == 2 ? std::move(right) : std::vector<float>();
        return true;
    }
    catch (const std::exception& exception)
    {
        error = "The following error occured when trying to load the sample " + path + ": " + exception.what();
    }
    catch (...)
    {
        error = "An unknown error occured when trying to load the sample " + path +
                ". It is possible that you are trying to load a file too heavy for your system.";
    }
    return false;
}

// Resets the sample to 0 channels. The path stays and nobody is told, so callers do both
// themselves where needed.
void MultiSampleMemory::Empty(size_t slot)
{
    mSamples[slot] = SSampleData();
}

void MultiSampleMemory::Notify(size_t slot)
{
    // A listener may move to another slot while it is told.
    const std::set<Listener*> listeners = mListeners[slot];
    for (Listener* listener : listeners)
    {
        // The set is searched first because a listener destroyed during this loop has left it
        // through its destructor, and its pointer must not be followed. mIndex must also fit:
        // AddListener does not set it, so a listener registered for slot 2 whose mIndex is 1 hears
        // nothing.
        if (mListeners[slot].count(listener) == 0 || (listener->mIndex != slot && listener->mIndex != kAllSlots))
            continue;
        LoggedFailureOf(mTitle, "OnSampleChanged", [&] { listener->OnSampleChanged(slot); });
    }
}

void MultiSampleMemory::ShowError(const std::string& text)
{
    // The popup is looked up once and remembered; if it is deleted, the SafePointer turns null and
    // the next error searches again.
    if (mPopup == nullptr)
        if (auto* root = dynamic_cast<DeclarativeUI::SmartComponent*>(mRootComponent.getComponent()))
        {
            DeclarativeUI::SmartComponent* child = root->FindChild("MessagePopup", true);
            // Remembered only if it implements the interface. The cast of a null child gives null
            // too, which covers a layout without a popup.
            if (dynamic_cast<DeclarativeUI::IMessagePopup*>(child) != nullptr)
                mPopup = child;
        }
    auto* popup = dynamic_cast<DeclarativeUI::IMessagePopup*>(mPopup.getComponent());
    if (popup == nullptr)
        return;
    popup->ShowInfo();
    popup->SetTitleText("Error");
    popup->SetMessage(text);
    popup->OpenComponent(std::string());
}

void MultiSampleMemory::AddListener(Listener* listener, size_t index)
{
    if (listener == nullptr)
        return;
    // A listener names one memory at a time; this replaces the former one without leaving its
    // sets.
    listener->mMemory = this;
    mAttached.insert(listener);
    if (index == kAllSlots)
        for (std::set<Listener*>& listeners : mListeners)
            listeners.insert(listener);
    else if (index < mListeners.size())
        mListeners[index].insert(listener);
}

// The listener stays attached and keeps mMemory, so it can be added to another slot and still
// hears of the memory's end.
void MultiSampleMemory::RemoveListener(Listener* listener, size_t index)
{
    if (index == kAllSlots)
        for (std::set<Listener*>& listeners : mListeners)
            listeners.erase(listener);
    else if (index < mListeners.size())
        mListeners[index].erase(listener);
}

void MultiSampleMemory::Detach(Listener* listener)
{
    // Every slot is searched because a listener may be registered in several. Erasing one that is
    // absent does nothing.
    for (std::set<Listener*>& listeners : mListeners)
        listeners.erase(listener);
    mAttached.erase(listener);
}
} // namespace JuceKelvoraLib
