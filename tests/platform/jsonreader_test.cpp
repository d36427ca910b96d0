/*
 * Parses short JSON texts and holds them to a table of keys, checking what is taken, what is
 * refused and the exact words of each refusal. Parsing comes first and yields a plain object;
 * building the reader around it then checks every key against the table, and values are asked for
 * only after that. Both steps report a bad text by throwing the same fault, whose text puts the
 * place given to the reader in front of the reason. The tests share one table and vary mainly how
 * it treats nulls.
 */
#include "platform/jsonreader.h"

#include <gtest/gtest.h>

using namespace tallyhost::json;

namespace {

Keys sampleKeys(Nulls nulls)
{
    // Each kind appears at least once. The bounds of "size" are inclusive, "x2" has none, and
    // "omit" brings its own wording, which replaces the usual one for a value of the wrong kind.
    return {.keys = {{.name = "name", .kind = Kind::Text},
                     {.name = "size", .kind = Kind::Number, .min = 1, .max = 200},
                     {.name = "bold", .kind = Kind::Flag},
                     {.name = "font", .kind = Kind::Object},
                     {.name = "objects", .kind = Kind::List},
                     {.name = "paper", .kind = Kind::Any},
                     {.name = "omit", .kind = Kind::List, .wrongKind = "\"omit\" is a list of names"},
                     {.name = "x2", .kind = Kind::Number}},
            .nulls = nulls};
}

// What reading the text as one object of the sample kind refuses, "" when it takes it.
std::string refusal(const char *text, Nulls nulls)
{
    try {
        // Building the object is the whole check: no value is asked for, so a refusal comes from
        // the parsing or from the constructor.
        Object(parseObject(text, "the file must hold one JSON object"), sampleKeys(nulls), "section S1");
        return {};
    } catch (const Fault &f) {
        return f.text().toStdString();
    }
}

TEST(JsonReader, AnObjectIsHeldToTheKeysOfItsKind)
{
    struct Case {
        const char *text;
        Nulls nulls;
        const char *refused; // "" for taken
    };
    // The bounds are tried on both sides: 1 and 200 are taken, 0.99 and 200.5 are not. A null
    // passes for "paper" even where nulls are refused, since that key takes any kind, and an
    // unknown key is refused even when its value is null.
    const Case cases[] = {
        {"{}", Nulls::Absent, ""},
        {R"({"name": "A", "size": 9, "bold": true, "font": {}, "objects": [], "paper": 5, "omit": []})", Nulls::Absent, ""},
        {R"({"heigth": 5})", Nulls::Absent, "section S1: unknown key \"heigth\""},
        {R"({"name": 5})", Nulls::Absent, "section S1: \"name\" must be a text"},
        {R"({"size": "9"})", Nulls::Absent, "section S1: \"size\" must be a number"},
        {R"({"size": 1})", Nulls::Absent, ""},
        {R"({"size": 200})", Nulls::Absent, ""},
        {R"({"size": 0.99})", Nulls::Absent, "section S1: \"size\" must lie between 1 and 200"},
        {R"({"size": 200.5})", Nulls::Absent, "section S1: \"size\" must lie between 1 and 200"},
        {R"({"bold": 1})", Nulls::Absent, "section S1: \"bold\" must be true or false"},
        {R"({"font": []})", Nulls::Absent, "section S1: \"font\" must be an object"},
        {R"({"objects": {}})", Nulls::Absent, "section S1: \"objects\" must be a list"},
        {R"({"omit": "Kop1"})", Nulls::Absent, "section S1: \"omit\" is a list of names"},
        {R"({"paper": [1, "a", null]})", Nulls::Absent, ""},
        // A null: a key not given for one kind of object, a value of the wrong kind for another.
        {R"({"name": null, "size": null, "font": null})", Nulls::Absent, ""},
        {R"({"name": null})", Nulls::Refused, "section S1: \"name\" must be a text"},
        {R"({"size": null})", Nulls::Refused, "section S1: \"size\" must be a number"},
        {R"({"paper": null})", Nulls::Refused, ""},
        {R"({"zzz": null})", Nulls::Absent, "section S1: unknown key \"zzz\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.text, c.nulls), c.refused) << c.text;
}

TEST(JsonReader, WhatItGivesIsOfItsKeysKindOrTheFallback)
{
    const Object absent(parseObject(R"({"name": null, "size": 12, "objects": [1, 2]})", "one object"),
                        sampleKeys(Nulls::Absent));
    // The two questions differ for a null that counts as absent: one asks for a usable value, the
    // other whether the key was written at all.
    EXPECT_FALSE(absent.has("name"));
    EXPECT_TRUE(absent.contains("name"));
    EXPECT_EQ(absent.text("name", "fallback"), "fallback");
    EXPECT_EQ(absent.number("size", 9), 12);
    EXPECT_EQ(absent.number("x2", 3.5), 3.5);
    EXPECT_EQ(absent.list("objects").size(), 2);
    // A missing object reads as an empty one, so a caller can go on without testing for it.
    EXPECT_TRUE(absent.object("font").isEmpty());
    EXPECT_TRUE(absent.flag("bold", true));
    // Asking for a key the table lacks is a fault of the reader's own code, not of the text.
    EXPECT_THROW(absent.text("colour"), std::logic_error);
}

TEST(JsonReader, RequiredTextsChoicesAndKeysOfAnotherForm)
{
    // The empty name passes the constructor, being a text; only the call for a required value
    // below turns it down.
    const Object r(parseObject(R"({"name": "", "paper": 1, "x2": 4})", "one object"), sampleKeys(Nulls::Refused), "page");
    try {
        r.required("name");
        // Reached only when nothing was thrown; without it a missing refusal would pass unnoticed.
        ADD_FAILURE() << "an empty text was taken as given";
    } catch (const Fault &f) {
        EXPECT_EQ(f.text(), "page: \"name\" is required");
    }
    const Object chosen(parseObject(R"({"name": "visit"})", "one object"), sampleKeys(Nulls::Refused));
    EXPECT_EQ(chosen.choice("name", {"patient", "visit"}), "visit");
    // With the key missing, the first choice in the list is the default, so the order of the list
    // matters.
    EXPECT_EQ(Object(QJsonObject(), sampleKeys(Nulls::Refused)).choice("name", {"patient", "visit"}), "patient");
    try {
        Object(parseObject(R"({"name": "visite"})", "one object"), sampleKeys(Nulls::Refused)).choice("name", {"patient", "visit"});
        ADD_FAILURE() << "a choice outside the list was taken";
    } catch (const Fault &f) {
        // This reader was given no place, so the message starts with the key and has no prefix.
        EXPECT_EQ(f.text(), "\"name\" must be one of patient, visit");
    }
    // A box refuses a line's far end as a key it does not take.
    try {
        // The table knows "x2" and the constructor took it, yet it is now refused in the words
        // used for an unknown key. "y2" is not in the text and so causes no complaint.
        r.refuse({{.name = "x2"}, {.name = "y2"}});
        ADD_FAILURE() << "x2 was taken";
    } catch (const Fault &f) {
        EXPECT_EQ(f.text(), "page: unknown key \"x2\"");
    }
}

TEST(JsonReader, ATextThatHoldsNoObjectIsRefusedWithTheLineOfItsFault)
{
    const auto refused = [](const QByteArray &text) {
        try {
            parseObject(text, "the file must hold one JSON object");
            return std::string();
        } catch (const Fault &f) {
            // Parsing knows nothing yet of the place the object belongs to, so its fault carries
            // only a reason.
            EXPECT_TRUE(f.where().isEmpty());
            return f.reason().toStdString();
        }
    };
    EXPECT_EQ(refused("{\"a\": 1}"), "");
    // Valid JSON of the wrong shape gets the caller's own sentence, with no line number.
    EXPECT_EQ(refused("[1, 2]"), "the file must hold one JSON object");
    // The value of "b" is missing, and the fault is noticed at the closing brace on the fourth
    // line. Only the front of the message is compared, because the rest describes the particular
    // error.
    EXPECT_EQ(refused("{\n  \"a\": 1,\n  \"b\": \n}").rfind("not valid JSON (line 4): ", 0), 0u) << refused("{\n  \"a\": 1,\n  \"b\": \n}");
    EXPECT_EQ(refused("").rfind("not valid JSON (line 1): ", 0), 0u);
}

} // namespace
