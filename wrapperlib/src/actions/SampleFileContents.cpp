#include "wrapperlib/src/actions/SampleFileContents.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace WrapperLib::SampleFileContents
{
namespace
{
namespace fs = std::filesystem;
constexpr std::size_t kBlockSize = 8192;

// An empty part adds nothing and no separator.
fs::path Joined(const fs::path& first, const std::string& second)
{
    if (second.empty())
        return first;
    return first.empty() ? fs::path(second) : first / second;
}

std::string DigestOf(const std::string& bytes)
{
    Poco::MD5Engine engine;
    for (std::size_t start = 0; start < bytes.size(); start += kBlockSize)
        engine.update(bytes.data() + start, static_cast<unsigned>(std::min(kBlockSize, bytes.size() - start)));
    return Poco::DigestEngine::digestToHex(engine.digest());
}

// "" when the file cannot be read to its end.
std::string DigestOfFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream.is_open())
        return {};
    Poco::MD5Engine engine;
    char block[kBlockSize];
    while (stream.read(block, sizeof(block)) || stream.gcount() > 0)
        engine.update(block, static_cast<unsigned>(stream.gcount()));
    if (stream.bad())
        return {};
    return Poco::DigestEngine::digestToHex(engine.digest());
}
} // namespace

std::string BundlePath(const JuceKelvoraLib::PresetData& preset, const JuceKelvoraLib::SampleExportInfo& info,
                       std::size_t position, const std::string& fileName)
{
    fs::path path(preset.mId.mFactory ? "Factory" : "User");
    path = Joined(path, position < info.mExportSubfolders.size() ? info.mExportSubfolders[position] : "");
    path = Joined(path, preset.mId.mPack);
    return Joined(path, fileName).string();
}

std::string NumberedPath(const std::string& path, int n)
{
    const fs::path given(path);
    const std::string extension = given.filename().extension().string();
    const std::string stem = path.substr(0, path.size() - extension.size());
    return stem + "_" + std::to_string(n) + extension;
}

bool SameContents(const std::string& file, const std::string& bytes)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return false;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size != bytes.size())
        return false;
    const std::string digest = DigestOfFile(file);
    return !digest.empty() && digest == DigestOf(bytes);
}
} // namespace WrapperLib::SampleFileContents
