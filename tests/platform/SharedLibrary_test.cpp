// Loading a library: by its bare name through the library search or by a path, its procedures by name,
// unloaded when the object ends; nothing loaded for a name the search does not find or a file that is no
// library.
#include "SharedLibrary.h"

#include "ScopedChanges.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Whether the process has the library loaded, without loading it.
bool IsLoaded(const char* fileName)
{
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(SharedLibrary, FindsItsProceduresAndUnloadsWhenItEnds)
{
    ASSERT_FALSE(IsLoaded(PROBE_LIBRARY));
    {
        const SharedLibrary library(fs::path(PROBE_LIBRARY));
        ASSERT_TRUE(library.Loaded());
        auto* const probe = library.Procedure<int()>("SharedLibraryProbe");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe(), 42);
        EXPECT_EQ(library.Procedure<int()>("NoSuchProcedure"), nullptr);
        EXPECT_TRUE(IsLoaded(PROBE_LIBRARY));
    }
    EXPECT_FALSE(IsLoaded(PROBE_LIBRARY));
}

// The C library's mathematics, which every Linux system has where its library search finds it.
TEST(SharedLibrary, BareNameGoesThroughTheLibrarySearch)
{
    const SharedLibrary library("libm.so.6");
    ASSERT_TRUE(library.Loaded());
    EXPECT_NE(library.Procedure<double(double)>("cos"), nullptr);
}

TEST(SharedLibrary, NothingLoadedWhereTheSearchFindsNoLibrary)
{
    const TempFolder folder("shared_library");
    const InFolder inFolder(folder);
    // The current folder is not searched; a text file is no library.
    fs::copy_file(PROBE_LIBRARY, "libCurrentFolderOnly.so");
    std::ofstream("text.so") << "no library";
    for (const fs::path& name : {fs::path("libNoSuchLibrary.so"), fs::path("libCurrentFolderOnly.so"),
                                folder / "text.so", folder / "missing.so", folder.Path()}) {
        SCOPED_TRACE(name);
        const SharedLibrary library(name);
        EXPECT_FALSE(library.Loaded());
        EXPECT_EQ(library.Procedure<int()>("SharedLibraryProbe"), nullptr);
    }
}

} // namespace
