#pragma once

// The descriptor tables of the process and one instance's slot view of them.
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamValue.h"
