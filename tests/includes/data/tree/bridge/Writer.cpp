#include "GridFileFormat.h"
#include "Good.h"
