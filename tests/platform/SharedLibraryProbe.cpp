// A library for the shared-library tests to load and look into.
extern "C" int SharedLibraryProbe() { return 42; }
