// What the system's file chooser prints, as arbitrary bytes, read the way the open and save
// dialogs read it: a stand-in chooser program (first on PATH) prints the bytes and ends with the
// exit code the first byte chooses. Whatever it prints, a dialog takes a path exactly when the
// chooser ended well and printed a line with something on it, and a multiple selection collects
// one path for each such line.

#include "KXFramework/Controls/FileDialog.h"
#include "fuzz/support/FuzzFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace KX;

struct StandIn {
    FuzzSupport::FuzzFolder folder{"fuzz-chooser"};

    StandIn()
    {
        const std::string program = folder / "zenity";
        std::ofstream(program) << "#!/bin/sh\n/bin/cat '" << (folder / "answer") << "'\nread code < '" << (folder / "exit")
                               << "'\nexit $code\n";
        ::chmod(program.c_str(), 0700);
        ::setenv("PATH", folder.Path().c_str(), 1);
    }
    void Answer(const uint8_t* data, size_t size, int exitCode) const
    {
        std::ofstream(folder / "answer", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        std::ofstream(folder / "exit") << exitCode << "\n";
    }
};

// The lines with something on them once a CR before the LF is dropped, with no NUL (no path holds
// one) and in UTF-8 (the program names its files in it).
size_t PathLines(const std::string& output)
{
    size_t count = 0;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        WideString path;
        if (line.find('\0') == std::string::npos && !line.empty() &&
            Succeeded(path.AssignNarrow(line.c_str(), static_cast<int32_t>(line.size()))) && !path.IsEmpty())
            ++count;
        start = end + 1;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static StandIn standIn;
    if (size == 0)
        return 0;
    // The first byte: the exit code (0, the cancel code 1, or another failure) and the dialog.
    const int exitCode = data[0] % 3 == 2 ? 7 : data[0] % 3;
    const int dialog = (data[0] / 3) % 3;
    const std::string output(reinterpret_cast<const char*>(data + 1), size - 1);
    standIn.Answer(data + 1, size - 1, exitCode);
    const size_t lines = PathLines(output);
    const bool chosen = exitCode == 0 && lines > 0;

    const RCPtr<LFileDialog> files(new LFileDialog(WideString(u"/tmp")));
    const WideString filter(u"Presets (*.syx)|*.syx|All Files (*.*)|*.*");
    if (dialog == 2) {
        const HRESULT result = files->ShowSaveDialog(filter, WideString(u"syx"), WideString(u"Save"), -1);
        if ((result == S_OK) != chosen || (chosen && files->GetFilePath().IsEmpty()))
            std::abort();
        return 0;
    }
    const bool multiple = dialog == 1;
    const HRESULT result = files->ShowOpenDialog(filter, WideString(), WideString(u"Open"), multiple);
    if ((result == S_OK) != chosen)
        std::abort();
    if (chosen && files->GetFilePath().IsEmpty())
        std::abort();
    const size_t collected = files->GetPaths().GetCount();
    if (chosen && (multiple || lines > 1) ? collected != lines : collected != 0)
        std::abort();
    return 0;
}
