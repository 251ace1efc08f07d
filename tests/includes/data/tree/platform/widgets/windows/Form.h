#include <QWidget>
#include "Canvas.h"
