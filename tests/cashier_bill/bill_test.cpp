// What the patient bill prints, through the cashier's dispatcher against the test database; the rules
// every document shares (views, previews, printer keys) are the contract test's.
#include "billfixture.h"

#include <algorithm>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// Tests that compare with this whole reply also prove that no error came back: a failed print
// answers with the same Status text and differs only by an added Error field.
const QByteArray kPrinted = kBom + R"({"Status":"Cetak Billing!!"})";
// Ends just after the opening quote of the Error value, so it is matched with startsWith and the
// reason that follows stays free to vary.
const QByteArray kFailedPrefix = kBom + R"({"Status":"Cetak Billing!!","Error":")";

// The value printed after a header label and its colon.
QString headerValue(const QStringList &texts, const QString &label)
{
    // Relies on label, colon and value being three consecutive texts: "Kelas", ":", "Kelas Utama"
    // gives the text two places on. The first text equal to the label counts. A missing label
    // yields "<no Kelas>", so the failed comparison names it.
    const qsizetype at = texts.indexOf(label);
    return at >= 0 && at + 2 < texts.size() ? texts.at(at + 2) : QStringLiteral("<no %1>").arg(label);
}

// The amount in words as printed after its label, its wrapped lines joined (upper-case lines without
// digits); empty when none is printed.
QString wordsOf(const QStringList &texts)
{
    QStringList lines;
    // A missing label makes indexOf return -1, so the start is 0 and the at > 0 test ends the loop
    // before it reads anything; the result is then empty.
    for (qsizetype at = texts.indexOf(QStringLiteral("Terbilang :")) + 1; at > 0 && at < texts.size(); ++at) {
        const QString &t = texts.at(at);
        // The words have no end mark of their own, so the first text with a lower-case letter or a
        // digit ends them. A text with neither, such as a lone dash, would still be taken as part
        // of the words.
        if (t != t.toUpper() || std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
            break;
        lines << t;
    }
    return lines.join(QLatin1Char(' '));
}

// Joins the texts in printed order for failure messages, because the lookups here depend on which
// text follows which.
std::string show(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST_F(BillTest, DirectPrintCarriesHeaderLinesTotalAndWordsOnTheBillingPrinter)
{
    // Fatal checks, here and on the job count, because everything below reads the last recorded
    // job.
    ASSERT_EQ(billQuery(QStringLiteral("false")), kPrinted);
    ASSERT_EQ(printer->jobs().size(), 1);
    const printing::RecordedJob &job = printer->lastJob();
    EXPECT_EQ(job.printerName, billingPrinter());
    EXPECT_EQ(job.title, QStringLiteral("crBilling"));
    const QStringList texts = job.texts();

    // The letterhead comes from the hospital's profile.
    EXPECT_TRUE(texts.contains(QStringLiteral("Rumah Sakit Umum Uji Coba"))) << show(texts);
    EXPECT_TRUE(texts.contains(QStringLiteral("Jl. Pengujian No. 1, Kota Uji Kode Pos : 10110 Tlpn. (021) 555-0101 "
                                              "Fax. (021) 555-0102"))) << show(texts);

    // The header carries the registration's own values, its doctor and its last room.
    EXPECT_EQ(headerValue(texts, QStringLiteral("No. Registrasi")), kNoreg);
    EXPECT_EQ(headerValue(texts, QStringLiteral("No. RM")), QStringLiteral("00099001"));
    EXPECT_EQ(headerValue(texts, QStringLiteral("Nama Pasien")), QStringLiteral("Rahmat Hidayat ( L )"));
    EXPECT_EQ(headerValue(texts, QStringLiteral("Ruangan")), QStringLiteral("Bangsal Uji"));
    EXPECT_EQ(headerValue(texts, QStringLiteral("Kelas")), QStringLiteral("Kelas Utama"));
    // The registration's doctor differs from the doctors of both visits on the lines below, so a
    // header filled from a visit would fail here.
    EXPECT_EQ(headerValue(texts, QStringLiteral("Dokter")), QStringLiteral("dr. Registrasi Satu"));
    EXPECT_EQ(headerValue(texts, QStringLiteral("Tgl. Registrasi")), QStringLiteral("19/12/2026 08:00"));
    EXPECT_EQ(headerValue(texts, QStringLiteral("Penjamin")), QStringLiteral("Asuransi Uji Sehat"));

    // Each line carries its own visit's room and doctor; a null discount counts the full price.
    EXPECT_EQ(billLine(texts, QStringLiteral("Jahit Luka")),
              (QStringList{"19/12/26 08:15", "Jahit Luka", "IGD Uji", "Kelas Utama", "dr. Kunjungan Dua", "1",
                           "150,000", "10,000", "140,000"})) << show(texts);
    // The only line with a quantity above one: 2 x 45,000 less no discount gives 90,000, while the
    // price column keeps the unit price.
    EXPECT_EQ(billLine(texts, QStringLiteral("Infus Cairan")),
              (QStringList{"19/12/26 10:00", "Infus Cairan", "Bangsal Uji", "Kelas Utama", "dr. Kunjungan Tiga", "2",
                           "45,000", "0", "90,000"})) << show(texts);
    EXPECT_EQ(billLine(texts, QStringLiteral("Ganti Perban")),
              (QStringList{"19/12/26 11:30", "Ganti Perban", "Bangsal Uji", "Kelas Utama", "dr. Kunjungan Tiga", "1",
                           "25,000", "0", "25,000"})) << show(texts);

    // Lines are grouped by product kind, each kind with its subtotal.
    EXPECT_LT(texts.indexOf(QStringLiteral("Obat")), texts.indexOf(QStringLiteral("Infus Cairan")));
    // Together with its neighbours this pins the order kind, its line, next kind, its line. A
    // missing "Tindakan" has index -1 and fails here.
    EXPECT_LT(texts.indexOf(QStringLiteral("Infus Cairan")), texts.indexOf(QStringLiteral("Tindakan")));
    EXPECT_LT(texts.indexOf(QStringLiteral("Tindakan")), texts.indexOf(QStringLiteral("Jahit Luka")));
    // Jahit Luka 140,000 and Ganti Perban 25,000 make 165,000. Were the subtotal's label missing,
    // index -1 + 1 would read the first text of the page, which does not match.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Subtotal Tindakan")) + 1), QStringLiteral("165,000"));

    // The 165,000 of Tindakan and the 90,000 of Infus Cairan.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("TOTAL TAGIHAN")) + 1), QStringLiteral("255,000")) << show(texts);
    // Compared without simplified(), so the two spaces before RUPIAH are part of what is checked.
    EXPECT_EQ(wordsOf(texts), QStringLiteral("DUA RATUS LIMA PULUH LIMA RIBU  RUPIAH"));
    EXPECT_TRUE(test::printWindows().isEmpty());
}

TEST_F(BillTest, NullBedRoomDischargeAndGuarantorPrintADash)
{
    struct Case {
        const char *name;
        const char *sql;
        const char *kamar, *pulang, *penjamin;
    };
    // The cases run in this order on the same rows, with no reload between them: the second must
    // clear the discharge time the first one set. Its updates have no where clause, so no visit
    // keeps a bed room.
    const Case cases[] = {
        {"given", "update pasiendaftar_t set tglpulang = '2026-12-20 14:05' where norec = 'pd-A'",
         "Kamar Mawar 3", "20/12/2026 14:05", "Asuransi Uji Sehat"},
        {"null", "update antrianpasiendiperiksa_t set objectkamarfk = null; "
                 "update pasiendaftar_t set objectrekananfk = null, tglpulang = null",
         "-", "-", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QString::fromUtf8(c.sql));
        // Drops the previous case's job, so that lastJob() can only be this case's print.
        printer->clear();
        ASSERT_EQ(billQuery(QStringLiteral("false")), kPrinted);
        const QStringList texts = printer->lastJob().texts();
        EXPECT_EQ(headerValue(texts, QStringLiteral("Kamar")), QString::fromUtf8(c.kamar)) << show(texts);
        EXPECT_EQ(headerValue(texts, QStringLiteral("Tgl. Pulang")), QString::fromUtf8(c.pulang));
        EXPECT_EQ(headerValue(texts, QStringLiteral("Penjamin")), QString::fromUtf8(c.penjamin));
    }
}

TEST_F(BillTest, TotalsInWordsAtTheEdges)
{
    struct Case {
        const char *name;
        const char *sql;
        const char *total;
        const char *words; // "" when no amount in words is printed
    };
    // "free" also shows that the discount is per unit: Infus Cairan has quantity 2, and taking
    // 45,000 off only once would leave 45,000 instead of 0. "negative" makes Jahit Luka 150,000 -
    // 500,000 = -350,000, and the other lines' 115,000 bring it to -235,000. "too large" adds the
    // other lines' 230,000 to 10^15. The later cases zero every line first, so the total is
    // exactly the one price set on pp-A3.
    const Case cases[] = {
        {"free", "update pelayananpasien_t set hargadiscount = hargajual", "0", "NOL"},
        {"negative", "update pelayananpasien_t set hargadiscount = 500000 where norec = 'pp-A1'", "-235,000", ""},
        {"too large", "update pelayananpasien_t set hargajual = 1000000000000000 where norec = 'pp-A3'",
         "1,000,000,000,230,000", "NILAI TERLALU BESAR"},
        {"just below", "update pelayananpasien_t set hargajual = 0, hargadiscount = 0; "
                       "update pelayananpasien_t set hargajual = 999999999999999 where norec = 'pp-A3'",
         "999,999,999,999,999",
         "SEMBILAN RATUS SEMBILAN PULUH SEMBILAN TRILYUN SEMBILAN RATUS SEMBILAN PULUH SEMBILAN MILYAR SEMBILAN "
         "RATUS SEMBILAN PULUH SEMBILAN JUTA SEMBILAN RATUS SEMBILAN PULUH SEMBILAN RIBU SEMBILAN RATUS SEMBILAN "
         "PULUH SEMBILAN RUPIAH"},
        // A half rupiah goes to the even neighbour in the figure as in the words beside it.
        {"a half, even below", "update pelayananpasien_t set hargajual = 0, hargadiscount = 0; "
                               "update pelayananpasien_t set hargajual = 100000.5 where norec = 'pp-A3'",
         "100,000", "SERATUS RIBU RUPIAH"},
        {"a half, even above", "update pelayananpasien_t set hargajual = 0, hargadiscount = 0; "
                               "update pelayananpasien_t set hargajual = 100001.5 where norec = 'pp-A3'",
         "100,002", "SERATUS RIBU DUA RUPIAH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the fixture's rows again, since several updates change every
        // service line and would otherwise carry over into the next case.
        db().truncate(kBillTables);
        db().exec(QString::fromUtf8(kBillRows));
        db().exec(QString::fromUtf8(c.sql));
        printer->clear();
        ASSERT_EQ(billQuery(QStringLiteral("false")), kPrinted);
        ASSERT_EQ(printer->jobs().size(), 1);
        const QStringList texts = printer->lastJob().texts();
        EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("TOTAL TAGIHAN")) + 1), QString::fromUtf8(c.total)) << show(texts);
        // simplified() folds double spaces and the joins of wrapped lines, so the table can be
        // written with single spaces.
        EXPECT_EQ(wordsOf(texts).simplified(), QString::fromUtf8(c.words));
        // The label is printed even for the negative total, so the empty words there mean that
        // nothing follows the label, not that the label was not found.
        EXPECT_TRUE(texts.contains(QStringLiteral("Terbilang :")));
    }
}

TEST_F(BillTest, TheCopyCountIsIgnoredOneJobIsPrinted)
{
    // Zero, negative, fractional and non-numeric counts are treated like valid ones: one job, with
    // its copies at 1.
    for (const char *copies : {"1", "3", "0", "-4", "2.5", "abc"}) {
        SCOPED_TRACE(copies);
        printer->clear();
        ASSERT_EQ(billQuery(QStringLiteral("false"), QString::fromLatin1(copies)), kPrinted);
        ASSERT_EQ(printer->jobs().size(), 1);
        EXPECT_EQ(printer->lastJob().copies, 1);
    }
    // A copy count that does not fit sixteen bits makes no call at all; the reply still comes.
    printer->clear();
    // 40000 is above 32767, the largest signed sixteen-bit value, though an unsigned one would
    // hold it.
    EXPECT_TRUE(billQuery(QStringLiteral("false"), QStringLiteral("40000")).startsWith(kFailedPrefix));
    EXPECT_FALSE(printer->hasJobs());
}

TEST_F(BillTest, ABillWithoutLinesEndsSilentlyWithNothingPrintedOrShown)
{
    struct Case {
        const char *name;
        QString query;
    };
    // The printer case must stay last, because it changes the Billing key and nothing in the loop
    // sets it back. The widening value, pasted unescaped between quotes, would make the condition
    // true for every registration; the checks for the patient's name and for open windows would
    // then catch it.
    const Case cases[] = {
        {"no service line", QStringLiteral("cetak-billing=1&noreg=2612199002&view=false")},
        {"no service line, preview", QStringLiteral("cetak-billing=1&noreg=2612199002&view=true")},
        {"no such registration", QStringLiteral("cetak-billing=1&noreg=2699999999&view=false")},
        {"a value that tries to widen the query", QStringLiteral("cetak-billing=1&noreg=x' or '1'='1&view=true")},
        {"no printer under the key", QStringLiteral("cetak-billing=1&noreg=2612199001&view=false")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (QString::fromUtf8(c.name).startsWith(QLatin1String("no printer")))
            PrintEnvironment::setPrinterKey(QStringLiteral("Billing"), QStringLiteral("Tidak-Terpasang"));
        const QByteArray reply = dispatch(c.query);
        // The Status text reads the same as for a successful print, so only the Error field tells
        // the caller that nothing was printed.
        EXPECT_TRUE(reply.startsWith(kFailedPrefix)) << reply.constData();
        EXPECT_FALSE(reply.contains("Rahmat")) << reply.constData();
        EXPECT_FALSE(printer->hasJobs());
        EXPECT_TRUE(test::printWindows().isEmpty());
        EXPECT_TRUE(env.boxes.isEmpty());
    }
    // Checked once after the loop, so it proves that at least one of the cases was logged, not
    // each of them.
    EXPECT_TRUE(env.log().contains(QStringLiteral("\\printvb\\kasir cetak-billing: ")));
}

TEST_F(BillTest, ServicesMissingAnInnerPartAreLeftOutOfLinesAndTotal)
{
    // Each row lacks one part: pp-X1 its product, pp-X2 the product's detail kind, pp-X3 the
    // visit's room and pp-X4 the visit's doctor. Their prices differ, so a wrong total shows which
    // row slipped in.
    db().exec(QStringLiteral(R"sql(
        insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk) values (84, 21, 'Tanpa Jenis', null);
        insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectpegawaifk) values
            ('apd-A3', 'pd-A', null, 52), ('apd-A4', 'pd-A', 11, null);
        insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount) values
            ('pp-X1', 'apd-A1', null, '2026-12-19 12:00', 1, 111111, 0),
            ('pp-X2', 'apd-A1', 84, '2026-12-19 12:00', 1, 222222, 0),
            ('pp-X3', 'apd-A3', 81, '2026-12-19 12:00', 1, 333333, 0),
            ('pp-X4', 'apd-A4', 81, '2026-12-19 12:30', 1, 4000, null);
    )sql"));
    ASSERT_EQ(billQuery(QStringLiteral("false")), kPrinted);
    const QStringList texts = printer->lastJob().texts();
    // 255,000 plus only the 4,000 of pp-X4, whose null discount takes nothing off.
    EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("TOTAL TAGIHAN")) + 1), QStringLiteral("259,000")) << show(texts);
    // contains() on the list matches whole texts, so the amounts are written as the bill prints
    // them, with thousands separators.
    for (const char *left : {"111,111", "222,222", "333,333", "Tanpa Jenis"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(left))) << left;
    // A visit without a doctor still bills its service.
    EXPECT_TRUE(texts.contains(QStringLiteral("4,000"))) << show(texts);
}
