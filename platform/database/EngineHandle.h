#pragma once
// The engine's own object behind a handle of Qt's driver, for reading past Qt's variants.
#include <QVariant>

#include <algorithm>
#include <initializer_list>

// The object when the handle has one of the pointer types named (Qt names some after the struct behind
// the engine's typedef); null otherwise.
template <typename Handle>
Handle* EngineHandle(const QVariant& handle, std::initializer_list<const char*> typeNames)
{
    if (!handle.isValid()
        || std::ranges::none_of(typeNames, [&](const char* name) { return qstrcmp(handle.typeName(), name) == 0; }))
        return nullptr;
    return *static_cast<Handle* const*>(handle.constData());
}
