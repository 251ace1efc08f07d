/*
 * Processes events only on the application object's thread; otherwise it returns untouched.
 */
#include "EventPump.h"

#include <QCoreApplication>
#include <QThread>

void ProcessPendingEvents()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
