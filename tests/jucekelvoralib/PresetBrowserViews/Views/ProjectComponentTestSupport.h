/*
 * Writes a layout to a temporary XML file, builds it and gives tests direct pointers to the parts
 * they inspect. BuildPanel has to run before the other helpers, as it fills those pointers and
 * hands the presenter, the chooser and the panel to their users. Tests then call slots by name,
 * pick menu entries or answer the save popup, and read the outcome from the archives folder, the
 * recorded events or the refusal text. Any component can be left out, in which case its pointer
 * stays null.
 */
#pragma once

// The project panel built from a small layout beside the project list, the playlist view, the
// real message popup and the real project save popup, over the list tests' store (a fixed
// clock of 100 s, a temporary user data folder). Its menu goes to a recording presenter, its
// export dialog to an answering chooser.

#include "ProjectListTestSupport.h"
#include "../../DeclarativeUI/PresetSavePopupElement.h"
#include "../../DeclarativeUI/ProjectSavePopupFixture.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectComponent.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

namespace ProjectPanelTest
{
using namespace ProjectListTest;
using JuceKelvoraLib::ProjectComponent;
using JuceKelvoraLib::ProjectSavePopup;

// Both colours are repeated as text in the layout below, for the name label and the button strip,
// so a change here needs the same change there.
constexpr uint32_t kNameBg = 0xFF202020;
constexpr uint32_t kStripBg = 0xFF00A000;

class ProjectPanelFixture : public ProjectListFixture
{
protected:
    // The layout; a component named in leaveOut is not in it.
    bool BuildPanel(const std::set<std::string>& leaveOut = {})
    {
        // Gives an empty string for a component that is left out. Nested pieces go with their
        // parent: leaving out "Project Panel Buttons" also drops the save container and its
        // button.
        const auto unless = [&](const char* name, const std::string& element) {
            return leaveOut.count(name) != 0 ? std::string() : element;
        };
        const std::string panel =
            R"(<project-panel title="Project Main Panel" x="0" y="0" w="400" h="48">)" +
            unless("Current Concert Name Display",
                   R"(<label title="Current Concert Name Display" x="0" y="0" w="100" h="24" fontsize="14" )"
                   R"(fit-width-to-text="1" bg-color="0xFF202020" text-color="0xFFFFFFFF"/>)") +
            unless("Project Panel Buttons",
                   R"(<smartcomponent title="Project Panel Buttons" x="100" y="0" w="40" h="24" bg-color="0xFF00A000">)" +
                       unless("Save Current Project Container",
                              R"(<smartcomponent title="Save Current Project Container" x="0" y="0" w="20" h="24">)"
                              R"(<button title="Save Project Button" x="0" y="0" w="20" h="24"/></smartcomponent>)") +
                       "</smartcomponent>") +
            unless("Current Concert Menu Button",
                   R"(<button title="Current Concert Menu Button" x="370" y="0" w="24" h="24"/>)") +
            unless("Current Concert Description",
                   R"(<label title="Current Concert Description" x="0" y="24" w="400" h="24" fontsize="12"/>)") +
            unless("Leave Demo Project Button",
                   R"(<button title="Leave Demo Project Button" x="300" y="24" w="60" h="24" hide="1"/>)") +
            "</project-panel>";
        const std::string body =
            R"(<components x="0" y="0" w="800" h="600">)" + panel +
            unless("Project List",
                   R"(<project-list title="Project List" x="0" y="48" w="200" h="400" fontsize="14" )"
                   R"(bg-color="0xFF101010" text-color="0xFFC0C0C0" text-color-active="0xFF00FF00" )"
                   R"(text-color-hover="0xFFFF0000"/>)") +
            // The playlist view as the editor holds it: in its viewport, beside the preset save
            // popup it saves through.
            unless("Playlists Filter",
                   R"(<zoomablecomponent title="Playlists Zoomable" x="200" y="48" w="200" h="400" )"
                   R"(attached_comp="Playlists Filter" zooming="0">)"
                   R"(<playlistcomponent title="Playlists Filter" x="0" y="0" w="PW" h="PH" fontsize="14"/>)"
                   R"(</zoomablecomponent>)" + PresetSavePopupElement::Element()) +
            R"(<button title="Create New Project Button" x="400" y="0" w="100" h="30"/>)" +
            unless("MessagePopup", MessagePopupFixture::PopupElement("MessagePopup", 300, 200, 400, 200, "hide=\"1\"")) +
            unless("ProjectSavePopup",
                   R"(<project-save-popup title="ProjectSavePopup" x="200" y="100" w="300" h="140" hide="1">)" +
                       ProjectSaveTest::AllChildren() + "</project-save-popup>") +
            "</components>";
        // Replacing the root ends the tree of an earlier build, so all pointers into it are looked
        // up again below.
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->setSize(800, 600);
        mBuilder = std::make_unique<ListBuilder>(&mManager, mRoot.get());
        mBuilder->SetResourcesPath(mDir.Path() + "/");
        const std::string path = mDir.File("panel_gui.xml");
        // The temporary stream is flushed and closed at the end of this statement, before the
        // builder reads the file.
        std::ofstream(path) << "<rootnode>" << body << "</rootnode>";
        const bool built = mBuilder->BuildUI(path, "", false);
        mError = built ? std::string() : mBuilder->GetLastError();
        // The lookups are optional and the casts give null for a missing or differently typed
        // component, so a reduced layout does not fail here.
        mProject = dynamic_cast<ProjectComponent*>(mRoot->FindOptionalChild("Project Main Panel", true));
        mList = dynamic_cast<ProjectList*>(mRoot->FindOptionalChild("Project List", true));
        mPopup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(mRoot->FindOptionalChild("MessagePopup", true));
        mSavePopup = dynamic_cast<ProjectSavePopup*>(mRoot->FindOptionalChild("ProjectSavePopup", true));
        mName = mRoot->FindOptionalChild("Current Concert Name Display", true);
        mDate = mRoot->FindOptionalChild("Current Concert Description", true);
        mStrip = mRoot->FindOptionalChild("Project Panel Buttons", true);
        mSaveContainer = mRoot->FindOptionalChild("Save Current Project Container", true);
        if (mProject != nullptr)
        {
            mProject->SetMenuPresenter(mPresenter);
            auto chooser = std::make_unique<GuiTestSupport::AnsweringFileChooser>();
            // The plain pointer is taken before the move, since the panel owns the chooser
            // afterwards. It is valid only as long as the panel keeps that chooser.
            mChooser = chooser.get();
            mProject->SetFileChooser(std::move(chooser));
            // As the browser controller does once it has the browser's view.
            Store().SetProjectComponent(mProject);
        }
        if (mList != nullptr)
            mSignals.Listen(*mList, "ShouldClosePlaylistView");
        // Drops whatever was recorded during the build, so tests start from an empty list.
        mEvents.clear();
        return built;
    }

    // The assertion leaves only this helper when the slot is unknown. The cast needs the exact
    // slot type without arguments or result, and throws for another one.
    void Slot(const char* name)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(mProject->GetSlot(name, entry)) << name;
        boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)();
    }
    // The menu opened from the button, then the entry chosen.
    void Choose(int id)
    {
        Slot("ShowCurrentConcertMenu");
        mPresenter->Choose(id);
    }
    // Types the name in the open save popup and presses Ok.
    void AnswerName(const std::string& name)
    {
        ASSERT_TRUE(mSavePopup->isVisible()) << "the save popup is not open";
        JuceKelvoraLib::TextBox& box = *mSavePopup->GetNameEditor();
        // The name goes in through the box's input filter, as typed text would, rather than being
        // set directly.
        box.FilterInputText(name.data(), name.size());
        JuceKelvoraLib::Button& ok = *mSavePopup->GetOkButton();
        // The popup's click handler is called directly with a made-up left click, so no real mouse
        // event is needed.
        mSavePopup->onSmartComponentClicked(&ok, ClickOn(ok, juce::ModifierKeys::leftButtonModifier));
    }
    void CancelName()
    {
        JuceKelvoraLib::Button& cancel = *mSavePopup->GetCancelButton();
        mSavePopup->onSmartComponentClicked(&cancel, ClickOn(cancel, juce::ModifierKeys::leftButtonModifier));
    }
    // File names with their extension, sorted because a directory is walked in no fixed order and
    // tests compare whole lists.
    std::vector<std::string> Archives()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Store().GetProjectsFolder()))
            if (entry.path().extension() == ".kplst")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The refusal as shown: title, message, and whether the popup's button 1 shows.
    std::string Refusal() const
    {
        if (mPopup == nullptr || !mPopup->isVisible())
            return "no popup";
        return mPopup->GetTitleText() + ": " + mPopup->GetMessageText() +
               (mPopup->GetButton(1)->isVisible() ? " (button 1 shown)" : "");
    }
    // The save popup is cancelled only while it shows, so a closed one gets no extra cancel; the
    // message popup is closed whenever it exists.
    void ClosePopups()
    {
        if (mPopup != nullptr)
            mPopup->CloseComponent(std::string());
        if (mSavePopup != nullptr && mSavePopup->isVisible())
            CancelName();
    }

    // None of these pointers own anything: the components belong to the tree under mRoot. They are
    // null until BuildPanel has run.
    ProjectComponent* mProject = nullptr;
    ProjectSavePopup* mSavePopup = nullptr;
    UI::SmartComponent* mName = nullptr;
    UI::SmartComponent* mDate = nullptr;
    UI::SmartComponent* mStrip = nullptr;
    UI::SmartComponent* mSaveContainer = nullptr;
};
} // namespace ProjectPanelTest
