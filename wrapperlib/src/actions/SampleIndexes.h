#pragma once

// The walks over a set of file path indexes that the samples manager and the sample export
// share: a node's folder through its parent indexes, and an index rebuilt from its stored
// value. Every walk is bounded by the number of indexes, so a loop that stored values made
// ends it.

#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib::SampleIndexes
{
using Indexes = std::vector<std::unique_ptr<FilePathIndexer>>;

std::string NodeName(const FilePathIndexer::PathNode& node);
bool IsFree(const FilePathIndexer::PathNode& node);
// The slots an index really has: a stored index may list fewer nodes than it claims.
int32_t Slots(const FilePathIndexer& index);
int32_t Used(const FilePathIndexer& index);

const FilePathIndexer* Find(const Indexes& indexes, int32_t id);

// The complete folder of a node: a sample status (ISamplesManager::EStatus), kSampleOk with
// the folder written to path.
int FullPath(const Indexes& indexes, const FilePathIndexer& start, int32_t node, std::string& path);

// The index at position of count indexes from its stored value (none: no bytes); a damaged
// value or none gives an empty index of described slots. damaged tells which; hadNodes that
// the stored index held nodes.
std::unique_ptr<FilePathIndexer> Rebuild(int32_t position, int32_t count, const void* data, uint64_t size,
                                         int32_t described, bool& damaged, bool& hadNodes);
} // namespace WrapperLib::SampleIndexes
