#pragma once
// KXTest::OpenerStandIn: a scripted "xdg-open" first on PATH for the length of one test. Each
// start appends its argument count and its arguments, one a line, to a record file, so a test
// sees exactly what the desktop's opener would have been given.
//
//   KXTest::OpenerStandIn opener;
//   ...click the button that opens an address...
//   EXPECT_EQ(opener.WaitForCalls(1), "1\nhttps://varn.example/\n");

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace KXTest {

class OpenerStandIn {
public:
    OpenerStandIn()
    {
        // Written beside and then moved, so that a reader never sees half a record.
        m_folder.WriteFile("bin/xdg-open",
            "#!/bin/sh\n"
            "record=\"$(dirname \"$0\")/../opened\"\n"
            "{ cat \"$record\" 2>/dev/null; printf '%s\\n' \"$#\" \"$@\"; } > \"$record.tmp\"\n"
            "mv \"$record.tmp\" \"$record\"\n");
        std::filesystem::permissions(m_folder.Path() / "bin/xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_environment.Set("PATH", (m_folder / "bin") + (path != nullptr ? std::string(":") + path : std::string()));
    }

    // The record once it holds the given number of starts (each start writes its count line
    // first), or what it holds when the time is up.
    std::string WaitForCalls(int calls, int timeoutMs = 3000) const
    {
        WaitUntil([&] { return CountCalls() >= calls; }, timeoutMs);
        return Record();
    }
    std::string Record() const
    {
        const std::filesystem::path record = m_folder.Path() / "opened";
        return std::filesystem::exists(record) ? TempFolder::ReadFile(record) : std::string();
    }

private:
    // Starts recorded so far: with one argument a start, every second line.
    int CountCalls() const
    {
        int lines = 0;
        for (const char c : Record())
            lines += c == '\n';
        return lines / 2;
    }

    TempFolder m_folder;
    ScopedEnvironment m_environment;
};

} // namespace KXTest
