#include <QColor>
#include <cstdint>
