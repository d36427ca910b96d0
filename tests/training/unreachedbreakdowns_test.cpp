// The report designs no window creates whose sections have handlers of their own, formatted as the
// report engine formats them for a sample or a print: the cost breakdowns' build tag and totals, and
// the medical-record forms that show a signature picture an earlier print left.
#include "documenttest.h"

#include "management/laporanpelayanan/frmlaporanpelayanan.h"
#include "platform/report/report.h"
#include "printing/documenttexts.h"
#include "printing/printwindow.h"
#include "printing/signatures.h"

#include <QImage>

#include <gmock/gmock.h>

#include <memory>

namespace tallyhost::test {

namespace {

using ::testing::Contains;
using ::testing::Not;

class UnreachedBreakdownsTest : public DocumentTest {
protected:
    // The table registers the designs' handlers when it is made.
    UnreachedBreakdownsTest() : DocumentTest(management::frmLaporanPelayanan::module()) {}

    // The pages' texts of a report of the design filled with these rows and the letterhead a print
    // window gives every report; a failed fill is one text, "failed: " and the reason.
    static QStringList filled(const QString &design, const RowSet &rows, const QVariantMap &parameters = {})
    {
        const std::unique_ptr<report::Report> r = report::Report::fromDesign(design);
        r->setRows(rows);
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            r->setParameterValue(it.key(), it.value());
        printing::setLetterhead(*r);
        QString error;
        if (!r->fill(&error))
            return {QStringLiteral("failed: ") + error};
        return r->pages().allTexts();
    }

    // The recap of one registration's lines (product, total), with the guarantor's share and what is
    // due as every line carries them.
    static QStringList recap(const QList<std::pair<QString, QVariant>> &lines, const QVariant &guarantor, const QVariant &due)
    {
        QList<QVariantList> values;
        for (const auto &[product, total] : lines)
            values.append({QStringLiteral("2612259001"), QStringLiteral("25900101"), QStringLiteral("Siti Aminah (P)"),
                           QStringLiteral("Ruang Melati"), QVariant(), QStringLiteral("Umum"), product, 1, total, guarantor, due});
        const RowSet rows({QStringLiteral("noregistrasi"), QStringLiteral("nocm"), QStringLiteral("namapasienjk"), QStringLiteral("unit"),
                     QStringLiteral("namarekanan"), QStringLiteral("tipepasien"), QStringLiteral("namaproduk"), QStringLiteral("jumlah"),
                     QStringLiteral("total"), QStringLiteral("totalprekanan"), QStringLiteral("totalharusdibayar")},
                          values);
        return filled(QStringLiteral("crRekapRincianBiaya"), rows);
    }
};

} // namespace

TEST_F(UnreachedBreakdownsTest, thePrescriptionBreakdownPrintsTheBuildTagAsTheCountersReceiptDoes)
{
    RowSet rows({QStringLiteral("jeniskemasan"), QStringLiteral("namalengkap"), QStringLiteral("namapasienjk"),
                 QStringLiteral("namaprodukstandar"), QStringLiteral("namaruangan"), QStringLiteral("namatempattujuan"),
                 QStringLiteral("nocm"), QStringLiteral("noregistrasi"), QStringLiteral("noresep"), QStringLiteral("noteleponfaks"),
                 QStringLiteral("penjamin"), QStringLiteral("qtyhrg"), QStringLiteral("rke"), QStringLiteral("ruanganpasien"),
                 QStringLiteral("totalbiaya"), QStringLiteral("totaldiscound"), QStringLiteral("totalharga")},
                {{QStringLiteral("Non Racikan"), QStringLiteral("dr. Budi"), QStringLiteral("Siti Aminah (P)"),
                  QStringLiteral("Paracetamol 500 mg"), QStringLiteral("Apotek Rawat Jalan"), QStringLiteral("Poli Umum"),
                  QStringLiteral("25900101"), QStringLiteral("2612259001"), QStringLiteral("R/2612/259001"), QString(),
                  QStringLiteral("Umum"), QStringLiteral("10 x 500"), 1, QStringLiteral("Poli Umum"), 5000, 0, 5000}});
    for (const char *design : {"cr_RincianBiayaResep_2", "cr_RincianBiayaResep_3"}) {
        SCOPED_TRACE(design);
        const QStringList texts =
            filled(QString::fromUtf8(design), rows, {{QStringLiteral("umurHari"), QStringLiteral("30 thn")}, {QStringLiteral("petugas"), QStringLiteral("rudi")}});
        EXPECT_THAT(texts, Contains(printing::texts::buildTag())) << texts.join(u'|').toStdString();
        EXPECT_THAT(texts, Contains(QStringLiteral("Paracetamol 500 mg")));
    }
}

TEST_F(UnreachedBreakdownsTest, theRecapsTotalRoundsHalfToEvenAndTheOtherAmountsKeepTheirCents)
{
    struct Case {
        QVariant total;
        const char *shown;
    };
    for (const Case &c : {Case{2.5, "2.00"}, Case{3.5, "4.00"}, Case{1234567.49, "1,234,567.00"}}) {
        SCOPED_TRACE(c.shown);
        const QStringList texts = recap({{QStringLiteral("Kamar Kelas 2"), c.total}}, 1250.5, 0);
        EXPECT_THAT(texts, Contains(QString::fromUtf8(c.shown))) << texts.join(u'|').toStdString();
        EXPECT_THAT(texts, Contains(QStringLiteral("1,250.50")));
        EXPECT_THAT(texts, Contains(QStringLiteral("0.00")));
    }
}

TEST_F(UnreachedBreakdownsTest, theWordsSpellTheGuarantorsShareOrElseWhatIsDue)
{
    // The speller sets two blanks before the currency word.
    struct Case {
        const char *title;
        QVariant guarantor, due;
        const char *words;
    };
    const Case cases[] = {
        {"a share", 150000, 40000, "# SERATUS LIMA PULUH RIBU  RUPIAH #"},
        {"no share: what is due", 0, 40000, "# EMPAT PULUH RIBU  RUPIAH #"},
        {"no share and nothing due", 0, 0, "# NOL  RUPIAH #"},
        {"a null share counts as none", QVariant(), 40000, "# EMPAT PULUH RIBU  RUPIAH #"},
        {"a fraction is read as its shortest text gives it", 0, 1500.5, "# SERIBU LIMA RATUS  KOMA LIMA  RUPIAH #"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QStringList texts = recap({{QStringLiteral("Kamar Kelas 2"), 190000}}, c.guarantor, c.due);
        EXPECT_THAT(texts, Contains(QString::fromUtf8(c.words))) << texts.join(u'|').toStdString();
    }
}

TEST_F(UnreachedBreakdownsTest, aNegativeShareIsStillTheAmountSpelledAndTheDeskIsTold)
{
    const QStringList texts = recap({{QStringLiteral("Kamar Kelas 2"), 190000}}, -5000, 40000);
    EXPECT_THAT(texts, Contains(QStringLiteral("-5,000.00")));
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("# EMPAT PULUH RIBU  RUPIAH #"))));
    ASSERT_FALSE(env.boxes.isEmpty());
    EXPECT_EQ(env.boxes.first().text, QStringLiteral("Harus karakter angka!"));
}

TEST_F(UnreachedBreakdownsTest, aNullAmountPrintsEmptyWhereTheOldFormPrintedNothingAtAll)
{
    // Neither a share nor what is due: both print empty and nothing is spelled, while the total and
    // the design's own amounts still show.
    const QStringList texts = recap({{QStringLiteral("Kamar Kelas 2"), 190000}}, QVariant(), QVariant());
    EXPECT_THAT(texts, Contains(QStringLiteral("190,000.00"))) << texts.join(u'|').toStdString();
    for (const QString &text : texts)
        EXPECT_FALSE(text.startsWith(u'#')) << text.toStdString();
}

// The signature picture each medical-record form shows when filled: its colour, or an invalid colour
// when the picture object holds none.
QColor signatureShown(const QString &design, const QString &field)
{
    const std::unique_ptr<report::Report> r = report::Report::fromDesign(design);
    printing::setLetterhead(*r);
    QString error;
    if (!r->fill(&error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    for (const report::Page &page : r->pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *p = std::get_if<report::PictureItem>(&item))
                if (p->objectName == QStringLiteral("picTtd") + field && !p->image.isNull())
                    return p->image.pixelColor(p->image.width() / 2, p->image.height() / 2);
    return {};
}

void leaveSignature(const char *field, Qt::GlobalColor colour)
{
    printing::SignatureFolder::HapusBuatFolder(0);
    QImage signature(40, 20, QImage::Format_RGB32);
    signature.fill(colour);
    ASSERT_TRUE(signature.save(printing::SignatureFolder::pictureFile(QStringLiteral("pic") + QString::fromUtf8(field)), "PNG"));
}

TEST_F(UnreachedBreakdownsTest, theFormsNoWindowCreatesShowTheSignatureAnEarlierPrintLeftForTheirField)
{
    // Nothing sets these forms' texts or rows.
    report::setStrictMode(false);
    struct Form {
        const char *design, *field;
    };
    const Form forms[] = {
        {"crEmrFormulirKriteriaMasukICCU", "1902303401"},
        {"crEmrFormulirKriteriaPasienMasukICCU", "21003419"},
        {"crEmrFormulirKriteriaPasienKeluarICCU", "21003419"},
        {"crEmrAsesmenUlangKeperawatanRajalJiwa", "21003419"},
        {"crEmrAsesmenAwalKeperawatanRajalJiwa", "21003419"},
    };

    printing::SignatureFolder::HapusBuatFolder(-1);
    for (const Form &f : forms)
        EXPECT_FALSE(signatureShown(QString::fromUtf8(f.design), QString::fromUtf8(f.field)).isValid()) << f.design << ": no folder";

    // The emergency nursing assessment left its nurse's picture: the older admission criteria ignore it.
    leaveSignature("21003419", Qt::darkBlue);
    for (const Form &f : forms) {
        const bool own = QByteArray(f.field) == "21003419";
        EXPECT_EQ(signatureShown(QString::fromUtf8(f.design), QString::fromUtf8(f.field)).isValid(), own) << f.design;
    }
    EXPECT_FALSE(signatureShown(QStringLiteral("crEmrFormulirKriteriaMasukICCU"), QStringLiteral("21003419")).isValid());

    // The child nutrition screening left its picture; a later file of the same name is the one shown.
    leaveSignature("1902303401", Qt::darkBlue);
    EXPECT_EQ(signatureShown(QStringLiteral("crEmrFormulirKriteriaMasukICCU"), QStringLiteral("1902303401")), QColor(Qt::darkBlue));
    leaveSignature("1902303401", Qt::darkRed);
    EXPECT_EQ(signatureShown(QStringLiteral("crEmrFormulirKriteriaMasukICCU"), QStringLiteral("1902303401")), QColor(Qt::darkRed));
    printing::SignatureFolder::HapusBuatFolder(-1);
}

} // namespace tallyhost::test
