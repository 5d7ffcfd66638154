#pragma once

// The positioned prefix of the process-data manager's log lines.
#define PROCESS_DATA_POSITION(operation) "ProcessDataManager.cpp", ':', __LINE__, " [ ", operation, " ] "
