#include "Process.h"

#include "Codec.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <system_error>

namespace fs = std::filesystem;

bool StartProgram(const fs::path& program, const std::vector<std::string>& arguments)
{
    std::error_code error;
    if (!fs::is_regular_file(program, error))
        return false;
    // An absolute name leaves nothing for Qt to look up in PATH.
    const fs::path absolute = fs::absolute(program, error);
    if (error)
        return false;
    QStringList argumentList;
    for (const std::string& argument : arguments)
        argumentList << ToQString(argument);
    // Detached: Qt forks twice, so the program is nobody's child to wait for.
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(absolute.string())), argumentList);
}
