/*
 * Turns the system's Windows-style code page 949 names into UTF-8 native paths by way of QString,
 * and can match each path component against the disk while ignoring case. ResolvePath and
 * ResolveProgramPath first map the name (NativeFileName, or ProgramFileName, which also rewrites
 * ".exe" and ".dll"). ResolveIgnoringCase then walks the components, calling FindIgnoringCase only
 * for a component missing as written. FileExists and ProgramFileExists test the resolved path. No
 * state is kept between calls; every answer comes from the disk at the time of the call.
 */
#include "WindowsPath.h"

#include "Codec.h"

#include <QString>

#include <optional>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Reads the path's bytes as UTF-8; ToNative below is the reverse, so the two carry names across
// QString unchanged.
QString FromNative(const fs::path& path)
{
    const std::string bytes = path.string();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

fs::path ToNative(const QString& name)
{
    return fs::path(name.toUtf8().toStdString());
}

// The entry of the folder whose name equals the wanted one regardless of case; the first by name when
// several do, so the answer does not depend on the order the folder lists them in.
std::optional<fs::path> FindIgnoringCase(const fs::path& folder, const fs::path& wanted)
{
    const QString wantedName = FromNative(wanted);
    // std::set orders by path comparison, so begin() is the first match by name whatever order the
    // folder lists entries in.
    std::set<fs::path> matches;
    std::error_code error;
    // An empty folder stands for the current one. An error opening or stepping the folder ends the
    // scan quietly, so an unreadable folder yields whatever matched so far, possibly nothing.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (FromNative(name).compare(wantedName, Qt::CaseInsensitive) == 0)
            matches.insert(name);
    }
    if (matches.empty())
        return std::nullopt;
    return *matches.begin();
}

} // namespace

fs::path FileSystemName(std::string_view cp949) { return ToNative(ToQString(cp949)); }

std::string FileNameText(const fs::path& file) { return Utf8ToCp949(file.string()); }

fs::path NativeFileName(std::string_view windowsName)
{
    QString name = ToQString(windowsName);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ToNative(name);
}

fs::path ProgramFileName(std::string_view windowsName)
{
    QString name = FromNative(NativeFileName(windowsName));
    // Taken before the suffix is cut. With no "/" lastIndexOf gives -1, so fileStart is 0.
    // Example: "dir\Foo.DLL" becomes "dir/Foo.DLL", is chopped to "dir/Foo", gets "lib" at index 4
    // for "dir/libFoo", then ".so".
    const qsizetype fileStart = name.lastIndexOf(QLatin1Char('/')) + 1;
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        name.chop(4);
    } else if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        name.chop(4);
        name.insert(fileStart, QLatin1String("lib"));
        name.append(QLatin1String(".so"));
    }
    return ToNative(name);
}

namespace {

fs::path ResolveIgnoringCase(const fs::path& native)
{
    std::error_code error;
    // A path that exists as written is returned without listing any folder; an error from exists
    // counts as not existing.
    if (native.empty() || fs::exists(native, error))
        return native;

    fs::path resolved = native.root_path();
    bool folderExists = true;
    for (const fs::path& component : native.relative_path()) {
        const fs::path written = resolved / component;
        // "." and ".." are never searched for. Once a folder is missing, the remaining components
        // are appended as written.
        if (folderExists && !fs::exists(written, error) && component != "." && component != "..") {
            if (const auto match = FindIgnoringCase(resolved, component)) {
                resolved /= *match;
                continue;
            }
            folderExists = false; // nothing below a missing folder can match
        }
        resolved = written;
    }
    return resolved;
}

bool IsRegularFile(const fs::path& file)
{
    std::error_code error;
    // Follows links, so a link to a regular file counts; any error answers false.
    return fs::is_regular_file(file, error);
}

} // namespace

fs::path ResolvePath(std::string_view windowsName) { return ResolveIgnoringCase(NativeFileName(windowsName)); }

fs::path ResolveProgramPath(std::string_view windowsName) { return ResolveIgnoringCase(ProgramFileName(windowsName)); }

bool FileExists(std::string_view windowsName) { return IsRegularFile(ResolvePath(windowsName)); }

bool ProgramFileExists(std::string_view windowsName) { return IsRegularFile(ResolveProgramPath(windowsName)); }
