/*
 * Supplies the constants by which the launcher finds an embedded resource, names the file it is
 * extracted to and builds the installers' command lines. A resource is found by a type together
 * with a name, and its file name is chosen separately by the caller.
 */
#pragma once
// The launcher's resources, the names of the files they are written to, and its fixed texts.

inline constexpr char16_t kExeType[] = u"EXE";
inline constexpr char16_t kMsiType[] = u"MSI";
inline constexpr char16_t kStringType[] = u"STRING";

inline constexpr char16_t kRedist32Name[] = u"VC2019_REDIST_32";
inline constexpr char16_t kRedist64Name[] = u"VC2019_REDIST_64";
inline constexpr char16_t kPackage32Name[] = u"MSI32";
inline constexpr char16_t kPackage64Name[] = u"MSI64";
inline constexpr char16_t kUninstallName[] = u"UNINST";
inline constexpr char16_t kUninstall2Name[] = u"UNINST2";
inline constexpr char16_t kQuestionStringId[] = u"500";
inline constexpr char16_t kCaptionStringId[] = u"501";

inline constexpr char16_t kRedist32FileName[] = u"vcredist_x86.exe";
inline constexpr char16_t kRedist64FileName[] = u"vcredist_x64.exe";
inline constexpr char16_t kUninstallFileName[] = u"kx_isu.exe";
inline constexpr char16_t kUninstall2FileName[] = u"kx_isu2.exe";
// apt installs a local package only when its name ends in ".deb".
inline constexpr char16_t kPackageFileName[] = u"CorvaneInstaller.deb";

inline constexpr char16_t kInstallersSubfolder[] = u"Corvane/Installers/VarnBrevandelZirazoEditor";
// Carries both the placeholder that InstallPackage replaces by the quoted package path and the
// switch that InstallVcRedistributables looks for, so the three spellings must stay in step.
inline constexpr char16_t kQuietArguments[] = u"/i $MSIPATH /quiet";
inline constexpr char16_t kPackagePathPlaceholder[] = u"$MSIPATH";
inline constexpr char16_t kQuietSwitch[] = u"/quiet";
inline constexpr char16_t kQuietRedistParameters[] = u"/q /norestart";
inline constexpr char16_t kPassiveRedistParameters[] = u"/passive /norestart";
inline constexpr char16_t kMsiexecName[] = u"msiexec";
