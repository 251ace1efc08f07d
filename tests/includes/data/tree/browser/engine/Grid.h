#include "Canvas.h"
#include "Good.h"
#include "Report.h"
#include "Browse.h"
#include <QtWidgets/QLabel>
