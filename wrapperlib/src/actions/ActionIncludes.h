#pragma once

// Finding and guarding the files an action description reads: its own and those it includes
// ("xmlfile_actions"), which may include further files.

#include "basictools/Exception.h"

#include <cstddef>
#include <string>

namespace WrapperLib::ActionDescription
{
// How many action files may be read one inside another, the slot's own file included.
constexpr std::size_t kMaxIncludeDepth = 16;

// An include that is not taken: a file that is already being read, a chain deeper than
// kMaxIncludeDepth, or a file outside the installation. The build that meets it keeps none
// of the actions it had built.
class IncludeRefused : public CException
{
public:
    using CException::CException;
};

// The path of name in the resource folders ("/..." and "~/..." names taken as they are), or
// "" when it is not there (the search logs the miss, as a warning when warnIfMissing). Throws
// IncludeRefused when a name that could lead out of the installation does.
std::string FindInstalledFile(const std::string& name, bool warnIfMissing);

// While it lives, the file counts as being read on this thread: the chain of files being
// read cannot travel with the build, which passes through the controller's overridable
// BuildActionsNode. Throws IncludeRefused, naming the file as the description wrote it, when
// the file is already being read or the chain is full.
class ReadingFile
{
public:
    ReadingFile(const std::string& path, const std::string& name);
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;
};
} // namespace WrapperLib::ActionDescription
