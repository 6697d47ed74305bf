#pragma once
// The installer launcher's application object. All of its work is done in InitInstance: it
// installs the run-time redistributables and the editor's package that it carries in its
// resources, one after the other, and removes what it extracted.

#include "KXFramework/Platform/Files/ExclusiveFile.h"
#include "KXFramework/Platform/Processes/InstallerRunner.h"
#include "KXFramework/Utilities/Storage/StringT.h"
#include "KXFramework/Utilities/Storage/VariantBase.h"
#include "Launcher/Common/RegistryKey.h"
#include "Launcher/Common/StelvaneEnvironment.h"

#include <optional>
#include <string>
#include <vector>

class CStelvane {
public:
    // commandLine: the arguments after the program name, as one text.
    explicit CStelvane(const std::string& commandLine,
        KX::Launcher::StelvaneEnvironment environment = KX::Launcher::StelvaneEnvironment::System());
    virtual ~CStelvane() = default;

    // The whole run. Always false: the program ends when it returns.
    bool InitInstance();
    // 0, or the system error code of a failed 64-bit test.
    int GetExitCode() const noexcept { return m_exitCode; }

    // Sets the msiexec arguments from the switches "quiet" and "msiargs" after "-" or "/".
    void ParseCommandLine();

    // Creates the target file in the temporary folder of the run or in the installers folder;
    // 0 or the failing code, with one diagnostic line printed.
    int CreateExtractFile(const KX::WideString& fileName, bool useTempFolder, KX::Platform::ExclusiveFile& file,
        KX::WideString& path);
    // Writes a resource into a file; 0 or the failing code. path receives the file's path.
    int ExtractResource(const char16_t* name, const char16_t* type, const KX::WideString& fileName,
        bool useTempFolder, KX::WideString& path);
    // The same, the file kept open and locked in held: another launcher cannot write it while
    // this one installs from it.
    int ExtractResource(const char16_t* name, const char16_t* type, const KX::WideString& fileName,
        bool useTempFolder, KX::WideString& path, KX::Platform::ExclusiveFile& held);
    // Starts a program or the package through the runner table and waits for it: its exit code,
    // the system error code of a failed start, or -1 for a failed wait.
    int RunProgram(const KX::WideString& file, const KX::WideString& parameters);
    int RunExeResource(const char16_t* name, const KX::WideString& fileName, const KX::WideString& parameters);
    // The result of the last redistributable run, 0 when none ran.
    int InstallVcRedistributables();
    // Writes the package, installs it and removes it again once the install has ended.
    int RunMsi(const char16_t* name);
    void DeleteExtractFolder();

    // The product's settings below its key, as settings trees (results as the registry key's).
    virtual KX::HRESULT LoadProductSettings(KX::VariantBase& tree);
    virtual KX::HRESULT SaveProductSettings(const KX::Launcher::RegistryKeyPath& key, const KX::VariantBase& tree);
    // Writes each [name, tree] option into the subkey of the product key of that name;
    // "DriverReplace" (exactly so) is passed over when skipDriverReplace is set.
    virtual KX::HRESULT ApplyProductOptions(const KX::VariantBase& list, bool skipDriverReplace);
    virtual bool IsProductKeyPresent();
    virtual KX::Launcher::RegistryKeyPath GetProductRegistryKey();

    // The version recorded for the installed product: 0 and the version, or the failing read's
    // code with version untouched.
    virtual KX::HRESULT GetInstalledVersion(KX::WideString& version);
    // Components between dots as decimal numbers: leading blanks and a sign taken, anything
    // after the digits ignored, no number at all 0, beyond 32 bits saturated.
    static std::vector<int32_t> ParseVersion(const KX::WideString& version);
    virtual bool IsVersionGreater(const KX::WideString& a, const KX::WideString& b);
    virtual bool IsVersionEqual(const KX::WideString& a, const KX::WideString& b);
    // 0 both empty, 1 old empty, 5 new empty, 3 equal, 2 new greater, 4 otherwise.
    virtual int32_t CompareInstall(const KX::WideString& oldVersion, const KX::WideString& newVersion);

    const KX::WideString& GetMsiArguments() const noexcept { return m_msiArguments; }
    const KX::WideString& GetExtractFolder() const noexcept { return m_extractFolder; }
    bool Is64BitWindows() const noexcept { return m_is64BitWindows; }

private:
    bool Run64BitTest();
    // The 64-bit answer asked again: the registry's views depend on it.
    bool IsSystem64Bit() const;
    bool RunUninstallBranch();
    bool HasResource(const char16_t* type, const char16_t* name) const;
    bool LoadString(const char16_t* id, KX::WideString& text) const;
    int PrepareTempFolder(KX::WideString& folder);
    int PrepareInstallersFolder(KX::WideString& folder);
    int InstallPackage(const KX::WideString& path);
    // The package file and the installers folders this run made, as far as they are empty; the
    // lock on the file goes last.
    void RemoveExtractedPackage();
    const KX::Platform::InstallerRunnerTable& GetRunnerTable();
    int Print(const char* format, int code);

    KX::WideString m_extractFolder;  // with a trailing "/"
    bool m_is64BitWindows = false;
    KX::WideString m_msiArguments;   // empty: the package is opened instead of given to msiexec

    KX::WideString m_commandLine;
    KX::WideString m_packagePath;    // the package written by RunMsi
    KX::Platform::ExclusiveFile m_heldPackage;
    KX::Launcher::StelvaneEnvironment m_environment;
    std::optional<KX::Platform::InstallerRunnerTable> m_runnerTable;
    int m_exitCode = 0;
};
