/*
 * Checks the texts and the standard base classes of the framework's exceptions, and the result
 * codes that turn into exceptions. Texts are built with the error-tail macro, thrown through the
 * helper functions and caught through either the framework base or a standard base. WithoutLine
 * removes the line field before comparing, so most expectations hold when this source is edited;
 * one test checks that field on its own.
 */
#include "KXFramework/ObjectBase/Exception.h"

#include "tests/support/WithoutLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using KXTest::WithoutLine;

struct KindCase {
    const char* kind;
    // Expected to throw; a normal return fails the case.
    std::function<void()> raise;
    bool isLogicError;
};

// Builds a full error text, for example "Logic Error : message : KX::Sample::Run :
// ZirazoEditor/KXFramework/ObjectBase/Sample" followed by the line field.
std::string Text(const char* kind)
{
    return std::string(kind) + " : message" KX_ERROR_TAIL("KX::Sample::Run", "ZirazoEditor/KXFramework/ObjectBase/Sample");
}

} // namespace

TEST(Exceptions, EachKindKeepsItsTextAndStandardFamily)
{
    // Static storage lets the lambdas below use these strings without capturing them.
    static const std::string logic = Text("Logic Error");
    static const std::string range = Text("Out of Range");
    static const std::string runtime = Text("Runtime Error");
    static const std::string domain = Text("Domain Error");
    static const std::string argument = Text("Invalid Argument");
    const KindCase cases[] = {
        {"Logic Error", [] { KX::ThrowLogicError(logic); }, true},
        {"Logic Error", [] { KX::ThrowLogicErrorText(logic.c_str()); }, true},
        {"Out of Range", [] { KX::ThrowOutOfRange(range.c_str()); }, true},
        {"Runtime Error", [] { KX::ThrowRuntimeError(runtime.c_str()); }, false},
        {"Runtime Error", [] { KX::ThrowRuntimeErrorString(runtime); }, false},
        {"Domain Error", [] { KX::ThrowDomainError(domain.c_str()); }, true},
        {"Invalid Argument", [] { KX::ThrowInvalidArgument(argument.c_str()); }, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        try {
            c.raise();
            FAIL() << "no throw";
        } catch (const KX::ExceptionBase& error) {
            const std::string text = error.What();
            EXPECT_EQ(WithoutLine(text), std::string(c.kind) + " : message : KX::Sample::Run : ZirazoEditor/KXFramework/ObjectBase/Sample");
            // The reference cast crosses from the framework base to std::exception and would
            // itself throw if the object had no such base. Both views must give the same text.
            EXPECT_EQ(text, dynamic_cast<const std::exception&>(error).what());
            // The standard derives out_of_range, domain_error and invalid_argument from
            // logic_error, so only the two runtime rows expect false.
            EXPECT_EQ(dynamic_cast<const std::logic_error*>(&error) != nullptr, c.isLogicError);
        }
    }
}

TEST(Exceptions, LineFieldIsTheThrowSiteLine)
{
    // The macro stands on the next line, hence the + 1; the two statements must stay adjacent.
    const int line = __LINE__ + 1;
    const std::string text = "Runtime Error" KX_ERROR_TAIL("F", "P");
    EXPECT_EQ(text, "Runtime Error : F : P : Line " + std::to_string(line));
}

TEST(Exceptions, BadAllocReportsFixedText)
{
    try {
        // The text passed in does not survive: both views report the fixed wording.
        KX::ThrowBadAlloc("Bad Alloc : anything");
    } catch (const std::bad_alloc& error) {
        EXPECT_STREQ(error.what(), "bad allocation");
        EXPECT_STREQ(dynamic_cast<const KX::ExceptionBase&>(error).What(), "bad allocation");
    }
}

TEST(Exceptions, FormatFailedResultWritesUnsignedLowerCaseHex)
{
    // The code is negative as a signed number, yet its bits are written as unsigned hex without a
    // sign.
    EXPECT_EQ(KX::FormatFailedResult(KX::E_INVALIDARG), "KXRESULT = 80070057");
    EXPECT_EQ(KX::FormatFailedResult(KX::E_FAIL), "KXRESULT = 80004005");
    EXPECT_EQ(KX::FormatFailedResult(static_cast<KX::HRESULT>(0x8007000Eu)), "KXRESULT = 8007000e");
    // Small values get no leading zeros.
    EXPECT_EQ(KX::FormatFailedResult(1), "KXRESULT = 1");
}

namespace {
void CheckedStep(KX::HRESULT result)
{
    KX_CHECK_RESULT(result, "KX::LFrameworkApp::RunApplicationStartup", "ZirazoEditor/KXFramework/Application/FrameworkApp");
}
} // namespace

TEST(Exceptions, FailedResultCheckThrowsOnlyForNegativeCodes)
{
    EXPECT_NO_THROW(CheckedStep(KX::S_OK));
    // S_FALSE is a success code although it is not zero; the check looks at the sign, not for
    // equality with S_OK.
    EXPECT_NO_THROW(CheckedStep(KX::S_FALSE));
    try {
        CheckedStep(KX::E_INVALIDARG);
        FAIL() << "no throw";
    } catch (const KX::Exception<KX::FailedResultException>& error) {
        EXPECT_EQ(WithoutLine(error.what()), "Failed Result : KXRESULT = 80070057 : KX::LFrameworkApp::RunApplicationStartup"
                                             " : ZirazoEditor/KXFramework/Application/FrameworkApp");
        // A copied exception must carry the same text, since throwing and catching by value may
        // copy it.
        const KX::Exception<KX::FailedResultException> copy(error);
        EXPECT_STREQ(copy.what(), error.what());
    }
}

TEST(Exceptions, RuntimeAndBadAllocAreNoLogicErrors)
{
    EXPECT_THROW(KX::ThrowOutOfRange("Out of Range : x"), std::logic_error);
    EXPECT_THROW(KX::ThrowRuntimeError("Runtime Error : x"), std::runtime_error);
    EXPECT_THROW(KX::ThrowFailedResult("Failed Result : x"), std::exception);
    bool caughtAsLogic = false;
    try {
        // Handlers are tried in order, so the logic_error one would win if the exception had that
        // base as well.
        KX::ThrowBadAlloc("Bad Alloc : x");
    } catch (const std::logic_error&) {
        caughtAsLogic = true;
    } catch (const std::bad_alloc&) {
    }
    EXPECT_FALSE(caughtAsLogic);
}
