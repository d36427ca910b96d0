// The pharmacy counter over HTTP, as the counter's web page asks: the dispatcher's rules, the receipt
// of a prescription or a sale, the chronic receipt, the older receipt and the return receipt, against
// the demo hospital's counter rows (tests/fixtures/demo/48-pharmacy-counter.sql).
#include "databaseclock.h"
#include "documenttest.h"
#include "httpget.h"
#include "printdays.h"

#include "core/dedezeve.h"
#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "pharmacy/formfarmasi.h"
#include "pharmacy_counter/frmfarmasiapotik.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>
#include <gmock/gmock.h>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::test {

namespace {

using ::testing::AnyOfArray;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::StartsWith;

// The requests of one dispatcher over HTTP: the counter's own, or the pharmacy's for the counter's reports.
class CounterTest : public DocumentTest {
protected:
    explicit CounterTest(const doc::Module &module = pharmacy_counter::frmFarmasiApotik::module()) : DocumentTest(module) {}

    void SetUp() override
    {
        DocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        ServerSettings settings;
        settings.port = 0;
        settings.vdir = env.folder();
        m_server = std::make_unique<Dedezeve>(settings);
        router.attach(*m_server);
        m_server->StartListening();
        m_port = m_server->listeningPort();
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override
    {
        closeAll();
        DocumentTest::TearDown();
    }

    // The reply to a GET of the module's path with the query, without its byte-order mark.
    std::string apotik(const QString &query)
    {
        const QByteArray path = module.options().dispatcher.path.toUtf8().replace('\\', '/');
        const QByteArray target = path + "?" + QUrl::toPercentEncoding(query, "=&,/-_.~");
        const QByteArray body = httpGetBody(m_port, target);
        settle();
        return (body.startsWith(kReplyMark) ? body.mid(kReplyMark.size()) : body).toStdString();
    }
    static std::string reply(const char *status, const char *by = nullptr)
    {
        return std::string(R"({"Status":")") + status + (by ? std::string(R"(","by":")") + by : std::string()) + R"("})";
    }
    static ::testing::Matcher<std::string> failed(const char *status, const char *by)
    {
        return StartsWith(std::string(R"({"Status":")") + status + R"(","by":")" + by + R"(","Error":")");
    }

    printing::RecordingPrinter &printer() const { return env.printer(); }
    int jobs() const { return int(printer().jobs().size()); }
    // The texts of the last receipt printed, every page.
    QStringList receipt() const { return printedTexts(); }

    // The rows a query gives on the shared connection.
    static RowSet rows(const QString &sql, const QVariantList &values = {})
    {
        Koneksi::ConnectionScope connection;
        return Koneksi::ReadRs(sql, values);
    }

    // The numbers a report lists and those it leaves out.
    static void expectListed(const QStringList &texts, const QStringList &listed, const QStringList &absent)
    {
        for (const QString &number : listed)
            EXPECT_THAT(texts, Contains(number));
        for (const QString &number : absent)
            EXPECT_THAT(texts, Not(Contains(number)));
    }

    // The amount in words the receipt prints (over as many lines as it wraps to), its blanks made single.
    QString words() const
    {
        const QStringList texts = receipt();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (!texts.at(i).startsWith(QStringLiteral("# ")))
                continue;
            QString words = texts.at(i);
            while (!words.trimmed().endsWith(u'#') && ++i < texts.size())
                words += u' ' + texts.at(i);
            return words.simplified();
        }
        return {};
    }

private:
    std::unique_ptr<Dedezeve> m_server;
    quint16 m_port = 0;
};

// ---- The dispatcher ---------------------------------------------------------------------------

TEST_F(CounterTest, theConnectionCheckAndUnknownSelectorsAnswerWithoutBy)
{
    EXPECT_EQ(apotik("cek-konek"), reply("Ok!!"));
    EXPECT_EQ(apotik("cek-konek=1&x=2"), reply("Ok!!"));
    EXPECT_EQ(apotik("Cek-Konek"), reply("Error"));
    EXPECT_EQ(apotik("cek-konek "), reply("Error"));
    EXPECT_EQ(apotik("cetak-strukresep-OK=&a=18-sr-1&b=false&c=x"), reply("Error"));
    EXPECT_EQ(apotik(""), "");
    EXPECT_FALSE(printer().hasJobs());
}

TEST_F(CounterTest, everyPrintingRowAnswersItsStatusAndByAndPrintsOnTheReceiptPrinter)
{
    const struct {
        const char *query;
        const char *by;
    } rows[] = {
        {"cetak-strukresep=&a=18-sr-1&b=false&c=Dimas", "vtk@lumen"},
        {"cetak-strukresep_old=&a=18-sr-1&b=false&c=Dimas", "vtk@lumen"},
        {"cetak-struk-retur=&a=18-ret-1&b=false&c=Dimas", "mo@lumen"},
        {"cetak-strukresep-ok=&a=18-sr-1&b=false&c=Dimas", "vtk@lumen"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.query);
        printer().clear();
        EXPECT_EQ(apotik(QString::fromUtf8(row.query)), reply("Sedang Dicetak!!", row.by));
        ASSERT_EQ(jobs(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("CetakResep")));
        EXPECT_THAT(receipt(), Contains(QStringLiteral("Dimas")));
    }
}

TEST_F(CounterTest, aMissingValueSkipsThePrintAndAFifthPairIsNeverRead)
{
    // Two pairs: no view and no operator, so nothing prints; the reply is the row's, telling why.
    EXPECT_THAT(apotik("cetak-strukresep=x&norec=abc"), failed("Sedang Dicetak!!", "vtk@lumen"));
    // A first pair without "=" has no p0: the receipts that pass it do not print, the others do.
    EXPECT_THAT(apotik("cetak-strukresep&a=18-sr-1&b=false&c=Dimas"), failed("Sedang Dicetak!!", "vtk@lumen"));
    EXPECT_THAT(apotik("cetak-strukresep-ok&a=18-sr-1&b=false&c=Dimas"), failed("Sedang Dicetak!!", "vtk@lumen"));
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_EQ(apotik("cetak-struk-retur&a=18-ret-1&b=false&c=Dimas"), reply("Sedang Dicetak!!", "mo@lumen"));
    EXPECT_EQ(jobs(), 1);
    // A value is cut at its second "=": "b=false=x" reads "false" and prints directly.
    printer().clear();
    apotik("cetak-struk-retur=&a=18-ret-1&b=false=x&c=Dimas");
    EXPECT_EQ(jobs(), 1);
    // Only four pairs are read: the operator's name in a fifth pair never reaches the receipt.
    printer().clear();
    apotik("cetak-struk-retur=&a=18-ret-1&b=false&c=Sinta&d=Rahasia");
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), Contains(QStringLiteral("Sinta")));
    EXPECT_THAT(receipt(), Not(Contains(QStringLiteral("Rahasia"))));
}

TEST_F(CounterTest, theLabelsAreTheSharedDrugLabelsOneJobPerLineAndCopy)
{
    // The first of Budi's three lines, as the label printer receives it: 15 lines ended CR LF.
    const QByteArray amlodipin = "^XA\r\n^CI28\r\n^FO20,20^IME:TVMQ.GRF^FS\r\n^FO5,80^GB550,1,1^FS\r\n^CFA,20\r\n"
                                 "^FO10,90^FDNo Resep :RSP/2403/18001 Tgl Resep :20-APR-2024^FS\r\n^CFA,21\r\n"
                                 "^FO70,120^FB400,3,0,C,0^FDBUDI HARTONO/15-FEB-2000^FS\r\n^CFA,23\r\n"
                                 "^FO70,160^FB400,3,0,C,0^FD/^FS\r\n^CFA,20\r\n"
                                 "^FO10,230^FB250,3,0,C,0^FDAMLODIPIN 10 MG^FS\r\n^CFA,21\r\n"
                                 "^FO290,230^FB250,3,0,C,0^FD^FS\r\n^XZ\r\n";
    const struct {
        const char *copies;
        int each;
    } cases[] = {{"2", 2}, {"2.5", 2}, {"3.5", 4}, {"2abc", 2}, {"abc", 0}, {"0", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        printer().clear();
        EXPECT_EQ(apotik(QStringLiteral("cetak-label-etiket=x&norec=18-sr-1&copies=%1").arg(QLatin1String(c.copies))),
                  reply("Sedang Dicetak!!", "mo@lumen"));
        const QList<printing::RecordedJob> sent = printer().jobs();
        ASSERT_EQ(sent.size(), 3 * c.each);
        if (c.each == 0)
            continue;
        EXPECT_TRUE(sent.first().raw);
        EXPECT_EQ(sent.first().printerName, printerOf(QStringLiteral("CetakLabelEtiket")));
        // All copies of a line before the next line.
        for (int i = 0; i < c.each; ++i)
            EXPECT_EQ(sent.at(i).bytes, amlodipin);
        EXPECT_NE(sent.at(c.each).bytes, amlodipin);
        EXPECT_TRUE(sent.at(c.each).bytes.contains("OMEPRAZOL 20 MG"));
        EXPECT_TRUE(sent.last().bytes.contains("METFORMIN 500 MG"));
    }
}

// ---- The counter receipt ----------------------------------------------------------------------

TEST_F(CounterTest, aPrescriptionReceiptListsEachLineOnceWithItsTotalInWords)
{
    apotik("cetak-strukresep=&a=18-sr-1&b=false&c=Dimas Pratama");
    ASSERT_EQ(jobs(), 1);
    const QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("No. Resep : RSP/2403/18001"), QStringLiteral("20-04-2024"),
                                     QStringLiteral("2403200018"), QStringLiteral("00180201"),
                                     QStringLiteral("BUDI HARTONO ( L )"), QStringLiteral("(24 Thn 2 Bln 5 Hr)"),
                                     QStringLiteral("Poli Penyakit Dalam"), QStringLiteral("BPJS"),
                                     QStringLiteral("dr. Rina Kusuma, Sp.PD"), QStringLiteral("Dimas Pratama")}));
    // Three lines, each once though the patient has two addresses: 10 x 1,500; 14 x (2,000 - 250) + 500;
    // 30 x 1,000. The discount is 14 x 250.
    EXPECT_EQ(texts.count(QStringLiteral("Amlodipin 10 mg / Tablet")), 1);
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("15,000"), QStringLiteral("25,000"), QStringLiteral("30,000"),
                                     QStringLiteral("70,000"), QStringLiteral("3,500")}));
    EXPECT_EQ(words(), QStringLiteral("# TUJUH PULUH RIBU RUPIAH #"));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("/23"))));
    // The receipt's own rows: one per line, whatever the addresses.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from alamat_m where nocmfk = 180201")).at(0, 0).toInt(), 2);
}

TEST_F(CounterTest, aSaleReceiptIsKeyedNonLayananAndOnlySoSpelt)
{
    apotik("cetak-strukresep=&a=NonLayanan18-sp-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    QStringList texts = receipt();
    // The buyer, "Umum/Pribadi" and "-" for the registration; a line without a discount keeps its
    // amount: 2 x 18,500 and 10 x (2,000 - 100) + 500.
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("No. Resep : OB/2403/18001"), QStringLiteral("Sri Mulyani"),
                                     QStringLiteral("Umum/Pribadi"), QStringLiteral("21-04-2024"),
                                     QStringLiteral("37,000"), QStringLiteral("19,500"), QStringLiteral("56,500")}));
    EXPECT_EQ(words(), QStringLiteral("# LIMA PULUH ENAM RIBU LIMA RATUS RUPIAH #"));
    // "-" for the registration number, for the buyer's record number "-" and for the empty age.
    EXPECT_EQ(texts.count(QStringLiteral("-")), 3);
    // Every "NonLayanan" goes, wherever it stands.
    printer().clear();
    apotik("cetak-strukresep=&a=NonLayanan18-spNonLayanan-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), Contains(QStringLiteral("56,500")));
    // In lower case the word is no mark: the key is looked up as a prescription and finds none.
    printer().clear();
    apotik("cetak-strukresep=&a=nonlayanan18-sp-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    texts = receipt();
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Sri Mulyani"))));
    EXPECT_EQ(words(), QStringLiteral("# NOL RUPIAH #"));
}

TEST_F(CounterTest, theChronicReceiptChargesSevenThirtiethsAndMarksItself)
{
    apotik("cetak-strukresep-ok=&a=18-sr-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    QStringList texts = receipt();
    // Only the chronic line: 30 prescribed, charged for 7 at 1,000.
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("/23"), QStringLiteral("Metformin 500 mg / Tablet"),
                                     QStringLiteral("7"), QStringLiteral("7,000")}));
    EXPECT_EQ(words(), QStringLiteral("# TUJUH RIBU RUPIAH #"));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Amlodipin 10 mg / Tablet"))));
    // A prescription without chronic lines: an empty receipt that still shows the mark.
    printer().clear();
    apotik("cetak-strukresep-ok=&a=18-sr-2&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    texts = receipt();
    EXPECT_THAT(texts, Contains(QStringLiteral("/23")));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Paracetamol Sirup 120 mg / Botol"))));
}

// A prescription of the test's own on Budi's visit, a year after the demo's: 8 of 10 prescribed tablets
// dispensed at 1,500, and a chronic line of 10 tablets (9 dispensed) at 1,000, charged on the chronic
// receipt for 7/30 of the 10: 2,333.333...
class DispensedTest : public CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        if (HasFatalFailure())
            return;
        TestDatabase::instance().exec(uR"sql(
            insert into strukresep_t (norec, noresep, tglresep, ruanganfk, pasienfk, penulisresepfk) values
                ('18-sr-t1', 'RSP/2503/18091', '2025-04-20 09:40', 180001, '18-apd-1', 180041);
            insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual,
                                           hargadiscount, jasa, strukresepfk, strukfk, rke, iskronis, jeniskemasanfk,
                                           satuanviewfk, qtydetailresep) values
                ('18-pp-t1', '18-apd-1', 180102, '2025-04-20 09:45', 8, 1500, 1500, null, null, '18-sr-t1', null, 1, false,
                 180061, 180051, 10),
                ('18-pp-t2', '18-apd-1', 180101, '2025-04-20 09:45', 9, 1000, 1000, null, null, '18-sr-t1', null, 2, true,
                 180061, 180051, 10))sql"_s);
    }
    void TearDown() override
    {
        TestDatabase::instance().exec(u"delete from pelayananpasien_t where strukresepfk = '18-sr-t1'; "
                                      "delete from strukresep_t where norec = '18-sr-t1'"_s);
        CounterTest::TearDown();
    }
};

TEST_F(DispensedTest, theReceiptShowsTheQuantityDispensedBesideItsAmount)
{
    apotik("cetak-strukresep=&a=18-sr-t1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    const QStringList texts = receipt();
    const qsizetype line = texts.indexOf(QStringLiteral("Amlodipin 10 mg / Tablet"));
    ASSERT_GE(line, 0) << texts.join(u'|').toStdString();
    // The line's quantity and amount follow its name: 8 dispensed, 8 x 1,500.
    EXPECT_EQ(texts.mid(line + 1, 3), (QStringList{QStringLiteral("8"), QStringLiteral("Non Racikan"), QStringLiteral("12,000")}))
        << texts.join(u'|').toStdString();
    // The other line too shows what was dispensed, never the 10 prescribed.
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("9"), QStringLiteral("9,000"), QStringLiteral("21,000")}));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("10"))));
}

TEST_F(DispensedTest, theChronicReceiptSpellsSevenThirtiethsRoundedToCents)
{
    apotik("cetak-strukresep-ok=&a=18-sr-t1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    const QStringList texts = receipt();
    // The chronic receipt keeps its own quantity, 7/30 of the prescribed 10.
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("Metformin 500 mg / Tablet"), QStringLiteral("2.33"),
                                     QStringLiteral("2,333.33")}));
    EXPECT_EQ(words(), QStringLiteral("# DUA RIBU TIGA RATUS TIGA PULUH TIGA KOMA TIGA PULUH TIGA RUPIAH #"));
}

TEST_F(CounterTest, onlyFalseInLowerCasePrintsDirectlyAndTheGuardedCetakNeedsAPrinter)
{
    for (const char *view : {"False", "FALSE", "true", ""}) {
        SCOPED_TRACE(view);
        apotik(QStringLiteral("cetak-strukresep=&a=18-sr-1&b=%1&c=Dimas").arg(QLatin1String(view)));
        EXPECT_FALSE(printer().hasJobs());
    }
    const QList<printing::PrintWindow *> previews = shown(QStringLiteral("frmCetakBuktiLayananFarmasi"));
    ASSERT_EQ(previews.size(), 4); // every preview is a window of its own
    printing::PrintWindow *window = previews.last();
    // Nothing is preselected: "Cetak" says so and prints nothing, the preview stays.
    EXPECT_TRUE(window->cboPrinter()->currentText().isEmpty());
    window->cmdCetak()->click();
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.first().text, QStringLiteral("Printer belum dipilih"));
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_TRUE(window->isVisible());
    window->cboPrinter()->setCurrentText(printerOf(QStringLiteral("CetakResep")));
    window->cmdCetak()->click();
    EXPECT_EQ(jobs(), 1);
}

// ---- The older receipt ------------------------------------------------------------------------

TEST_F(CounterTest, theOlderReceiptPrintsTheFirstLineAndTheSalesContactsForObNumbersOnly)
{
    apotik("cetak-strukresep_old=&a=NonLayanan18-sp-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("Paracetamol Sirup 120 mg"), QStringLiteral("Telepon"),
                                     QStringLiteral("081318000301"), QStringLiteral("Jl. Kenari No. 12"),
                                     QStringLiteral("37,000"), QStringLiteral("Dimas")}));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Omeprazol 20 mg"))));
    // A sale has no age: its invoice date stands for both dates.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Umur")) + 2), QStringLiteral("-"));
    // A sale of another number: no contact groups.
    printer().clear();
    apotik("cetak-strukresep_old=&a=NonLayanan18-sp-2&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), Not(Contains(QStringLiteral("Telepon"))));
    // A prescription: its first line, the age in days on the day of registration, no partner "-".
    printer().clear();
    apotik("cetak-strukresep_old=&a=18-sr-2&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("ANI WULANDARI ( P )"), QStringLiteral("Paracetamol Sirup 120 mg / Botol")}));
    EXPECT_EQ(texts.count(QStringLiteral("-")), 2); // no partner, no birth date
    printer().clear();
    apotik("cetak-strukresep_old=&a=18-sr-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), IsSupersetOf({QStringLiteral("Amlodipin 10 mg / Tablet"), QStringLiteral("24 thn 2 bln 5 hari"),
                                         QStringLiteral("BPJS ( BPJS Kesehatan ) ")}));
}

// A patient registered on the day of birth has an age on both receipts, the one the database gives
// for the two dates; only a sale (a key that names one) has none.
TEST_F(CounterTest, aPatientRegisteredOnTheDayOfBirthHasAnAgeOnTheOlderAndTheReturnReceipt)
{
    TestDatabase &db = TestDatabase::instance();
    db.exec(QStringLiteral("update pasien_m set tgllahir = '2024-04-20' where id = 180201"));
    const auto restore = qScopeGuard([&db] { db.exec(QStringLiteral("update pasien_m set tgllahir = '2000-02-15 08:00' where id = 180201")); });
    const QString newborn = [] {
        Koneksi::ConnectionScope connection;
        return mdTerbilang::HitungUmurHari(QStringLiteral("2024-04-20"), QStringLiteral("2024-04-20"));
    }();
    ASSERT_FALSE(newborn.isEmpty());
    ASSERT_NE(newborn, QStringLiteral("-"));

    apotik("cetak-strukresep_old=&a=18-sr-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    QStringList texts = receipt();
    EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Umur")) + 2), newborn) << texts.join(u'|').toStdString();
    printer().clear();
    apotik("cetak-struk-retur=&a=18-ret-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    texts = receipt();
    EXPECT_THAT(texts, Contains(newborn)) << texts.join(u'|').toStdString();
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("24 thn 2 bln 5 hari"))));
}

TEST_F(CounterTest, anOlderReceiptOrAReturnWithoutARowPrintsNothingAndSaysSo)
{
    EXPECT_THAT(apotik("cetak-strukresep_old=&a=18-sr-none&b=false&c=Dimas"), failed("Sedang Dicetak!!", "vtk@lumen"));
    EXPECT_THAT(apotik("cetak-struk-retur=&a=18-ret-none&b=false&c=Dimas"), failed("Sedang Dicetak!!", "mo@lumen"));
    EXPECT_FALSE(printer().hasJobs());
}

// ---- The return receipt -----------------------------------------------------------------------

TEST_F(CounterTest, theReturnReceiptListsEveryReturnedLineUnderThePatientOfThePrescription)
{
    apotik("cetak-struk-retur=&a=18-ret-1&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("RET/2403/18001"), QStringLiteral("2403200018"), QStringLiteral("00180201"),
                                     QStringLiteral("BUDI HARTONO"), QStringLiteral("24 thn 2 bln 5 hari"),
                                     QStringLiteral("Poli Penyakit Dalam"), QStringLiteral("Depo Farmasi Rawat Jalan"),
                                     QStringLiteral("BPJS"), QStringLiteral("dr. Rina Kusuma, Sp.PD"),
                                     QStringLiteral("Amlodipin 10 mg"), QStringLiteral("Omeprazol 20 mg"),
                                     QStringLiteral("6,000"), QStringLiteral("12,000")}));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Telepon"))));
    // The total is what the return recap counts for the same return: 4 x 1,500 and 6 x (2,000 - 250)
    // + 500, the discount and the fee included. They stand above it, so the lines (6,000 and 12,000,
    // each its quantity times its price) add up to it.
    const qsizetype total = texts.indexOf(QStringLiteral("Total Retur"));
    ASSERT_GE(total, 0);
    EXPECT_EQ(texts.value(total + 1), QStringLiteral("17,000"));
    const qsizetype sum = texts.indexOf(QStringLiteral("Jumlah"), texts.indexOf(QStringLiteral("Omeprazol 20 mg")));
    ASSERT_GE(sum, 0);
    EXPECT_EQ(texts.mid(sum, 6), (QStringList{QStringLiteral("Jumlah"), QStringLiteral("18,000"), QStringLiteral("Diskon"),
                                              QStringLiteral("-1,500"), QStringLiteral("Jasa"), QStringLiteral("500")}));
    // Without lines: the header alone.
    printer().clear();
    apotik("cetak-struk-retur=&a=18-ret-2&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), IsSupersetOf({QStringLiteral("RET/2403/18002"), QStringLiteral("ANI WULANDARI")}));
    // A prescription that is gone: every patient and visit value "-", the lines all the same.
    printer().clear();
    apotik("cetak-struk-retur=&a=18-ret-3&b=false&c=Dimas");
    ASSERT_EQ(jobs(), 1);
    texts = receipt();
    EXPECT_GE(texts.count(QStringLiteral("-")), 7);
    EXPECT_THAT(texts, Contains(QStringLiteral("Metformin 500 mg")));
}

// ---- The return recap (on the pharmacy's dispatcher) --------------------------------------------

// The counter's documents on the pharmacy's dispatcher.
class PharmacyReportTest : public CounterTest {
protected:
    PharmacyReportTest() : CounterTest(pharmacy::FormFarmasi::module()) {}
};

TEST_F(PharmacyReportTest, theRecapListsEveryEnabledReturnedLineOfThePeriodWithItsTotal)
{
    EXPECT_EQ(apotik("cetak-RekapReturObat=&a=2024-04-22 00:00&b=2024-04-22 23:59&c=Sinta&d=false"),
              reply("Cetak Detail Penjualan Obat Non Layanan"));
    ASSERT_EQ(jobs(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenjualanHarianFarmasi")));
    const QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("Periode : 2024-04-22 00:00 s/d 2024-04-22 23:59"), QStringLiteral("Sinta"),
                                     QStringLiteral("No. Retur : RET/2403/18001"), QStringLiteral("No. Retur : RET/2403/18003"),
                                     QStringLiteral("BUDI HARTONO"), QStringLiteral("No. Registrasi : -")}));
    // A line without a discount or fee keeps its total (4 x 1,500); the other 6 x (2,000 - 250) + 500.
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("6,000"), QStringLiteral("11,000"), QStringLiteral("17,000"),
                                     QStringLiteral("10,000"), QStringLiteral("27,000")}));
    // The disabled return, the return without lines and the line without a unit are not listed.
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("No. Retur : RET/2403/18004"))));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("No. Retur : RET/2403/18002"))));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Paracetamol Sirup 120 mg"))));
    // Another day: no returns, a report without lines.
    printer().clear();
    apotik("cetak-RekapReturObat=&a=2024-04-23 00:00&b=2024-04-23 23:59&c=Sinta&d=false");
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), Not(Contains(QStringLiteral("BUDI HARTONO"))));
}

// ---- The drug-administration delegation form ----------------------------------------------------

TEST_F(PharmacyReportTest, theDelegationFormListsEveryEntryOfTheRegistrationsFormsOnThe24HourClock)
{
    EXPECT_EQ(apotik("cetak-formulir-delegasi-pemberi-obat&a=2403200018&b=false"), reply("Delegasi Pemberian Obat", "vtk@lumen"));
    ASSERT_EQ(jobs(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("FRM-DelegasiPemberianObat")));
    const QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("00180201"), QStringLiteral("BUDI HARTONO"), QStringLiteral("Laki-laki"),
                                     QStringLiteral("15-02-2000"), QStringLiteral("dr. Rina Kusuma, Sp.PD"),
                                     QStringLiteral("Amoksisilin")}));
    // Both forms' entries; half past two in the afternoon is 14:30:00; morning and evening "P" and "M".
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("Amlodipin 10 mg"), QStringLiteral("Omeprazol 20 mg"),
                                     QStringLiteral("Metformin 500 mg"), QStringLiteral("14:30:00"), QStringLiteral("08:05:00"),
                                     QStringLiteral("21:15:00"), QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("SR"),
                                     QStringLiteral("S"), QStringLiteral("Oral"), QStringLiteral("Ns. Maya Sari")}));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("02:30:00"))));
    // A registration without forms: the form without lines.
    printer().clear();
    apotik("cetak-formulir-delegasi-pemberi-obat&a=2403200019&b=false");
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), Not(Contains(QStringLiteral("Amlodipin 10 mg"))));
}

// ---- The receipt list ---------------------------------------------------------------------------

TEST_F(PharmacyReportTest, theReceiptListCountsEachBillOnceInCashOrUnderTheGuarantorByGroup)
{
    const QString period = QStringLiteral("cetak-KwitansiApotik=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59");
    EXPECT_EQ(apotik(period + QStringLiteral("&c=&d=&e=&f=false")), reply("Cetak Detail Penjualan Obat"));
    ASSERT_EQ(jobs(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenjualanObatPerDokter")));
    QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("Periode : 2024-04-20 00:00 s/d 2024-04-21 23:59"),
                                     QStringLiteral("Ruangan : SEMUA DEPO"), QStringLiteral("Sinta")}));
    // BPJS: the insurer's share; general patients and counter sales: cash; another insurer: the
    // whole bill, Citra's two bills on one line; group 4: neither.
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("RSP/2403/18001"), QStringLiteral("70,000"), QStringLiteral("RSP/2403/18002"),
                                     QStringLiteral("18,500"), QStringLiteral("OB/2403/18001"), QStringLiteral("SRI MULYANI"),
                                     QStringLiteral("56,500"), QStringLiteral("OB/2403/18003"), QStringLiteral("7,500"),
                                     QStringLiteral("CITRA LESTARI"), QStringLiteral("30,000"), QStringLiteral("RSP/2403/18004"),
                                     QStringLiteral("82,500"), QStringLiteral("100,000")}));
    EXPECT_EQ(texts.count(QStringLiteral("RSP/2403/18003")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("RSP/2403/18001")), 1);
    // Not "OB", unpaid, or without an internal number: never listed.
    for (const char *number : {"PJ/2403/18002", "OB/2403/18004", "OB/2403/18005"})
        EXPECT_THAT(texts, Not(Contains(QString::fromUtf8(number)))) << number;

    const struct {
        const char *filters;
        QStringList listed;
        QStringList absent;
        const char *room;
    } cases[] = {
        // A patient group reaches the prescriptions only: the counter sales stay.
        {"&c=&d=2&e=", {"RSP/2403/18001", "OB/2403/18001", "OB/2403/18003"}, {"RSP/2403/18002", "RSP/2403/18003"}, "Ruangan : SEMUA DEPO"},
        // The staff member is the prescriber of a prescription, the responsible employee of a sale.
        {"&c=&d=&e=180043", {"RSP/2403/18002"}, {"RSP/2403/18001", "OB/2403/18001"}, "Ruangan : SEMUA DEPO"},
        {"&c=&d=&e=180042", {"OB/2403/18001", "OB/2403/18003"}, {"RSP/2403/18001", "RSP/2403/18002"}, "Ruangan : SEMUA DEPO"},
        // The room is the prescription's depot or the sale's room; one that names no room lists nothing.
        {"&c=180001&d=&e=", {"RSP/2403/18001", "OB/2403/18001"}, {}, "Ruangan : Depo Farmasi Rawat Jalan"},
        {"&c=180002&d=&e=", {}, {"RSP/2403/18001", "OB/2403/18001"}, "Ruangan : Poli Penyakit Dalam"},
        {"&c=189999&d=&e=", {}, {"RSP/2403/18001", "OB/2403/18001"}, "Ruangan : SEMUA DEPO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filters);
        printer().clear();
        apotik(period + QString::fromUtf8(c.filters) + QStringLiteral("&f=false"));
        ASSERT_EQ(jobs(), 1);
        texts = receipt();
        EXPECT_THAT(texts, Contains(QString::fromUtf8(c.room)));
        expectListed(texts, c.listed, c.absent);
    }
    // A room that is no number: nothing prints and the reply says so.
    printer().clear();
    EXPECT_THAT(apotik(period + QStringLiteral("&c=abc&d=&e=&f=false")), StartsWith(R"({"Status":"Cetak Detail Penjualan Obat","Error":")"));
    EXPECT_FALSE(printer().hasJobs());
}

// ---- The sales reports on the daily-sales design ------------------------------------------------

TEST_F(PharmacyReportTest, theDailySalesOnPrescriptionsListEveryLineWithItsOwnBindings)
{
    const QString period = QStringLiteral("cetak-RekapPenjualanHarian=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59");
    EXPECT_EQ(apotik(period + QStringLiteral("&c=&d=&e=&f=false")), reply("Cetak Rekap Penjualan Harian Farmasi"));
    ASSERT_EQ(jobs(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenjualanHarianFarmasi")));
    QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("LAPORAN PENJUALAN HARIAN FARMASI"), QStringLiteral("Sinta"),
                                     QStringLiteral("Periode : 2024-04-20 00:00 s/d 2024-04-21 23:59"),
                                     QStringLiteral("28,000"), QStringLiteral("3,500"), QStringLiteral("500"),
                                     QStringLiteral("Sinta Rahayu"), QStringLiteral("l"), QStringLiteral("p"), QStringLiteral("n"),
                                     QStringLiteral("133,500"), QStringLiteral("130,500")}));
    EXPECT_EQ(texts.count(QStringLiteral("RSP/2403/18001")), 3);
    // The price column shows the unit price here: 1,500 beside the line's 15,000.
    EXPECT_EQ(texts.count(QStringLiteral("15,000")), 1);
    EXPECT_THAT(texts, Contains(QStringLiteral("1,500")));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("OB/2403/18001"))));
    // The patient group and the prescriber narrow the prescriptions.
    printer().clear();
    apotik(period + QStringLiteral("&c=&d=2&e=&f=false"));
    texts = receipt();
    EXPECT_THAT(texts, Contains(QStringLiteral("RSP/2403/18001")));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("RSP/2403/18002"))));
    printer().clear();
    apotik(period + QStringLiteral("&c=&d=&e=180043&f=false"));
    texts = receipt();
    EXPECT_THAT(texts, Contains(QStringLiteral("RSP/2403/18002")));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("RSP/2403/18001"))));
}

TEST_F(PharmacyReportTest, theDailyCounterSalesListOneLinePerItemOfTheirTransactionGroup)
{
    for (const char *group : {"", "2"}) {
        SCOPED_TRACE(group);
        printer().clear();
        // The patient group is not read: the same lines with or without it.
        EXPECT_EQ(apotik(QStringLiteral("cetak-RekapPenjualanHarianBebas=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59&c=&d=%1&e=&f=false")
                             .arg(QLatin1String(group))),
                  reply("Cetak Rekap Penjualan Harian Farmasi"));
        ASSERT_EQ(jobs(), 1);
        const QStringList texts = receipt();
        EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("LAPORAN PENJUALAN OBAT BEBAS"), QStringLiteral("SRI MULYANI"),
                                         QStringLiteral("JOKO SUSILO"), QStringLiteral("P"), QStringLiteral("N"),
                                         QStringLiteral("umum/sendiri"), QStringLiteral("Depo Farmasi"),
                                         QStringLiteral("Sinta Rahayu")}));
        EXPECT_THAT(texts, Not(Contains(QStringLiteral("LAPORAN PENJUALAN HARIAN FARMASI"))));
        EXPECT_EQ(texts.count(QStringLiteral("OB/2403/18001")), 2);
        // Budi's two address rows give his sale once.
        EXPECT_EQ(texts.count(QStringLiteral("OB/2403/18003")), 1);
        // Another transaction group, another number, no prescriptions.
        for (const char *number : {"OB/2403/18005", "PJ/2403/18002", "RSP/2403/18001"})
            EXPECT_THAT(texts, Not(Contains(QString::fromUtf8(number)))) << number;
        // The price column shows the line's amount here: 37,000 twice.
        EXPECT_EQ(texts.count(QStringLiteral("37,000")), 2);
    }
}

TEST_F(PharmacyReportTest, theSalesReportListsPrescriptionsAndCounterSalesTogether)
{
    const QString period = QStringLiteral("cetak-RekapPenjualanFarmasi=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59");
    EXPECT_EQ(apotik(period + QStringLiteral("&c=&d=&e=&f=false")), reply("Cetak Rekap Penjualan Harian Farmasi"));
    ASSERT_EQ(jobs(), 1);
    QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("RSP/2403/18001"), QStringLiteral("OB/2403/18001"), QStringLiteral("OB/2403/18003"),
                                     QStringLiteral("OB/2403/18004"), QStringLiteral("umum/sendiri")}));
    // The price column shows the line's amount: 15,000 twice on Budi's first line.
    EXPECT_EQ(texts.count(QStringLiteral("15,000")), 2);
    for (const char *number : {"OB/2403/18005", "PJ/2403/18002"})
        EXPECT_THAT(texts, Not(Contains(QString::fromUtf8(number)))) << number;
    // A patient group reaches the prescriptions only; the counter sales stay.
    printer().clear();
    apotik(period + QStringLiteral("&c=&d=2&e=&f=false"));
    texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("RSP/2403/18001"), QStringLiteral("OB/2403/18001"), QStringLiteral("OB/2403/18004")}));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("RSP/2403/18002"))));
    // The staff member: the responsible employee of the sales.
    printer().clear();
    apotik(period + QStringLiteral("&c=&d=&e=180042&f=false"));
    texts = receipt();
    EXPECT_THAT(texts, Contains(QStringLiteral("OB/2403/18001")));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("RSP/2403/18001"))));
}

TEST_F(PharmacyReportTest, theEmployeesSalesFilterOnTheKindOfEmployeeAndTitleByIt)
{
    const struct {
        const char *kind;
        const char *title;
        QStringList listed;
        QStringList absent;
    } cases[] = {
        // No kind: every sale with an internal number, "OB" or not.
        {"", "LAPORAN PENJUALAN HARIAN FARMASI", {"OB/2403/18001", "PJ/2403/18002", "OB/2403/18003", "OB/2403/18004", "PJ/2403/18006"},
         {"OB/2403/18005", "RSP/2403/18001"}},
        {"Karyawan", "LAPORAN PENJUALAN OBAT KARYAWAN", {"PJ/2403/18002", "PJ/2403/18006"}, {"OB/2403/18001", "OB/2403/18003"}},
        {"Poli Karyawan", "LAPORAN PENJUALAN OBAT POLI KARYAWAN", {"OB/2403/18003"}, {"PJ/2403/18002"}},
        // Another spelling filters on itself and leaves the design's title.
        {"karyawan", "LAPORAN PENJUALAN HARIAN FARMASI", {}, {"PJ/2403/18002", "PJ/2403/18006"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        printer().clear();
        EXPECT_EQ(apotik(QStringLiteral("cetak-RekapPenjualanKaryawan=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59&c=&d=&e=&f=%1&g=false")
                             .arg(QLatin1String(c.kind))),
                  reply("Cetak Penjualan Obat Non Layanan Karyawan"));
        ASSERT_EQ(jobs(), 1);
        const QStringList texts = receipt();
        EXPECT_THAT(texts, Contains(QString::fromUtf8(c.title)));
        expectListed(texts, c.listed, c.absent);
    }
    // Both men are "L", the master's "Laki-laki" and "LAKI-LAKI" alike; no woman is listed.
    printer().clear();
    apotik(QStringLiteral("cetak-RekapPenjualanKaryawan=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59&c=&d=&e=&f=Karyawan&g=false"));
    const QStringList texts = receipt();
    EXPECT_EQ(texts.count(QStringLiteral("L")), 2);
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("P"))));
    EXPECT_THAT(texts, Contains(QStringLiteral("DEDI SUPRIADI")));
}

TEST_F(PharmacyReportTest, theCounterSalesDetailTakesAnyOtherKindOfEmployeeAsTheClinic)
{
    const struct {
        const char *kind;
        const char *title;
        QStringList listed;
        QStringList absent;
    } cases[] = {
        {"", "LAPORAN DETAIL PENJUALAN OBAT BEBAS", {"OB/2403/18001", "OB/2403/18003", "OB/2403/18004"},
         {"PJ/2403/18002", "OB/2403/18005", "PJ/2403/18006"}},
        {"Karyawan", "LAPORAN PENJUALAN OBAT KARYAWAN", {"OB/2403/18004"}, {"OB/2403/18001", "OB/2403/18003"}},
        {"Poli Karyawan", "LAPORAN PENJUALAN OBAT POLI KARYAWAN", {"OB/2403/18003"}, {"OB/2403/18001", "OB/2403/18004"}},
        {"karyawan", "LAPORAN DETAIL PENJUALAN OBAT BEBAS", {"OB/2403/18003"}, {"OB/2403/18001", "OB/2403/18004"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        printer().clear();
        // The patient group is not read.
        EXPECT_EQ(apotik(QStringLiteral("cetak-DetailPengeluaranObatBebas=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59&c=&d=2&e=&f=%1&g=false")
                             .arg(QLatin1String(c.kind))),
                  reply("Cetak Detail Penjualan Obat Non Layanan"));
        ASSERT_EQ(jobs(), 1);
        const QStringList texts = receipt();
        EXPECT_THAT(texts, Contains(QString::fromUtf8(c.title)));
        expectListed(texts, c.listed, c.absent);
        // Budi's sale once, whatever his two addresses.
        EXPECT_LE(texts.count(QStringLiteral("OB/2403/18003")), 1);
    }
}

// ---- The drugs per prescribing doctor -----------------------------------------------------------

TEST_F(PharmacyReportTest, theDrugsPerDoctorListEachLineOnceWithThePatientsFirstAddress)
{
    const QString period = QStringLiteral("cetak-PenjualanObatPerDokter=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59");
    EXPECT_EQ(apotik(period + QStringLiteral("&c=&d=&e=&f=false")), reply("Cetak Penjualan Obat Per Dokter"));
    ASSERT_EQ(jobs(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenjualanObatPerDokter")));
    QStringList texts = receipt();
    // Budi's two address rows double nothing; Ani, without an address, keeps her line; the report
    // prints whatever the payment columns of the bills hold.
    EXPECT_EQ(texts.count(QStringLiteral("Amlodipin 10 mg")), 2);
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("Dokter : dr. Agus Salim, Sp.A"), QStringLiteral("Dokter : dr. Rina Kusuma, Sp.PD"),
                                     QStringLiteral("ANI WULANDARI"), QStringLiteral("Siti Rahma"), QStringLiteral("Jl. Cendana No. 5"),
                                     QStringLiteral("15,000"), QStringLiteral("133,500")}));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Jl. Flamboyan No. 9"))));
    // The first row is Ani's, who has no birth date: the age is "-".
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Umur :")) + 1), QStringLiteral("-"));
    // One doctor: the first row is Budi's, his age in calendar years as of today.
    printer().clear();
    const PrintDays days(databaseToday); // an age counted to today counts to the database's date
    apotik(period + QStringLiteral("&c=&d=&e=180041&f=false"));
    texts = receipt();
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("ANI WULANDARI"))));
    EXPECT_THAT(texts.at(texts.indexOf(QStringLiteral("Umur :")) + 1),
                AnyOfArray(days.texts([](const QDate &day) { return QStringLiteral("%1 thn").arg(day.year() - 2000); })));
    // No prescription in the period: no lines and the age "-".
    printer().clear();
    apotik(QStringLiteral("cetak-PenjualanObatPerDokter=Sinta&a=2024-05-01 00:00&b=2024-05-02 23:59&c=&d=&e=&f=false"));
    texts = receipt();
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("Amlodipin 10 mg"))));
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Umur :")) + 1), QStringLiteral("-"));
}

// ---- The drug issue detail ----------------------------------------------------------------------

TEST_F(PharmacyReportTest, theIssueDetailListsEveryIssuedLineOnceWithItsTimeOnThe24HourClock)
{
    const QString period = QStringLiteral("cetak-DetailPengeluaranObat=Sinta&a=2024-04-20 00:00&b=2024-04-21 23:59");
    EXPECT_EQ(apotik(period + QStringLiteral("&c=&d=&e=&f=false")), reply("Cetak Penjualan Obat Per Dokter"));
    ASSERT_EQ(jobs(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenjualanObatPerDokter")));
    QStringList texts = receipt();
    expectListed(texts, {u"RSP/2403/18001"_s, u"RSP/2403/18004"_s, u"OB/2403/18001"_s, u"OB/2403/18003"_s, u"OB/2403/18004"_s},
                 {u"PJ/2403/18002"_s, u"OB/2403/18005"_s, u"SP/2403/18001"_s});
    // Budi's two address rows double none of his three lines; Ani without an address keeps hers.
    EXPECT_EQ(texts.count(u"RSP/2403/18001"_s), 3);
    EXPECT_THAT(texts, IsSupersetOf({u"RSP/2403/18002"_s, u"ANI WULANDARI"_s, u"15:00:00"_s, u"09:40:00"_s,
                                     u"umum/sendiri"_s, u"BPJS"_s, u"201,000"_s}));

    const struct {
        const char *filters;
        QStringList listed;
        QStringList absent;
    } cases[] = {
        // The patient group reaches the prescriptions only.
        {"&c=&d=2&e=&f=false", {u"RSP/2403/18001"_s, u"OB/2403/18001"_s, u"OB/2403/18004"_s}, {u"RSP/2403/18002"_s, u"RSP/2403/18003"_s}},
        // The staff member: the prescriber of a prescription, the responsible employee of a sale.
        {"&c=&d=&e=180043&f=false", {u"RSP/2403/18002"_s}, {u"RSP/2403/18001"_s, u"OB/2403/18001"_s}},
        // A sale to a registered patient shows no record number, as a sale without one.
        {"&c=&d=&e=180042&f=false", {u"OB/2403/18001"_s, u"OB/2403/18003"_s, u"BUDI HARTONO"_s},
         {u"RSP/2403/18001"_s, u"RSP/2403/18002"_s, u"00180201"_s}},
        // The room: the prescription's depot and the sale's room.
        {"&c=180002&d=&e=&f=false", {}, {u"RSP/2403/18001"_s, u"OB/2403/18001"_s}},
        {"&c=180001&d=&e=&f=false", {u"RSP/2403/18001"_s, u"OB/2403/18001"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filters);
        printer().clear();
        apotik(period + QString::fromLatin1(c.filters));
        ASSERT_EQ(jobs(), 1);
        expectListed(receipt(), c.listed, c.absent);
    }
}

// ---- The sales of drugs and of consumables ------------------------------------------------------

TEST_F(PharmacyReportTest, theDrugAndConsumableDetailsListTheirOwnProductsOnly)
{
    const struct {
        const char *query;
        const char *status;
        const char *printerKey;
        QStringList listed;
        QStringList absent;
    } cases[] = {
        // Every line of the period of a drug with a type: a registered buyer's sale without his
        // record number, a depot's name as the room line; Metformin has no type.
        {"cetak-DetailPenjualanObat=Sinta&a=2024-04-20 00:00&b=2024-04-23 23:59&c=&d=&e=&f=false", "Cetak Detail Penjualan Obat",
         "LaporanPenjualanObatPerDokter",
         {u"Ruangan : SEMUA DEPO"_s, u"RSP/2403/18001"_s, u"OB/2403/18001"_s, u"OB/2403/18003"_s, u"OB/2404/18007"_s,
          u"BUDI HARTONO"_s, u"20-04-2024"_s, u"Amlodipin 10 mg"_s, u"Paracetamol Sirup 120 mg"_s},
         {u"Metformin 500 mg"_s, u"Spuit 3 cc"_s, u"OB/2403/18004"_s, u"PJ/2403/18002"_s}},
        {"cetak-DetailPenjualanObat-Bhp=Sinta&a=2024-04-20 00:00&b=2024-04-23 23:59&c=&d=&e=&f=false", "Cetak Detail Penjualan Obat",
         "LaporanPenjualanObatPerDokter", {u"Spuit 3 cc"_s, u"Kasa Steril"_s, u"OB/2404/18007"_s},
         {u"Amlodipin 10 mg"_s, u"Metformin 500 mg"_s, u"RSP/2403/18001"_s}},
        // A patient group narrows the prescriptions; the sales stay.
        {"cetak-DetailPenjualanObat=Sinta&a=2024-04-20 00:00&b=2024-04-23 23:59&c=&d=2&e=&f=false", "Cetak Detail Penjualan Obat",
         "LaporanPenjualanObatPerDokter", {u"RSP/2403/18001"_s, u"OB/2403/18001"_s, u"OB/2404/18007"_s},
         {u"RSP/2403/18002"_s, u"RSP/2403/18003"_s}},
        // The room: the prescription's depot and the sale's room, named on the room line.
        {"cetak-DetailPenjualanObat=Sinta&a=2024-04-20 00:00&b=2024-04-23 23:59&c=180002&d=&e=&f=false", "Cetak Detail Penjualan Obat",
         "LaporanPenjualanObatPerDokter", {u"Ruangan : Poli Penyakit Dalam"_s, u"OB/2404/18007"_s},
         {u"RSP/2403/18001"_s, u"OB/2403/18001"_s}},
        // The staff member: the prescriber, the responsible employee.
        {"cetak-DetailPenjualanObat=Sinta&a=2024-04-20 00:00&b=2024-04-23 23:59&c=&d=&e=180043&f=false", "Cetak Detail Penjualan Obat",
         "LaporanPenjualanObatPerDokter", {u"RSP/2403/18002"_s}, {u"RSP/2403/18001"_s, u"OB/2403/18001"_s}},
        {"cetak-RekapPenjualanObat-Bhp=Sinta&a=2024-04-20 00:00&b=2024-04-23 23:59&c=&d=&e=&f=false", "Cetak Rekap Penjualan Obat",
         "LaporanRekapPenjualanObat", {u"Spuit 3 cc"_s, u"Kasa Steril"_s, u"12,000"_s, u"17,000"_s}, {u"Amlodipin 10 mg"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        printer().clear();
        EXPECT_EQ(apotik(QString::fromUtf8(c.query)), reply(c.status));
        ASSERT_EQ(jobs(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QString::fromUtf8(c.printerKey)));
        expectListed(receipt(), c.listed, c.absent);
    }
}

TEST_F(PharmacyReportTest, theRecapAddsUpEqualLinesOfAnyRoomAndItsPreviewPrintsTheRecap)
{
    const QString recap = u"cetak-RekapPenjualanObat=Sinta&a=2024-04-20 00:00&b=2024-04-23 23:59&c=&d=&e=&f="_s;
    apotik(recap + u"false"_s);
    ASSERT_EQ(jobs(), 1);
    const QStringList texts = receipt();
    // Budi's line, the sale to him and the clinic's sale at 1,500 without discount or fee: one line of
    // 17; the same drug at 2,500 a line of its own.
    const qsizetype amlodipin = texts.indexOf(u"Amlodipin 10 mg"_s);
    ASSERT_GE(amlodipin, 0);
    EXPECT_EQ(texts.at(amlodipin + 1), u"17"_s);
    EXPECT_EQ(texts.count(u"Amlodipin 10 mg"_s), 2);
    EXPECT_EQ(texts.count(u"Paracetamol Sirup 120 mg"_s), 1);
    EXPECT_THAT(texts, Not(Contains(u"RSP/2403/18001"_s)));
    // Omeprazol at three discounts and fees: three lines.
    EXPECT_EQ(texts.count(u"Omeprazol 20 mg"_s), 3);

    // A preview: "Cetak" prints the recap it shows.
    printer().clear();
    apotik(recap + u"true"_s);
    EXPECT_FALSE(printer().hasJobs());
    const QList<printing::PrintWindow *> previews = shown(u"frmPenjualanObatDetail"_s);
    ASSERT_EQ(previews.size(), 1);
    printing::PrintWindow *window = previews.first();
    ASSERT_EQ(window->reports().size(), 1);
    EXPECT_EQ(window->reports().first()->design().name, u"crPenjualanObatRekap"_s);
    window->cboPrinter()->setCurrentText(printerOf(u"LaporanPenjualan"_s));
    window->cmdCetak()->click();
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), IsSupersetOf({u"REKAP PENJUALAN OBAT"_s, u"17"_s}));
}

// ---- The vaccines given -------------------------------------------------------------------------

TEST_F(PharmacyReportTest, theVaccineDetailListsALinePerStaffMemberUnderThePatientsFirstAddress)
{
    // The first value is not read; the printed-by name is the fourth.
    EXPECT_EQ(apotik(u"cetak-detailPemakaianVaksin=Abaikan&a=2024-04-25 00:00&b=2024-04-25 23:59&c=Sinta&d=false"_s),
              reply("Cetak Detail Penjualan Obat Non Layanan"));
    ASSERT_EQ(jobs(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(u"LaporanPenjualanHarianFarmasi"_s));
    const QStringList texts = receipt();
    EXPECT_THAT(texts, IsSupersetOf({u"Sinta"_s, u"25-04-2024 09:00"_s, u"15-02-2000"_s,
                                     u"Ns. Maya Sari"_s, u"Vaksin Polio"_s, u"Vaksin Rotavirus"_s, u"ANI WULANDARI"_s}));
    EXPECT_THAT(texts, Not(Contains(u"Abaikan"_s)));
    // Two staff members: two lines; a second address row doubles neither.
    EXPECT_EQ(texts.count(u"Vaksin BCG"_s), 2);
    EXPECT_EQ(texts.count(u"Jl. Cendana No. 5"_s), 2);
    expectListed(texts, {}, {u"Jl. Flamboyan No. 9"_s, u"Vaksin Hepatitis B"_s, u"Vaksin Campak"_s, u"Amlodipin 10 mg"_s});
}

TEST_F(PharmacyReportTest, theVaccineRecapCountsEachColumnsProductPerRoomName)
{
    EXPECT_EQ(apotik(u"cetak-RekapPemakaianVaksin=&a=2024-04-25 00:00&b=2024-04-25 23:59&c=Sinta&d=false"_s),
              reply("Cetak Detail Penjualan Obat Non Layanan"));
    ASSERT_EQ(jobs(), 1);
    const QStringList texts = receipt();
    // The two rooms named "Poli Anak" are one line: BCG 1, Hepatitis B (the fourth column) 1 and
    // Campak (the seventh) 2, the products that would otherwise always count 0.
    ASSERT_EQ(texts.count(u"Poli Anak"_s), 1);
    const qsizetype children = texts.indexOf(u"Poli Anak"_s);
    ASSERT_LE(children + 23, texts.size());
    const QStringList counts = texts.mid(children + 1, 7);
    EXPECT_EQ(counts, (QStringList{u"1"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"2"_s}));
    const qsizetype internal = texts.indexOf(u"Poli Penyakit Dalam"_s);
    ASSERT_GE(internal, 0);
    EXPECT_EQ(texts.mid(internal + 1, 2), (QStringList{u"0"_s, u"1"_s}));
    // Rotavirus has no column; a preview shows the recap it built, and "Cetak" prints it alone.
    printer().clear();
    apotik(u"cetak-RekapPemakaianVaksin=&a=2024-04-25 00:00&b=2024-04-25 23:59&c=Sinta&d=true"_s);
    EXPECT_FALSE(printer().hasJobs());
    const QList<printing::PrintWindow *> previews = shown(u"frmCRPemakaianVaksin"_s);
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews.first()->reports().size(), 1);
    EXPECT_EQ(previews.first()->reports().first()->design().name, u"crRekapPemkaianVaksin"_s);
    previews.first()->cboPrinter()->setCurrentText(printerOf(u"LaporanPenerimaan"_s));
    previews.first()->cmdCetak()->click();
    ASSERT_EQ(jobs(), 1);
    EXPECT_THAT(receipt(), Contains(u"LAPORAN REKAP PEMAKAIAN VAKSIN"_s));
}

} // namespace

} // namespace tallyhost::test
