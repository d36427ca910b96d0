// The copy count of labels and wristbands, read with and without the numeric check.
#include "platform/apperror.h"
#include "registration/copies.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tallyhost;
using registration::copies::Check;

namespace {

// The copies a count gives, or the number of the error it fails with.
struct Outcome {
    int copies = 0;
    int error = 0;
};

Outcome outcome(const char *text, Check check)
{
    try {
        return {registration::copies::count(QString::fromUtf8(text), check), 0};
    } catch (const AppError &e) {
        return {0, e.number()};
    }
}

} // namespace

TEST(Copies, CountsWithAndWithoutTheNumericCheck)
{
    struct Case {
        const char *text;
        Outcome unchecked, checked;
    };
    const Case cases[] = {
        {"1", {1, 0}, {1, 0}},
        {"0", {1, 0}, {1, 0}},
        {"-2", {1, 0}, {1, 0}},
        {"1.5", {1, 0}, {1, 0}},    // one more is 0.5, which rounds to 0
        {"2", {2, 0}, {2, 0}},
        {"2.5", {3, 0}, {3, 0}},    // 1.5 more rounds to 2
        {"3.5", {3, 0}, {3, 0}},    // 2.5 more rounds to 2: halves go to the even neighbour
        {"1e1", {10, 0}, {10, 0}},
        {" 3 ", {3, 0}, {3, 0}},
        {"3x", {3, 0}, {0, 13}},
        {"abc", {1, 0}, {0, 13}},
        {"", {1, 0}, {0, 13}},
        {"32767", {32767, 0}, {32767, 0}},
        {"32768", {0, 6}, {0, 6}},
        {"40000", {0, 6}, {0, 6}},
        {"-40000", {0, 6}, {0, 6}},
        {"1e999", {0, 6}, {0, 13}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome unchecked = outcome(c.text, Check::None);
        EXPECT_EQ(unchecked.copies, c.unchecked.copies);
        EXPECT_EQ(unchecked.error, c.unchecked.error);
        const Outcome checked = outcome(c.text, Check::Numeric);
        EXPECT_EQ(checked.copies, c.checked.copies);
        EXPECT_EQ(checked.error, c.checked.error);
    }
}
