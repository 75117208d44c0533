#include "common/cz.h"
