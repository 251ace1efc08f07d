#pragma once
// A shared library loaded for as long as the object lives and unloaded when it ends, on every way out.
// A bare file name ("libPagewrightFunc.so") is looked up through the system's library search
// (LD_LIBRARY_PATH, the search path of the program or library that loads it, the loader's cache, the
// system folders), as Windows looked up a library by its bare name; a name with a "/" is a path.
#include <filesystem>

class SharedLibrary {
public:
    // Loads the library with all its references resolved; a library that cannot be found or resolved
    // is not loaded.
    explicit SharedLibrary(const std::filesystem::path& fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    // The procedure Name of the library as a pointer to Function; null when the library is not loaded or
    // has no such procedure. Valid while this object lives.
    template <class Function>
    Function* Procedure(const char* name) const
    {
        return reinterpret_cast<Function*>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    void* handle_;
};

// The folder of the program or shared library this code is linked into (the deliverables lie there
// together); empty when it cannot be told.
std::filesystem::path ModuleFolder();
