#include <QWidget>
#include "Form.h"
#include "Grid.h"
#include "Lib.h"
