/*
 * Prints five cost breakdowns for registrations built row by row and checks what ends up on the
 * pages: which lines and captions appear, how amounts are summed, rounded and spelled, and when a
 * signature picture is drawn. A test fills a Registration, asks for a print by selector and
 * searches the returned texts in their printed order, so a value is found by its distance from its
 * caption. The signature tests go through kasir and read the visible preview window instead.
 * Registration keys differ between the tests, and loops that vary the rows raise the key per case,
 * so one case's rows stay out of the next one's print.
 */
#include "breakdownfixture.h"

#include "core/savetofile.h"
#include "platform/report/report.h"
#include "printing/printwindow.h"
#include "testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

const QString kBpjs = QStringLiteral("xxx");
const QString kKelasDijamin = QStringLiteral("cetak-RincianBiaya-kelas-dijamin");
const QString kObat = QStringLiteral("cetak-RincianBiayaObatAlkes");
const QString kRincian = QStringLiteral("cetak-RincianBiaya");
const QString kKwitansiLayanan = QStringLiteral("cetak-RincianBiaya-Kwitansi-layanan");
// The zero-amounts test loops over this list because all five must agree there. The other tests
// name their selectors, since the breakdowns differ in rounding, hidden lines and modes.
const QStringList kAll = {kBpjs, kKelasDijamin, kObat, kRincian, kKwitansiLayanan};

// The value printed two places after a caption: "caption", ":", value (the patient block's rows).
QString rowValue(const QStringList &texts, const QString &caption)
{
    // The first match of the caption counts. The result is empty both when the caption is missing
    // and when the list ends before the value, so an expected empty string also passes when the
    // row is not on the page. For "No. SEP", ":", "-" the result is "-".
    const qsizetype i = texts.indexOf(caption);
    return i < 0 || i + 2 >= texts.size() ? QString() : texts.at(i + 2);
}

// A prescription line: the drug breakdown shows only lines with a prescriber.
QVariantMap prescription(QVariantMap values)
{
    // The map is a copy, so the caller's stays as it was. A prescriber or product kind given by
    // the caller would be replaced here.
    values.insert(QStringLiteral("penulisresep"), QStringLiteral("dr. Andi"));
    values.insert(QStringLiteral("jenisprodukmaster"), QStringLiteral("Jenis Barang Farmasi"));
    return values;
}

// Gives the first visible print window among the application's top-level widgets, or null. Qt
// promises no order for that list, so with two previews open the result could be either; tests
// close a preview before asking for the next one or keep the first pointer.
printing::PrintWindow *openPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<printing::PrintWindow *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// A picture object without an image counts as no picture, the same as a missing object. That lets
// a test tell a drawn signature from an empty frame of the same name.
bool hasPicture(report::Report &report, const QString &object)
{
    for (const report::Page &page : report.pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *p = std::get_if<report::PictureItem>(&item); p && p->objectName == object && !p->image.isNull())
                return true;
    return false;
}

} // namespace

// The deposit sums product 402611 over both visits: 500,000 + 12,345 + 1 = 512,346. Discounts of
// component 35 make the doctor's amount, 20,000 + 3,000 = 23,000, and components 25 and 21 the
// other one, 5,000 + 1,000 = 6,000. The three bills add 10,000 + 10,000 + 4,000 = 24,000, which
// makes 30,000 on the last two breakdowns.
TEST_F(BreakdownTest, depositAndDiscountsSplitByDoctorsFeeComponent)
{
    Registration reg(33003);
    // The second visit's key is kept so that a deposit and a service can hang on it. A sum over
    // the first visit alone would miss 12,345 of the deposit and 3,000 of the doctor's discounts.
    const QString otherVisit = reg.addVisit(301, QStringLiteral("2026-12-15 08:00"), std::nullopt);
    reg.addService(402611, 500000);
    reg.addService(402611, 12345, {}, false, otherVisit);
    // Two bills that happen to carry the same discount, and a third.
    const QString bill1 = reg.addBill(10000), bill2 = reg.addBill(10000), bill3 = reg.addBill(4000);
    const QString consult = reg.addService(1001, 150000, bill1);
    reg.addService(1003, 60000, bill1); // the bill reached twice through its services counts once
    reg.addDiscount(consult, 35, 20000);
    reg.addDiscount(consult, 25, 5000);
    const QString lab = reg.addService(1002, 125000, bill2, false, otherVisit);
    reg.addDiscount(lab, 35, 3000);
    reg.addDiscount(lab, 21, 1000);
    reg.addDiscount(lab, QVariant(), 7777); // no component: in neither amount
    reg.addService(1004, 350000, bill3);
    // A discount on the deposit itself is no service discount.
    const QString deposit = reg.addService(402611, 1);
    reg.addDiscount(deposit, 35, 99999);

    // The bill amounts are chosen to expose a wrong join: adding distinct amounts would give
    // 14,000, adding once per service 34,000, and only once per bill gives 24,000.
    struct Case { QString selector; const char *otherDiscounts; };
    const Case cases[] = {
        {kBpjs, "6,000.00"}, {kKelasDijamin, "6,000.00"}, {kObat, "6,000.00"},
        // The bills' discounts join the other components' on these two.
        {kRincian, "30,000.00"}, {kKwitansiLayanan, "30,000.00"},
    };
    for (const Case &c : cases) {
        // No billing lines: the amounts are printed all the same.
        const QStringList texts = printed(c.selector, reg.noregistrasi());
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Deposit")), "512,346.00") << c.selector.toStdString();
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Diskon Jasa Medis")), "23,000.00") << c.selector.toStdString();
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Diskon Lain")), c.otherDiscounts) << c.selector.toStdString();
    }
}

// The single line is a prescription so that the drug breakdown has a line to show too. With no
// deposit or discount row to sum, the captions must still carry 0.00 and not a blank.
TEST_F(BreakdownTest, noDepositAndNoDiscountsPrintZeros)
{
    Registration reg(33004);
    reg.addLine(prescription({}));
    for (const QString &selector : kAll) {
        const QStringList texts = printed(selector, reg.noregistrasi());
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Deposit")), "0.00") << selector.toStdString();
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Diskon Jasa Medis")), "0.00") << selector.toStdString();
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Diskon Lain")), "0.00") << selector.toStdString();
    }
}

// An insurance row alone does not bring the line: group 5 and a registration without a group hold
// a number that must stay off the page. Group 2 without an insurance row has no line either, while
// an insured group 4 with a null number shows the line with a dash.
TEST_F(BreakdownTest, theSepLineShowsForPatientGroupsTwoAndFourOnly)
{
    struct Case { std::optional<int> group; bool insured; QVariant nosep; QString shown; };
    const Case cases[] = {
        {2, true, QStringLiteral("0301R0011226V000123"), QStringLiteral("0301R0011226V000123")},
        {4, true, QVariant(), QStringLiteral("-")},
        {5, true, QStringLiteral("0301R0011226V000555"), QString()},
        {std::nullopt, true, QStringLiteral("0301R0011226V000666"), QString()},
        {2, false, QVariant(), QString()},
    };
    int key = 33100;
    for (const Case &c : cases) {
        Registration reg(++key, c.group);
        if (c.insured)
            reg.addInsurance(c.nosep);
        reg.addLine(prescription({}));
        for (const QString &selector : {kKelasDijamin, kObat, kRincian, kKwitansiLayanan}) {
            const QStringList texts = printed(selector, reg.noregistrasi());
            EXPECT_EQ(rowValue(texts, QStringLiteral("No. SEP")), c.shown) << selector.toStdString() << " case " << key;
            // An empty row value does not prove that the number stayed off the page, so where the
            // case has a number the whole print is searched for it.
            if (c.shown.isEmpty() && !c.nosep.isNull()) {
                EXPECT_FALSE(printedText(texts, c.nosep.toString())) << selector.toStdString();
            }
        }
        // The BPJS breakdown has no SEP line.
        EXPECT_FALSE(printedText(printed(kBpjs, reg.noregistrasi()), QStringLiteral("No. SEP")));
    }
}

// The mode word must match exactly: lower case, one letter too few and an empty text all leave the
// normal print with a deposit of 500,000.00 and 77,000.00 to pay. Under the exact word the deposit
// row still exists in the database, yet 0.00 is printed and the payment caption is gone.
TEST_F(BreakdownTest, allTotalsModeHidesThePaymentSectionAndZeroesTheDeposit)
{
    Registration reg(33005);
    reg.addService(402611, 500000);
    reg.addLine(prescription({{QStringLiteral("totalharusdibayar"), 77000}}));
    struct Case { QString mode; bool allTotals; };
    const Case cases[] = {{QStringLiteral("TOTALTOTALTOTAL"), true}, {QStringLiteral("totaltotaltotal"), false},
                          {QStringLiteral("TOTALTOTALTOTA"), false}, {QString(), false}};
    for (const QString &selector : {kObat, kRincian, kKwitansiLayanan}) {
        for (const Case &c : cases) {
            const QStringList texts = printed(selector, reg.noregistrasi(), c.mode);
            const std::string what = selector.toStdString() + " " + c.mode.toStdString();
            EXPECT_EQ(valueAfter(texts, QStringLiteral("Deposit")), c.allTotals ? "0.00" : "500,000.00") << what;
            EXPECT_EQ(printedText(texts, QStringLiteral("Harus Dibayar")), !c.allTotals) << what;
            if (!c.allTotals) {
                EXPECT_EQ(valueAfter(texts, QStringLiteral("Harus Dibayar")), "77,000.00") << what;
            }
        }
    }
    // The other breakdowns have no such mode.
    for (const QString &selector : {kBpjs, kKelasDijamin}) {
        const QStringList texts = printed(selector, reg.noregistrasi(), QStringLiteral("TOTALTOTALTOTAL"));
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Deposit")), "500,000.00") << selector.toStdString();
        EXPECT_TRUE(printedText(texts, QStringLiteral("Harus Dibayar"))) << selector.toStdString();
    }
}

// Halves go to the even neighbour, so 1234.5 is spelled as 1234 and 1235.5 as 1236. The two blanks
// before RUPIAH belong to the expected text. 1e15 has sixteen digits, one more than the speller
// takes, and prints the limit between the marks without a message box.
TEST_F(BreakdownTest, totalsInWordsRoundHalvesToEvenAndKeepTheirMarks)
{
    struct Case { double total; QString words; bool box; };
    const Case cases[] = {
        {1234.5, QStringLiteral("# SERIBU DUA RATUS TIGA PULUH EMPAT  RUPIAH #"), false},
        {1235.5, QStringLiteral("# SERIBU DUA RATUS TIGA PULUH ENAM  RUPIAH #"), false},
        {1234.4, QStringLiteral("# SERIBU DUA RATUS TIGA PULUH EMPAT  RUPIAH #"), false},
        {0, QStringLiteral("# NOL  RUPIAH #"), false},
        // The speller takes no sign: the words are empty and the desk is told once per print.
        {-5000, QStringLiteral("#  #"), true},
        {1e15, QStringLiteral("# (maksimal 15 digit) #"), false},
    };
    int key = 33200;
    for (const Case &c : cases) {
        Registration reg(++key);
        // Two lines, so a per-line message would show twice.
        reg.addLine({{QStringLiteral("total"), c.total / 2}});
        // Both lines carry half of the total, so the words must come from the sum and not from one
        // line: 617.25 + 617.25 = 1234.5. Halving a double and adding it back is exact, so the
        // halves to be rounded stay true halves.
        reg.addLine({{QStringLiteral("total"), c.total / 2}, {QStringLiteral("namaproduk"), QStringLiteral("Nebulizer")}});
        for (const QString &selector : {kBpjs, kRincian, kKwitansiLayanan}) {
            // Clearing before the print makes the count that of one selector. Otherwise the boxes
            // of the -5000 case would add up over the three breakdowns.
            boxes.clear();
            const QStringList texts = printed(selector, reg.noregistrasi());
            EXPECT_EQ(rowValue(texts, QStringLiteral("Terbilang")), c.words) << selector.toStdString() << " " << c.total;
            EXPECT_EQ(boxes.size(), c.box ? 1 : 0) << selector.toStdString() << " " << c.total;
        }
    }
}

// Three fields follow three rules here. The total is rounded to a whole number with halves to
// even, yet printed with two decimals: 1235.5 gives 1,236.00. The amount to pay keeps its fraction
// but is raised to zero when negative: -500 gives 0.00. The words spell total_kelasasal, 12.5 in
// all three cases, with its fraction, and do not follow the total.
TEST_F(BreakdownTest, theGuaranteedClassRoundsItsTotalShowsNoNegativeToPayAndSpellsTheFraction)
{
    struct Case { double total; double toPay; const char *totalText; const char *toPayText; QString words; };
    const Case cases[] = {
        {1234.5, -500, "1,234.00", "0.00", QStringLiteral("# DUA BELAS  KOMA LIMA  RUPIAH #")},
        {1235.5, 0, "1,236.00", "0.00", QStringLiteral("# DUA BELAS  KOMA LIMA  RUPIAH #")},
        {99.25, 1500.5, "99.00", "1,500.50", QStringLiteral("# DUA BELAS  KOMA LIMA  RUPIAH #")},
    };
    int key = 33300;
    for (const Case &c : cases) {
        Registration reg(++key);
        reg.addLine({{QStringLiteral("total"), c.total}, {QStringLiteral("total_kelasasal"), 12.5},
                     {QStringLiteral("totalprekanan"), 5}, {QStringLiteral("totalharusdibayar"), c.toPay}});
        const QStringList texts = printed(kKelasDijamin, reg.noregistrasi());
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Total Biaya")), c.totalText) << c.total;
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Harus Dibayar")), c.toPayText) << c.toPay;
        // The 5.00 comes from totalprekanan. The next two captions have no amount in the line and
        // must show zero.
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Ditanggung Penjamin")), "5.00");
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Biaya Tambahan")), "0.00");
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Pembulatan")), "0.00");
        EXPECT_EQ(rowValue(texts, QStringLiteral("Terbilang")), c.words);
    }
}

// The captions are those of the guaranteed class, but the rules differ: the total keeps its half
// as 1,234.50 and a negative amount to pay stays -20.00. A change to one breakdown's formatting
// must not be carried over to the other.
TEST_F(BreakdownTest, theServiceBreakdownsFormatTheirTotalAndFourAmounts)
{
    Registration reg(33006);
    reg.addLine({{QStringLiteral("total"), 1234.5}, {QStringLiteral("totalprekanan"), 5},
                 {QStringLiteral("totalharusdibayar"), -20}, {QStringLiteral("totaldibayar"), 300}});
    for (const QString &selector : {kRincian, kKwitansiLayanan}) {
        const QStringList texts = printed(selector, reg.noregistrasi());
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Total Biaya")), "1,234.50") << selector.toStdString();
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Ditanggung Penjamin")), "5.00");
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Biaya Tambahan")), "0.00");
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Harus Dibayar")), "-20.00");
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Pembulatan")), "0.00");
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Sudah Dibayar")), "300.00");
    }
}

// The two fee names are held back by exact match, and kBpjs prints even those. Another letter case
// or a trailing blank makes a different name, which prints everywhere. A line without a service
// time is left out of all four.
TEST_F(BreakdownTest, whichLinesEachBreakdownShows)
{
    Registration reg(33007);
    reg.addLine({{QStringLiteral("namaproduk"), QStringLiteral("Biaya Administrasi")}});
    reg.addLine({{QStringLiteral("namaproduk"), QStringLiteral("Biaya Materai")}});
    reg.addLine(prescription({{QStringLiteral("namaproduk"), QStringLiteral("biaya administrasi")}}));
    reg.addLine(prescription({{QStringLiteral("namaproduk"), QStringLiteral("Biaya Materai ")}}));
    reg.addLine({{QStringLiteral("namaproduk"), QStringLiteral("Tanpa Tanggal")}, {QStringLiteral("tglpelayanan"), QVariant()}});
    struct Case { QString selector; bool administration; };
    const Case cases[] = {{kBpjs, true}, {kKelasDijamin, false}, {kRincian, false}, {kKwitansiLayanan, false}};
    for (const Case &c : cases) {
        const QStringList texts = printed(c.selector, reg.noregistrasi());
        EXPECT_EQ(printedText(texts, QStringLiteral("Biaya Administrasi")), c.administration) << c.selector.toStdString();
        // For kRincian this text must be absent while the one with a trailing blank is present, so
        // both checks can hold only if printed texts are compared whole and not by part.
        EXPECT_EQ(printedText(texts, QStringLiteral("Biaya Materai")), c.administration) << c.selector.toStdString();
        EXPECT_TRUE(printedText(texts, QStringLiteral("biaya administrasi"))) << c.selector.toStdString();
        EXPECT_TRUE(printedText(texts, QStringLiteral("Biaya Materai "))) << c.selector.toStdString();
        EXPECT_FALSE(printedText(texts, QStringLiteral("Tanpa Tanggal"))) << c.selector.toStdString();
    }
}

// Covers what the drug breakdown does to its lines: it merges equal ones, drops those without a
// prescriber, cuts the name and the room, and lowers the charge of chronic prescriptions.
TEST_F(BreakdownTest, theDrugBreakdownMergesPrescriptionLinesAndChargesChronicOnesSevenThirtieths)
{
    Registration reg(33008);
    // The chronic flag sits on the service and not on the billing line. This line and the next
    // have the same quantity, price and total, so the flag alone explains 7,000.00 against
    // 30,000.00.
    const QString chronic = reg.addService(1005, 1000, {}, true);
    const QString plain = reg.addService(1005, 1000);
    const QString merged = reg.addService(1005, 2500);
    reg.addLine(prescription({{QStringLiteral("norec_pp"), chronic}, {QStringLiteral("namaproduk"), QStringLiteral("R/1 Metformin 500")},
                              {QStringLiteral("jumlah"), 30}, {QStringLiteral("hargajual"), 1000}, {QStringLiteral("total"), 30000}}));
    reg.addLine(prescription({{QStringLiteral("norec_pp"), plain}, {QStringLiteral("namaproduk"), QStringLiteral("R/2 Amlodipin 10")},
                              {QStringLiteral("jumlah"), 30}, {QStringLiteral("hargajual"), 1000}, {QStringLiteral("total"), 30000},
                              {QStringLiteral("ruangantindakan"), QStringLiteral("Depo Farmasi Rawat Inap")}}));
    for (int i = 0; i < 2; ++i)
        reg.addLine(prescription({{QStringLiteral("norec_pp"), merged}, {QStringLiteral("namaproduk"), QStringLiteral("R/3 Salep")},
                                  {QStringLiteral("jumlah"), 2}, {QStringLiteral("hargajual"), 2500}, {QStringLiteral("total"), 5000}}));
    // A name of four characters has nothing from the fifth on: the line prints without a name.
    const QString shortName = reg.addService(1005, 4321);
    reg.addLine(prescription({{QStringLiteral("norec_pp"), shortName}, {QStringLiteral("namaproduk"), QStringLiteral("R/10")},
                              {QStringLiteral("hargajual"), 4321}, {QStringLiteral("total"), 4321}}));
    reg.addLine({{QStringLiteral("namaproduk"), QStringLiteral("Obat Tanpa Resep")}});

    const QStringList texts = printed(kObat, reg.noregistrasi(), QString(), QStringLiteral("dewi lestari"));
    // The first four characters of a product name are dropped, so "R/1 Metformin 500" prints from
    // the M on.
    const qsizetype metformin = texts.indexOf(QStringLiteral("Metformin 500"));
    // A position of -1 would make mid read from the start of the list, and the check after it
    // would look at texts that have nothing to do with this line.
    ASSERT_GE(metformin, 0);
    // The search stays within six texts from the name on, so an equal amount in the totals further
    // down does not satisfy it.
    EXPECT_TRUE(texts.mid(metformin, 6).contains(QStringLiteral("7,000.00")));   // 30 x 7 / 30 x 1000
    const qsizetype amlodipin = texts.indexOf(QStringLiteral("Amlodipin 10"));
    ASSERT_GE(amlodipin, 0);
    EXPECT_TRUE(texts.mid(amlodipin, 6).contains(QStringLiteral("30,000.00")));
    EXPECT_TRUE(texts.mid(amlodipin, 6).contains(QStringLiteral("Depo Farma")));  // the room cut to ten
    const qsizetype salep = texts.indexOf(QStringLiteral("Salep"));
    ASSERT_GE(salep, 0);
    // Unmerged, the name would stand twice with 5,000.00 beside it. Merged, it stands once with
    // 5,000 + 5,000 = 10,000.00 and a quantity of 2 + 2 = 4.
    EXPECT_EQ(texts.mid(salep, 6).filter(QStringLiteral("10,000.00")).size(), 1); // two lines, one merged
    EXPECT_TRUE(texts.mid(salep, 6).contains(QStringLiteral("4")));
    EXPECT_EQ(texts.count(QStringLiteral("Salep")), 1);
    EXPECT_FALSE(printedText(texts, QStringLiteral("Obat Tanpa Resep")));
    EXPECT_FALSE(printedText(texts, QStringLiteral("R/10")));
    // No other line here has this amount, so finding it shows that the nameless line was printed
    // and not dropped.
    EXPECT_TRUE(printedText(texts, QStringLiteral("4,321.00")));
    EXPECT_FALSE(printedText(texts, QStringLiteral("dr. Andi")));               // the prescriber prints as "-"
    EXPECT_EQ(valueAfter(texts, QStringLiteral("Petugas")), "tallyhost");      // the connection's database user
    EXPECT_TRUE(printedText(texts, QStringLiteral("DEWI LESTARI")));
}

// The chronic charge does not hang on the line being a prescription, as this one has no
// prescriber. The printed total is 30 x 7 / 30 x 1000 = 7,000.00, although the line itself says
// 30,000.
TEST_F(BreakdownTest, chronicChargesOnTheServiceBreakdownsAndMissingValuesShowADash)
{
    Registration reg(33009);
    const QString chronic = reg.addService(1005, 1000, {}, true);
    reg.addLine({{QStringLiteral("norec_pp"), chronic}, {QStringLiteral("namaproduk"), QStringLiteral("R/1 Metformin 500")},
                 {QStringLiteral("jumlah"), 30}, {QStringLiteral("hargajual"), 1000}, {QStringLiteral("total"), 30000}});
    for (const QString &selector : {kRincian, kKwitansiLayanan}) {
        const QStringList texts = printed(selector, reg.noregistrasi());
        EXPECT_EQ(valueAfter(texts, QStringLiteral("Total Biaya")), "7,000.00") << selector.toStdString();
    }
    // The rows added above give no value for these three captions, and a dash must stand there
    // instead of an empty cell.
    for (const QString &selector : {kBpjs, kKelasDijamin, kKwitansiLayanan}) {
        const QStringList texts = printed(selector, reg.noregistrasi());
        for (const QString &caption : {QStringLiteral("Tgl. Pulang"), QStringLiteral("Penjamin"), QStringLiteral("Kamar")})
            EXPECT_EQ(rowValue(texts, caption), "-") << selector.toStdString() << " " << caption.toStdString();
    }
}

// The visit to room 301 is the latest of all but must not win; the one of 16 December to room 201
// decides. When that visit has no bed room, a dash is printed and nothing is taken over from
// another visit.
TEST_F(BreakdownTest, theCashiersBreakdownShowsTheBedRoomOfTheLatestAdmissionToTheLastRoom)
{
    struct Case { std::optional<int> laterBedRoom; QString shown; };
    const Case cases[] = {{2, QStringLiteral("Melati 2")}, {std::nullopt, QStringLiteral("-")}};
    int key = 33400;
    for (const Case &c : cases) {
        Registration reg(++key);
        reg.addVisit(201, QStringLiteral("2026-12-16 09:00"), c.laterBedRoom);
        reg.addVisit(301, QStringLiteral("2026-12-17 09:00"), 1); // another room
        reg.addLine({{QStringLiteral("namakamar"), QStringLiteral("Kamar Di Baris")}});
        EXPECT_EQ(rowValue(printed(kRincian, reg.noregistrasi()), QStringLiteral("Kamar")), c.shown);
        // This breakdown takes the room from the billing line's namakamar, so the visits have no
        // effect on it.
        EXPECT_EQ(rowValue(printed(kKwitansiLayanan, reg.noregistrasi()), QStringLiteral("Kamar")), "Kamar Di Baris");
    }
}

TEST_F(BreakdownTest, aRegistrationWithoutAVisitToItsLastRoomPrintsNoCostBreakdown)
{
    Registration reg(33010);
    // Moving the registration's visit to room 301 leaves the last room without one. The billing
    // line is still there, so an empty bill cannot be the reason that nothing prints.
    TestDatabase::instance().exec(QStringLiteral("update antrianpasiendiperiksa_t set objectruanganfk = 301 where noregistrasifk = '33010'"));
    reg.addLine({});
    // Jobs of earlier prints would make the check below fail, so the printer starts empty.
    printer.clear();
    const QByteArray reply = kasir(QStringLiteral("cetak-RincianBiaya=1&a=%1&b=&c=&d=Dewi Lestari&e=false").arg(reg.noregistrasi()));
    // The reply is compared up to the Error key alone, which leaves the wording of the message
    // free. It starts with the three bytes of a UTF-8 byte order mark, then the JSON.
    EXPECT_TRUE(reply.startsWith("\xEF\xBB\xBF{\"Status\":\"Cetak Rincian Biaya\",\"Error\":")) << reply.constData();
    EXPECT_FALSE(printer.hasJobs());
    EXPECT_EQ(openPreview(), nullptr);
}

// The picture is looked for both on the laid-out page and as a file. A cashier without one must
// leave neither, which right after Sri O'Neil also shows that the previous cashier's file is gone.
// The name prints in capitals in all cases, even when no such cashier is found. The apostrophe has
// to survive the lookup as well as the print.
TEST_F(BreakdownTest, theCashiersSignatureIsPrintedWhenTheCashierHasOne)
{
    Registration reg(33011);
    reg.addLine({});
    struct Case { QString cashier; bool picture; QString printedName; };
    const Case cases[] = {
        {QStringLiteral("Dewi Lestari"), true, QStringLiteral("DEWI LESTARI")},
        {QStringLiteral("Sri O'Neil"), true, QStringLiteral("SRI O'NEIL")},
        {QStringLiteral("Rudi Hartono"), false, QStringLiteral("RUDI HARTONO")}, // a null picture
        {QStringLiteral("Tidak Terdaftar"), false, QStringLiteral("TIDAK TERDAFTAR")},
        {QStringLiteral("Tono Nonaktif"), false, QStringLiteral("TONO NONAKTIF")},       // not enabled
        {QStringLiteral("Lina Profil Lain"), false, QStringLiteral("LINA PROFIL LAIN")}, // another profile
    };
    for (const QString &selector : {kRincian, kKwitansiLayanan}) {
        for (const Case &c : cases) {
            kasir(selector + QStringLiteral("=1&a=%1&b=&c=&d=%2&e=preview").arg(reg.noregistrasi(), c.cashier));
            printing::PrintWindow *window = openPreview();
            ASSERT_NE(window, nullptr);
            report::Report &report = *window->reports().value(0);
            EXPECT_EQ(hasPicture(report, QStringLiteral("picKasir")), c.picture) << c.cashier.toStdString();
            EXPECT_EQ(QFileInfo::exists(cashierPicture()), c.picture) << c.cashier.toStdString();
            EXPECT_TRUE(report.pages().allTexts().contains(c.printedName)) << c.cashier.toStdString();
            // openPreview returns whichever preview is visible, so this one has to be closed
            // before the next case asks. Otherwise that case could read this cashier's report.
            window->close();
            QApplication::processEvents();
        }
    }
}

TEST_F(BreakdownTest, anOpenPreviewKeepsItsSignatureAfterALaterPrintClearsTheFolder)
{
    Registration reg(33012);
    reg.addLine({});
    kasir(QStringLiteral("cetak-RincianBiaya=1&a=%1&b=&c=&d=Dewi Lestari&e=preview").arg(reg.noregistrasi()));
    printing::PrintWindow *first = openPreview();
    ASSERT_NE(first, nullptr);
    // Rudi Hartono has no picture, so this print leaves no new file behind, and the missing file
    // below shows that the old one was deleted.
    printed(kKwitansiLayanan, reg.noregistrasi(), QString(), QStringLiteral("Rudi Hartono"));
    EXPECT_FALSE(QFileInfo::exists(cashierPicture())); // the later print deleted the folder
    report::Report &report = *first->reports().value(0);
    // Laying out again rebuilds the pages while the file is gone. The signature can still be there
    // only if the open report holds the image itself.
    ASSERT_TRUE(report.relayout());
    EXPECT_TRUE(hasPicture(report, QStringLiteral("picKasir")));
}
