#include <QString>
#include "Canvas.h"
#include <vector>
