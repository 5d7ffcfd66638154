#pragma once

// The descriptor tables of the process and one instance's slot view of them.
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"
