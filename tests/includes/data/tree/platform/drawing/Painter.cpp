#include "Canvas.h"
#include "Good.h"
#include <QWidget>
#include "Form.h"
