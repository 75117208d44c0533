#include "common/pm.h"
