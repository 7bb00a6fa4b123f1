#include "tests/widgets2/LayoutTestSupport.h"
