// The patient-safety censuses, the list of incidents and the incident report, asked for over the
// patient-safety dispatcher and checked on the pages a preview shows.
#include "bridgetest.h"

#include "bridge/pmkp/frmpmkp.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;

// Incidents of a room of their own, in May of 2030 and 2031, at the end of a month and of the year,
// two at one moment, one never investigated and one investigated twice; a kind whose order number
// is 10; incident reports whose answers test every mark; payers spelled in and out of the form's list.
constexpr auto kRows = R"sql(
insert into ruangan_m (id, kdprofile, namaruangan) values (209201, 21, 'Ruang Uji');
insert into jeniskeselamatan_m (id, nourut, jeniskeselamatan) values (209201, 10, 'Lain-lain Uji');
insert into insidenkeselamatan_m (id, jeniskesalamatanfk, namakeselamatan, nourut) values
    (209201, 2, 'Uji jatuh', 9), (209202, 209201, 'Uji lain', 1);
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk) values
    ('20t-spd-1', 21, '2092200001', '2030-01-01 08:00:00', 200002, 209201);
insert into laporaninsideninternal_t (norec, noregistrasifk, insidenkeselamatanfk, tglinsiden, insiden) values
    ('20t-si-1', '20t-spd-1', 209201, '2031-05-03 10:00:00', 'Dua lembar kerja'),
    ('20t-si-2', '20t-spd-1', 209201, '2030-05-03 10:00:00', 'Tahun lalu'),
    ('20t-si-3', '20t-spd-1', 209201, '2031-05-31 23:30:00', 'Akhir bulan'),
    ('20t-si-4', '20t-spd-1', 209201, '2031-05-12 08:00:00', 'Bersamaan A'),
    ('20t-si-5', '20t-spd-1', 209201, '2031-05-12 08:00:00', 'Bersamaan B'),
    ('20t-si-6', '20t-spd-1', 209201, '2031-05-20 09:00:00', 'Belum diinvestigasi'),
    ('20t-si-7', '20t-spd-1', 209202, '2031-01-31 10:00:00', 'Jenis lain'),
    ('20t-si-8', '20t-spd-1', 209201, '2031-12-31 23:00:00', 'Akhir tahun');
insert into lembarkerjainvestigasi_t (norec, laporaninsidenfk, regrading) values
    ('20t-slk-1a', '20t-si-1', 'Kuning'), ('20t-slk-1b', '20t-si-1', 'Hijau'), ('20t-slk-2', '20t-si-2', 'Biru'),
    ('20t-slk-3', '20t-si-3', 'Biru'), ('20t-slk-4', '20t-si-4', 'Biru'), ('20t-slk-5', '20t-si-5', 'Biru'),
    ('20t-slk-7', '20t-si-7', 'Merah'), ('20t-slk-8', '20t-si-8', 'Biru');
insert into kelompokpasien_m (id, kelompokpasien) values
    (209201, 'BPJS Non PBI '), (209202, 'Jamkesda'), (209203, 'BPJS PBI'), (209204, 'Lainnya');
insert into laporaninsideninternal_t (norec, namapasien, nocm, tglahir, umur, jeniskelaminfk, penanggungbiayapasienfk,
    ruanganfk, tglmasuk, tglinsiden, insiden, jenisinsiden, pelaporinsiden, insidenpenyangkut, jiwa, akibatinsiden,
    dilakukanoleh, kejadiansama, pembuatlaporan, tgllapor, tglterima, grading) values
    ('20t-ir-1', 'Uji Satu', '20092201', '1970-01-02', '8', 1, 209201, 209201, '2031-02-01 00:30:00', '2031-02-01 14:05:09',
     'Uji', '2', 'abc', '0', '7', '5', null, '1', 'Ns. Uji', '2031-02-02', null, '4'),
    ('20t-ir-2', 'Uji Dua', '20092202', null, '1', 200001, 4, 209201, null, null, null, '4', '5', '4', '1', '1', '4', '2',
     null, null, null, '1'),
    ('20t-ir-p1', 'Bayar', '1', null, null, 200002, 1, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-p2', 'Bayar', '2', null, null, 200002, 2, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-p3', 'Bayar', '3', null, null, 200002, 209203, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-p4', 'Bayar', '4', null, null, 200002, 3, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-p5', 'Bayar', '5', null, null, 200002, 209202, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-p6', 'Bayar', '6', null, null, 200002, 209204, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-p7', 'Bayar', '7', null, null, 200002, null, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-nosex', 'Tanpa', '8', null, null, 999999, 1, 209201, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
    ('20t-ir-noroom', 'Tanpa', '9', null, null, 200002, 1, 999999, null, null, null, null, null, null, null, null, null, null, null, null, null, null);
)sql";

// Expected whole, so a reply that carries an added "Error" member fails the comparison. The "by"
// text differs between the censuses and the incident report, which is why there are two constants.
const std::string kCensusReply = "{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"ri@lumen\"}";
const std::string kIncidentReply = "{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"vtk@lumen\"}";

// The fixture drives the dispatcher by query text alone. The helpers ask for a preview and read
// the resulting page model, while tests about printing call reply() and look at the recording
// printer.
class SafetyTest : public BridgeTest {
protected:
    SafetyTest() : BridgeTest(bridge::frmPmkp::module()) {}

    void SetUp() override
    {
        // The base class is set up before the rows are loaded. An exception from the insert is a
        // fatal failure in SetUp, so the test body doesn't run against half a set of rows.
        BridgeTest::SetUp();
        ASSERT_NO_THROW(loadOnce(kRows));
    }

    // The preview of a census of the test's room.
    report::PageModel census(const char *selector, const char *window, const char *from, const char *to,
                             const char *room = "209201")
    {
        // The five values are read by position: start, end, room, user name and, last, true for a
        // preview instead of a print. The single arg() call with several texts replaces the places
        // in one pass, so a percent sign inside a value can't be taken for another place.
        return preview(QStringLiteral("%1=1&a=%2&b=%3&c=%4&d=Dewi Lestari&e=true")
                           .arg(QLatin1String(selector), QLatin1String(from), QLatin1String(to), QLatin1String(room)),
                       QLatin1String(window));
    }

    // A census column's value in the row of an incident type.
    static QString count(const report::PageModel &pages, const QString &type, const QString &column)
    {
        // Type names and column values are two separate lists of texts, matched by index: the
        // third name belongs to the third value. This holds as long as each row prints a text for
        // both fields.
        const qsizetype row = textsOf(pages, QStringLiteral("fldNamaKeselamatan")).indexOf(type);
        // A missing type gives "(no row)" and a missing value an empty text, so neither can pass
        // for a counted "0" and a failure shows which of the two happened.
        return row < 0 ? QStringLiteral("(no row)") : textsOf(pages, QStringLiteral("fld_") + column).value(row);
    }

    // The marks a report ticks.
    QStringList ticked(const char *norec)
    {
        // The key goes into the first value's place and "true" asks for the preview, so reading
        // the marks sends nothing to the printer.
        const report::PageModel pages =
            preview(QStringLiteral("cetak-lap-insiden-keomite-mutu=1&a=%1&b=true").arg(QLatin1String(norec)),
                    QStringLiteral("frmLaporanInsedenKeKomiteMutu"));
        // The names are gathered in the order of the pages and their items, and the tests compare
        // ordered lists. Moving a mark in the layout can therefore fail them even when the same
        // boxes are ticked.
        QStringList marks;
        for (int page = 0; page < pages.pageCount(); ++page)
            for (const report::PageItem &item : pages.page(page).items)
                if (const auto *t = std::get_if<report::TextRun>(&item); t && t->text == QStringLiteral("V") && t->objectName.startsWith(QStringLiteral("mrk")))
                    marks << t->objectName;
        return marks;
    }
};

} // namespace

TEST_F(SafetyTest, theDailyCensusCountsTheDaysOfTheStartDatesMonthOfItsOwnYear)
{
    // The window of 10 to 20 May is narrower than the month on purpose of the check: the expected
    // counts include the 3rd and the 31st, so only the start date's month and year may decide what
    // is counted.
    const report::PageModel pages = census("cetak-lap-sensus-keselamatan-Harian", "frmLaporanSensusHarianKeselamatan",
                                           "2031-05-10", "2031-05-20");
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(textsOf(pages, QStringLiteral("txtPeriode")), QStringList{"BULAN Mei 2031"});
    // Days before the start and after the end count; May of 2030 does not; an incident with two
    // worksheets counts once, one without any not at all; 23:30 on the 31st is the 31st.
    struct Case {
        const char *type, *column, *value;
    };
    // Columns are the days in Roman numerals. The 12th holds two incidents of one moment, hence
    // "2"; the 20th holds the one without a worksheet, hence "0". "Uji lain" has its incident on
    // 31 January, so its "xxxi" stays "0" in May, and "Pasien jatuh" shows that a type without
    // incidents here still has a row.
    const Case cases[] = {{"Uji jatuh", "iii", "1"},  {"Uji jatuh", "xii", "2"}, {"Uji jatuh", "xx", "0"},
                          {"Uji jatuh", "xxxi", "1"}, {"Uji jatuh", "i", "0"},   {"Uji lain", "xxxi", "0"},
                          {"Pasien jatuh", "xv", "0"}};
    for (const Case &c : cases)
        EXPECT_EQ(count(pages, QLatin1String(c.type), QLatin1String(c.column)), QLatin1String(c.value)) << c.type << " " << c.column;
    // The row total is 4: one on the 3rd, two on the 12th and one on the 31st. Counting worksheets
    // instead of incidents would give 5, because the incident of the 3rd has two.
    EXPECT_EQ(textsOf(pages, QStringLiteral("fldJumlah")).value(textsOf(pages, QStringLiteral("fldNamaKeselamatan")).indexOf(QStringLiteral("Uji jatuh"))),
              QStringLiteral("4"));
    // Every type has its row, sorted by its kind's label as text: 10 comes before 2.
    const QStringList kinds = textsOf(pages, QStringLiteral("fldJenis"));
    // Just the first three labels are compared, which is enough to tell text order from number
    // order: by number, the label with 10 could not stand between 1 and 2.
    EXPECT_EQ(kinds.mid(0, 3), QStringList({"1. Kejadian Sentinel", "10. Lain-lain Uji", "2. Kejadian Tidak Diharapkan (KTD)"}));
    EXPECT_EQ(textsOf(pages, QStringLiteral("txtUser2")), QStringList{"Dewi Lestari"});
}

TEST_F(SafetyTest, aCensusWithoutItsEndCountsNothingAndOneWithoutItsStartHasNoMonth)
{
    struct Case {
        const char *from, *to, *title;
    };
    // The two dates have separate jobs. The start alone still names the month in the title, though
    // nothing is counted without the end; the end alone leaves the bare word "BULAN" and doesn't
    // lend its own month.
    const Case cases[] = {{"2031-05-10", "", "BULAN Mei 2031"}, {"", "2031-05-20", "BULAN"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from + std::string("..") + c.to);
        const report::PageModel pages =
            census("cetak-lap-sensus-keselamatan-Harian", "frmLaporanSensusHarianKeselamatan", c.from, c.to);
        EXPECT_EQ(textsOf(pages, QStringLiteral("txtPeriode")), QStringList{QLatin1String(c.title)});
        // The incident of 3 May 2031 would be counted with both dates given, as the daily test
        // shows, so "0" here comes from the missing date and not from missing data.
        EXPECT_EQ(count(pages, QStringLiteral("Uji jatuh"), QStringLiteral("iii")), QStringLiteral("0"));
        EXPECT_EQ(textsOf(pages, QStringLiteral("sumJumlah")), QStringList{"0"});
    }
}

TEST_F(SafetyTest, theYearlyCensusCountsTheMonthsOfTheStartDatesYear)
{
    // The window starts on the last day of 2031 and ends in 2032, both written day first. The
    // counts for January and May lie before the start, so they appear only if the whole year of
    // the start date is taken.
    const report::PageModel pages = census("cetak-lap-sensus-keselamatan-tahunan", "frmLaporanSensusTahunanKeselamatan",
                                           "31-12-2031", "01-01-2032");
    EXPECT_EQ(textsOf(pages, QStringLiteral("txtPeriode")), QStringList{"TAHUN 2031"});
    // May has four: the 3rd, two on the 12th and the 31st. The incident of 20 May has no worksheet
    // and the one of 3 May 2030 belongs to another year, so neither adds to it.
    EXPECT_EQ(count(pages, QStringLiteral("Uji jatuh"), QStringLiteral("mei")), QStringLiteral("4"));
    EXPECT_EQ(count(pages, QStringLiteral("Uji jatuh"), QStringLiteral("des")), QStringLiteral("1"));
    EXPECT_EQ(count(pages, QStringLiteral("Uji lain"), QStringLiteral("jan")), QStringLiteral("1"));
    // The total over the types is 4 for May and 1 for December from "Uji jatuh", plus 1 for
    // January from "Uji lain". The December incident at 23:00 on the 31st checks the far edge of
    // the year.
    EXPECT_EQ(textsOf(pages, QStringLiteral("sumJumlah")), QStringList{"6"});
}

TEST_F(SafetyTest, theListHasARowPerInvestigatedIncidentAndAnEndWithoutATimeCoversItsDay)
{
    struct Case {
        const char *from, *to, *period;
        QStringList incidents;
    };
    // The incident of 31 January is at 10:00. An end of "2031-01-31" includes it, while
    // "31/01/2031 09:59" leaves it out. An end of 08:00 on 12 May still includes the two incidents
    // at exactly 08:00:00, so a given time is an inclusive limit. The title shows the dates
    // without the time.
    const Case cases[] = {
        {"2031-01-01", "2031-01-31", "01/01/2031  s/d  31/01/2031", {"Jenis lain"}},
        {"01/01/2031", "31/01/2031 09:59", "01/01/2031  s/d  31/01/2031", {}},
        {"2031-05-03", "2031-05-12 08:00", "03/05/2031  s/d  12/05/2031", {"Dua lembar kerja", "Bersamaan A", "Bersamaan B"}},
        // Without both dates every investigated incident of the room.
        {"", "2031-01-31", "  s/d  31/01/2031",
         {"Tahun lalu", "Jenis lain", "Dua lembar kerja", "Bersamaan A", "Bersamaan B", "Akhir bulan", "Akhir tahun"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from + std::string("..") + c.to);
        const report::PageModel pages =
            census("cetak-lap-sensus-keselamatan-bulanan", "frmLaporanSensusBulananKeselamatan", c.from, c.to);
        EXPECT_EQ(textsOf(pages, QStringLiteral("txtPeriode")), QStringList{QLatin1String(c.period)});
        // The lists are compared in order, from the earliest incident to the latest. "Belum
        // diinvestigasi" is expected in none of them, not even in the case without a start,
        // because it has no worksheet.
        EXPECT_EQ(textsOf(pages, QStringLiteral("fldInsiden")), c.incidents);
    }
    // Start and end are the same day, which leaves one incident, the one at 10:00 with two
    // worksheets. Each field below therefore has exactly one text.
    const report::PageModel may = census("cetak-lap-sensus-keselamatan-bulanan", "frmLaporanSensusBulananKeselamatan",
                                         "2031-05-03", "2031-05-03");
    // The two worksheets share one row. They were inserted as "Kuning" and then "Hijau", so the
    // expected text also fixes that the gradings are joined in alphabetical order.
    EXPECT_EQ(textsOf(may, QStringLiteral("fldRegrading")), QStringList{"Hijau, Kuning"});
    // The type "Uji jatuh" refers to kind 2, whose label in the daily census is "Kejadian Tidak
    // Diharapkan (KTD)", so its incident is marked in the KTD column.
    EXPECT_EQ(textsOf(may, QStringLiteral("fldKTD")), QStringList{"1"});
    EXPECT_EQ(textsOf(may, QStringLiteral("fldBulan")), QStringList{"Mei 2031"});
    EXPECT_EQ(textsOf(may, QStringLiteral("fldNamaPasien")), QStringList{"Joko Susilo (20012002)"});
    EXPECT_EQ(textsOf(may, QStringLiteral("fldRuangan")), QStringList{"Ruang Uji"});
    // A kind outside the five columns is listed with nothing in them.
    const report::PageModel other = census("cetak-lap-sensus-keselamatan-bulanan", "frmLaporanSensusBulananKeselamatan",
                                           "2031-01-31", "2031-01-31");
    for (const char *kind : {"fldKTD", "fldKTC", "fldKNC", "fldKPC", "fldSentinel"})
        EXPECT_EQ(textsOf(other, QLatin1String(kind)), QStringList{"0"}) << kind;
}

TEST_F(SafetyTest, aDateOrRoomThatIsNoneIsRefusedAndPrintsNothing)
{
    // Each query has one bad value: a start that is words, an end with month 13, and a room that
    // is not a number. The last value is false, which asks for a print, so an empty printer
    // afterwards means that the refusal stopped the job.
    for (const char *query : {"cetak-lap-sensus-keselamatan-Harian=1&a=bulan Mei&b=2031-05-20&c=&d=x&e=false",
                              "cetak-lap-sensus-keselamatan-bulanan=1&a=2031-05-01&b=2031-13-01&c=&d=x&e=false",
                              "cetak-lap-sensus-keselamatan-tahunan=1&a=2031-05-01&b=2031-05-20&c=ruang 1&d=x&e=false"}) {
        SCOPED_TRACE(query);
        env.printer().clear();
        const std::string answer = reply(QString::fromLatin1(query));
        // The status is the same as after a print; the added "Error" member is what tells a
        // refusal apart. Only the start of the message and its kind are checked, not its full
        // wording.
        EXPECT_THAT(answer, ::testing::StartsWith("{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"ri@lumen\",\"Error\":\"the "));
        EXPECT_THAT(answer, ::testing::AnyOf(HasSubstr("is no date"), HasSubstr("is no number")));
        EXPECT_FALSE(env.printer().hasJobs());
    }
}

TEST_F(SafetyTest, theIncidentReportTicksTheStoredAnswersAndNothingForAnUnknownOne)
{
    // Codes as texts; 8, 0 and "abc" match no code; "Laki-laki" is not "LAKI-LAKI"; "BPJS Non PBI "
    // with its blank is one of the BPJS texts.
    EXPECT_EQ(ticked("20t-ir-1"), QStringList({"mrkBayar2", "mrkJenis2", "mrkJiwa7", "mrkAkibat5", "mrkSama1", "mrkGrading4"}));
    EXPECT_EQ(ticked("20t-ir-2"), QStringList({"mrkUmur1", "mrkJk1", "mrkJenis4", "mrkPelapor5", "mrkMenyangkut4", "mrkJiwa1",
                                               "mrkAkibat1", "mrkOleh4", "mrkSama2", "mrkGrading1"}));
    struct Payer {
        const char *norec;
        QStringList marks;
    };
    // The sex is the same in these rows, so "mrkJk2" is constant and the payer alone changes the
    // list. "BPJS PBI" ticks the second box and "Jamkesda" the fourth; "Lainnya" and a null payer
    // tick none.
    const Payer payers[] = {
        {"20t-ir-p1", {"mrkJk2", "mrkBayar1"}}, {"20t-ir-p2", {"mrkJk2", "mrkBayar2"}}, {"20t-ir-p3", {"mrkJk2", "mrkBayar2"}},
        {"20t-ir-p4", {"mrkJk2"}},              {"20t-ir-p5", {"mrkJk2", "mrkBayar4"}}, {"20t-ir-p6", {"mrkJk2"}},
        {"20t-ir-p7", {"mrkJk2"}},
    };
    for (const Payer &p : payers)
        EXPECT_EQ(ticked(p.norec), p.marks) << p.norec;
    // "BPJS Non PBI" without its blank is none of the form's texts.
    TestDatabase::instance().exec(QStringLiteral("update laporaninsideninternal_t set penanggungbiayapasienfk = 4 where norec = '20t-ir-p7'"));
    EXPECT_EQ(ticked("20t-ir-p7"), QStringList{"mrkJk2"});
    // The row goes back to its null payer, which the table above relies on if the rows outlive
    // this test. The check before it is an EXPECT, so a mismatch doesn't return early and skip
    // this step.
    TestDatabase::instance().exec(QStringLiteral("update laporaninsideninternal_t set penanggungbiayapasienfk = null where norec = '20t-ir-p7'"));
}

TEST_F(SafetyTest, theIncidentReportPrintsItsTimesOnThe24HourClockAndAMissingTextEmpty)
{
    env.printer().clear();
    EXPECT_EQ(reply(QStringLiteral("cetak-lap-insiden-keomite-mutu=1&a=20t-ir-1&b=false")), kIncidentReply);
    ASSERT_TRUE(env.printer().hasJobs());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("PasienDaftar")));
    const QStringList texts = printedTexts();
    // The superset match lets the form print other texts too. 00:30:00 covers the hour after
    // midnight, which a 12-hour clock shows as 12:30. The null tglterima leaves its label followed
    // by nothing, instead of dropping the line.
    EXPECT_THAT(texts, ::testing::IsSupersetOf({QStringLiteral("14:05:09"), QStringLiteral("00:30:00"), QStringLiteral("01-02-2031"),
                                                QStringLiteral("02-01-1970"), QStringLiteral("Uji Satu"), QStringLiteral("Ruang Uji"),
                                                QStringLiteral("Tanggal lapor: 02-02-2031"), QStringLiteral("Tanggal terima: "),
                                                QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa")}))
        << printed().toStdString();
    // 14:05:09 would read 02:05:09 on a 12-hour clock, so its absence is checked as well as the
    // presence of the right time.
    EXPECT_FALSE(texts.contains(QStringLiteral("02:05:09")));
}

TEST_F(SafetyTest, anIncidentReportWithoutItsRowPrintsNothingAndSaysSo)
{
    // The last two keys do exist, but their sex or room is 999999, which has no match. They get
    // the same answer as an unknown or empty key, so a row with a dangling reference counts as no
    // report.
    for (const char *norec : {"20t-no-such", "", "20t-ir-nosex", "20t-ir-noroom"}) {
        SCOPED_TRACE(norec);
        env.printer().clear();
        EXPECT_EQ(reply(QStringLiteral("cetak-lap-insiden-keomite-mutu=1&a=%1&b=false").arg(QLatin1String(norec))),
                  "{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"vtk@lumen\",\"Error\":\"no incident report of that key\"}");
        EXPECT_FALSE(env.printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
    }
}

TEST_F(SafetyTest, theDispatcherTakesItsSelectorsAsTheyAreSpelledAndItsValuesByPosition)
{
    struct Case {
        const char *query;
        std::string reply;
        bool prints;
    };
    // Selectors are compared with their case and exact spelling: "harian" for "Harian" and
    // "komite" for "keomite" both end in the plain error. Correcting a spelling in the dispatcher
    // would break callers that send the present one.
    const Case cases[] = {
        {"cek-konek", "{\"Status\":\"Ok!!\"}", false},
        {"CEK-KONEK", "{\"Status\":\"Error\"}", false},
        {"cetak-lap-sensus-keselamatan-harian=1&a=2031-05-10&b=2031-05-20&c=&d=x&e=false", "{\"Status\":\"Error\"}", false},
        {"cetak-lap-insiden-komite-mutu=1&a=20br-li-1&b=false", "{\"Status\":\"Error\"}", false},
        // The keys of the pairs after the first are never read; a seventh pair changes nothing.
        {"cetak-lap-insiden-keomite-mutu=x&laporan=20br-li-1&cetak=false", kIncidentReply, true},
        {"cetak-lap-sensus-keselamatan-Harian=1&a=2031-05-10&b=2031-05-20&c=&d=x&e=false&f=true", kCensusReply, true},
        // A value with a further "=" is the text up to it.
        {"cetak-lap-sensus-keselamatan-tahunan=1&a=2031-05-10=x&b=2031-05-20&c=&d=x&e=false", kCensusReply, true},
        {"", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        env.printer().clear();
        EXPECT_EQ(reply(QString::fromLatin1(c.query)), c.reply);
        EXPECT_EQ(env.printer().hasJobs(), c.prints);
    }
    // A value without its "=" skips the print; the reply says so.
    env.printer().clear();
    // Here "a" has no "=" at all, unlike "c=", which is a valid empty value meaning no room. Only
    // the start of the reply is compared, since the message after "Error" is not fixed by this
    // test.
    EXPECT_THAT(reply(QStringLiteral("cetak-lap-sensus-keselamatan-Harian=1&a&b=2031-05-20&c=&d=x&e=false")),
                ::testing::StartsWith("{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"ri@lumen\",\"Error\":"));
    EXPECT_FALSE(env.printer().hasJobs());
}

} // namespace tallyhost::test
