#include "Grid.h"
#include "Same.h"
