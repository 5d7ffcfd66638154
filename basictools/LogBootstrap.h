#pragma once

#include <cstdint>

// Counts the users of the logger: the first configures it from "log.conf",
// the last deletes it.
namespace LogBootstrap
{
void Acquire();
// True when the last user left and the logger was deleted.
bool Release();
int32_t UserCount();
} // namespace LogBootstrap
