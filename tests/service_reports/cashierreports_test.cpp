// What the cashier's report documents of "\printvb\kasir" print, over HTTP routing on the test
// database with the demo hospital's March 2024 and rows of their own in February 2025. Each case
// names the figure its report must show, and what it shows once where the joins used to repeat it.
#include "reporttest.h"

#include "cashier/frmkasir.h"

#include <QRegularExpression>

using namespace tallyhost;
using namespace Qt::Literals::StringLiterals;
using test::kMarch;
using test::kMarchEnd;

namespace {

// February 2025: inpatients still in care whose services total just below and above the stamp-duty
// thresholds, one with a discount on two units; a bill with two services and two detail lines paid by
// one receipt; minutes without a bank row.
constexpr auto kEdgeRows = R"sql(
insert into pasien_m (id, nocm, namapasien, objectjeniskelaminfk) values
    (169101, '16910101', 'Materai Nol', 1), (169102, '16910102', 'Materai Tiga', 1), (169103, '16910103', 'Materai Tiga Lagi', 2),
    (169104, '16910104', 'Materai Enam', 2), (169105, '16910105', 'Diskon Dua', 1), (169106, '16910106', 'Struk Campur', 2);
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk, objectkelompokpasienlastfk)
select '1691' || lpad(g::text, 2, '0'), '17020300' || g, '2025-02-03 09:00', 169100 + g, 160005, 2, 1 from generate_series(1, 6) g;
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectpegawaifk)
select '1691' || lpad(g::text, 2, '0'), '1691' || lpad(g::text, 2, '0'), 160005, 160001 from generate_series(1, 6) g;
update pasiendaftar_t set tglpulang = '2025-02-10 12:00', tglregistrasi = '2025-02-10 08:00' where norec = '169106';
insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk, noregistrasifk, nocmfk, totalharusdibayar, totalprekanan)
    values ('169106', null, 'SP1702100006', '2025-02-10 11:00', '169106', 169106, 251000, 0);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount, jasa, strukfk) values
    ('169101', '169101', 160011, '2025-02-03 10:00', 1, 500000.99, null, null, null),
    ('169102', '169102', 160011, '2025-02-03 10:00', 1, 500001, null, null, null),
    ('169103', '169103', 160011, '2025-02-03 10:00', 1, 1000000.99, null, null, null),
    ('169104', '169104', 160011, '2025-02-03 10:00', 1, 1000001, null, null, null),
    ('169105', '169105', 160011, '2025-02-03 10:00', 2, 100000, 10000, null, null),
    ('169106', '169106', 160001, '2025-02-10 08:30', 2, 60000, 5000, 0, '169106'),
    ('169107', '169106', 395, '2025-02-10 08:20', 1, 25000, null, 0, '169106');
insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, qtyproduk, hargasatuan) values
    ('169101', '169106', 160008, 2, 3000), ('169102', '169106', 160008, 1, 4000);
insert into strukbuktipenerimaan_t (norec, statusenabled, kdprofile, nosbm, tglsbm, nostrukfk, totaldibayar, objectpegawaipenerimafk)
    values ('169106', true, 21, 'SBM1702100006', '2025-02-10 11:05', '169106', 251000, 160011);
insert into strukbuktipenerimaancarabayar_t (norec, nosbmfk, objectcarabayarfk, totaldibayar) values ('169106', '169106', 1, 251000);
update strukpelayanan_t set nosbmlastfk = '169106' where norec = '169106';
update pasiendaftar_t set nosbmlastfk = '169106', nostruklastfk = '169106' where norec = '169106';
insert into temp_ba_kasbank_t (idtempberita, jenis, penerimaan, pengeluaran, jumlah, saldoawal, saldoakhir) values
    ('16002', 'kas', 10000, 2000, 8000, 1000, 9000);
)sql";

class CashierReportsTest : public test::ReportTest {
protected:
    CashierReportsTest() : ReportTest(cashier::frmKasir::module(), kEdgeRows, u"mo@lumen"_s) {}

    // The text that follows a label on a page (a summary line reads "label", ":", "value").
    static QString after(const QStringList &texts, const QString &label, int steps = 2)
    {
        const qsizetype i = texts.indexOf(label);
        return i < 0 ? QString() : texts.value(i + steps);
    }
};

} // namespace

TEST_F(CashierReportsTest, RoomIncomeCountsABillWithTwoGuarantorPartsOnce)
{
    const QString recap = u"cetak-LaporanPendapatanRuangan"_s;
    const printing::RecordedJob job = printed(recap, {u""_s, kMarch, u"2024-03-31"_s, u""_s, u""_s, u"160012"_s, u"false"_s},
                                              u"Cetak Laporan Pendapatan Ruangan"_s, false);
    EXPECT_EQ(job.printerName, printerOf(u"LaporanPendapatanRuangan"_s));
    // The rehabilitation room: its ticket 25,000 and procedures 350,000 once, not twice.
    expectAll(job.text(), {u"Poli Rehabilitasi Medik"_s, u"350,000.00"_s, u"01/03/2024 00:00:00  s/d  31/03/2024 23:59:59"_s,
                           u"SEMUA TIPE PASIEN"_s, u"JOKO SUSILO"_s},
              {u"700,000.00"_s});
    // The detail: one line per bill and receipt, paid or not.
    const printing::RecordedJob detail = printed(u"cetak-LaporanPendapatanRuanganDetail"_s,
                                                 {u""_s, kMarch, u"2024-03-31"_s, u""_s, u"5"_s, u"160012"_s, u"false"_s},
                                                 u"Cetak Laporan Pendapatan Ruangan Detail"_s, false);
    expectAll(detail.text(), {u"TIPE PASIEN PERUSAHAAN"_s, u"Sudah"_s, u"Belum"_s, u"Lestari Handayani"_s}, {u"Agus Setiawan"_s});
    // A patient group no row names: "TIPE PASIEN -".
    expectAll(printed(recap, {u""_s, kMarch, u"2024-03-31"_s, u""_s, u"169999"_s, u"160012"_s, u"false"_s},
                      u"Cetak Laporan Pendapatan Ruangan"_s, false)
                  .text(),
              {u"TIPE PASIEN -"_s});
}

TEST_F(CashierReportsTest, IncomePerDoctorListsEachServiceLineOnceWithItsSummary)
{
    const printing::RecordedJob job = printed(u"cetak-laporan-pendapatan-perdokter"_s,
                                              {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                              u"Cetak Laporan Penerimaan Kasir"_s);
    const QStringList t = job.texts();
    // Nine service lines of the company patient, who has two bills (not eighteen); BPJS patients are
    // no lines of the report.
    EXPECT_EQ(t.count(u"LESTARI HANDAYANI"_s), 9);
    EXPECT_EQ(t.count(u"DEWI RATNASARI"_s), 0);
    struct Figure {
        QString label;
        QString value;
    };
    // Cash: the general patient and the insured one, paid in cash, and 40 % of the BPJS patient's
    // 200,000, whose receipt was paid 20,000 in cash and 30,000 by debit card; non-cash: the other 60 %
    // of it and the company's credit card; every service line once. The card charge is on the non-cash
    // part alone.
    const Figure figures[] = {
        {u"Penerimaan Tunai"_s, u"645,000.00"_s},     {u"Penerimaan Non Tunai"_s, u"2,325,000.00"_s},
        {u"Biaya Kartu 3% (Non Tunai)"_s, u"69,750.00"_s}, {u"Penerimaan Penjamin"_s, u"2,780,000.00"_s},
        {u"Bagian Jam Kerja (10%)"_s, u"23,000.00"_s}, {u"Potongan 7,5%"_s, u"54,750.00"_s},
        {u"Jasa Medis Bersih"_s, u"675,250.00"_s},    {u"Bagian Jam Kerja Paramedis (10%)"_s, u"2,000.00"_s},
        {u"Jasa Paramedis Bersih"_s, u"226,625.00"_s}, {u"Lain-lain"_s, u"0.00"_s},
    };
    for (const Figure &f : figures)
        EXPECT_EQ(after(t, f.label), f.value) << f.label.toStdString();
    EXPECT_EQ(after(t, u"Jasa Medis"_s), u"730,000.00"_s);
    // The marks: paid by credit card, guaranteed.
    expectAll(job.text(), {u"Periode : 2024-03-01 s/d 2024-03-31 23:59:59"_s, u"v"_s});
}

TEST_F(CashierReportsTest, ReceiptsSplitByTheirPaymentRowsAndAKindFilterKeepsThatKindsPart)
{
    const QString lama = u"cetak-laporan-penerimaan-kasir-lama"_s;
    const QString status = u"Cetak Laporan Penerimaan Kasir"_s;
    // The receipt paid 20,000 in cash and 30,000 by debit card is one line with both parts: the cash
    // column adds up to the drawer's 440,000.
    const printing::RecordedJob base = printed(u"cetak-laporan-penerimaan-kasir"_s,
                                               {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u""_s, u"false"_s}, status);
    EXPECT_EQ(base.texts().count(u"Dewi Ratnasari"_s), 1);
    expectAll(base.text(), {u"440,000.00"_s, u"750,000.00"_s, u"1,190,000.00"_s, u"Non Layanan"_s, u"Ibu Ratna"_s, u"OB1603120001"_s},
              {u"420,000.00"_s, u"770,000.00"_s});
    const QStringList baseTexts = base.texts();
    const qsizetype dewi = baseTexts.indexOf(u"Dewi Ratnasari"_s);
    ASSERT_GE(dewi, 0);
    // Her line ends with what was paid, its cash part and its other part.
    const qsizetype cash = baseTexts.indexOf(u"20,000.00"_s, dewi);
    ASSERT_GT(cash, dewi) << baseTexts.mid(dewi, 12).join(u" | "_s).toStdString();
    EXPECT_EQ(baseTexts.mid(cash - 1, 3), (QStringList{u"50,000.00"_s, u"20,000.00"_s, u"30,000.00"_s}))
        << baseTexts.mid(dewi, 12).join(u" | "_s).toStdString();
    struct Case {
        QString cashiers;
        QString kind;
        QStringList shown;
        QStringList absent;
    };
    const QList<Case> cases = {
        {u""_s, u"99"_s, {u"Dewi Ratnasari"_s, u"Lestari Handayani"_s, u"CV Bersih Jaya"_s, u"750,000.00"_s},
         {u"Agus Setiawan"_s, u"Ibu Ratna"_s, u"1,190,000.00"_s}},
        // A receipt paid partly in cash is a receipt with a cash payment: listed with that part.
        {u""_s, u"1"_s, {u"Agus Setiawan"_s, u"Hendro Purnomo"_s, u"Ibu Ratna"_s, u"Dewi Ratnasari"_s, u"440,000.00"_s},
         {u"Lestari Handayani"_s, u"30,000.00"_s, u"1,190,000.00"_s}},
        {u""_s, u"2"_s, {u"Dewi Ratnasari"_s, u"30,000.00"_s}, {u"Agus Setiawan"_s, u"Lestari Handayani"_s}},
        {u"160011"_s, u""_s, {u"Agus Setiawan"_s, u"Dewi Ratnasari"_s, u"Pengunjung"_s}, {u"Hendro Purnomo"_s, u"Lestari Handayani"_s}},
        {u"160011, 160012"_s, u""_s, {u"Agus Setiawan"_s, u"Hendro Purnomo"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.cashiers + u" / "_s + c.kind).toStdString());
        const printing::RecordedJob job =
            printed(lama, {u"Sinta"_s, kMarch, kMarchEnd, c.cashiers, u""_s, u""_s, u""_s, c.kind, u"false"_s}, status);
        EXPECT_EQ(job.printerName, printerOf(u"LaporanPenerimaanKasir"_s));
        expectAll(job.text(), c.shown + QStringList{u"Rumah Sakit Umum Daerah Sehat Sentosa"_s}, c.absent);
    }
    // A list with an item that is no id, or a payment kind that is no number: nothing prints.
    failed(lama, {u"Sinta"_s, kMarch, kMarchEnd, u"160011,x"_s, u""_s, u""_s, u""_s, u""_s, u"false"_s}, status);
    failed(lama, {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u""_s, u"tunai"_s, u"false"_s}, status);
    // The cafe lists the cafe's bills alone, under its own name.
    const printing::RecordedJob cafe = printed(u"cetak-laporan-penerimaan-kasir-cafe"_s,
                                               {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u""_s, u""_s, u"false"_s}, status);
    expectAll(cafe.text(), {u"CAFE DAHLIA MEKAR"_s, u"Pengunjung"_s, u"45,000.00"_s}, {u"Agus Setiawan"_s, u"Ibu Ratna"_s});
}

// Payment rows as a hospital's tables hold them: some without an amount, some whose amounts make more
// than the receipt (the change given back) or less. Each row has its own part: a row without an amount
// takes the remainder, the change comes off the cash first, what the rows lack goes onto the cash, so
// the parts make the receipt, and a kind's filter shows that kind's parts: the filtered reports of the
// month add up to its total.
TEST_F(CashierReportsTest, PaymentRowsSplitAReceiptByTheirOwnAmountsTheSameWayUnderEveryKindFilter)
{
    // July 2025: seven sales, each paid by one receipt, and money given back on a receipt of its own.
    test::TestDatabase::instance().exec(uR"sql(
        insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk, namapasien_klien, totalharusdibayar) values
            ('169401', null, 'OB1707100001', '2025-07-10 09:00', 'Tunai Tanpa Jumlah', 50000),
            ('169402', null, 'OB1707100002', '2025-07-10 09:10', 'Campur Pas', 40000),
            ('169403', null, 'OB1707100003', '2025-07-10 09:20', 'Campur Kurang', 70000),
            ('169404', null, 'OB1707100004', '2025-07-10 09:30', 'Campur Sebagian', 25000.50),
            ('169405', null, 'OB1707100005', '2025-07-10 09:40', 'Sisa Ke Kartu', 100000),
            ('169406', null, 'OB1707100006', '2025-07-10 09:50', 'Ada Kembalian', 100000),
            ('169407', null, 'OB1707100007', '2025-07-10 10:00', 'Lebih Tanpa Tunai', 60000),
            ('169408', null, 'OB1707100008', '2025-07-10 10:10', 'Uang Kembali', -20000);
        insert into strukbuktipenerimaan_t (norec, statusenabled, kdprofile, nosbm, tglsbm, nostrukfk, totaldibayar, objectpegawaipenerimafk)
            values ('169401', true, 21, 'SBM1707100001', '2025-07-10 09:05', '169401', 50000, 160011),
                   ('169402', true, 21, 'SBM1707100002', '2025-07-10 09:15', '169402', 40000, 160011),
                   ('169403', true, 21, 'SBM1707100003', '2025-07-10 09:25', '169403', 70000, 160011),
                   ('169404', true, 21, 'SBM1707100004', '2025-07-10 09:35', '169404', 25000.50, 160011),
                   ('169405', true, 21, 'SBM1707100005', '2025-07-10 09:45', '169405', 100000, 160011),
                   ('169406', true, 21, 'SBM1707100006', '2025-07-10 09:55', '169406', 100000, 160011),
                   ('169407', true, 21, 'SBM1707100007', '2025-07-10 10:05', '169407', 60000, 160011),
                   ('169408', true, 21, 'SBM1707100008', '2025-07-10 10:15', '169408', -20000, 160011);
        update strukpelayanan_t set nosbmlastfk = norec where norec between '169401' and '169408';
        insert into strukbuktipenerimaancarabayar_t (norec, nosbmfk, objectcarabayarfk, totaldibayar) values
            ('169401', '169401', 1, null),
            ('169402', '169402', 1, 10000), ('169403', '169402', 2, 30000),
            ('169404', '169403', 1, 20000), ('169405', '169403', 2, 20000),
            ('169406', '169404', 1, 25000.50), ('169407', '169404', 3, null),
            ('169408', '169405', 1, 30000), ('169409', '169405', 4, 40000), ('169410', '169405', 2, null),
            ('169411', '169406', 1, 70000), ('169412', '169406', 2, 50000),
            ('169413', '169407', 2, 50000), ('169414', '169407', 4, 20000),
            ('169415', '169408', 1, -25000), ('169416', '169408', 2, null);
    )sql"_s);
    const QString july = u"2025-07-01"_s, julyEnd = u"2025-07-31 23:59:59"_s;
    // What a receipt's row prints last: what was paid, its cash part and its other part.
    const auto paid = [](const QStringList &texts, const QString &buyer) {
        static const QRegularExpression amount(u"^-?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}$"_s);
        QStringList amounts;
        for (qsizetype i = texts.indexOf(buyer) + 1; i > 0 && i < texts.size() && amounts.size() < 5; ++i)
            if (amount.match(texts.at(i)).hasMatch())
                amounts << texts.at(i);
        return amounts.mid(2);
    };
    // The report's total: what was paid, in cash, in other kinds.
    const auto total = [](const QStringList &texts) {
        const qsizetype at = texts.indexOf(u"TOTAL"_s);
        return at < 0 ? QStringList() : texts.mid(at + 3, 3);
    };
    const auto base = [&] {
        return printed(u"cetak-laporan-penerimaan-kasir"_s, {u"Sinta"_s, july, julyEnd, u""_s, u""_s, u""_s, u""_s, u"false"_s},
                       u"Cetak Laporan Penerimaan Kasir"_s)
            .texts();
    };
    const auto lama = [&](const QString &kind) {
        return printed(u"cetak-laporan-penerimaan-kasir-lama"_s, {u"Sinta"_s, july, julyEnd, u""_s, u""_s, u""_s, u""_s, kind, u"false"_s},
                       u"Cetak Laporan Penerimaan Kasir"_s)
            .texts();
    };
    struct Case {
        QString buyer;
        QString kind; // the payment-kind argument
        QStringList paidCashOther;
    };
    const QList<Case> cases = {
        // The one cash row has no amount: the receipt is cash, all of it.
        {u"Tunai Tanpa Jumlah"_s, u""_s, {u"50,000.00"_s, u"50,000.00"_s, u"0.00"_s}},
        {u"Tunai Tanpa Jumlah"_s, u"1"_s, {u"50,000.00"_s, u"50,000.00"_s, u"0.00"_s}},
        // Amounts that make the receipt split it.
        {u"Campur Pas"_s, u""_s, {u"40,000.00"_s, u"10,000.00"_s, u"30,000.00"_s}},
        {u"Campur Pas"_s, u"1"_s, {u"10,000.00"_s, u"10,000.00"_s, u"0.00"_s}},
        {u"Campur Pas"_s, u"99"_s, {u"30,000.00"_s, u"0.00"_s, u"30,000.00"_s}},
        // Amounts that make 40,000 of 70,000: the rest went into the drawer, onto the cash row.
        {u"Campur Kurang"_s, u""_s, {u"70,000.00"_s, u"50,000.00"_s, u"20,000.00"_s}},
        {u"Campur Kurang"_s, u"1"_s, {u"50,000.00"_s, u"50,000.00"_s, u"0.00"_s}},
        {u"Campur Kurang"_s, u"2"_s, {u"20,000.00"_s, u"0.00"_s, u"20,000.00"_s}},
        // A row without its amount beside one that has the whole: nothing is left for it.
        {u"Campur Sebagian"_s, u""_s, {u"25,000.50"_s, u"25,000.50"_s, u"0.00"_s}},
        {u"Campur Sebagian"_s, u"3"_s, {u"0.00"_s, u"0.00"_s, u"0.00"_s}},
        // 30,000 in cash and 40,000 by transfer: the card row without an amount takes the 30,000 left.
        {u"Sisa Ke Kartu"_s, u""_s, {u"100,000.00"_s, u"30,000.00"_s, u"70,000.00"_s}},
        {u"Sisa Ke Kartu"_s, u"2"_s, {u"30,000.00"_s, u"0.00"_s, u"30,000.00"_s}},
        {u"Sisa Ke Kartu"_s, u"4"_s, {u"40,000.00"_s, u"0.00"_s, u"40,000.00"_s}},
        // 70,000 in cash and 50,000 by card for 100,000: the 20,000 change comes off the cash.
        {u"Ada Kembalian"_s, u""_s, {u"100,000.00"_s, u"50,000.00"_s, u"50,000.00"_s}},
        {u"Ada Kembalian"_s, u"1"_s, {u"50,000.00"_s, u"50,000.00"_s, u"0.00"_s}},
        {u"Ada Kembalian"_s, u"2"_s, {u"50,000.00"_s, u"0.00"_s, u"50,000.00"_s}},
        // Rows over the receipt without a cash row: the excess comes off the first of them by kind.
        {u"Lebih Tanpa Tunai"_s, u"2"_s, {u"40,000.00"_s, u"0.00"_s, u"40,000.00"_s}},
        {u"Lebih Tanpa Tunai"_s, u"4"_s, {u"20,000.00"_s, u"0.00"_s, u"20,000.00"_s}},
        // Money given back is split as money taken is: 25,000 counted out in cash for 20,000 given
        // back, the 5,000 over it coming back into the drawer.
        {u"Uang Kembali"_s, u""_s, {u"-20,000.00"_s, u"-20,000.00"_s, u"0.00"_s}},
        {u"Uang Kembali"_s, u"2"_s, {u"0.00"_s, u"0.00"_s, u"0.00"_s}},
    };
    const QStringList all = base();
    for (const Case &c : cases) {
        SCOPED_TRACE((c.buyer + u" / "_s + c.kind).toStdString());
        if (c.kind.isEmpty()) {
            EXPECT_EQ(paid(all, c.buyer), c.paidCashOther);
        }
        EXPECT_EQ(paid(lama(c.kind), c.buyer), c.paidCashOther);
    }
    // The whole month: 425,000.50 taken, 195,000.50 of it in cash. Each kind's report shows its part,
    // and the parts add up to the whole.
    EXPECT_EQ(total(all), (QStringList{u"425,000.50"_s, u"195,000.50"_s, u"230,000.00"_s})) << all.join(u" | "_s).toStdString();
    EXPECT_EQ(total(lama(u""_s)), total(all));
    EXPECT_EQ(total(lama(u"1"_s)), (QStringList{u"195,000.50"_s, u"195,000.50"_s, u"0.00"_s}));
    EXPECT_EQ(total(lama(u"99"_s)), (QStringList{u"230,000.00"_s, u"0.00"_s, u"230,000.00"_s}));
    EXPECT_EQ(total(lama(u"2"_s)), (QStringList{u"170,000.00"_s, u"0.00"_s, u"170,000.00"_s}));
    EXPECT_EQ(total(lama(u"4"_s)), (QStringList{u"60,000.00"_s, u"0.00"_s, u"60,000.00"_s}));
    EXPECT_EQ(total(lama(u"3"_s)), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));

    // A hospital whose payment rows have no amount column at all: every receipt is its own row's kind
    // whole, a kind other than cash before cash.
    test::TestDatabase::instance().exec(u"alter table strukbuktipenerimaancarabayar_t rename column totaldibayar to jumlah_lain"_s);
    const QStringList without = base();
    const QStringList cashOnly = lama(u"1"_s);
    test::TestDatabase::instance().exec(u"alter table strukbuktipenerimaancarabayar_t rename column jumlah_lain to totaldibayar"_s);
    EXPECT_EQ(paid(without, u"Tunai Tanpa Jumlah"_s), (QStringList{u"50,000.00"_s, u"50,000.00"_s, u"0.00"_s}));
    EXPECT_EQ(paid(without, u"Campur Pas"_s), (QStringList{u"40,000.00"_s, u"0.00"_s, u"40,000.00"_s}));
    EXPECT_EQ(paid(cashOnly, u"Campur Pas"_s), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    EXPECT_EQ(total(without), (QStringList{u"425,000.50"_s, u"50,000.00"_s, u"375,000.50"_s}));
    EXPECT_EQ(total(cashOnly), (QStringList{u"50,000.00"_s, u"50,000.00"_s, u"0.00"_s}));
}

TEST_F(CashierReportsTest, ABillPaidByTwoReceiptsCountsItsAmountDueAndGuarantorShareOnce)
{
    // April 2025: a bill of 300,000 with a guarantor's 50,000, paid 100,000 in cash and then 150,000
    // by transfer, in two receipts taken by two cashiers.
    test::TestDatabase::instance().exec(uR"sql(
        insert into pasien_m (id, nocm, namapasien, objectjeniskelaminfk) values (169201, '16920101', 'Dua Kuitansi', 1);
        insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelompokpasienlastfk)
            values ('169201', '1704070001', '2025-04-07 08:00', 169201, 160001, 1);
        insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk, noregistrasifk, nocmfk, totalharusdibayar, totalprekanan)
            values ('169201', null, 'SP1704070001', '2025-04-07 09:00', '169201', 169201, 300000, 50000);
        insert into strukbuktipenerimaan_t (norec, statusenabled, kdprofile, nosbm, tglsbm, nostrukfk, totaldibayar, objectpegawaipenerimafk)
            values ('169201', true, 21, 'SBM1704070001', '2025-04-07 09:05', '169201', 100000, 160011),
                   ('169202', true, 21, 'SBM1704080001', '2025-04-08 10:00', '169201', 150000, 160012);
        insert into strukbuktipenerimaancarabayar_t (norec, nosbmfk, objectcarabayarfk, totaldibayar)
            values ('169201', '169201', 1, 100000), ('169202', '169202', 4, 150000);
        update strukpelayanan_t set nosbmlastfk = '169202' where norec = '169201';
    )sql"_s);
    const printing::RecordedJob job = printed(u"cetak-laporan-penerimaan-kasir"_s,
                                              {u"Sinta"_s, u"2025-04-01"_s, u"2025-04-30"_s, u""_s, u""_s, u""_s, u""_s, u"false"_s},
                                              u"Cetak Laporan Penerimaan Kasir"_s);
    const QStringList t = job.texts();
    EXPECT_EQ(t.count(u"Dua Kuitansi"_s), 2);
    // The total: what is due and owed once, what each receipt took in its kind.
    const qsizetype total = t.indexOf(u"TOTAL"_s);
    ASSERT_GE(total, 0);
    EXPECT_EQ(t.mid(total + 1, 5),
              (QStringList{u"300,000.00"_s, u"50,000.00"_s, u"250,000.00"_s, u"100,000.00"_s, u"150,000.00"_s}))
        << t.join(u" | "_s).toStdString();
}

TEST_F(CashierReportsTest, AReceiptInTheLastMinuteOfThePeriodIsIn)
{
    // 31 May 2025: a receipt at 23:59:30, another at the next midnight.
    test::TestDatabase::instance().exec(uR"sql(
        insert into pasien_m (id, nocm, namapasien, objectjeniskelaminfk) values (169301, '16930101', 'Menit Terakhir', 2);
        insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk, nocmfk, namapasien_klien, totalharusdibayar)
            values ('169301', null, 'OB1705310001', '2025-05-31 23:50', 169301, 'Menit Terakhir', 12345),
                   ('169302', null, 'OB1706010001', '2025-06-01 00:00', 169301, 'Tengah Malam', 54321);
        insert into strukbuktipenerimaan_t (norec, statusenabled, kdprofile, nosbm, tglsbm, nostrukfk, totaldibayar, objectpegawaipenerimafk)
            values ('169301', true, 21, 'SBM1705310001', '2025-05-31 23:59:30', '169301', 12345, 160011),
                   ('169302', true, 21, 'SBM1706010001', '2025-06-01 00:00:00', '169302', 54321, 160011);
        insert into strukbuktipenerimaancarabayar_t (norec, nosbmfk, objectcarabayarfk, totaldibayar)
            values ('169301', '169301', 1, 12345), ('169302', '169302', 1, 54321);
    )sql"_s);
    const printing::RecordedJob job = printed(u"cetak-laporan-penerimaan-kasir"_s,
                                              {u"Sinta"_s, u"2025-05-01 00:00"_s, u"2025-05-31 23:59"_s, u""_s, u""_s, u""_s, u""_s, u"false"_s},
                                              u"Cetak Laporan Penerimaan Kasir"_s);
    expectAll(job.text(), {u"OB1705310001"_s, u"12,345.00"_s}, {u"OB1706010001"_s, u"54,321.00"_s});
}

TEST_F(CashierReportsTest, ThePrintersOfTheOlderLayoutsAreNeverReplacedByTheCurrentOne)
{
    // A key naming a printer that is not installed prints nowhere: the reply says so (no current
    // printer in its place).
    test::PrintEnvironment::setPrinterKey(u"LaporanPenerimaanKasir"_s, u"Printer-Gone"_s);
    for (const QString &selector : {u"cetak-laporan-penerimaan-kasir-lama"_s, u"cetak-laporan-penerimaan-kasir-cafe"_s}) {
        SCOPED_TRACE(selector.toStdString());
        failed(selector, {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u""_s, u""_s, u"false"_s},
               u"Cetak Laporan Penerimaan Kasir"_s);
        EXPECT_TRUE(test::printWindows().isEmpty());
    }
    test::PrintEnvironment::setPrinterKey(u"LaporanPenerimaanKasir"_s, printerOf(u"LaporanPenerimaanKasir"_s));
}

TEST_F(CashierReportsTest, ReceiptsPerVisitRoomSumEachServiceOnceAndCountAMissingDiscountAsNone)
{
    const printing::RecordedJob job = printed(u"cetak-laporan-penerimaan-kasir-apd"_s,
                                              {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u""_s, u""_s, u"false"_s},
                                              u"Cetak Laporan Penerimaan Kasir"_s);
    // The general patient's services without a discount count whole: 190,000 (not 90,000); the BPJS
    // patient's 232,000 once (not 464,000).
    expectAll(job.text(), {u"190,000.00"_s, u"232,000.00"_s, u"Non Layanan"_s, u"Ibu Ratna"_s}, {u"464,000.00"_s});
    const QStringList t = job.texts();
    // Each row: its services, the guarantor's share, what was paid, in cash, in other kinds.
    const auto row = [&](const QString &label) {
        const qsizetype at = t.indexOf(label);
        return at < 0 ? QStringList() : t.mid(at + 1, 5);
    };
    // The company bill over two visit rooms owes its guarantor 1,531,000 once, and what its receipt
    // took, 600,000 by credit card, stands once, on its first room.
    const qsizetype er = t.indexOf(u"IGD Terpadu"_s);
    ASSERT_GE(er, 0);
    EXPECT_EQ(t.mid(er + 2, 5), (QStringList{u"90,000.00"_s, u"1,531,000.00"_s, u"600,000.00"_s, u"0.00"_s, u"600,000.00"_s}));
    const qsizetype ward = t.indexOf(u"Ruang Mawar"_s, er);
    ASSERT_GE(ward, 0);
    EXPECT_EQ(t.mid(ward + 2, 5), (QStringList{u"1,590,000.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    // Each cashier's sums are what the guarantors owe on the bills and what the receipts took: Joko's
    // 275,000 + 1,531,000 owed, 100,000 + 600,000 + 120,000 taken; Sinta's 190,000 + 50,000 + 85,000
    // + 45,000, of them 20,000 of the dental bill by debit card.
    EXPECT_EQ(row(u"Jumlah Joko"_s), (QStringList{u"2,175,000.00"_s, u"1,806,000.00"_s, u"820,000.00"_s, u"100,000.00"_s, u"720,000.00"_s}));
    EXPECT_EQ(row(u"Jumlah Sinta"_s), (QStringList{u"552,000.00"_s, u"150,000.00"_s, u"370,000.00"_s, u"340,000.00"_s, u"30,000.00"_s}));
    // The sales without registration, each under the receipt that paid it and its cashier.
    const auto sale = [&](const QString &number) {
        const qsizetype at = t.indexOf(number);
        return at < 0 ? QStringList() : t.mid(at + 2, 9);
    };
    const auto paid = [](const char *buyer, const char *cash, const char *other, const char *amount) {
        const QString a = QString::fromLatin1(amount);
        return QStringList{QString::fromLatin1(buyer), u"Non Layanan"_s, u"-"_s, u"-"_s, a, u"0.00"_s, a,
                           QString::fromLatin1(cash), QString::fromLatin1(other)};
    };
    EXPECT_EQ(sale(u"NL1603130001"_s), paid("CV Bersih Jaya", "0.00", "120,000.00", "120,000.00"));
    EXPECT_EQ(sale(u"OB1603120001"_s), paid("Ibu Ratna", "85,000.00", "0.00", "85,000.00"));
    EXPECT_EQ(sale(u"CF1603130002"_s), paid("Pengunjung", "45,000.00", "0.00", "45,000.00"));
    const QString text = job.text();
    const qsizetype sinta = text.indexOf(u"Kasir : Sinta"_s), joko = text.indexOf(u"Kasir : Joko"_s);
    ASSERT_GE(sinta, 0);
    ASSERT_GE(joko, 0);
    // Joko took the laundry's 120,000; Sinta the pharmacy sale's 85,000 and the cafe's 45,000.
    const QString jokos = text.mid(joko, sinta > joko ? sinta - joko : -1), sintas = text.mid(sinta, joko > sinta ? joko - sinta : -1);
    EXPECT_TRUE(jokos.contains(u"NL1603130001\n-\nCV Bersih Jaya"_s)) << jokos.toStdString();
    EXPECT_TRUE(sintas.contains(u"OB1603120001\n-\nIbu Ratna"_s)) << sintas.toStdString();
    EXPECT_TRUE(sintas.contains(u"CF1603130002\n-\nPengunjung"_s)) << sintas.toStdString();
    // The company's guarantor part, one line however many services its bill holds.
    const printing::RecordedJob company = printed(u"cetak-laporan-penerimaan-kasir-perusahaan"_s,
                                                  {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u"false"_s},
                                                  u"Cetak Laporan Penerimaan Kasir Perusahaan"_s);
    EXPECT_EQ(company.texts().count(u"Lestari Handayani"_s), 1);
    expectAll(company.text(), {u"2,131,000.00"_s, u"1,531,000.00"_s, u"600,000.00"_s});
}

TEST_F(CashierReportsTest, ReceiptsPerTransactionNameTheirKindAndSumABillsLinesEachOnce)
{
    const printing::RecordedJob job = printed(u"cetak-laporan-penerimaan-pertransaksi"_s,
                                              {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u"false"_s, u"Sinta"_s},
                                              u"Cetak Laporan Penerimaan Kasir"_s);
    expectAll(job.text(), {u"Pelayanan Umum"_s, u"Farmasi"_s, u"Laundry"_s, u"Sinta Dewi Anggraini"_s, u"Kasir : joko susilo"_s});
    // Two services and two detail lines of one bill: each summed on its own; a ticket without a
    // discount counts its price.
    const printing::RecordedJob detail = printed(u"cetak-lapporan-detailkasir-pertransaksi"_s,
                                                 {u""_s, u"2025-02-01"_s, u"2025-02-28"_s, u""_s, u""_s, u"false"_s, u"Sinta"_s},
                                                 u"Cetak Laporan Penerimaan Kasir Detail"_s);
    const QStringList t = detail.texts();
    for (const QString &figure : {u"25,000.00"_s, u"115,000.00"_s, u"10,000.00"_s, u"251,000.00"_s})
        EXPECT_TRUE(t.contains(figure)) << figure.toStdString() << "\n" << detail.text().toStdString();
    for (const QString &doubled : {u"50,000.00"_s, u"230,000.00"_s, u"20,000.00"_s})
        EXPECT_FALSE(t.contains(doubled)) << doubled.toStdString();
    // The deposits of discharged inpatients: the company patient's 500,000.
    const printing::RecordedJob deposits = printed(u"cetak-penerimaan-deposit-pasienpulang"_s,
                                                   {kMarch, kMarchEnd, u""_s, u""_s, u"0309"_s, u""_s, u"LESTARI"_s, u"Sinta"_s, u"false"_s},
                                                   u"Cetak Laporan Penerimaan Deposit"_s);
    expectAll(deposits.text(), {u"Lestari Handayani"_s, u"500,000.00"_s}, {u"Bagus Prakoso"_s});
    // "%" and "_" in a search stand for themselves (the client sends "%" as "%25").
    for (const QString &search : {u"%25"_s, u"_"_s})
        expectAll(printed(u"cetak-penerimaan-deposit-pasienpulang"_s,
                          {kMarch, kMarchEnd, u""_s, u""_s, search, u""_s, u""_s, u"Sinta"_s, u"false"_s}, u"Cetak Laporan Penerimaan Deposit"_s)
                      .text(),
                  {}, {u"Lestari Handayani"_s});
}

TEST_F(CashierReportsTest, TheReceiptSummaryCountsABillOnceUnderItsFirstVisit)
{
    const printing::RecordedJob job = printed(u"cetak-laporan-penerimaan"_s, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                              u"Cetak Laporan Penerimaan Kasir"_s);
    const QStringList t = job.texts();
    // The company patient's two bills stand once each (2,131,000 and 150,000), not once per visit.
    EXPECT_EQ(after(t, u"Penerimaan Tunai"_s), u"190,000.00"_s);
    EXPECT_EQ(after(t, u"Penerimaan Kartu"_s), u"0.00"_s);
    EXPECT_EQ(after(t, u"Penerimaan Penjamin"_s), u"2,856,000.00"_s);
    EXPECT_EQ(after(t, u"Jasa Dokter"_s), u"585,000.00"_s);
    EXPECT_EQ(after(t, u"Bagian Jam Kerja (10%)"_s), u"8,500.00"_s);
    EXPECT_EQ(after(t, u"PPh Jasa Dokter 7,5%"_s), u"43,875.00"_s);
    EXPECT_EQ(after(t, u"Jasa Dokter Bersih"_s), u"541,125.00"_s);
    EXPECT_EQ(after(t, u"Jasa Paramedis Bersih"_s), u"226,625.00"_s);
    expectAll(job.text(), {u"Periode : 2024-03-01 s/d 2024-03-31 23:59:59 ' "_s});
    // The recap: one line per bill of the cashier's.
    const printing::RecordedJob recap = printed(u"cetak-rekap-penerimaan"_s, {u"160012"_s, kMarch, kMarchEnd, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                                u"Cetak Rekap Penerimaan Kasir"_s);
    expectAll(recap.text(), {u"1,806,000.00"_s, u"Periode : 2024-03-01 s/d 2024-03-31 23:59:59"_s}, {u"3,337,000.00"_s, u"' "_s});
    // The reports of one cashier's receipts need the cashier; the recap also says so in a box.
    env.boxes.clear();
    for (const QString &selector : {u"cetak-laporan-penerimaan-remun"_s, u"cetak-laporan-penerimaan-ffs"_s, u"cetak-rekap-penerimaan"_s}) {
        SCOPED_TRACE(selector.toStdString());
        const QString reply = failed(selector, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                     selector == u"cetak-rekap-penerimaan"_s ? u"Cetak Rekap Penerimaan Kasir"_s : u"Cetak Laporan Penerimaan Kasir"_s);
        EXPECT_TRUE(reply.contains(u"no cashier is given"_s)) << reply.toStdString();
    }
    EXPECT_EQ(env.boxes.size(), 1);
}

TEST_F(CashierReportsTest, TheFeeVariantsSplitRegistrationsByTheWorkingHoursWindow)
{
    const QString status = u"Cetak Laporan Penerimaan Kasir"_s;
    // Tuesday 07:00 (hour 7) and a Saturday are the remuneration's; Monday 13:00 the fee-for-service's.
    const QString remun = printed(u"cetak-laporan-penerimaan-remun"_s, {u"160012"_s, kMarch, kMarchEnd, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                  status).text();
    expectAll(remun, {u"HENDRO PURNOMO"_s, u"LESTARI HANDAYANI"_s, u"180,000.00"_s}, {u"DEWI RATNASARI"_s});
    const printing::RecordedJob ffs = printed(u"cetak-laporan-penerimaan-ffs"_s,
                                              {u"160011"_s, kMarch, kMarchEnd, u""_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    expectAll(ffs.text(), {u"DEWI RATNASARI"_s, u"04/03/2024 13:00"_s, u"100,000.00"_s}, {u"AGUS SETIAWAN"_s});
    // The income report's fee-line lists: each fee line once though the company patient has two bills.
    const printing::RecordedJob list = printed(u"cetak-laporan-pendapatan-remun"_s,
                                               {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    EXPECT_EQ(list.texts().count(u"LESTARI HANDAYANI"_s), 2);
    expectAll(list.text(), {u"AGUS SETIAWAN"_s, u"HENDRO PURNOMO"_s, u"BAGUS PRAKOSO"_s}, {u"DEWI RATNASARI"_s});
    const printing::RecordedJob ffsList = printed(u"cetak-laporan-pendapatan-ffs"_s,
                                                  {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    expectAll(ffsList.text(), {u"DEWI RATNASARI"_s}, {u"AGUS SETIAWAN"_s, u"LESTARI HANDAYANI"_s});
}

TEST_F(CashierReportsTest, TheIncomeReportReadsItsDepartmentAndPatientGroupMaps)
{
    struct Case {
        QString department;
        QString group;
        QStringList shown;
        QStringList absent;
    };
    const QList<Case> cases = {
        {u"16"_s, u""_s, {u"Ruang Mawar"_s}, {u"Poli Umum"_s, u"Ruang Anggrek VIP"_s}},
        {u"17"_s, u""_s, {}, {u"Ruang Mawar"_s, u"Poli Umum"_s}},
        {u""_s, u"153"_s, {u"AGUS SETIAWAN"_s, u"HENDRO PURNOMO"_s, u"LESTARI HANDAYANI"_s}, {u"DEWI RATNASARI"_s}},
        {u""_s, u"3"_s, {u"HENDRO PURNOMO"_s}, {u"AGUS SETIAWAN"_s, u"LESTARI HANDAYANI"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.department + u" / "_s + c.group).toStdString());
        const printing::RecordedJob job = printed(u"cetak-laporan-pendapatan"_s,
                                                  {u""_s, kMarch, kMarchEnd, c.department, u""_s, u""_s, c.group, u"Sinta"_s, u"false"_s},
                                                  u"Cetak Laporan Penerimaan Kasir"_s);
        expectAll(job.text(), c.shown, c.absent);
    }
    // The whole period's fee summary.
    const QStringList t = printed(u"cetak-laporan-pendapatan"_s, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                  u"Cetak Laporan Penerimaan Kasir"_s)
                              .texts();
    EXPECT_EQ(after(t, u"Jasa Medis"_s), u"730,000.00"_s);
    EXPECT_EQ(after(t, u"Bagian Jam Kerja (10%)"_s), u"23,000.00"_s);
    EXPECT_EQ(after(t, u"Jasa Paramedis Bersih"_s), u"226,625.00"_s);
    // A group value that is no number: a box, and nothing prints.
    env.boxes.clear();
    failed(u"cetak-laporan-pendapatan"_s, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u"umum"_s, u"Sinta"_s, u"false"_s},
           u"Cetak Laporan Penerimaan Kasir"_s);
    EXPECT_EQ(env.boxes.size(), 1);
}

TEST_F(CashierReportsTest, IncomeRecapsSignAndCountEachServiceLineOnce)
{
    struct Signer {
        QString flag;
        QStringList shown;
    };
    const QList<Signer> signers = {
        {u"1"_s, {u"Ka. Instalasi Rawat Jalan"_s, u"dr. Lina Marlina, Sp.A"_s, u"NIP. "_s}},
        {u"0"_s, {u"Ka.Instalasi Eksekutif Vodivozi"_s, u"dr. Adi Nugroho, Sp.OG"_s, u"NIP. 197405102003121002"_s}},
        {u""_s, {u"Ka.Instalasi Eksekutif Vodivozi"_s, u"dr. Adi Nugroho, Sp.OG"_s}},
    };
    for (const Signer &s : signers) {
        SCOPED_TRACE(s.flag.toStdString());
        // The income recap always previews, whatever its values say.
        env.printer().clear();
        EXPECT_EQ(send(query(u"cetak-rekap-pendapatan"_s, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, s.flag, u""_s, u"false"_s})),
                  status(u"Cetak Rekap Penerimaan Kasir"_s));
        EXPECT_FALSE(env.printer().hasJobs());
        const QStringList texts = previewed(u"frmRekapPendapatan"_s);
        expectAll(texts.join(u'\n'), s.shown + QStringList{u"dr. Bambang Wijaya, M.Kes"_s, u"NIP. 196801011995031001"_s,
                                                            u"Sri Wahyuningsih, S.E., M.Ak"_s});
        if (s.flag == u"1"_s) {
            EXPECT_TRUE(texts.contains(u"NIP. "_s));
        }
    }
    // The finance recap: "0" and a value that is no number keep groups 1, 3 and 5; "153" only a group
    // 153; the company patient's two bills count each line once.
    struct Finance {
        QString group;
        QStringList shown;
        QStringList absent;
    };
    const QList<Finance> cases = {
        {u"0"_s, {u"2,115,000.00"_s, u"Poli Umum"_s}, {u"Poli Gigi"_s, u"4,230,000.00"_s}},
        {u"abc"_s, {u"2,115,000.00"_s}, {u"Poli Gigi"_s}},
        {u"153"_s, {}, {u"Poli Umum"_s, u"Ruang Mawar"_s}},
        {u"2"_s, {u"Poli Gigi"_s}, {u"Poli Umum"_s}},
    };
    for (const Finance &c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        const printing::RecordedJob job = printed(u"cetak-rekap-pendapatan-keuangan"_s,
                                                  {u""_s, kMarch, kMarchEnd, u""_s, c.group, u"Sinta"_s, u"false"_s}, u"Cetak Rekap Pendapatan"_s);
        EXPECT_EQ(job.printerName, printerOf(u"RekapPenerimaan"_s));
        expectAll(job.text(), c.shown, c.absent);
    }
}

TEST_F(CashierReportsTest, TheAdministrationListAlwaysPreviews)
{
    env.printer().clear();
    EXPECT_EQ(send(query(u"cetak-laporan-pendapatan-adminmaterai"_s, {u""_s, kMarch, kMarchEnd, u"Sinta"_s, u"false"_s, u"false"_s, u"false"_s})),
              status(u"Cetak Laporan"_s));
    EXPECT_FALSE(env.printer().hasJobs());
    const QString text = previewed(u"frmCRLaporanPendapatanAdminMaterai"_s).join(u'\n');
    expectAll(text, {u"Periode : 2024 Mar 01 s/d 2024 Mar 31  "_s, u"Materai"_s, u"Biaya Administrasi"_s, u"25,000.00"_s,
                     u"LESTARI HANDAYANI"_s});
}

TEST_F(CashierReportsTest, ReceiptsPerRoomCountAReceiptOnceAndNameTheCashiers)
{
    const QString status = u"Cetak Laporan Penerimaan Kasir"_s;
    const QStringList ranap = printed(u"cetak-laporan-penerimaan-tindakanRanap"_s,
                                      {u"Sinta"_s, kMarch, kMarchEnd, u"160012,160011"_s, u""_s, u""_s, u"false"_s}, status)
                                  .texts();
    // The receipt paid in two kinds is one receipt of its room; the sales without registration are "FARMASI".
    EXPECT_EQ(ranap.value(ranap.indexOf(u"Poli Gigi"_s) + 1), u"1"_s);
    EXPECT_EQ(ranap.value(ranap.indexOf(u"FARMASI"_s) + 1), u"3"_s);
    EXPECT_TRUE(ranap.contains(u" Sinta Dewi Anggraini, joko susilo"_s)) << ranap.join(u'\n').toStdString();
    EXPECT_EQ(ranap.value(ranap.indexOf(u"Poli Rehabilitasi Medik"_s) + 3), u"5,000.00"_s);
    // The clinics' procedures count a missing discount as none; one pharmacy row of the chronic BPJS
    // prescription and the counter sale.
    const QStringList poli = printed(u"cetak-laporan-penerimaan-tindakanpoli"_s,
                                     {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u"false"_s}, status)
                                 .texts();
    EXPECT_EQ(poli.value(poli.indexOf(u"Poli Umum"_s) + 2), u"190,000.00"_s);
    EXPECT_EQ(poli.value(poli.indexOf(u"Ruang Mawar"_s) + 2), u"1,590,000.00"_s);
    EXPECT_EQ(poli.value(poli.indexOf(u"Farmasi"_s) + 1), u"2"_s);
    EXPECT_EQ(poli.value(poli.indexOf(u"Farmasi"_s) + 2), u"135,000.00"_s);
    // A department keeps its procedure rooms and the pharmacy row.
    const QStringList inpatient = printed(u"cetak-laporan-penerimaan-tindakanpoli"_s,
                                          {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u"16"_s, u""_s, u"false"_s}, status)
                                      .texts();
    EXPECT_TRUE(inpatient.contains(u"Ruang Mawar"_s));
    EXPECT_TRUE(inpatient.contains(u"Farmasi"_s));
    EXPECT_FALSE(inpatient.contains(u"Poli Umum"_s));
    // The registration and consultation fees: rooms without such items show zeros.
    const QString konsul = printed(u"cetak-laporan-penerimaan-pendaftarankonsul"_s,
                                   {u"Sinta"_s, kMarch, kMarchEnd, u""_s, u""_s, u"99"_s, u"false"_s}, status)
                               .text();
    expectAll(konsul, {u"Ruang Mawar"_s, u"IGD Terpadu"_s}, {u"Poli Umum"_s});
    failed(u"cetak-laporan-penerimaan-tindakanRanap"_s, {u"Sinta"_s, kMarch, kMarchEnd, u"160011;160012"_s, u""_s, u""_s, u"false"_s},
           status);
}

TEST_F(CashierReportsTest, TheCashBankDocumentsPrintTheWebSidesRows)
{
    // The cash-bank book's view flag is its fourth value.
    const printing::RecordedJob book = printed(u"cetak-laporan-harian-kasbank"_s,
                                               {u"16001"_s, u"2024-03-04"_s, u"2024-03-04"_s, u"false"_s, u"Sinta"_s, u"LAPORAN KAS HARIAN"_s},
                                               u"Cetak Laporan Harian Kas Bank"_s);
    expectAll(book.text(), {u"LAPORAN KAS HARIAN"_s, u"BKM-1603-0001"_s, u"5,105,000.00"_s, u"5,000,000.00"_s});
    env.printer().clear();
    EXPECT_EQ(send(query(u"cetak-laporan-harian-kasbank"_s, {u"16001"_s, u"2024-03-04"_s, u"2024-03-04"_s, u"true"_s, u"Sinta"_s, u"false"_s})),
              status(u"Cetak Laporan Harian Kas Bank"_s));
    EXPECT_FALSE(env.printer().hasJobs());
    EXPECT_EQ(shown(u"frmCRLaporanHarianKasBank"_s).size(), 1);
    closeAll();
    // The minutes' bank figures are the bank row's, 0.00 without one.
    const QStringList minutes = printed(u"cetak-berita-acara-kasbank"_s, {u"Senin"_s, u"04-03-2024"_s, u"16:00"_s, u"16001"_s, u"false"_s},
                                        u"Cetak Laporan Harian Kas Bank"_s)
                                    .texts();
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(u"LaporanPasienPulang"_s));
    EXPECT_TRUE(minutes.contains(u"1,135,000.00"_s));
    EXPECT_TRUE(minutes.contains(u"13,385,000.00"_s));
    EXPECT_TRUE(minutes.join(u' ').contains(u"Pada hari ini Senin tanggal 04-03-2024 pukul 16:00"_s));
    const QStringList noBank = printed(u"cetak-berita-acara-kasbank"_s, {u"Senin"_s, u"04-03-2024"_s, u"16:00"_s, u"16002"_s, u"false"_s},
                                       u"Cetak Laporan Harian Kas Bank"_s)
                                   .texts();
    EXPECT_EQ(noBank.count(u"0.00"_s), 5);
    const QString attachment = printed(u"cetak-lampiran-berita-acara-kasbank"_s, {u"16001"_s, u"false"_s}, u"Cetak Lampiran Berita Acara"_s).text();
    // 45 notes of 100,000, and the cash counted over every denomination.
    expectAll(attachment, {u"4,500,000.00"_s, u"5,355,000.00"_s, u"# TIGA BELAS JUTA"_s});
}

TEST_F(CashierReportsTest, PatientListsAddStampDutyByTheServicesTotalAndDiscountEveryUnit)
{
    const printing::RecordedJob job = printed(u"cetak-lap-pasien-dalam-perawatan"_s,
                                              {u"2025-02-01"_s, u"2025-02-28"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                              u"Cetak Laporan Pasien Dalam Perawatan"_s);
    const QStringList t = job.texts();
    // Each patient's bill: services, 5% administration, the stamp duty by the services' total.
    struct Case {
        QString patient;
        QString bill; // total + administration + stamp duty
    };
    const Case cases[] = {
        {u"Materai Nol"_s, u"525,001.04"_s},     // 500,000.99: no stamp duty
        {u"Materai Tiga"_s, u"528,001.05"_s},    // 500,001: 3,000
        {u"Materai Tiga Lagi"_s, u"1,053,001.04"_s}, // 1,000,000.99: 3,000
        {u"Materai Enam"_s, u"1,056,001.05"_s},  // 1,000,001: 6,000
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.patient.toStdString());
        const qsizetype at = t.indexOf(c.patient);
        ASSERT_GE(at, 0);
        EXPECT_TRUE(t.mid(at, 8).contains(c.bill)) << t.mid(at, 8).join(u" | ").toStdString();
    }
    // A discount of 10,000 on two units is 20,000.
    const qsizetype two = t.indexOf(u"Diskon Dua"_s);
    ASSERT_GE(two, 0);
    EXPECT_TRUE(t.mid(two, 8).contains(u"20,000.00"_s)) << t.mid(two, 8).join(u" | ").toStdString();
    EXPECT_FALSE(job.text().contains(u"Struk Campur"_s)); // discharged with a final bill
    // The demo's patient in care: 1,579,750 billed, 25,000 discount, 1,000,000 deposit, 554,750 left.
    const QString march = printed(u"cetak-lap-pasien-dalam-perawatan"_s,
                                  {kMarch, kMarchEnd, u""_s, u""_s, u""_s, u""_s, u"bagus"_s, u"Sinta"_s, u"false"_s},
                                  u"Cetak Laporan Pasien Dalam Perawatan"_s)
                              .text();
    expectAll(march, {u"Bagus Prakoso"_s, u"1,579,750.00"_s, u"25,000.00"_s, u"1,000,000.00"_s, u"554,750.00"_s});
    // The discharged list: its view flag is the selector's value; a group no row names reads "TIPE PASIEN -".
    const printing::RecordedJob discharged = printed(
        u"cetak-LaporanPasienPulang"_s,
        {u"false"_s, u"2024-03-01 00:00"_s, u"2024-03-31 23:59"_s, u"16001"_s, u""_s, u""_s, u"169999"_s, u"160011"_s, u""_s},
        u"Cetak Laporan Pasien Pulang"_s, false);
    EXPECT_EQ(discharged.printerName, printerOf(u"LaporanPasienPulang"_s));
    expectAll(discharged.text(), {u"TIPE PASIEN -"_s, u"SINTA DEWI ANGGRAINI"_s, u"01/03/2024 00:00  s/d  31/03/2024 23:59"_s,
                                  u"LESTARI HANDAYANI"_s, u"0301R0010324V160001"_s});
    const QStringList rows = discharged.texts();
    // Ordered by the eligibility letter, the last first.
    EXPECT_LT(rows.indexOf(u"0301R0010324V160002"_s), rows.indexOf(u"0301R0010324V160001"_s));
    // A period that is no date shows as it came.
    expectAll(printed(u"cetak-LaporanPasienPulang"_s,
                      {u"false"_s, u"kemarin"_s, u"2024-03-31 23:59"_s, u"16001"_s, u""_s, u""_s, u""_s, u"160011"_s, u""_s},
                      u"Cetak Laporan Pasien Pulang"_s, false)
                  .text(),
              {u"kemarin  s/d  31/03/2024 23:59"_s, u"SEMUA TIPE PASIEN"_s});
}
