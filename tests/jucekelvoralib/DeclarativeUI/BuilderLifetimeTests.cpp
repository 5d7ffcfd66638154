#include "LayoutTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"

#include <sstream>

using namespace LayoutSupport;

namespace
{
// Actions listening to the components they name, two window resizers, the log view and a
// message manager the builder owns inside the tree.
const char* const kLayout = R"(<rootnode>
  <sharedcomponents><messagemanager parent="Panel" x="0" y="0" w="10" h="10"/></sharedcomponents>
  <components x="0" y="0" w="PW" h="PH">
    <label title="Panel" x="0" y="0" w="100" h="100">
      <label title="Inner" x="0" y="0" w="10" h="10"/>
    </label>
    <windowresizerbutton title="Grow" x="0" y="0" w="10" h="10"/>
    <windowresizerbuttoncontrolled title="Shrink" x="0" y="0" w="10" h="10"/>
    <logger_output title="Log" x="0" y="0" w="10" h="10"/>
  </components>
  <actions>
    <listening title="Watch" targets="Panel Inner Log"/>
    <listening title="WatchAll" targets="Panel Grow Shrink"/>
    <connect title="c" src="Panel" signal="MouseDownVoid" dest="Inner" slot="SetDisabledVoid"/>
  </actions>
</rootnode>)";

// An action that listens to the components its element names, as dispatchers do.
class ListeningAction : public RecordingAction
{
public:
    ListeningAction(const std::string& title, const std::vector<SmartComponent*>& targets)
        : RecordingAction("ListeningAction", [&] {
              JuceKelvoraLib::DeclarativeUI::SActionArgs args;
              args.mTitle = title;
              return args;
          }())
    {
        for (SmartComponent* target : targets)
            target->AddListener(this);
    }
};

class LifetimeTest : public LayoutTestBase
{
protected:
    void BuildOnce()
    {
        LayoutBuilder& builder = NewBuilder();
        builder.mCustomAction = [&builder](const XmlTools::Node* element, const std::string& title) {
            std::vector<SmartComponent*> targets;
            std::istringstream names(element->first_attribute("targets")->value());
            for (std::string name; names >> name;)
                targets.push_back(builder.FindComponent(name));
            return new ListeningAction(title, targets);
        };
        ASSERT_TRUE(builder.BuildUI(WriteLayout("main_gui.xml", kLayout), "", false)) << builder.GetLastError();
        ASSERT_EQ(builder.GetWindowResizers().size(), 2u);
    }

    void NewRoot()
    {
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
    }
};
} // namespace

TEST_F(LifetimeTest, TheTreeAndTheBuilderDieInEitherOrder)
{
    CLog* log = CSingleton<CLog>::Instance();
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        NewRoot();
        BuildOnce();
        log->Log("gui", CLog::kError, "a line for the log view");
        if (cycle % 2 == 0)
        {
            // The tree goes first: the builder keeps nothing that points into it.
            mRoot.reset();
            EXPECT_TRUE(mLayout->GetWindowResizers().empty());
            EXPECT_EQ(log->GetOutput(), nullptr);
            mLayout->NotifyWindowResizers();
            log->Log("gui", CLog::kError, "after the tree");
            mLayout.reset();
        }
        else
        {
            // The builder goes first: its actions leave the components they listen to.
            mLayout.reset();
            juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(), 0, 0,
                                   0, 0, 0, mRoot.get(), mRoot.get(), juce::Time(), {}, juce::Time(), 1, false);
            mRoot->FindChild("Panel", false)->mouseDown(event);
            mRoot.reset();
        }
        log->SetOutput(&mSink);
    }
}
