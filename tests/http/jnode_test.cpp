// The reply object: its writer, its parser and the reply bytes.
#include "core/jnode.h"
#include "platform/apperror.h"

#include <gtest/gtest.h>

using namespace tallyhost;

namespace {

// Checks JNode in both directions: values set by key or index and written as text, and text parsed
// and written again. Writer cases each carry a function that fills a fresh node, whose compact
// text this helper returns for comparison. Parser cases go through setJSON and then JSON, so they
// rely on the writer being right. A new node is neither object nor array until a first key, index,
// Make call or parse decides it, and the tests of key rules and errors build on that.
QString jsonOf(const std::function<void(JNode &)> &build)
{
    JNode node;
    build(node);
    return node.JSON();
}

// The name becomes part of the test's name through the generator at the end of the list, so it
// must be unique and made of letters and digits. The function runs inside the test, not when the
// list is built.
struct WriteCase {
    const char *name;
    std::function<void(JNode &)> build;
    QString expected;
};

class JNodeWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(JNodeWrite, WritesCompactText)
{
    EXPECT_EQ(jsonOf(GetParam().build).toStdString(), GetParam().expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JNodeWrite,
    ::testing::Values(
        WriteCase{"ReplacedMemberKeepsItsPlace",
                  [](JNode &n) {
                      // Members are written in the order they were first set; setting Status again
                      // changes its value without moving it behind "by".
                      n.setValue(QStringLiteral("Status"), "a");
                      n.setValue(QStringLiteral("by"), "b");
                      n.setValue(QStringLiteral("Status"), "c");
                  },
                  QStringLiteral(R"({"Status":"c","by":"b"})")},
        WriteCase{"KeysAreCaseSensitive",
                  [](JNode &n) {
                      n.setValue(QStringLiteral("Status"), "x");
                      n.setValue(QStringLiteral("status"), "y");
                  },
                  QStringLiteral(R"({"Status":"x","status":"y"})")},
        WriteCase{"Escapes",
                  [](JNode &n) {
                      n.setValue(QStringLiteral("t"), QStringLiteral("q\"b\\s/e\u00e9t\tn\nr\rx\u0085y\u001fz\u007f\u00a0"));
                  },
                  QStringLiteral("{\"t\":\"q\\\"b\\\\s/e\u00e9t\\tn\\nr\\rx\\u0085y\\u001Fz\\u007F\u00a0\"}")},
        WriteCase{"BackspaceAndFormFeed", [](JNode &n) { n.setValue(QStringLiteral("t"), QStringLiteral("\b\f")); },
                  QStringLiteral(R"({"t":"\b\f"})")},
        WriteCase{"Numbers",
                  [](JNode &n) {
                      // An integer index as the first key turns the new node into an array. The
                      // last two values show where exponents begin to matter: 1000000 keeps its
                      // digits, 1e20 becomes 1e+20.
                      n.setValue(0, 0.5);
                      n.setValue(1, -0.25);
                      n.setValue(2, 200);
                      n.setValue(3, true);
                      n.setValue(4, false);
                      n.setValue(5, nullptr);
                      n.setValue(6, 1000000);
                      n.setValue(7, 1e20);
                  },
                  QStringLiteral("[0.5,-0.25,200,true,false,null,1000000,1e+20]")},
        WriteCase{"EmptyObject", [](JNode &n) { n.MakeObject(); }, QStringLiteral("{}")},
        WriteCase{"EmptyArray", [](JNode &n) { n.MakeArray(); }, QStringLiteral("[]")},
        WriteCase{"IndexTwoOnNewNode", [](JNode &n) { n.setValue(2, "x"); }, QStringLiteral(R"([null,null,"x"])")},
        WriteCase{"NestedNodeIsShared",
                  [](JNode &n) {
                      // The inner node is filled only after it was stored; the member still
                      // appears in the text because the outer node refers to it and holds no copy.
                      auto inner = JNode::create();
                      n.setValue(QStringLiteral("a"), JValue(inner));
                      inner->setValue(QStringLiteral("k"), 1);
                  },
                  QStringLiteral(R"({"a":{"k":1}})")},
        WriteCase{"SedangDicetak", [](JNode &n) { n.setValue(QStringLiteral("Status"), "Sedang Dicetak!!"); },
                  QStringLiteral(R"({"Status":"Sedang Dicetak!!"})")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JNode, PrettyTextPutsMembersOnLines)
{
    JNode n;
    n.setValue(QStringLiteral("a"), 1);
    n.setValue(QStringLiteral("b"), "x");
    // Lines end in CR LF, a blank follows the colon, and the closing brace returns to the level
    // passed in, here 0.
    EXPECT_EQ(n.JSON(QStringLiteral("  "), 0).toStdString(), "{\r\n  \"a\": 1,\r\n  \"b\": \"x\"\r\n}");
}

// An empty node opens its line like any other and closes at once, without coming back to its own level.
TEST(JNode, PrettyTextOfEmptyNodes)
{
    JNode empty;
    empty.MakeObject();
    EXPECT_EQ(empty.JSON(QStringLiteral("  "), 0).toStdString(), "{\r\n  }");
    JNode outer;
    auto list = JNode::create();
    list->MakeArray();
    outer.setValue(QStringLiteral("a"), JValue(list));
    // The list sits one level deep, so its closing bracket stays at two tabs, while the outer
    // object, which has a member, closes at level 0.
    EXPECT_EQ(outer.JSON(QStringLiteral("\t"), 0).toStdString(), "{\r\n\t\"a\": [\r\n\t\t]\r\n}");
}

TEST(JNode, ReadingTheTextOfANewNodeFails)
{
    JNode n;
    // Written out instead of using EXPECT_THROW because the error number is checked too.
    try {
        (void)n.JSON();
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::InvalidArgument);
    }
}

TEST(JNode, KeyRules)
{
    JNode object;
    object.setValue(QStringLiteral("a"), 1);
    // The text key above made this node an object, so an integer key is refused, even when only
    // asking whether it exists.
    EXPECT_THROW(object.setValue(0, 1), AppError);
    EXPECT_THROW(object.Exists(0), AppError);
    EXPECT_TRUE(object.Exists(QStringLiteral("a")));
    // Reading is not free of side effects here: asking for the type of a missing key adds that
    // key, which the count and the keys below depend on.
    EXPECT_EQ(object.VarType(QStringLiteral("missing")), 0);
    EXPECT_EQ(object.count(), 2); // the missing key read was added with null
    object.Remove(QStringLiteral("a"));
    EXPECT_EQ(object.keys(), QStringList{QStringLiteral("missing")});
    EXPECT_THROW(object.Remove(QStringLiteral("a")), AppError);

    JNode array;
    // Setting index 1 first also creates index 0, filled with null.
    array.setValue(1, "x");
    EXPECT_THROW(array.setValue(QStringLiteral("k"), 1), AppError);
    EXPECT_THROW(array.setValue(-1, 1), AppError);
    EXPECT_THROW(array.keys(), AppError);
    // Unlike a missing key of an object, an index past the end is an error when read and does not
    // extend the array.
    EXPECT_THROW(array.VarType(5), AppError);
    EXPECT_EQ(array.VarType(1), 8);
    EXPECT_TRUE(array.Exists(1));
    EXPECT_FALSE(array.Exists(2));
    JNode empty;
    // A node without a kind refuses the question about a key, yet its count can be read and is 0.
    EXPECT_THROW(empty.Exists(QStringLiteral("a")), AppError);
    EXPECT_EQ(empty.count(), 0);
}

TEST(JNode, ReplyBytesAreTheMarkAndUtf8)
{
    JNode n;
    n.setValue(QStringLiteral("Status"), "Ok!!");
    const QByteArray bytes = replyBytes(&n);
    // The 3 bytes of the UTF-8 mark plus the 17 characters of {"Status":"Ok!!"}.
    EXPECT_EQ(bytes.size(), 20);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF{\"Status\":\"Ok!!\"}"));
    JNode e;
    e.setValue(QStringLiteral("t"), QStringLiteral("\u00e9"));
    EXPECT_EQ(replyBytes(&e), QByteArray("\xEF\xBB\xBF{\"t\":\"\xC3\xA9\"}"));
    // Without a node there are no bytes at all, not even the mark.
    EXPECT_TRUE(replyBytes(nullptr).isEmpty());
}

struct ParseCase {
    const char *name;
    const char *text;
    const char *rewritten; // nullptr: the parse fails
};

class JNodeParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JNodeParse, ReadsText)
{
    JNode n;
    const ParseCase &c = GetParam();
    // This branch must return, as building a std::string from the null pointer further down would
    // be undefined.
    if (!c.rewritten) {
        EXPECT_THROW(n.setJSON(QString::fromUtf8(c.text)), AppError);
        return;
    }
    n.setJSON(QString::fromUtf8(c.text));
    EXPECT_EQ(n.JSON().toStdString(), std::string(c.rewritten));
}

// Separators are read leniently: [1,,2] gives two items, not three. Text before the first bracket
// is skipped, but after the last one only white space may follow. Escape letters work in either
// case, and an unknown one such as \x stands for the letter itself. A number is read as far as it
// makes sense, so 12-3 gives 12. The expected text of EscapesAnyCase is split in two because \xA9
// would otherwise take the following A as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, JNodeParse,
    ::testing::Values(
        ParseCase{"Object", R"({"a": 1, "b": "x", "c": [true, false, null], "d": {}})",
                  R"({"a":1,"b":"x","c":[true,false,null],"d":{}})"},
        ParseCase{"DoubledComma", "[1,,2]", "[1,2]"},
        ParseCase{"TrailingComma", "[1,2,]", "[1,2]"},
        ParseCase{"TextBeforeBracketSkipped", "xx [1]", "[1]"},
        ParseCase{"WhiteSpaceAfter", "[1] \r\n\t", "[1]"},
        ParseCase{"CharacterAfterFails", "[1] x", nullptr},
        ParseCase{"NoBracketFails", "abc", nullptr},
        ParseCase{"EscapesAnyCase", R"(["\N\u00e9\U0041\/\x"])", "[\"\\n\xC3\xA9" "A/x\"]"},
        ParseCase{"NoHexDigitFails", R"(["\uzz"])", nullptr},
        ParseCase{"UnknownLiteralFails", "[nope]", nullptr},
        ParseCase{"MismatchedBracketFails", "[1}", nullptr},
        ParseCase{"UnterminatedFails", "[1", nullptr},
        ParseCase{"MissingColonFails", R"({"a" 1})", nullptr},
        ParseCase{"EmptyKeyShiftsPairs", R"({"": 1, "b": 2})", R"({"1":2})"},
        ParseCase{"NumberPrefix", "[1.5e2, -0, 12-3]", "[150,0,12]"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
