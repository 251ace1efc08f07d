#include "PostgresqlClient.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>

namespace {

// The client library's soname, as Qt's driver is linked against it.
constexpr char kClientLibrary[] = "libpq.so.5";

template <class Function>
bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<PostgresqlClient> Resolve()
{
    // Only a library already loaded is taken; the handle is kept for the life of the process.
    void* library = dlopen(kClientLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return std::nullopt;
    PostgresqlClient client{};
    const bool complete = Find(library, "PQprepare", client.Prepare) &&
                          Find(library, "PQresultStatus", client.ResultStatus) &&
                          Find(library, "PQresultErrorMessage", client.ResultErrorMessage) &&
                          Find(library, "PQclear", client.Clear) && Find(library, "PQnfields", client.FieldCount) &&
                          Find(library, "PQftype", client.FieldType) && Find(library, "PQgetisnull", client.IsNull) &&
                          Find(library, "PQgetlength", client.Length) && Find(library, "PQgetvalue", client.Value) &&
                          Find(library, "PQunescapeBytea", client.UnescapeBytea) &&
                          Find(library, "PQfreemem", client.FreeMemory);
    if (!complete) {
        dlclose(library);
        return std::nullopt;
    }
    return client;
}

} // namespace

// A library not found yet is looked for again: a connection opened later loads it.
const PostgresqlClient* LoadedPostgresqlClient()
{
    static std::mutex mutex;
    static std::optional<PostgresqlClient> client;
    const std::lock_guard lock(mutex);
    if (!client)
        client = Resolve();
    return client ? &*client : nullptr;
}
