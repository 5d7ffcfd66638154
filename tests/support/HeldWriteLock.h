#pragma once

// Another connection to the library's file holds its write lock while this lives, as a second
// instance or another host in the middle of a change does.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <optional>
#include <string>

namespace CoreTest
{
class HeldWriteLock
{
public:
    explicit HeldWriteLock(const std::string& databaseFile) : mOther(databaseFile, Options()) { mHeld.emplace(mOther); }
    bool IsHeld() const { return mHeld && mHeld->IsOpen(); }

private:
    static JuceKelvoraLib::SDatabaseOptions Options()
    {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        return options;
    }

    JuceKelvoraLib::Database mOther;
    std::optional<JuceKelvoraLib::Database::Transaction> mHeld;
};
} // namespace CoreTest
