#include "platform/formats.h"
#include "core/mdterbilang.h"
#include "core/profile.h"
#include "platform/rowset.h"
#include "platform/apperror.h"
#include "platform/dialogs.h"

#include <QList>
#include <cmath>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::mdTerbilang;

namespace {

struct Case {
    const char *input;
    const char *expected;
};

std::string show(const QString &s)
{
    return ("\"" + s + "\"").toStdString();
}

class WordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs::setMessageResponder([this](const dialogs::MessageBox &box) {
            m_boxes << box;
            return dialogs::Answer::Ok;
        });
    }
    void TearDown() override { dialogs::setMessageResponder({}); }
    QList<dialogs::MessageBox> m_boxes;
};

TEST_F(WordsTest, rupiahFromANumber)
{
    const struct {
        double amount;
        const char *expected;
    } cases[] = {
        {0, "NOL"},
        {-5, ""},
        {1, "SATU  RUPIAH"},
        {10, "SEPULUH  RUPIAH"},
        {11, "SEBELAS  RUPIAH"},
        {19, "SEMBILAN BELAS  RUPIAH"},
        {21, "DUA PULUH SATU  RUPIAH"},
        {100, "SERATUS  RUPIAH"},
        {111, "SERATUS SEBELAS  RUPIAH"},
        {1000, "SERIBU  RUPIAH"},
        {1001, "SERIBU SATU  RUPIAH"},
        {1500, "SERIBU LIMA RATUS  RUPIAH"},
        {2000, "DUA RIBU  RUPIAH"},
        {11000, "SEBELAS RIBU  RUPIAH"},
        {21000, "DUA PULUH SATU RIBU  RUPIAH"},
        {1001000, "SATU JUTA SATU RIBU  RUPIAH"},
        {250750300, "DUA RATUS LIMA PULUH JUTA TUJUH RATUS LIMA PULUH RIBU TIGA RATUS  RUPIAH"},
        {1e12, "SATU TRILYUN  RUPIAH"},
        {999999999999999,
         "SEMBILAN RATUS SEMBILAN PULUH SEMBILAN TRILYUN SEMBILAN RATUS SEMBILAN PULUH SEMBILAN MILYAR SEMBILAN "
         "RATUS SEMBILAN PULUH SEMBILAN JUTA SEMBILAN RATUS SEMBILAN PULUH SEMBILAN RIBU SEMBILAN RATUS SEMBILAN "
         "PULUH SEMBILAN  RUPIAH"},
        {1e15, "NILAI TERLALU BESAR"},
        {3e18, "NILAI TERLALU BESAR"},
        {1499.6, "SERIBU LIMA RATUS  RUPIAH"},
        // A half goes to the even neighbour, as the figures beside the words do.
        {100000.5, "SERATUS RIBU  RUPIAH"},
        {100001.5, "SERATUS RIBU DUA  RUPIAH"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TerbilangRupiah(c.amount), QString::fromLatin1(c.expected)) << c.amount;
}

TEST_F(WordsTest, rupiahFromAText)
{
    const Case cases[] = {
        {"1,500", "SERIBU LIMA RATUS  RUPIAH"},
        {"150000.25", "SERATUS LIMA PULUH RIBU  KOMA DUA PULUH LIMA  RUPIAH"},
        {"12.5", "DUA BELAS  KOMA LIMA  RUPIAH"},
        {"12.00", "DUA BELAS   RUPIAH"},
        {"1.985", "SATU  KOMA SEMBILAN PULUH DELAPAN  RUPIAH"},  // half to even stays
        {"1.975", "SATU  KOMA SEMBILAN PULUH DELAPAN  RUPIAH"},  // half to even goes up
        {"1.995", "DUA   RUPIAH"},                              // the rounding carries into the whole part
        {"99.999", "SERATUS   RUPIAH"},
        {"", ""},
        {"1234567890123456", "(maksimal 15 digit)"},
        {"1.2.3", "(maksimal 15 digit)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TerbilangKoma(QString::fromLatin1(c.input), QStringLiteral("rupiah")), QString::fromLatin1(c.expected))
            << c.input;
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(WordsTest, wholeAmountsInTextReadAsFromANumber)
{
    for (double amount : {1.0, 10.0, 11.0, 100.0, 1000.0, 1500.0, 21000.0, 111111.0, 1001000.0, 1000000.0,
                          70000000.0, 1000000000000.0, 999999999999999.0})
        EXPECT_EQ(TerbilangKoma(QString::number(amount, 'f', 0), QStringLiteral("rupiah")), TerbilangRupiah(amount))
            << amount;
}

TEST_F(WordsTest, aZeroAmountInTextReadsNolAndEndsInRupiahLikeEveryOther)
{
    // "NOL" stands where the whole part's words stand: two blanks before RUPIAH for a whole zero, three
    // for one written with its decimals, as for 12 and 12.00.
    struct Case {
        const char *input;
        const char *expected;
    };
    const Case cases[] = {{"0", "NOL  RUPIAH"}, {"000", "NOL  RUPIAH"}, {"0.00", "NOL   RUPIAH"}};
    for (const Case &c : cases)
        EXPECT_EQ(TerbilangKoma(QString::fromLatin1(c.input), QStringLiteral("rupiah")), QString::fromLatin1(c.expected)) << c.input;
    EXPECT_EQ(TerbilangKoma(QStringLiteral("12.00"), QStringLiteral("rupiah")), QStringLiteral("DUA BELAS   RUPIAH"));
    // The whole-rupiah speller keeps its own word for 0.
    EXPECT_EQ(TerbilangRupiah(0), QStringLiteral("NOL"));
    EXPECT_EQ(TerbilangKoma(QStringLiteral("0.5"), QStringLiteral("rupiah")), QStringLiteral(" KOMA LIMA  RUPIAH"));
}

TEST_F(WordsTest, aCharacterThatIsNoDigitAsksAndGivesNothing)
{
    EXPECT_EQ(TerbilangKoma(QStringLiteral("-5000"), QStringLiteral("rupiah")), QString());
    EXPECT_EQ(TerbilangAngka(QStringLiteral("2.5"), QString()), QString());
    ASSERT_EQ(m_boxes.size(), 2);
    for (const dialogs::MessageBox &box : m_boxes) {
        EXPECT_EQ(box.text, QStringLiteral("Harus karakter angka!"));
        EXPECT_EQ(box.title, QStringLiteral("Karakter Tidak Valid"));
        EXPECT_EQ(box.icon, dialogs::Icon::Critical);
    }
}

TEST_F(WordsTest, numbersInLowerCaseWords)
{
    const struct {
        const char *input;
        const char *separator;
        const char *expected;
    } cases[] = {
        {"3", "", "tiga "},
        {"2,5", "", "dua koma lima "},
        {"10,05", "", "sepuluh koma nol lima "},
        {"1000", "", "seribu "},
        {"2,5", "koma", "dua koma lima puluh "},
        {"2,00", "koma", "dua koma "},
        {"1,995", "koma", "dua koma "},
        {"", "", ""},
        {"1234567890123456", "", "(maksimal 15 digit)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TerbilangAngka(QString::fromLatin1(c.input), QString::fromLatin1(c.separator)),
                  QString::fromLatin1(c.expected))
            << c.input << " / " << c.separator;
}

TEST_F(WordsTest, eachDigitPositionHasItsWords)
{
    // Whole numbers through the lower-case speller: "se" for a leading one of the thousands and for
    // every hundreds one, teens at the tens positions, and a group word only after a group that holds
    // a digit.
    const Case cases[] = {
        {"0", ""},
        {"19", "sembilan belas "},
        {"20", "dua puluh "},
        {"101", "seratus satu "},
        {"110", "seratus sepuluh "},
        {"1000", "seribu "},
        {"01000", "satu ribu "},
        {"11000", "sebelas ribu "},
        {"21000", "dua puluh satu ribu "},
        {"100000", "seratus ribu "},
        {"1000000", "satu juta "},
        {"1000001", "satu juta satu "},
        {"1001000", "satu juta satu ribu "},
        {"12000000", "dua belas juta "},
        {"100000000", "seratus juta "},
        {"1000000000", "satu milyar "},
        {"15000000000", "lima belas milyar "},
        {"1000000000000", "satu trilyun "},
        {"10000000000000", "sepuluh trilyun "},
        {"100000000000000", "seratus trilyun "},
        {"000000", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TerbilangAngka(QString::fromLatin1(c.input), QString()), QString::fromLatin1(c.expected)) << c.input;
}

TEST_F(WordsTest, everyWeekdayAndMonthHasItsName)
{
    const char *const days[] = {"Minggu", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"};
    for (int i = 0; i < 7; ++i) // 20 December 2026 is a Sunday
        EXPECT_EQ(NamaHari(QDate(2026, 12, 20 + i).toString(Qt::ISODate)), QString::fromLatin1(days[i]));
    const char *const months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                  "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(NamaBulan(QDate(2026, m, 28)), QString::fromLatin1(months[m - 1]));
}

TEST_F(WordsTest, calendarNames)
{
    EXPECT_EQ(NamaHari(QStringLiteral("2026-12-20")), QStringLiteral("Minggu"));
    EXPECT_EQ(NamaHari(QStringLiteral("2026-12-19 10:00:00")), QStringLiteral("Sabtu"));
    EXPECT_EQ(NamaHari(QStringLiteral("21/12/2026")), QStringLiteral("Senin"));
    try {
        NamaHari(QStringLiteral("bukan tanggal"));
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), AppError::TypeMismatch);
    }
    EXPECT_EQ(NamaBulan(QDate(2026, 5, 31)), QStringLiteral("Mei"));
    EXPECT_EQ(NamaBulan(QDate(2026, 12, 1)), QStringLiteral("Desember"));
    EXPECT_EQ(HitungUmurTahun(QDate(2000, 12, 31), QDate(2001, 1, 1)), QStringLiteral("1 thn"));
    EXPECT_EQ(formats::longDate(QDate(2026, 8, 17)), QStringLiteral("17 Agustus 2026"));
    EXPECT_EQ(formats::dayAndLongDate(QDate(2026, 8, 17)), QStringLiteral("Senin, 17 Agustus 2026"));
    EXPECT_EQ(formats::monthName(13), QString());
}

TEST_F(WordsTest, amountsInTheWorkstationFormat)
{
    const struct {
        double value;
        int decimals;
        const char *expected;
    } cases[] = {
        {1234567.5, 2, "1,234,567.50"}, {-1500, 0, "-1,500"},   {0.5, 0, "0"},        {1.5, 0, "2"},
        {2.675, 2, "2.68"},             {2.665, 2, "2.66"},     {100000.5, 0, "100,000"},
        {-0.004, 2, "0.00"},            {999.995, 2, "1,000.00"}, {100, 0, "100"},    {0, 0, "0"},
        {1e15, 0, "1,000,000,000,000,000"}, {0.1 + 0.2, 2, "0.30"}, {std::nan(""), 2, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formats::formatAmount(c.value, c.decimals), QString::fromLatin1(c.expected))
            << c.value << " " << show(formats::formatAmount(c.value, c.decimals));
}

} // namespace

// The profile texts, with every nullable column null and with every one filled.
TEST(HospitalProfileTexts, nullColumnsReadAsADashAfterTheirPrefix)
{
    const QStringList columns{QStringLiteral("namaexternal"), QStringLiteral("namapemerintahan"),
                              QStringLiteral("namalengkap"),  QStringLiteral("alamatlengkap"),
                              QStringLiteral("fixedphone"),   QStringLiteral("faksimile"),
                              QStringLiteral("website"),      QStringLiteral("kodepos"),
                              QStringLiteral("alamatemail"),  QStringLiteral("namakota")};
    const QVariant null;
    const HospitalProfile empty = HospitalProfile::fromRow(
        RowSet(columns, {{QStringLiteral("RS"), null, QStringLiteral("Rumah Sakit"), null, null, null, null, null,
                          null, null}}));
    EXPECT_EQ(empty.ProfileNamaExternal, QStringLiteral("RS"));
    EXPECT_EQ(empty.ProfileNamaLengkap, QStringLiteral("Rumah Sakit"));
    for (const QString *dash : {&empty.ProfileNamaPemerintahan, &empty.ProfileAlamat, &empty.ProfileKodePos,
                                &empty.ProfileKota})
        EXPECT_EQ(*dash, QStringLiteral("-"));
    EXPECT_EQ(empty.ProfileTelp, QStringLiteral("Tlpn. -"));
    EXPECT_EQ(empty.ProfileFax, QStringLiteral("Fax. -"));
    EXPECT_EQ(empty.ProfileWebsite, QStringLiteral("Website -"));
    EXPECT_EQ(empty.ProfileEmail, QStringLiteral("Email. -"));
    EXPECT_EQ(empty.ProfileAlamatLengkap, QStringLiteral("- Kode Pos : - Tlpn. - Fax. -"));

    const HospitalProfile full = HospitalProfile::fromRow(RowSet(
        columns, {{QStringLiteral("RS"), QStringLiteral("Pemkot"), QStringLiteral("Rumah Sakit"),
                   QStringLiteral("Jl. A 1"), QStringLiteral("022-1"), QStringLiteral("022-2"),
                   QStringLiteral("rs.id"), QStringLiteral("40111"), QStringLiteral("a@rs.id"),
                   QStringLiteral("Bandung")}}));
    EXPECT_EQ(full.ProfileNamaPemerintahan, QStringLiteral("Pemkot"));
    EXPECT_EQ(full.ProfileTelp, QStringLiteral("Tlpn. 022-1"));
    EXPECT_EQ(full.ProfileFax, QStringLiteral("Fax. 022-2"));
    EXPECT_EQ(full.ProfileWebsite, QStringLiteral("Website rs.id"));
    EXPECT_EQ(full.ProfileEmail, QStringLiteral("Email. a@rs.id"));
    EXPECT_EQ(full.ProfileKota, QStringLiteral("Bandung"));
    EXPECT_EQ(full.ProfileAlamatLengkap, QStringLiteral("Jl. A 1 Kode Pos : 40111 Tlpn. 022-1 Fax. 022-2"));

    for (int required : {0, 2}) {
        QVariantList row{QStringLiteral("RS"), null, QStringLiteral("Rumah Sakit"), null, null, null, null, null,
                         null, null};
        row[required] = null;
        EXPECT_THROW(HospitalProfile::fromRow(RowSet(columns, {row})), AppError) << required;
    }
}
