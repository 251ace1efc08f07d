#pragma once
// The server's client library, reached through the copy that Qt's PostgreSQL driver has loaded: a
// program that never talks to the server never maps it, nor the crypto and directory libraries it
// brings along. Its header gives the types and constants only; nothing links against it.
#include <libpq-fe.h>

struct PostgresqlClient {
    decltype(&PQprepare) Prepare;
    decltype(&PQresultStatus) ResultStatus;
    decltype(&PQresultErrorMessage) ResultErrorMessage;
    decltype(&PQclear) Clear;
    decltype(&PQnfields) FieldCount;
    decltype(&PQftype) FieldType;
    decltype(&PQgetisnull) IsNull;
    decltype(&PQgetlength) Length;
    decltype(&PQgetvalue) Value;
    decltype(&PQunescapeBytea) UnescapeBytea;
    decltype(&PQfreemem) FreeMemory;
};

// The client library's functions, looked up once found; null while the library is not in the process
// (no server connection was opened) or when it lacks one of them.
const PostgresqlClient* LoadedPostgresqlClient();
