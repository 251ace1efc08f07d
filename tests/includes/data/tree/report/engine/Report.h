#include "Same.h"
#include "Good.h"
