/*
 * Finds the fontconfig alias file and gives it both to fontconfig, through FONTCONFIG_FILE, and to
 * Qt's own font substitution table. InstallFontAliases runs the lookup and both steps at most once
 * per process. The environment variable is only set while no Qt application exists yet.
 */
#include "FontAliases.h"

#include "SharedLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QStringList>
#include <QXmlStreamReader>

#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kAliasFileName[] = "ledgerlens-fonts.conf";

// Each <alias>: its first <family> is the Windows name, the <family> entries of <prefer> its faces.
void InsertQtSubstitutions(const fs::path& file)
{
    // A missing or unreadable file adds no substitutions.
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&input);
    QString alias;
    QStringList faces;
    bool inPrefer = false;
    // One streaming pass: the name and faces collect inside an <alias> and are inserted at its end
    // tag, only when it has both a name and at least one preferred face.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("alias")) {
                alias.clear();
                faces.clear();
            } else if (xml.name() == QLatin1String("prefer")) {
                inPrefer = true;
            } else if (xml.name() == QLatin1String("family")) {
                // Only the first family outside <prefer> names the alias; later ones are dropped.
                const QString family = xml.readElementText().trimmed();
                if (inPrefer)
                    faces << family;
                else if (alias.isEmpty())
                    alias = family;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("prefer")) {
                inPrefer = false;
            } else if (xml.name() == QLatin1String("alias") && !alias.isEmpty() && !faces.isEmpty()) {
                QFont::insertSubstitutions(alias, faces);
            }
        }
    }
}

} // namespace

fs::path FontAliasFile()
{
    std::vector<fs::path> candidates;
    if (const fs::path module = ModuleFolder(); !module.empty())
        candidates = {module / kAliasFileName, module / "fonts" / kAliasFileName};
    candidates.push_back(fs::path(LL_FONT_ALIASES_SOURCE_DIR) / kAliasFileName); // run from a build tree
    for (const fs::path& candidate : candidates) {
        // The error_code overload makes an inaccessible path count as absent instead of throwing.
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}

void InstallFontAliases()
{
    static std::once_flag once;
    // call_once keeps concurrent first calls from setting the variable or inserting substitutions
    // twice.
    std::call_once(once, [] {
        const fs::path file = FontAliasFile();
        if (file.empty())
            return;
        // fontconfig reads its configuration once, when Qt's font database starts.
        if (!QCoreApplication::instance() && qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
            qputenv("FONTCONFIG_FILE", QByteArray::fromStdString(file.string()));
        InsertQtSubstitutions(file);
    });
}
