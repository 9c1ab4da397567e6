// The lowest floor reaching up: must be reported.
#pragma once

#include "high/High.h"
