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

// The client library's functions, looked up once; null when the library is not in the process (no
// server connection was opened) or lacks one of them. Ask only once a server connection is open: the
// first answer is kept.
const PostgresqlClient* LoadedPostgresqlClient();
