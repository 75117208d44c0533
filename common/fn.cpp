#include "common/fn.h"
