#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::SmartComponent;

const char* const kUnitPath = "jucekelvoralib/src/Tutorials/TutoListComponent";

SmartComponent* FindDescendant(const juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (child->getName() == name)
            if (auto* smart = dynamic_cast<SmartComponent*>(child))
                return smart;
        if (SmartComponent* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

SmartComponent* Require(SmartComponent* found, const char* text)
{
    if (found == nullptr)
        throw CException(text, kUnitPath, __LINE__);
    return found;
}
} // namespace

TutoListComponent::TutoListComponent(const std::string& name, const DeclarativeUI::SShared& shared)
    : SmartComponent(name), ISmartComponentListener(name), mShared(&shared)
{
}

TutoListComponent::~TutoListComponent() = default;

TutoListComponent* TutoListComponent::Create(const XmlTools::Node* /*node*/, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    return new TutoListComponent(name, shared);
}

void TutoListComponent::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    mTutorialAction = dynamic_cast<TutorialAction*>(DeclarativeUI::UIBuilderUtils::FindAction(*mShared, "Tutorial"));
    if (mTutorialAction == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Tutorial not found");
        return;
    }
    mTextBox = Require(DeclarativeUI::UIBuilderUtils::FindComponent(*mShared, "tuto_TextBox"),
                       "tuto_TextBox in gui-tuto.xml not found .");
    mStepsLabel = Require(FindDescendant(*mTextBox, "tuto_TextBox_Steps"), "tuto_TextBox_Steps in gui-tuto.xml not found .");
    mCloseButton =
        Require(FindDescendant(*mTextBox, "tuto_TextBox_Close"), "mTuto_TextBox_Close in gui-tuto.xml not found .");
    mNextButton =
        Require(FindDescendant(*mTextBox, "tuto_TextBox_Next"), "mTuto_TextBox_Next in gui-tuto.xml not found .");
    mCloseButton->AddListener(this);
    mNextButton->AddListener(this);
    mNextCaption = mNextButton->GetText();
}

void TutoListComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (mTutorialAction == nullptr)
        return;
    // The action's entries catch what the step throws and close the tutorial.
    if (component == mCloseButton)
        mTutorialAction->PressClose();
    else if (component == mNextButton)
        mTutorialAction->PressNext();
}

void TutoListComponent::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mCloseButton)
        mCloseButton = nullptr;
    if (component == mNextButton)
        mNextButton = nullptr;
}

void TutoListComponent::SetNextButtonVisible(bool visible)
{
    if (mNextButton != nullptr)
        mNextButton->setVisible(visible);
}

void TutoListComponent::SetNextButtonShowsClose(bool last)
{
    if (mNextButton != nullptr)
        mNextButton->SetText(last ? std::string("Close") : mNextCaption);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateTutoListComponent(const SWidgetArgs& args)
{
    return TutoListComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
