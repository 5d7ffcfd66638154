// The product's actions reach the framework's table of action elements and are built by the
// framework's description reader like its own.
#include "../../wrapperlib/actions/ActionDescriptionTestSupport.h"

#include "src/controller/PolyConstrainer.h"
#include "src/controller/VexoActionRows.h"

#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"

#include <gmock/gmock.h>

using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
// Registers the product's rows before each test, so that polyconstrainer can be looked up and
// built by name. Tests sharing a process repeat the call, which therefore has to tolerate rows
// already present.
class VexoActionRowsTest : public ActionDescriptionTest
{
protected:
    void SetUp() override
    {
        ActionDescriptionTest::SetUp();
        Vexo::RegisterActionRows();
    }
};

TEST_F(VexoActionRowsTest, ProductRowIsInTheFrameworksTable)
{
    EXPECT_EQ(WrapperLib::ActionDescription::FindActionCreator("polyconstrainer"), &Vexo::PolyConstrainer::Create);
    // Registering again keeps the one row.
    Vexo::RegisterActionRows();
    EXPECT_EQ(WrapperLib::ActionDescription::FindActionCreator("polyconstrainer"), &Vexo::PolyConstrainer::Create);
}

TEST_F(VexoActionRowsTest, DescriptionErrorNamesTheProductsActionClass)
{
    // Without any param children the creation fails, and the message must start with the class
    // name rather than the lower-case element name.
    EXPECT_THAT(CreateError(&Vexo::PolyConstrainer::Create, "<polyconstrainer/>"), StartsWith("[PolyConstrainer] "));
}

TEST_F(VexoActionRowsTest, BuildsInDocumentOrderWithIncludedFilesInPlace)
{
    // The constrainer takes its params by position, so LinkA, LinkB and LinkC serve as unison,
    // poly and switch. The file has to exist before Build reads the description that includes it.
    Write("included.xml", "<param_linked><param name=\"LinkB\"/><param name=\"LinkC\"/></param_linked>"
                          "<polyconstrainer><param name=\"LinkA\"/><param name=\"LinkB\"/>"
                          "<param name=\"LinkC\"/></polyconstrainer>");
    Build(0, Write("plugin_actions.xml", std::string(kReseter) +
                                             "<xmlfile_actions filename=\"included.xml\"/>" + kLinkedAB));

    // One action before the include, two from it and one after make 4. The assertion ends the test
    // here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(Actions().size(), 4u);
    EXPECT_TRUE(Is<WrapperLib::ParamReseter>(Actions()[0]));
    EXPECT_TRUE(Is<WrapperLib::ParamLinked>(Actions()[1]));
    EXPECT_TRUE(Is<Vexo::PolyConstrainer>(Actions()[2]));
    EXPECT_TRUE(Is<WrapperLib::ParamLinked>(Actions()[3]));
    EXPECT_EQ(mController->mLastShared.mSlotIndex, 0);
    EXPECT_EQ(mController->mLastShared.mResourcesPath, mDir.Path() + "/");
    EXPECT_EQ(mController->mLastShared.mController, mController.get());
    EXPECT_FLOAT_EQ(mController->mLastShared.mScale, 1.0f);

    // The included file's linked action is live: B drives C.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mB, 0.25f);
    EXPECT_FLOAT_EQ(mController->Value(mC), 0.25f);
}

} // namespace
} // namespace ActionTest
