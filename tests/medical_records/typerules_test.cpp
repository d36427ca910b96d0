// How one value row prints by its field's type: the template's rules and their variations, each
// printed on the test design and read back from the preview's pages.

#include "medrectest.h"

#include "platform/report/report.h"

namespace tallyhost::test {

using namespace medical_records;

namespace {

struct Case {
    const char *name;
    const char *types;          // the description's "types" ("" for the template's)
    QVariant type;
    QVariant value;
    std::optional<QString> txt; // what txt149109 shows (nullopt: nothing)
    std::optional<QString> tick = std::nullopt;  // txt1491091
    std::optional<QString> jam = std::nullopt;   // txtJam
};

const QVariant kNull;

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class TypeRules : public MedicalRecordsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TypeRules, OneRowPrintsByItsType)
{
    const Case &c = GetParam();
    const QString types = *c.types ? QStringLiteral(", \"types\": %1").arg(QLatin1String(c.types)) : QString();
    const FormDescription form = description(QStringLiteral("{\"skip\": [15247]%1}").arg(types));
    const QString emr = fillForm(QStringLiteral("14000001"), {{149109, c.type, c.value}});
    print(form, {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txt149109")), c.txt);
    EXPECT_EQ(shown(QStringLiteral("txt1491091")), c.tick);
    EXPECT_EQ(shown(QStringLiteral("txtJam")), c.jam);
}

const QString V = QStringLiteral("V");
const char *kAlways = R"({"checkbox": ["tick"], "datetime": [{"date": "dd-MM-yyyy"}]})";
const char *kRouted = R"({"from": "routed"})";

INSTANTIATE_TEST_SUITE_P(
    Template, TypeRules,
    ::testing::Values(
        Case{"checkbox_one", "", "checkbox", "1", V},
        Case{"checkbox_zero", "", "checkbox", "0", std::nullopt},
        Case{"checkbox_empty", "", "checkbox", "", std::nullopt},
        Case{"checkbox_blank_one", "", "checkbox", " 1", std::nullopt},
        Case{"checkbox_true", "", "checkbox", "true", std::nullopt},
        Case{"checkbox_other_case", "", "Checkbox", "1", QStringLiteral("1")},
        Case{"combobox_label", "", "combobox", "12~Dr. A~x", QStringLiteral("Dr. A")},
        Case{"combobox_two_parts", "", "combobox", "12~Dr. A", QStringLiteral("Dr. A")},
        Case{"datetime", "", "datetime", "2024-03-05 14:07:09", QStringLiteral("05-03-2024"), std::nullopt,
             QStringLiteral("14:07:09")},
        Case{"datetime_without_seconds", "", "datetime", "2024-03-05 14:07", QStringLiteral("05-03-2024"), std::nullopt,
             QStringLiteral("14:07:00")},
        Case{"datetime_no_date", "", "datetime", "besok pagi", QStringLiteral("besok pagi"), std::nullopt, std::nullopt},
        Case{"time", "", "time", "2024-03-05 14:07:33", QStringLiteral("14:07:33")},
        Case{"time_too_short", "", "time", "14:07", std::nullopt},
        Case{"textarea", "", "textarea", "baris satu", QStringLiteral("baris satu")},
        Case{"checkboxtextbox", "", "checkboxtextbox", "obat A", QStringLiteral("obat A"), V},
        Case{"checkboxtextbox_empty", "", "checkboxtextbox", "", std::nullopt, V},
        Case{"other_type", "", "angka", "42", QStringLiteral("42")},
        Case{"no_type", "", kNull, "apa adanya", QStringLiteral("apa adanya")},
        Case{"null_value", "", "textarea", kNull, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Variations, TypeRules,
    ::testing::Values(
        Case{"tick_always_zero", kAlways, "checkbox", "0", V},
        Case{"tick_always_empty", kAlways, "checkbox", "", V},
        Case{"date_only", kAlways, "datetime", "2024-03-05 14:07:09", QStringLiteral("05-03-2024")},
        Case{"nineteen_characters", R"({"datetime": [{"dateTime": "dd-MM-yyyy HH:mm:ss"}]})", "datetime",
             "2021-03-04 10:11:12", QStringLiteral("04-03-2021 10:11:12")},
        Case{"sixteen_characters", R"({"datetime": [{"dateTime": "dd-MM-yyyy HH:mm", "chars": 16}]})", "datetime",
             "2024-03-05 14:07:09", QStringLiteral("05-03-2024 14:07")},
        Case{"month_by_name", R"({"date": [{"date": "dd - MMMM - yyyy"}]})", "date", "2024-03-05 00:00:00",
             QStringLiteral("05 - Maret - 2024")},
        Case{"routed_checkbox_as_stored", kRouted, "checkbox", "1", QStringLiteral("1")},
        Case{"routed_checkbox_empty", kRouted, "checkbox", "", std::nullopt},
        Case{"routed_datetime_minute", kRouted, "datetime", "2024-03-05 14:07:09", QStringLiteral("05-03-2024 14:07")},
        Case{"routed_checkboxtextbox_no_tick", kRouted, "checkboxtextbox", "obat A", QStringLiteral("obat A")},
        Case{"routed_other_case", kRouted, "Combobox", "1~A", QStringLiteral("1~A")},
        Case{"as_stored", R"({"checkbox": ["value"]})", "checkbox", "1", QStringLiteral("1")}),
    [](const auto &info) { return std::string(info.param.name); });

// Each value labelled by its field's caption (here into the object beside it): a value that prints
// nothing, and a type passed over, have no label.
const char *kCaptioned = R"({"from": "routed", "captions": "{name}1", "combobox": []})";
const QString kCaption = QStringLiteral("Isian 149109");

INSTANTIATE_TEST_SUITE_P(
    Captions, TypeRules,
    ::testing::Values(
        Case{"caption_of_a_text", kCaptioned, "textarea", "Batuk tiga hari", QStringLiteral("Batuk tiga hari"), kCaption},
        Case{"caption_of_a_time", kCaptioned, "datetime", "2024-03-05 14:07:09", QStringLiteral("05-03-2024 14:07"), kCaption},
        Case{"caption_of_a_type_without_rules", kCaptioned, kNull, "isi", QStringLiteral("isi"), kCaption},
        Case{"no_caption_for_an_empty_value", kCaptioned, "textarea", "", std::nullopt, std::nullopt},
        Case{"no_caption_for_a_null_value", kCaptioned, "textarea", kNull, std::nullopt, std::nullopt},
        Case{"no_caption_for_a_type_passed_over", kCaptioned, "combobox", "12~Dr. A", std::nullopt, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MedicalRecordsTest, TheTimeTextShowsTheTimeOfTheLastDatetimeRow)
{
    const QString emr = fillForm(QStringLiteral("14000001"), {{149102, "datetime", "2024-03-05 09:00:00"},
                                                              {149101, "datetime", "2024-03-06 10:30:00"}});
    print(description(QStringLiteral("{}")), {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txtJam")), QStringLiteral("09:00:00"));
    EXPECT_EQ(shown(QStringLiteral("txt149101")), QStringLiteral("06-03-2024"));
}

TEST_F(MedicalRecordsTest, TheRowPrintedLastOfOneFieldStays)
{
    const QString emr = fillForm(QStringLiteral("14000001"), {{149101, "textarea", "pertama"}, {149101, "textarea", "kedua"}});
    print(description(QStringLiteral("{}")), {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txt149101")), QStringLiteral("kedua"));
}

TEST_F(MedicalRecordsTest, SkippedFieldsAndDisabledRowsNeverPrint)
{
    const QString emr = fillForm(QStringLiteral("14000001"), {{15247, "textarea", "rahasia"}, {149101, "textarea", "dinonaktifkan"},
                                                              {149102, "textarea", "tampil"}});
    TestDatabase::instance().exec(QStringLiteral("update emrpasiend_t set statusenabled = false where emrpasienfk = ? and emrdfk = 149101"),
                                  {emr + QStringLiteral("N")});
    print(description(QStringLiteral("{}")), {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txt149102")), QStringLiteral("tampil"));
    EXPECT_EQ(shown(QStringLiteral("txt149101")), std::nullopt);
    EXPECT_FALSE(allText().contains(QStringLiteral("rahasia"))); // not even in the overflow list
}

TEST_F(MedicalRecordsTest, StruckThroughTicksStrikeTheOptionsOwnText)
{
    const FormDescription form = description(QStringLiteral(
        R"({"fieldRules": [{"ids": [149119], "type": "checkbox", "writes": [{"object": "txt149119x", "strike": true, "when": "one"}]}]})"));
    for (const char *value : {"1", "0"}) {
        const QString emr = fillForm(QStringLiteral("14000001"), {{149119, "checkbox", value}, {149102, "checkbox", "1"}});
        print(form, {QStringLiteral("14000001"), emr});
        const report::PageModel &pages = window()->reports().first()->pages();
        const QList<report::TextRun> runs = pages.textsOf(0, QStringLiteral("txt149119x"));
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs.first().text, QStringLiteral("Pilihan tercoret"));
        EXPECT_EQ(runs.first().strikeOut, QLatin1String(value) == QLatin1String("1")) << value;
        EXPECT_EQ(shown(QStringLiteral("txt149119")), std::nullopt); // the tick itself is the strike
        EXPECT_EQ(shown(QStringLiteral("txt149102")), V);               // other checkboxes tick as before
    }
}

} // namespace

} // namespace tallyhost::test
