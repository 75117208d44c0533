#include "common/fe.h"
