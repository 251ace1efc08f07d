#pragma once
// The Windows face names the system uses ("굴림체", "궁서체", "MS Sans Serif", ...) resolved to installed
// faces through the project's fontconfig alias file, ledgerlens-fonts.conf. It is looked for beside the
// library or program holding this code (or in its fonts/ folder), then in the source tree.
#include <filesystem>

// Call before the Qt application is made: the alias file then becomes fontconfig's configuration
// (FONTCONFIG_FILE, unless already set; the file takes in the system's configuration). In any case the
// file's aliases also go into Qt's font substitution table, which covers a host that made its Qt
// application before. Once per process; ToQFont calls it too.
void InstallFontAliases();

// The alias file found, empty when there is none.
std::filesystem::path FontAliasFile();
