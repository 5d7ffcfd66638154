#pragma once

#include <string>

namespace Kelvora
{
// Base of the description loaders: each file is parsed at most once per process, however
// many instances ask for it. Every later caller gets the remembered result code.
class MultiThreadLoader
{
public:
    static constexpr int kNotLoaded = 0;
    static constexpr int kLoaded = 1;
    static constexpr int kFailed = 2;

    virtual ~MultiThreadLoader() = default;

    // Holds one process-wide mutex for the whole call, so loads never overlap. Never
    // throws from ReadContent: an exception gives kFailed and one "description" line.
    int Load(const std::string& path, const std::string& text);

protected:
    // Parses mFilePath; runs under the mutex and must not call Load.
    virtual int ReadContent(const std::string& text) = 0;

    std::string mFilePath;
};
} // namespace Kelvora
