#pragma once

// Action description tests: a controller double with four parameters, description files
// written into the test's folder and the actions built from them.

#include "ActionTestSupport.h"

#include <string>
#include <vector>

namespace ActionTest
{
class ActionDescriptionTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        mMode = mController->AddList("Mode", {"A", "B"});
        mA = mController->AddFloat("LinkA");
        mB = mController->AddFloat("LinkB");
        mC = mController->AddFloat("LinkC");
    }

    std::string Write(const std::string& name, const std::string& body)
    {
        const std::string path = mDir.File(name);
        CoreTest::WriteFile(path, "<rootnode>" + body + "</rootnode>");
        return path;
    }

    void Build(uint32_t slot, const std::string& path, const std::string& instrument = "")
    {
        WrapperLib::ActionDescription::CreateAndAddAllParamActions(*mController, slot, instrument, path);
    }

    const std::vector<std::unique_ptr<WrapperLib::IParamAction>>& Actions(uint32_t slot = 0)
    {
        return mController->mSlots[slot].mActions;
    }

    // The framework's own lines; the resource search logs in the same category.
    std::vector<std::string> XmlMessages()
    {
        std::vector<std::string> lines;
        for (const std::string& message : Messages("description"))
            if (message.rfind("[XML]", 0) == 0)
                lines.push_back(message);
        return lines;
    }

    static constexpr const char* kReseter =
        "<param_reseter src=\"Mode\"><child name=\"A\"/><child name=\"B\"/></param_reseter>";
    static constexpr const char* kLinkedAB =
        "<param_linked><param name=\"LinkA\"/><param name=\"LinkB\"/></param_linked>";

    uint32_t mMode = 0, mA = 0, mB = 0, mC = 0;
};

template <class Action>
bool Is(const std::unique_ptr<WrapperLib::IParamAction>& action)
{
    return dynamic_cast<const Action*>(action.get()) != nullptr;
}
} // namespace ActionTest
