#pragma once

// The file dialog of a user who answers with the file the test names.

#include "jucekelvoralib/src/Support/FileChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace GuiTestSupport
{
class AnsweringFileChooser : public JuceKelvoraLib::IFileChooser
{
public:
    bool Launch(const JuceKelvoraLib::SFileChooserRequest& request, Callback onChosen) override
    {
        mRequest = request;
        mCallback = std::move(onChosen);
        return true;
    }
    void Choose(const std::string& path)
    {
        auto callback = std::move(mCallback);
        mCallback = nullptr;
        ASSERT_TRUE(callback) << "no dialog is open";
        callback({path});
    }
    JuceKelvoraLib::SFileChooserRequest mRequest;
    Callback mCallback;
};
} // namespace GuiTestSupport
