/*
 * Checks the font alias file two ways. fc-match, pointed at the file through FONTCONFIG_FILE, must
 * resolve each Windows face name to its expected family, and InstallFontAliases must fill Qt's
 * substitution table.
 */
#include "FontAliases.h"

#include <QFont>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(FontAliases, TheShippedFileMapsWindowsFacesForFontconfig)
{
    const std::filesystem::path file = FontAliasFile();
    ASSERT_FALSE(file.empty());

    const struct {
        const char* windowsName;
        const char* face;
    } cases[] = {
        {"굴림체", "NanumGothicCoding"},
        {"돋움체", "NanumGothicCoding"},
        {"궁서", "NanumMyeongjo"},
        {"MS Sans Serif", "NanumGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowsName);
        QProcess match;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child process sees FONTCONFIG_FILE; the test's own environment is unchanged.
        environment.insert("FONTCONFIG_FILE", QString::fromStdString(file.string()));
        match.setProcessEnvironment(environment);
        // The format prints only the first family name, with no newline, so the output can be
        // compared whole.
        match.start("fc-match", {"--format=%{family[0]}", QString::fromUtf8(c.windowsName)});
        ASSERT_TRUE(match.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(match.readAllStandardOutput()), QString::fromLatin1(c.face));
    }
}

TEST(FontAliases, FillQtsSubstitutionTable)
{
    InstallFontAliases();
    // Qt keeps the names in small letters.
    EXPECT_EQ(QFont::substitutes(QString::fromUtf8("굴림체")), QStringList{"nanumgothiccoding"});
    // One name per alias is expected, kept in lower case.
    EXPECT_EQ(QFont::substitutes("MS Sans Serif"), QStringList{"nanumgothic"});
}

} // namespace
