// The deposit bill letter, the discharge card and the payment-order letter, each asked for through the
// cashier dispatcher and checked on the pages the recording printer took.
#include "databaseclock.h"
#include "letterstest.h"
#include "printdays.h"

#include "buildinfo.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/report/textformat.h"
#include "platform/report/viewer.h"
#include "printing/printwindow.h"
#include "testdb.h"
#include "zones.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <QComboBox>
#include <QDate>
#include <QRegularExpression>

namespace tallyhost::test {

namespace {

using ::testing::AnyOfArray;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The print windows the test left open, of one class.
QList<printing::PrintWindow *> openWindows(const char *className)
{
    QList<printing::PrintWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<printing::PrintWindow *>(w);
        if (window && window->isVisible() && window->objectName() == QLatin1String(className))
            found << window;
    }
    return found;
}

} // namespace

// ---- deposit bill letter ----

TEST_F(LettersTest, depositLetterStatesTheBillTheDepositAndWhatRemains)
{
    struct Case {
        const char *noregistrasi, *total, *deposit;
        QStringList expected; // texts on the letter
    };
    const Case cases[] = {
        {"3200000001", "900", "250",
         {"900.00", "250.00", "650.00", "ENAM RATUS LIMA PULUH  RUPIAH", "00032061", "BUDI HARTONO",
          "POLI PENYAKIT DALAM", "Kamis, 17 Desember 2026"}},
        // A deposit above the bill leaves nothing to pay.
        {"3200000001", "900", "950", {"900.00", "950.00", "0.00", "NOL"}},
        {"3200000001", "-100", "0", {"-100.00", "0.00", "NOL"}},
        {"3200000001", "1000000000000000", "0", {"1,000,000,000,000,000.00", "NILAI TERLALU BESAR"}},
        // The words spell whole rupiah: the half goes to the even neighbour.
        {"3200000001", "1,250,000.50", "250000", {"1,250,000.50", "250,000.00", "1,000,000.50", "SATU JUTA  RUPIAH"}},
        {"3200000001", "901.5", "0", {"901.50", "SEMBILAN RATUS DUA  RUPIAH"}},
        // A room without a name shows "-".
        {"3200000005", "100", "0", {"00032062", "SRI WAHYUNI", "-", "Rabu, 16 Desember 2026"}},
        // No registration of that number: the letter still goes out, dated by the city alone.
        {"3299999999", "500", "100", {"400.00", "Kota Uji"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.noregistrasi + std::string(" ") + c.total + " " + c.deposit);
        printer->clear();
        const PrintDays days(databaseToday); // the letter is dated by the database's clock
        EXPECT_EQ(kasir(QStringLiteral("cetak-suratTagihanDeposit=&noreg=%1&total=%2&deposit=%3&view=false")
                            .arg(QLatin1String(c.noregistrasi), QLatin1String(c.total), QLatin1String(c.deposit))),
                  ok("Cetak Laporan", true));
        ASSERT_TRUE(printer->hasJobs());
        EXPECT_EQ(printer->lastJob().printerName, printerOf("LaporanPasienPulang"));
        const QStringList texts = printer->lastJob().texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("Rumah Sakit Umum Daerah Uji Coba")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Jl. Pahlawan No. 32, 40320, Tlpn. 022-3200, Fax. 022-3201")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Email. kasir@rsuduji.go.id, Website www.rsuduji.go.id")));
        for (const QString &t : c.expected)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << "\n" << printed().toStdString();
        if (QLatin1String(c.noregistrasi) != QLatin1String("3299999999")) {
            EXPECT_THAT(texts, Contains(AnyOfArray(days.texts([](const QDate &day) {
                            return QStringLiteral("Kota Uji, ") + report::textformat::date(day, QStringLiteral("dddd dd MMMM yyyy"));
                        }))))
                << printed().toStdString();
        }
    }
    // The patient's name is on the letter twice: to whom it goes and whose bill it is.
    kasir(QStringLiteral("cetak-suratTagihanDeposit=&noreg=3200000001&total=900&deposit=250&view=false"));
    EXPECT_EQ(printer->lastJob().texts().count(QStringLiteral("BUDI HARTONO")), 2);
    EXPECT_FALSE(printer->lastJob().texts().contains(QStringLiteral("Kota Uji")));
}

TEST_F(LettersTest, depositLetterIsDatedByTheDatabaseNotTheWorkstation)
{
    // A database whose clock stands a day away from the workstation's.
    const DatabaseOnAnotherDay server;
    const PrintDays databaseDays(server.today());
    kasir(QStringLiteral("cetak-suratTagihanDeposit=&noreg=3200000001&total=900&deposit=250&view=false"));
    ASSERT_TRUE(printer->hasJobs());
    EXPECT_THAT(printer->lastJob().texts(), Contains(AnyOfArray(databaseDays.texts([](const QDate &day) {
                    return QStringLiteral("Kota Uji, ") + report::textformat::date(day, QStringLiteral("dddd dd MMMM yyyy"));
                }))))
        << printed().toStdString();
}

TEST_F(LettersTest, depositLetterWithAnAmountThatIsNoNumberPrintsNothing)
{
    const char *const queries[] = {
        "cetak-suratTagihanDeposit=&noreg=3200000001&total=&deposit=250&view=false",
        "cetak-suratTagihanDeposit=&noreg=3200000001&total=900&deposit=&view=false",
        "cetak-suratTagihanDeposit=&noreg=3200000001&total=900&deposit=abc&view=false",
        "cetak-suratTagihanDeposit=&noreg=3200000001&total=900&deposit=250", // no view: the call is not made
    };
    for (const char *q : queries) {
        SCOPED_TRACE(q);
        const std::string reply = kasir(QString::fromLatin1(q));
        EXPECT_THAT(reply, StartsWith(R"({"Status":"Cetak Laporan","by":"mo@lumen","Error":")"));
        EXPECT_FALSE(printer->hasJobs());
        EXPECT_TRUE(openWindows("frmCRSuratTagihanDeposit").isEmpty());
    }
}

// ---- discharge card ----

TEST_F(LettersTest, dischargeCardCarriesTheRegistrationAsStored)
{
    const PrintDays days;
    EXPECT_EQ(kasir(QStringLiteral("cetak-kip-pasien=1&noreg=3200000001&user=Kasir Satu&view=false")),
              ok("Cetak Kartu Pulang Pasien", false));
    ASSERT_TRUE(printer->hasJobs());
    EXPECT_EQ(printer->lastJob().printerName, printerOf("Kwitansi"));
    const QStringList texts = printer->lastJob().texts();
    for (const QString &t : {QStringLiteral("Rumah Sakit Umum Daerah Uji Coba"), QStringLiteral("3200000001"),
                             QStringLiteral("00032061"), QStringLiteral("Budi Hartono"), QStringLiteral("Poli Penyakit Dalam"),
                             QStringLiteral("dr. Hana Pertiwi"), QStringLiteral("17/12/2026 09:10"),
                             QStringLiteral("19/12/2026 14:05"), QStringLiteral("Kasir Satu")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << "\n" << printed().toStdString();
    EXPECT_THAT(texts, Contains(AnyOfArray(days.texts([](const QDate &day) {
                    return QStringLiteral("Kota Uji, ") + report::textformat::date(day, QStringLiteral("dd MMM yyyy"));
                }))))
        << printed().toStdString();

    // Still in care: the card goes out with an empty discharge time.
    printer->clear();
    kasir(QStringLiteral("cetak-kip-pasien=1&noreg=3200000002&user=Kasir Satu&view=false"));
    ASSERT_TRUE(printer->hasJobs());
    static const QRegularExpression clock(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"));
    EXPECT_EQ(printer->lastJob().texts().filter(clock), QStringList{QStringLiteral("18/12/2026 21:30")});
}

TEST_F(LettersTest, dischargeCardIsOneCopyWhateverTheCount)
{
    struct Case { const char *p0; bool prints; };
    const Case cases[] = {{"1", true}, {"3", true}, {"0", true}, {"abc", true}, {"40000", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.p0);
        printer->clear();
        const std::string reply = kasir(QStringLiteral("cetak-kip-pasien=%1&noreg=3200000001&user=Kasir&view=false").arg(QLatin1String(c.p0)));
        ASSERT_EQ(printer->hasJobs(), c.prints);
        if (c.prints) {
            EXPECT_EQ(reply, ok("Cetak Kartu Pulang Pasien", false));
            EXPECT_EQ(printer->jobs().size(), 1);
            EXPECT_EQ(printer->lastJob().copies, 1);
            EXPECT_EQ(printer->lastJob().pages.size(), 1);
        } else {
            EXPECT_THAT(reply, StartsWith(R"({"Status":"Cetak Kartu Pulang Pasien","Error":")"));
        }
    }
}

TEST_F(LettersTest, noCardWithoutTheWholeRegistration)
{
    // No patient group, no employee, no such registration, a patient without a name.
    for (const char *noreg : {"3200000003", "3200000004", "3299999999", "3200000006"}) {
        SCOPED_TRACE(noreg);
        const std::string reply = kasir(QStringLiteral("cetak-kip-pasien=1&noreg=%1&user=Kasir&view=false").arg(QLatin1String(noreg)));
        EXPECT_THAT(reply, StartsWith(R"({"Status":"Cetak Kartu Pulang Pasien","Error":")"));
        EXPECT_FALSE(printer->hasJobs());
        EXPECT_TRUE(openWindows("frmCRKIP").isEmpty());
    }
    EXPECT_FALSE(diagnosticLog().contains(QStringLiteral("3200000003")));
}

// ---- payment-order letter ----

struct OrderCase {
    const char *key, *kind;
    QStringList expected;   // texts on the letter
    QStringList absent;     // texts it must not carry
};

class PaymentOrderTest : public LettersTest {
protected:
    std::string order(const QString &key, const QString &kind, const QString &view = QStringLiteral("false"))
    {
        return kasir(QStringLiteral("cetak-surat-perintah-bayar=&key=%1&kode=KB-3201&kind=%2&nama=Rina Kasir&view=%3")
                         .arg(key, kind, view));
    }
    void expectLetter(const OrderCase &c)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.kind);
        printer->clear();
        EXPECT_EQ(order(QString::fromLatin1(c.key), QString::fromLatin1(c.kind)), ok("Cetak Surat Perintah Bayar", true));
        ASSERT_TRUE(printer->hasJobs());
        EXPECT_EQ(printer->lastJob().printerName, printerOf("SuratPerintahMembayar"));
        const QStringList texts = printer->lastJob().texts();
        for (const QString &t : c.expected)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << "\n" << printed().toStdString();
        for (const QString &t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << t.toStdString();
    }
};

TEST_F(PaymentOrderTest, eachKindOfStatementListsItsLines)
{
    const QStringList heading = {"Rumah Sakit Umum Daerah Uji Coba", "Jl. Pahlawan No. 32, 40320, Tlpn. 022-3200, Fax. 022-3201",
                                 "Email. kasir@rsuduji.go.id, Website www.rsuduji.go.id", "Kota Uji", "KB-3201",
                                 TALLYHOST_BUILD_TAG};
    const OrderCase cases[] = {
        // Services: drugs make one line, other services one line per department where they were given.
        {"SP3200001", "LAYANAN",
         heading + QStringList{"SP3200001", "00032061", "Budi Hartono (L) ", "12-04-1980", "17-12-2026",
                               "Instalasi Rawat Jalan", "Poli Penyakit Dalam", "Kelas II", "-", "Umum/Pribadi",
                               "Pelayanan Tindakan Instalasi Gawat Darurat", "3", "180,000.00",
                               "Pelayanan Tindakan Instalasi Rawat Jalan", "155,067.00",
                               "Pelayanan Obat/Alkes Farmasi", "13", "28,000.00",
                               "363,067.00", "33", "Rp. 363,100.00",
                               "TIGA RATUS ENAM PULUH TIGA RIBU SERATUS  RUPIAH", "Rina Kasir"},
         {"Nebulizer", "Paracetamol 500 mg"}},
        // A patient without a recorded sex keeps the name.
        {"SP3200002", "LAYANAN", {"Sri Wahyuni () ", "Ruang Mawar", "Instalasi Rawat Inap",
                                  "Pelayanan Tindakan Instalasi Rawat Inap", "100,000.00", "Rp. 100,000.00"}, {}},
        // A prescription: equal lines of one product and quantity count the quantity once.
        {"sr-32001", "RESEP",
         heading + QStringList{"RS3200001", "Depo Farmasi Utama", "Paracetamol 500 mg", "2", "4,000.00",
                               "Amoxicillin 500 mg", "1,567.00", "5,567.00", "Rp. 5,600.00"},
         {"Pelayanan Obat/Alkes Farmasi"}},
        // A pharmacy sale: one line from its room.
        {"sp-32011", "PENJUALAN",
         heading + QStringList{"OB3200011", "INT-32011", "Klien Apotek", "19-12-2026", "Pelayanan Obat/Alkes Farmasi", "7",
                               "19,500.00", "Depo Farmasi Utama", "NON KELAS", "Umum/Pribadi", "0", "Rp. 19,500.00"},
         {"Paracetamol 500 mg"}},
        // Another sale: its items by product, every person counted.
        {"sp-32012", "", {"NL3200012", "Foto Kopi Rekam Medis", "20,500.00", "Surat Keterangan Sehat", "12,000.00",
                          "32,500.00", "Rp. 32,500.00"}, {"Depo Farmasi Utama"}},
        // The kind is compared exactly: these read the key as a sale statement's.
        {"sp-32012", "layanan", {"NL3200012", "Foto Kopi Rekam Medis"}, {}},
        {"sp-32011", "Resep", {"OB3200011", "Pelayanan Obat/Alkes Farmasi"}, {}},
        // A key that matches nothing: no lines, the particulars and names left as the design has them.
        {"sp-32012", "LAYANAN", heading + QStringList{"Rp. 0.00", "NOL"}, {"NL3200012", "Rina Kasir"}},
    };
    for (const OrderCase &c : cases)
        expectLetter(c);
}

TEST_F(PaymentOrderTest, theAmountToPayIsRoundedUpToTheNextHundred)
{
    struct Case {
        const char *amount;
        const char *rounding, *toPay, *words;
    };
    const Case cases[] = {
        {"567", "33", "Rp. 600.00", "ENAM RATUS  RUPIAH"},
        {"500", "0", "Rp. 500.00", "LIMA RATUS  RUPIAH"},
        {"49", "51", "Rp. 100.00", "SERATUS  RUPIAH"},
        {"5", "95", "Rp. 100.00", "SERATUS  RUPIAH"},
        {"0", "0", "Rp. 0.00", "NOL"},
        {"567.5", "32", "Rp. 600.00", "ENAM RATUS  RUPIAH"},   // first to 568: a half goes to the even
        {"566.5", "34", "Rp. 600.00", "ENAM RATUS  RUPIAH"},   // ... and to 566
        {"-567", "33", "Rp. -534.00", ""},                        // the last two digits as written; no words
        {"999999999999950", "50", "Rp. 1,000,000,000,000,000.00", "NILAI TERLALU BESAR"},
    };
    TestDatabase &db = TestDatabase::instance();
    int n = 0;
    for (const Case &c : cases) {
        const QString key = QStringLiteral("sp-3205%1").arg(++n, 2, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("insert into strukpelayanan_t (norec, nostruk, namapasien_klien) values (?, ?, 'Klien')"),
                {key, key.toUpper()});
        db.exec(QStringLiteral("insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, qtyproduk, hargasatuan) "
                               "values (?, ?, 32076, 1, cast(? as numeric))"),
                {key, key, QString::fromLatin1(c.amount)});
        QStringList expected{c.rounding, c.toPay};
        if (*c.words)
            expected << c.words;
        // A negative amount has no words: neither the design's placeholder nor a frame shows.
        expectLetter({qPrintable(key), "PENJUALAN", expected,
                      *c.words ? QStringList{} : QStringList{QStringLiteral("NOL"), QStringLiteral("#  #")}});
    }
}

} // namespace tallyhost::test
