#pragma once

#include <string>
#include <vector>

namespace WrapperLib::InstallationPaths
{
// A name that could point outside the installation: absolute, starting with "~", or with
// a ".." component.
bool NeedsContainmentCheck(const std::string& name);

// "~" and "~/..." with the user's home folder; other texts unchanged.
std::string ExpandHome(const std::string& name);

// The folders the plug-in reads its files from: the resources folder and the search list.
std::vector<std::string> GetInstallationFolders();

// Whether the path, taken relative to base when it is relative, resolves (symbolic links
// and ".." included) inside one of the folders.
bool IsInside(const std::string& path, const std::string& base,
              const std::vector<std::string>& folders);
} // namespace WrapperLib::InstallationPaths
