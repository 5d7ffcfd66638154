#pragma once

// The project save popup as a layout declares it (title, name field, Cancel and Ok) beside a
// "Project Main Panel", built in a 480-wide parent. The panel is a stand-in project view: the
// product's one needs a browser controller, which these builders lack.

#include "LayoutTestSupport.h"
#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/dialogs/ProjectSavePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <string>
#include <vector>

namespace ProjectSaveTest
{
inline const char* const kTitle = R"(<button title="Project Save Title" x="0" y="0" w="300" h="30" text="Save Project" monostable="1"/>)";
inline const char* const kEditor = R"(<textbox title="Project Save Name Editor" x="10" y="40" w="280" h="30" editable="1"/>)";
inline const char* const kCancel = R"(<button title="Project Save Button Cancel" x="10" y="100" w="80" h="30" monostable="1" istrigonmousedown="0"/>)";
inline const char* const kOk = R"(<button title="Project Save Button Ok" x="210" y="100" w="80" h="30" monostable="1" istrigonmousedown="0"/>)";

inline const char* const kStandInPanel = "project-view-stand-in";

class StandInProjectPanel : public JuceKelvoraLib::DeclarativeUI::SmartComponent, public JuceKelvoraLib::IProjectView
{
public:
    using SmartComponent::SmartComponent;
};

inline std::string PopupLayout(const std::string& children, const std::string& panel = kStandInPanel)
{
    return R"(<components x="0" y="0" w="800" h="600"><smartcomponent title="Parent" x="0" y="0" w="480" h="400">)"
           "<" + panel + R"( title="Project Main Panel" x="0" y="0" w="1" h="1"/>)"
           R"(<project-save-popup title="ProjectSavePopup" x="90" y="100" w="300" h="140" hide="1" allow-click-on-children="1">)" +
           children + "</project-save-popup></smartcomponent></components>";
}

inline std::string AllChildren() { return std::string(kTitle) + kEditor + kCancel + kOk; }

class ProjectSavePopupTest : public LayoutSupport::LayoutTestBase
{
protected:
    // Messages posted by the popup need the toolkit's message loop.
    juce::ScopedJuceInitialiser_GUI mJuce;
    // The stand-in panel's element is the builder's custom widget.
    bool Build(const std::string& body, int32_t slot = 0)
    {
        LayoutSupport::LayoutBuilder& builder = mLayout != nullptr ? *mLayout : NewBuilder(slot);
        builder.mCustomWidget = [](const XmlTools::Node* element, const std::string& name)
            -> JuceKelvoraLib::DeclarativeUI::SmartComponent* {
            return std::string(element->name(), element->name_size()) == kStandInPanel ? new StandInProjectPanel(name)
                                                                                        : nullptr;
        };
        return LayoutTestBase::Build(body, slot);
    }
    JuceKelvoraLib::ProjectSavePopup* BuildPopup()
    {
        Fresh();
        if (!Build(PopupLayout(AllChildren())))
            return nullptr;
        return dynamic_cast<JuceKelvoraLib::ProjectSavePopup*>(Find("ProjectSavePopup"));
    }
    // Opens with a callback that records the names it gets.
    void Open(JuceKelvoraLib::ProjectSavePopup& popup)
    {
        popup.OpenWithCallback([this](const std::string& name) { mSaved.push_back(name); }, std::string());
    }
    static void Click(juce::Component& component) { component.mouseUp(SmartTest::MouseAt(component, 2, 2)); }

    std::vector<std::string> mSaved;
};
} // namespace ProjectSaveTest
