#include "common/mm.h"
