// An editor built from a layout whose actions section holds a dispatcher, two converters and a
// data dispatcher, torn down in either order (the sanitizer builds run it too).

#include "FakeParamModel.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Resources.h"

#include <fstream>

namespace DispatchersTest
{
namespace EditorTeardownFile
{
// The converter K has constant="1", which picks the second child, so B shows "second" right after
// the build. The blocks of DD cover the six bytes of Data6 in order: four bytes as a float for
// Level, one byte for Depth (block_size="1") and one skipped byte, 4 + 1 + 1 = 6.
const char* const kLayout = R"(<rootnode>
  <components x="0" y="0" w="PW" h="PH">
    <label title="A" x="0" y="0" w="10" h="10"/><label title="B" x="0" y="10" w="10" h="10"/>
  </components>
  <actions>
    <signal_dispatcher title="D" slot_transfered="SignalAllString">
      <target title="A" slot="SetText"/><target title="B" slot="SetText"/></signal_dispatcher>
    <connect title="c" src="A" signal="TextChanged" dest="D" slot="SignalAllString"/>
    <discrete_signal_converter title="S" type="string" src="B" signal="MouseDownVoid" dest="A" slot="SetText">
      <child string="x"/><child string="y"/></discrete_signal_converter>
    <discrete_constant_converter title="K" type="string" constant="1" dest="B" slot="SetText">
      <child string="first"/><child string="second"/></discrete_constant_converter>
    <data_dispatcher title="DD" param="Data6" build_data_when_children_changed="1">
      <data_block forward_to="Level"/><data_block forward_to="Depth" block_size="1"/><data_block skip="1"/>
    </data_dispatcher>
  </actions>
</rootnode>)";

class EditorTeardownTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        Kelvora::Resources::Instance()->AddNewResourcesPath(mDir.Path() + "/");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before BuildUI opens it.
        std::ofstream(mDir.File("main_gui.xml")) << kLayout;
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(400, 300);
        mBuilder = std::make_unique<FakeModelBuilder>(mModel, mRoot.get());
        mBuilder->SetResourcesPath(mDir.Path() + "/");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // complete build.
        ASSERT_TRUE(mBuilder->BuildUI(mDir.File("main_gui.xml"), "", false)) << mBuilder->GetLastError();
    }

    // The result is dereferenced unchecked, so the name must be a component title from kLayout.
    SmartComponent& Named(const std::string& name) { return *mBuilder->FindComponent(name); }

    // The model is declared first and so destroyed last: each FakeController erases itself from
    // the model's set in its destructor.
    FakeParamModel mModel;
    std::unique_ptr<SmartComponent> mRoot;
    std::unique_ptr<FakeModelBuilder> mBuilder;
};

TEST_F(EditorTeardownTest, TheBuiltActionsWork)
{
    EXPECT_EQ(Named("B").GetText(), "second") << "the constant converter sent its entry when wired";
    // The first four bytes are the little-endian float 0x3e800000 = 0.25, the byte 51 gives 51 /
    // 255 = 0.2, and the last byte is skipped. Only the last of the two writes notifies.
    mModel.ChangeData(FakeParamModel::kData6, {0, 0, 0x80, 0x3e, 51, 0});
    EXPECT_EQ(mModel.TakeWrites(), (std::vector<std::string>{"set 20 0.25", "set 21 0.2 notify"}));
}

TEST_F(EditorTeardownTest, TheBuilderFirstThenTheComponents)
{
    mBuilder.reset();
    // These bytes would decode to 1.0 for Level, so a controller that outlived the builder would
    // leave a write in the journal.
    mModel.ChangeData(FakeParamModel::kData6, {0, 0, 0x80, 0x3f, 0, 0});
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "the data dispatcher's controllers went with it";
    mRoot.reset();
}

TEST_F(EditorTeardownTest, TheComponentsFirstThenTheBuilder)
{
    // The builder is still alive here, so the pointer to its action stays usable after the
    // components are gone.
    auto* dispatcher = dynamic_cast<Slots*>(mBuilder->FindAction("D"));
    ASSERT_NE(dispatcher, nullptr);
    mRoot.reset();
    // Both targets of D are destroyed by now. Nothing is expected of the call or of the data
    // change after it, except that they do not touch the dead components.
    Invoke<e_void_string>(*dispatcher, "SignalAllString", std::string("late"));
    mModel.ChangeData(FakeParamModel::kData6, {0, 0, 0x80, 0x3f, 0, 0});
    mBuilder.reset();
}
} // namespace EditorTeardownFile
} // namespace DispatchersTest
