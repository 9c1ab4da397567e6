// A sibling of mid that was not given it: must be reported.
#pragma once
#include "mid/Mid.h"
#include "low/Low.h"
