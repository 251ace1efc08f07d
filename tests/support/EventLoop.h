#pragma once
// Waiting on the Qt event loop in tests: events keep running while a test waits for what they bring.
#include <QTest>

// Runs the event loop until Condition holds or Milliseconds have passed; whether it holds.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// Runs the event loop for Milliseconds.
inline void ProcessEventsFor(int milliseconds) { QTest::qWait(milliseconds); }
