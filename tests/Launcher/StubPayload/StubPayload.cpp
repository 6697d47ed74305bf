// A stand-in for the programs the launcher starts. It appends one line to the file that
// $STELVANE_STUB_LOG names: its own file name, then each argument, separated by the unit
// separator 0x1F. It exits with $STELVANE_STUB_EXIT_<file name> (points and hyphens as
// underscores), else 0.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string FileNameOf(const char* path)
{
    const std::string text = path ? path : "";
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

int ChosenExitCode(const std::string& name)
{
    std::string variable = "STELVANE_STUB_EXIT_";
    for (char c : name)
        variable += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    const char* value = std::getenv(variable.c_str());
    return value ? std::atoi(value) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string name = FileNameOf(argv[0]);
    std::string line = name;
    for (int i = 1; i < argc; ++i)
        line += '\x1f' + std::string(argv[i]);
    if (const char* log = std::getenv("STELVANE_STUB_LOG")) {
        if (FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    }
    return ChosenExitCode(name);
}
