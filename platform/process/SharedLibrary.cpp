/*
 * A failed dlopen leaves handle_ null, so Symbol returns null and the destructor closes nothing.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

#include <system_error>

SharedLibrary::SharedLibrary(const std::filesystem::path& fileName)
    : handle_(dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

std::filesystem::path ModuleFolder()
{
    Dl_info info{};
    // Asks the loader which file holds this very function's code.
    if (::dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    return std::filesystem::canonical(info.dli_fname, error).parent_path();
}
