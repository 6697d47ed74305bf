// Writes the launcher's 96 MB package out of its resources a few times and reports the
// throughput and the peak resident size, which must stay under 1.2 times the package: the
// package goes from the program's image to the file with no copy on the heap.
#include "KXFramework/Platform/Files/ResourceTable.h"
#include "Launcher/Common/Stelvane.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

namespace {

constexpr int kRuns = 5;

long PeakResidentKilobytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main()
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "stelvane-extract-bench";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);

    KX::Platform::ResourceEntry package{};
    if (!KX::Platform::FindResource(u"MSI", u"MSI64", package)) {
        std::printf("the benchmark package is missing\n");
        return 1;
    }
    CStelvane launcher("");
    double best = 0, total = 0;
    for (int run = 0; run < kRuns; ++run) {
        KX::WideString path;
        const auto started = std::chrono::steady_clock::now();
        if (launcher.ExtractResource(u"MSI64", u"MSI", u"CorvaneInstaller.deb", false, path) != 0)
            return 1;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double megabytesPerSecond = package.size / seconds / (1024.0 * 1024.0);
        best = std::max(best, megabytesPerSecond);
        total += megabytesPerSecond;
    }
    const double peakMegabytes = PeakResidentKilobytes() / 1024.0;
    const double payloadMegabytes = package.size / (1024.0 * 1024.0);
    std::printf("payload %.1f MB, %d runs: mean %.0f MB/s, best %.0f MB/s; peak RSS %.1f MB (%.2f x payload)\n",
        payloadMegabytes, kRuns, total / kRuns, best, peakMegabytes, peakMegabytes / payloadMegabytes);
    std::filesystem::remove_all(home);
    return peakMegabytes < 1.2 * payloadMegabytes ? 0 : 2;
}
