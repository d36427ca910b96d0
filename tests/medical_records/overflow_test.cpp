// A value whose field has no object in the design prints in its section's overflow list as
// "caption: value", so no value of a filled form is lost; rows passed over on purpose stay unprinted.

#include "medrectest.h"

#include "medical_records/formcatalogue.h"

namespace tallyhost::test {

using namespace medical_records;

namespace {

class Overflow : public MedicalRecordsTest {};

TEST_F(Overflow, ValuesWithoutObjectsListInTheirSection)
{
    const FormDescription form = description(QStringLiteral(R"({
        "routing": [{"ids": [[149201, 149210]], "section": "Section2"}, {"ids": [[149211, 149220]], "section": "Section3"}],
        "types": {"from": "routed"}})"));
    const QString emr = fillForm(QStringLiteral("14000001"), {
        {149201, "textarea", "punya objek"},
        {149207, "combobox", "4~Tanpa objek", QStringLiteral("Pilihan")},
        {149208, "datetime", "2024-03-05 14:07:09", QStringLiteral("Waktu")},
        {149219, "textarea", "baris dua", QStringLiteral("Catatan")},
        {149301, "textarea", "tidak dirutekan"},
    });
    print(form, {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txt149201")), QStringLiteral("punya objek"));
    EXPECT_EQ(shown(QStringLiteral("txtOverflowSection2")), QStringLiteral("Pilihan: Tanpa objek\nWaktu: 05-03-2024 14:07"));
    EXPECT_EQ(shown(QStringLiteral("txtOverflowSection3")), QStringLiteral("Catatan: baris dua"));
    EXPECT_EQ(shown(QStringLiteral("txtOverflowSection1")), std::nullopt) << "an empty list is hidden";
    EXPECT_FALSE(allText().contains(QStringLiteral("tidak dirutekan")));
}

TEST_F(Overflow, TheFormSectionListsEveryWriteWithoutItsObject)
{
    const QString emr = fillForm(QStringLiteral("14000001"), {
        {149150, "checkboxtextbox", "obat X", QStringLiteral("Alergi")},
        {149151, "checkbox", "1", QStringLiteral("Demam")},
        {149152, "checkbox", "0", QStringLiteral("Batuk")},
    });
    print(description(QStringLiteral("{}")), {QStringLiteral("14000001"), emr});
    EXPECT_EQ(shown(QStringLiteral("txtOverflowSection1")), QStringLiteral("Alergi: V\nAlergi: obat X\nDemam: V"));
}

TEST_F(Overflow, FortyThousandRowsPrintTheirList)
{
    // One filled form of 40,000 value rows, the first 20 with objects and the rest without.
    const TestDatabase &db = TestDatabase::instance();
    const QString emr = fillForm(QStringLiteral("14000001"), {{149101, "textarea", "pertama"}});
    db.exec(QStringLiteral("insert into emrd_t (id, emrfk, caption, type, nourut) "
                           "select 145000000 + n, 149001, 'Isian ' || n, 'textarea', n from generate_series(1, 39999) n "
                           "on conflict (id) do nothing"));
    db.exec(QStringLiteral("insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value) "
                           "select ? || '-b' || n, ?, 149001, 145000000 + n, 'nilai ' || n from generate_series(1, 39999) n"),
            {emr, emr + QStringLiteral("N")});
    EXPECT_EQ(print(description(QStringLiteral("{}")), {QStringLiteral("14000001"), emr}, QStringLiteral("false")),
              R"x({"Status":"ok"})x");
    ASSERT_TRUE(printer->hasJobs());
    const printing::RecordedJob &job = printer->lastJob();
    EXPECT_GT(job.pages.size(), 300);
    const QString text = job.text();
    EXPECT_TRUE(text.contains(QStringLiteral("pertama")));
    EXPECT_TRUE(text.contains(QStringLiteral("Isian 1: nilai 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Isian 39999: nilai 39999")));
}

} // namespace

} // namespace tallyhost::test
