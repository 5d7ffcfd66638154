#pragma once

// The descriptor tables of the process and one instance's slot view of them.
#include "Params/InstrumentParamDesc.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/ParamDescriptor.h"
#include "Params/ParamId.h"
#include "Params/ParamValue.h"
