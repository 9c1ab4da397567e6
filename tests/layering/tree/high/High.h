#pragma once

#include "mid/Mid.h"
#include "side/Side.h"
#include "low/Low.h"
