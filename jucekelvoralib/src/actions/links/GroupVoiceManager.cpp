#include "jucekelvoralib/src/actions/links/GroupVoiceManager.h"
#include "jucekelvoralib/src/actions/ActionParameters.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/controls/IComboboxItems.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;

namespace
{
const char* const kUnit = "GroupVoiceManager.cpp";
const char* const kGroupChoiceSignal = "ParameterValueChangedWithParamId";

SmartComponent* Child(const XmlTools::Node* child, const char* attribute, const std::string& name, SShared& shared,
                      std::string& title)
{
    const XmlTools::Attribute* found = Own(child, attribute);
    XmlTools::RequireAttribute(found, __FILE__, __LINE__, attribute, "");
    title = ResolveConstant(LayoutXml::ValueOf(found), shared.mStringConstants);
    SmartComponent* component = UIBuilderUtils::FindComponent(shared, title);
    if (component == nullptr)
        throw CException("Child component " + title + " not found for GroupVoiceManager " + name, __FILE__, __LINE__);
    return component;
}

void LogNotice(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, text);
}
} // namespace

GroupVoiceManager* GroupVoiceManager::Create(const XmlTools::Node* element, const std::string& name,
                                             IPresetManager* presetManager, SShared& shared)
{
    const auto nbVoices = static_cast<int32_t>(
        UIBuilderUtils::GetRequiredDoubleAttribute("nb-voices", element, nullptr, shared.mConstants, name, kMaxVoices));
    const uint32_t paramId = ActionParameters::ReadParamId(element, name, Own(element, "param"), shared);
    std::unique_ptr<GroupVoiceManager> manager(
        new GroupVoiceManager(name, nbVoices, presetManager, shared.mBuilder, paramId));
    if (const XmlTools::Attribute* prefix = Own(element, "group-prefix"))
        manager->mGroupPrefix = LayoutXml::ValueOf(prefix);

    UIBuilderUtils::ForEachChildNamed(element, shared, "children", [&](const XmlTools::Node* child) {
        std::string title;
        SmartComponent* group = Child(child, "group_component", name, shared, title);
        auto* combobox = dynamic_cast<IComboboxItems*>(group);
        if (combobox == nullptr)
            throw CException("Child component " + title + " should be a combobox for GroupVoiceManager " + name,
                             __FILE__, __LINE__);
        auto* button = dynamic_cast<Button*>(Child(child, "edit_component", name, shared, title));
        if (button == nullptr)
            throw CException("Child component " + title + " should be a button for GroupVoiceManager " + name,
                             __FILE__, __LINE__);
        manager->AddVoice(group, combobox, button);
    });
    return manager.release();
}

GroupVoiceManager::GroupVoiceManager(const std::string& name, int32_t nbVoices, IPresetManager* presetManager,
                                     IParameterControllerGenerator* generator, uint32_t paramId)
    : ISmartComponentListener(name + "_Listener"), IViewControlled(generator, paramId, nullptr), mNbVoices(nbVoices),
      mPresetManager(presetManager), mMenuPresenter(AsyncMenuPresenter())
{
    RegisterSignal("CurrentEditedGroupChanged", e_void_int, &mCurrentEditedGroupChanged);
    RegisterSlot("EditGroup1", e_void_void, SlotOf<e_void_void>([this] { EditGroupOfFirstVoice(); }));
}

// The listener base leaves every component still observed, the survivors of a forgotten
// record included.
GroupVoiceManager::~GroupVoiceManager() = default;

void GroupVoiceManager::SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter)
{
    mMenuPresenter = std::move(presenter);
}

// The count is checked before the record joins its components: a refused record leaves no
// registration behind.
void GroupVoiceManager::AddVoice(SmartComponent* groupComponent, IComboboxItems* combobox, Button* editButton)
{
    const size_t count = mVoices.size() + 1;
    if (count > static_cast<size_t>(std::max(mNbVoices, 0)))
        throw CException("Too many children [" + std::to_string(count) + "] for component " + GetListenerName() +
                             "[Max=" + std::to_string(mNbVoices) + "]",
                         __FILE__, __LINE__);
    editButton->AddListener(this);
    groupComponent->AddListener(this);
    mVoices.push_back({static_cast<int32_t>(mVoices.size()), editButton, groupComponent, combobox});
}

int32_t GroupVoiceManager::GetVoiceGroupIdx(int32_t voice)
{
    if (voice < 0 || voice >= mNbVoices || static_cast<size_t>(voice) >= mVoices.size())
    {
        CSingleton<CLog>::Instance()->Log("parameters", CLog::kError, kUnit, ":", __LINE__,
                                          " [ GetVoiceGroupIdx ] GroupVoiceManager : Invalid Voice Idx : ", voice);
        return 0;
    }
    const SVoiceChild& child = mVoices[static_cast<size_t>(voice)];
    const int32_t group = child.mGroupCombobox->GetParamIdxDisplayed();
    if (group >= 0 && group < mNbVoices)
        return group;
    CSingleton<CLog>::Instance()->Log(
        "parameters", CLog::kError, kUnit, ":", __LINE__,
        " [ GetVoiceGroupIdx ] GroupVoiceManager : Invalid Value for GroupID recorded for combobox ",
        child.mGroupComponent->GetName(), " : ", group);
    return 0;
}

void GroupVoiceManager::RefreshEditState()
{
    LogNotice("GroupVoiceManager : GroupChanged ");
    for (const SVoiceChild& child : mVoices)
        child.mEditButton->SetToggleState(child.mGroupCombobox->GetParamIdxDisplayed() == mCurrentEditedGroup);
    mCurrentEditedGroupChanged(mCurrentEditedGroup);
}

void GroupVoiceManager::EditGroupOfFirstVoice()
{
    if (!mVoices.empty())
        mCurrentEditedGroup = GetVoiceGroupIdx(0);
    RefreshEditState();
}

void GroupVoiceManager::onAllGUILoaded()
{
    EditGroupOfFirstVoice();
}

void GroupVoiceManager::OnParamValueChanged(uint32_t paramId)
{
    const int32_t group = GetParamController(paramId)->GetItemIndex();
    if (group == mCurrentEditedGroup)
        return;
    mCurrentEditedGroup = group;
    RefreshEditState();
}

void GroupVoiceManager::onSmartComponentDeleted(SmartComponent*)
{
    mVoices.clear();
}

void GroupVoiceManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded("click", [&] {
        for (size_t i = 0; i < mVoices.size(); ++i)
        {
            if (component == mVoices[i].mEditButton)
            {
                mCurrentEditedGroup = GetVoiceGroupIdx(static_cast<int32_t>(i));
                RefreshEditState();
            }
            else if (component == mVoices[i].mGroupComponent)
            {
                OpenAssignPopup(i);
                return;
            }
        }
    });
}

void GroupVoiceManager::OpenAssignPopup(size_t voice)
{
    std::set<int32_t> used;
    for (size_t i = 0; i < mVoices.size(); ++i)
        used.insert(GetVoiceGroupIdx(static_cast<int32_t>(i)));
    std::vector<SMenuItem> items;
    SMenuItem header;
    header.mKind = SMenuItem::kSectionHeader;
    header.mText = "Assign To";
    items.push_back(header);
    for (int32_t group : used)
        items.emplace_back(group + 1, mGroupPrefix + std::to_string(group + 1));
    if (static_cast<int32_t>(used.size()) != mNbVoices)
    {
        SMenuItem separator;
        separator.mKind = SMenuItem::kSeparator;
        items.push_back(separator);
        items.emplace_back(mNbVoices + 1, "Create New group");
    }
    if (mMenuPresenter == nullptr)
        return;
    SmartComponent* target = mVoices[voice].mGroupComponent;
    std::weak_ptr<GroupVoiceManager*> token = mToken;
    juce::Component::SafePointer<juce::Component> combobox(target);
    mMenuPresenter->Show(*target, items, [token, combobox, voice](int chosen) {
        const std::shared_ptr<GroupVoiceManager*> alive = token.lock();
        if (alive == nullptr || combobox == nullptr)
            return;
        GroupVoiceManager& self = **alive;
        if (voice >= self.mVoices.size() || self.mVoices[voice].mGroupComponent != combobox.getComponent())
            return;
        self.Guarded("group choice", [&] { self.Assign(voice, chosen); });
    });
}

void GroupVoiceManager::Assign(size_t voice, int32_t chosenId)
{
    int32_t group = chosenId - 1;
    if (group == mNbVoices)
    {
        std::set<int32_t> used;
        for (size_t i = 0; i < mVoices.size(); ++i)
            used.insert(GetVoiceGroupIdx(static_cast<int32_t>(i)));
        int32_t fresh = 0;
        while (used.count(fresh) != 0)
            ++fresh;
        LogNotice("Assign Voice " + std::to_string(voice) + " to NEW group " + std::to_string(fresh));
        if (mPresetManager == nullptr)
            throw CException("GroupVoiceManager: no preset manager to copy the group", __FILE__, __LINE__);
        // Checked before the slot is marked: a missing wrapper leaves no mark behind. The copy
        // marks the slot as loading for its own time and clears the mark however it ends.
        mPresetManager->CheckPresetParamWrapper();
        mPresetManager->CopySingleToSingle(mCurrentEditedGroup, fresh);
        group = fresh;
    }
    else
    {
        LogNotice("Assign Voice " + std::to_string(voice) + " to group " + std::to_string(group));
    }
    if (group < 0)
        return;
    if (auto* view = dynamic_cast<IViewControlled*>(mVoices[voice].mGroupComponent))
    {
        IParameterController* controller = view->GetParamController(kCurrentParamId);
        if (controller != nullptr)
        {
            const int32_t count = controller->GetItemCount();
            const float value = count <= 1 ? 0.0f : static_cast<float>(group) / static_cast<float>(count - 1);
            const uint32_t id = controller->mParamId;
            SmartComponent* target = mVoices[voice].mGroupComponent;
            juce::Component::SafePointer<juce::Component> combobox(target);
            // One gesture, as a choice on the box itself is.
            view->WriteInOwnGesture(id, [&] { view->SetParamValueById(id, true, value); });
            // A choice from the popup is an edit of the selector: the actions connected to it
            // hear of it as of a choice made on the combo box itself.
            SignalSlotEntry entry;
            if (combobox != nullptr && target->GetSignal(kGroupChoiceSignal, entry) &&
                entry.type == e_void_int_float)
                (*boost::any_cast<SignalOf<e_void_int_float>*>(entry.object))(static_cast<int>(id), value);
        }
    }
    mCurrentEditedGroup = group;
    RefreshEditState();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateGroupVoiceManager(const SActionArgs& args)
{
    return GroupVoiceManager::Create(args.mElement, args.mTitle, args.mPresetManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
