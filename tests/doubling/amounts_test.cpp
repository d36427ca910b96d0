// The money on every page the sample lines print, over the demo hospital and over the doubled rows:
// each amount in words says the figure it stands beside, and each receipt's lines add up to its
// total.
#include "pageamounts.h"
#include "sampleprints.h"

#include "platform/numberwords.h"

#include <QRectF>
#include <QSet>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::test {

namespace {

using pageamounts::Words;

// A text of a page, where it stands and the design object it came from. A text that wraps is one
// text, however many lines it took.
struct Placed {
    QRectF rect;
    QString object;
    QString text;
};

QList<Placed> textsOf(const report::Page &page)
{
    QList<Placed> texts;
    for (const report::PageItem &item : page.items) {
        const auto *run = std::get_if<report::TextRun>(&item);
        if (!run)
            continue;
        if (!texts.isEmpty() && texts.last().object == run->objectName && run->rect.top() >= texts.last().rect.bottom() - 0.01) {
            texts.last().text += u' ' + run->text;
            texts.last().rect |= run->rect;
        } else {
            texts << Placed{run->rect, run->objectName, run->text};
        }
    }
    return texts;
}

// How far apart two boxes stand, in millimetres: 0 where they touch or overlap.
double gap(const QRectF &a, const QRectF &b)
{
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

// The figure an amount in words stands beside: per design, the object of the words and the objects of
// the figure they say, the first of these that is not 0 where the words say one amount or another
// (a guarantor's share where there is one, else the total).
struct Beside {
    const char *design;
    const char *words;
    QStringList figures;
};
const Beside kBeside[] = {
    {"crBilling", "fldTerbilang", {"fldGrandTotal"}},
    {"crJenisKuitansiPasien", "txtTerbilang", {"txtJumlah"}},
    {"crKuitansiPasien", "txtTerbilang", {"txtJumlah"}},
    {"Cr_cetakkwitansiayanan", "txtTerbilang", {"fldTotalHarusDibayar"}},
    {"cr_SuratTagihanDeposit", "txtTerbilang", {"txtSisa"}},
    {"crSuratPerintahBayar", "txtTerbilang", {"txtHarusBayar"}},
    {"crRincianBiayaPelayanan", "txtTerbilang", {"txtTotal"}},
    {"crRincianBiayaPelayananKwitansiLayanan", "txtTerbilang", {"txtTotal"}},
    {"crRincianBiayaPelayanan_kelasdijamin", "txtTerbilang", {"FieldTotal2"}},
    {"crRincianBiayaPelayananBPJS", "txtTerbilang", {"FieldTotal"}},
    {"crRekapBiaya", "TextTerbilang", {"FieldTotal"}},
    {"crRekapBiayaPelayanan", "TextTerbilang", {"FieldTotal"}},
    {"crRekapBilling", "TextTerbilang", {"FieldTotal"}},
    {"crRincianBiayaRanap", "TextTerbilang", {"TextPrekanan", "TextTotal"}},
    {"crRekapRincianBiaya", "TextTerbilang", {"TextPrekanan", "TextHarusDibayar"}},
    {"cr_RincianBiayaResep_4", "fldTerbilang", {"fldTotalBayar"}},
    {"cr_LampiranBeritaAcaraKasBank", "fldTerbilang", {"fld21"}},
    {"crKuitansiPiutangPenjamin", "RcV2", {"fldAngka"}},
    {"crKuitansiPiutangPenjaminPasien", "RcV2", {"fldAngka"}},
    {"crLaporanTagihanPenjamin", "fldTerbilang", {"fldTotal"}},
    {"crLaporanTagihanPenjaminSurat", "fldTerbilang", {"AmV3"}},
    {"crLaporanTagihanSuratPasien", "PsV5", {"PsV4"}},
    {"CrTransasksiPiutangPerusahaan", "fldTerbilang", {"fldTotal"}},
    {"crKartuPiutangPerusahaan", "fldTerbilang", {"fldTotal"}},
    {"crRekapSaldoPiutangPerusahaan", "fldTerbilang", {"fldTotal"}},
    {"crPembayaranPiutangPerusahaan", "fldTerbilang", {"fldTotal"}},
    {"cr_BuktiPenerimaanBarang", "fldTerbilang", {"fldGrandTotal"}},
    {"crSuratPerintahKerja", "fldTerbilang", {"fldGrandTotal"}},
    {"crLaporanSuratPermintaanPengirimanBarang", "fldTerbilang", {"fldGrandTotal"}},
};

const Beside *besideOf(const QString &design, const QString &words)
{
    for (const Beside &b : kBeside)
        if (design == QLatin1String(b.design) && words == QLatin1String(b.words))
            return &b;
    return nullptr;
}

// The amount of the figure the words stand beside on the page, if the page prints it: of each of the
// figure's objects, the text nearest the words.
std::optional<Decimal> figureBeside(const QList<Placed> &texts, const Placed &words, const Beside &beside)
{
    std::optional<Decimal> said;
    for (const QString &object : beside.figures) {
        const Placed *nearest = nullptr;
        for (const Placed &t : texts)
            if (t.object == object && pageamounts::figure(t.text) && (!nearest || gap(words.rect, t.rect) < gap(words.rect, nearest->rect)))
                nearest = &t;
        if (!nearest)
            continue;
        said = pageamounts::figure(nearest->text);
        if (!said->isZero())
            break;
    }
    return said;
}

// A receipt's lines and the sums they make: the amounts every object of `parts` prints in the
// document (on every page, each line once), less those of `less`, add up to the one the object
// `whole` prints.
struct Sum {
    const char *design;
    QStringList parts;
    QStringList less;
    const char *whole;
};
const Sum kReceipts[] = {
    {"cr_RincianRetur", {"fldSubtotal"}, {}, "fldJumlahRetur"},
    {"cr_RincianRetur", {"fldJumlahRetur", "fldDiskonRetur", "fldJasaRetur"}, {}, "fldTotalRetur"},
    {"cr_RincianBiayaResep_2", {"fldTotalHarga"}, {"fldDiskon"}, "fldTotalBiaya"},
    {"cr_RincianBiayaResep_3", {"fldTotalHarga"}, {"fldDiskon"}, "fldTotalBiaya"},
    // The lines of the counter's receipt hold their discount ("Termasuk Diskon").
    {"cr_RincianBiayaResep_4", {"fldTotalHarga"}, {}, "fldSubTotal"},
    {"cr_RincianBiayaResep_4", {"fldSubTotal"}, {}, "fldTotalBayar"},
    {"crSuratPerintahBayar", {"fldTotal"}, {}, "fldGrandTotal"},
    {"crSuratPerintahBayar", {"fldGrandTotal", "txtPembulatan"}, {}, "txtHarusBayar"},
    {"crBilling", {"fldTotal"}, {}, "fldGrandTotal"},
    {"cr_BuktiPenerimaanBarang", {"fldTotal"}, {}, "fldGrandTotal"},
};

// The amounts the objects print in a document.
Decimal sumOf(const report::Pages &pages, const QStringList &objects)
{
    Decimal sum;
    for (const report::Page &page : pages.pages)
        for (const Placed &t : textsOf(page))
            if (objects.contains(t.object))
                if (const std::optional<Decimal> a = pageamounts::figure(t.text))
                    sum += *a;
    return sum;
}

QStringList figuresOf(const report::Pages &pages, const QString &object)
{
    QStringList figures;
    for (const report::Page &page : pages.pages)
        for (const Placed &t : textsOf(page))
            if (t.object == object && pageamounts::figure(t.text))
                figures << t.text;
    return figures;
}

class AmountsTest : public SamplePrintsTest {
protected:
    // Each amount in words on the page against the figure it stands beside, where the page prints it.
    void expectWordsSayTheirFigures(const QString &design, const report::Page &page)
    {
        const QList<Placed> texts = textsOf(page);
        for (const Placed &t : texts) {
            const std::optional<Words> words = pageamounts::words(t.text);
            if (!words)
                continue;
            SCOPED_TRACE((design + u'/' + t.object + u": "_s + t.text).toStdString());
            const Beside *beside = besideOf(design, t.object);
            if (!beside) {
                ADD_FAILURE() << "amounts in words beside no figure of kBeside";
                continue;
            }
            const std::optional<Decimal> figure = figureBeside(texts, t, *beside);
            if (!figure)
                continue; // the page hides the figure (the cost breakdown's all-totals mode)
            EXPECT_TRUE(pageamounts::say(*words, *figure)) << "beside " << figure->toString().toStdString();
            m_wordsSeen << design;
        }
    }

    void expectReceiptsAddUp(const PrintedDesign &printed)
    {
        for (const Sum &sum : kReceipts) {
            if (printed.design != QLatin1String(sum.design))
                continue;
            SCOPED_TRACE(std::string(sum.design) + "/" + sum.whole);
            const QStringList whole = figuresOf(printed.pages, QString::fromUtf8(sum.whole));
            ASSERT_EQ(whole.size(), 1) << whole.join(u", "_s).toStdString();
            const Decimal lines = sumOf(printed.pages, sum.parts) - sumOf(printed.pages, sum.less);
            EXPECT_EQ(lines.toString(), pageamounts::figure(whole.first())->toString());
            m_receiptsSeen << printed.design;
        }
    }

    void expectMoneyAddsUp(const SampleRun &run)
    {
        for (auto line = run.cbegin(); line != run.cend(); ++line) {
            SCOPED_TRACE("requests.txt:" + std::to_string(line.key()));
            for (const PrintedDesign &printed : line.value().designs) {
                for (const report::Page &page : printed.pages.pages)
                    expectWordsSayTheirFigures(printed.design, page);
                expectReceiptsAddUp(printed);
            }
        }
    }

    QSet<QString> m_wordsSeen, m_receiptsSeen;
};

} // namespace

TEST_F(AmountsTest, everyAmountInWordsSaysItsFigureAndEveryReceiptsLinesMakeItsTotal)
{
    {
        SCOPED_TRACE("the demo rows");
        expectMoneyAddsUp(overDemoRows());
    }
    {
        SCOPED_TRACE("the doubled rows");
        expectMoneyAddsUp(overDoubledRows());
    }
    // Every document of the tables was printed with its words beside their figure, and every receipt.
    for (const Beside &beside : kBeside)
        EXPECT_TRUE(m_wordsSeen.contains(QString::fromUtf8(beside.design))) << beside.design;
    for (const Sum &sum : kReceipts)
        EXPECT_TRUE(m_receiptsSeen.contains(QString::fromUtf8(sum.design))) << sum.design;
}

// The words the speller writes read back as the amount it spelled, so the test above compares
// amounts, not texts.
TEST(PageAmounts, theSpellersWordsReadBackAsTheirAmount)
{
    for (const char *numeral : {"0", "1", "10", "11", "19", "21", "100", "101", "111", "1000", "1001", "1500", "2000", "11000",
                                "21000", "101000", "1001000", "250750300", "1000000000000", "999999999999999"}) {
        const Decimal amount = *Decimal::fromText(QString::fromLatin1(numeral));
        SCOPED_TRACE(numeral);
        for (const QString &spelled : {numberwords::amountInWords(amount.toDouble()), numberwords::rupiah(amount.toDouble())}) {
            const std::optional<Words> w = pageamounts::words(numberwords::framed(spelled));
            ASSERT_TRUE(w) << spelled.toStdString();
            EXPECT_EQ(w->whole, amount) << spelled.toStdString();
            EXPECT_FALSE(w->decimals);
        }
    }
    struct Case {
        double amount;
        const char *whole;
        int decimals;
    };
    const Case fractions[] = {{12345.66, "12345", 66}, {0.5, "0", 5}, {1500.05, "1500", 5}, {2333.33, "2333", 33}};
    for (const Case &c : fractions) {
        const std::optional<Words> w = pageamounts::words(numberwords::amountInWords(c.amount, numberwords::WordsRounding::KeepFraction));
        ASSERT_TRUE(w) << c.amount;
        EXPECT_EQ(w->whole, *Decimal::fromText(QString::fromLatin1(c.whole))) << c.amount;
        EXPECT_EQ(w->decimals, c.decimals) << c.amount;
    }
    // What is no amount in words.
    for (const char *text : {"Terbilang :", "#  #", "RUPIAH", "NILAI TERLALU BESAR", "(maksimal 15 digit)", "SATU DUA RUPIAH"})
        EXPECT_FALSE(pageamounts::words(QString::fromLatin1(text))) << text;
}

TEST(PageAmounts, figuresAreGroupedAmountsAtTheEndOfATextAndTheWordsSayThemRoundedAsPrinted)
{
    struct Case {
        const char *text;
        const char *figure; // "" for no figure
    };
    const Case cases[] = {
        {"1,234.50", "1234.5"}, {"Rp. 12,345.66", "12345.66"}, {"Jumlah : Rp. 2,000.00", "2000"}, {"-1,500", "-1500"},
        {"500", "500"},         {"2612310001", ""},            {"19-12-2026", ""},                   {"08:30", ""},
        {"Hal. 1 / 1", ""},     {"12,34", ""},                 {"Jl. Cempaka No. 12 RT 01 RW 03", ""}, {"0", "0"},
    };
    for (const Case &c : cases) {
        const std::optional<Decimal> f = pageamounts::figure(QString::fromLatin1(c.text));
        EXPECT_EQ(f ? f->toString() : QString(), QString::fromLatin1(c.figure)) << c.text;
    }
    const auto words = [](const char *text) { return *pageamounts::words(QString::fromLatin1(text)); };
    const auto dec = [](const char *numeral) { return *Decimal::fromText(QString::fromLatin1(numeral)); };
    EXPECT_TRUE(pageamounts::say(words("SERATUS RIBU  RUPIAH"), dec("100000.5")));
    EXPECT_FALSE(pageamounts::say(words("SERATUS RIBU  RUPIAH"), dec("100001")));
    EXPECT_TRUE(pageamounts::say(words("SERATUS RIBU DUA  RUPIAH"), dec("100001.5")));
    EXPECT_TRUE(pageamounts::say(words("DUA BELAS  KOMA ENAM PULUH ENAM  RUPIAH"), dec("12.665")));
    EXPECT_FALSE(pageamounts::say(words("DUA BELAS  KOMA ENAM PULUH ENAM  RUPIAH"), dec("12.67")));
    EXPECT_TRUE(pageamounts::say(words("DUA BELAS  KOMA LIMA  RUPIAH"), dec("12.5")));
    EXPECT_TRUE(pageamounts::say(words("DUA BELAS  KOMA LIMA  RUPIAH"), dec("12.05")));
    EXPECT_FALSE(pageamounts::say(words("DUA BELAS  KOMA LIMA  RUPIAH"), dec("12")));
}

} // namespace tallyhost::test
