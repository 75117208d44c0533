#include "common/st.h"
