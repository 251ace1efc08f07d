#pragma once
// Lets the application handle what is waiting in its event queue (a click on Cancel, a repaint) and
// returns at once: called between the pages of a print run. Does nothing without an application;
// only on the application's thread.
void ProcessPendingEvents();
