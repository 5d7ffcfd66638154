#!/usr/bin/env bash
# Runs a compile command; when a unity batch fails, names the files the batch holds and how to
# keep a colliding one out of the batches. Any other compile passes through.
"$@"
status=$?
[ "$status" -eq 0 ] && exit 0

source=""
previous=""
for argument in "$@"; do
  [ "$previous" = "-c" ] && source=$argument
  previous=$argument
done
case "$source" in
  */Unity/unity_*) ;;
  *) exit "$status" ;;
esac

{
  echo
  echo "unity batch failed: $source"
  echo "It compiles these files as one translation unit:"
  sed -n 's/^#include "\(.*\)"$/  \1/p' "$source"
  echo "If the errors above are redefinitions or ambiguities between two of them (file-local"
  echo "helpers, fixtures, 'using' declarations, macros of the same name), keep the newer file out"
  echo "of the batches: add its path to the list of files outside the batches, for a test file"
  echo "VEXO_TESTS_OUTSIDE_UNITY in tests/CMakeLists.txt (relative to tests/), for any other"
  echo "VEXO_SOURCES_OUTSIDE_UNITY in the top-level CMakeLists.txt (relative to the top folder)."
  echo "To see the errors of one file alone, configure with -DVEXO_UNITY=OFF."
} >&2
exit "$status"
