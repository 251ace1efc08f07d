#include <string>
#include "Other.h"
