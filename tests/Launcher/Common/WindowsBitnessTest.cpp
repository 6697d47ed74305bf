/*
 * Holds the mapping from a query result and a machine name to a kind of bitness against a table,
 * then asks the running system once, where the one demand is that the query does not fail.
 */
#include "Launcher/Common/WindowsBitness.h"

#include <gtest/gtest.h>

namespace {

using KX::Launcher::WindowsBitness;

TEST(WindowsBitness, FollowsTheMachineName)
{
    struct Case {
        int result;
        const char* machine;
        WindowsBitness::Kind kind;
    };
    // A result other than 0 wins over the name: 14 with "x86_64" is Failed and keeps 14 as its
    // error code, while 0 with an empty name is Absent with code 0.
    const Case cases[] = {
        {0, "x86_64", WindowsBitness::Is64}, {0, "aarch64", WindowsBitness::Is64},
        {0, "ppc64le", WindowsBitness::Is64}, {0, "riscv64", WindowsBitness::Is64},
        {0, "s390x", WindowsBitness::Is64}, {0, "i686", WindowsBitness::Is32},
        {0, "armv7l", WindowsBitness::Is32}, {0, "", WindowsBitness::Absent},
        {14, "x86_64", WindowsBitness::Failed},
    };
    for (const Case& c : cases) {
        const WindowsBitness bitness = KX::Launcher::BitnessOfMachine(c.result, c.machine);
        EXPECT_EQ(bitness.kind, c.kind) << c.machine;
        EXPECT_EQ(bitness.errorCode, c.kind == WindowsBitness::Failed ? c.result : 0);
    }
}

TEST(WindowsBitness, TheRunningSystemAnswers)
{
    EXPECT_NE(KX::Launcher::QuerySystemBitness().kind, WindowsBitness::Failed);
}

} // namespace
