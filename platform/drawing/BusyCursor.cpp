#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

BusyCursor::BusyCursor()
{
    if (!HasGuiApplication())
        return;
    // Qt keeps override cursors as a stack: restoring pops ours and shows the one before it.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    shown_ = true;
}

BusyCursor::~BusyCursor()
{
    if (shown_ && HasGuiApplication())
        QGuiApplication::restoreOverrideCursor();
}
