#pragma once
// The busy cursor the class library shows while a query runs (its SQL-wait cursor): shown over all of
// the application's windows for as long as an object of this class lives. Objects nest, and each one
// gives back the cursor that showed before it. Application thread only; without a GUI application
// (a batch run, a test without a display) it does nothing.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_ = false;
};
