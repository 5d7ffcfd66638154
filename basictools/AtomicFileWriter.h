#pragma once

#include <string>

// Replaces a file's contents so that a reader sees either the old file or the whole new
// one: the data goes to a temporary file in the same folder, which is flushed to disk and
// renamed over the target. On any failure the old file is left as it was and the
// temporary file is removed. A symbolic link is followed, so the link itself survives.
bool WriteFileAtomically(const std::string& path, const std::string& contents);
