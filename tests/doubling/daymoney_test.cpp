// One day of mixed payments (mixedday.sql) printed by every report that splits the day's receipts by
// payment kind or keeps one kind (mixedday.txt), over the day's rows as they are and with every
// relation doubled (doubled.sql), read from the pages the printer received: each report's columns
// add up to what it took, each kind's report shows that kind's part of a receipt, the parts of the
// kinds add up to the report in full, and the report in full to the day's money. A bill paid for two
// prescriptions and a room name of two departments count once.
#include "pageamounts.h"
#include "sampleprints.h"

#include "core/koneksi.h"
#include "platform/decimaltext.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::test {

namespace {

using samples::SampleRequest;

Decimal dec(const char *numeral)
{
    return *Decimal::fromText(QString::fromLatin1(numeral));
}

// The day, as mixedday.sql tells it.
const Decimal kDay = dec("3432348.79");
const Decimal kCash = dec("2220001.87");
const Decimal kOther = dec("1212346.92");
// The other kinds: debit card, credit card, transfer.
const std::pair<const char *, Decimal> kKinds[] = {{"2", dec("1122346.92")}, {"3", dec("50000")}, {"4", dec("40000")}};

// The figures each line of the day printed, by its tag: per design object, the amounts its texts
// show on every page, in order.
class DayPrints {
public:
    DayPrints(const SampleRun &run, const QList<SampleRequest> &lines)
    {
        for (const SampleRequest &line : lines)
            m_byTag.insert(line.tag, run.value(line.line));
    }

    bool has(const QString &tag) const { return m_byTag.contains(tag); }

    QList<Decimal> figures(const QString &tag, const QString &object) const
    {
        QList<Decimal> found;
        for (const PrintedDesign &printed : m_byTag.value(tag).designs)
            for (const report::Page &page : printed.pages.pages)
                for (const report::PageItem &item : page.items)
                    if (const auto *text = std::get_if<report::TextRun>(&item); text && text->objectName == object)
                        if (const std::optional<Decimal> f = pageamounts::figure(text->text))
                            found << *f;
        return found;
    }

    // The one figure a total object printed; a failure when it printed none or several.
    Decimal total(const QString &tag, const QString &object) const
    {
        const QList<Decimal> found = figures(tag, object);
        if (found.size() != 1) {
            ADD_FAILURE() << tag.toStdString() << "/" << object.toStdString() << " printed " << found.size() << " figures";
            return {};
        }
        return found.first();
    }

    Decimal sum(const QString &tag, const QString &object) const
    {
        Decimal s;
        for (const Decimal &f : figures(tag, object))
            s += f;
        return s;
    }

    QStringList designs(const QString &tag) const
    {
        QStringList names;
        for (const PrintedDesign &printed : m_byTag.value(tag).designs)
            names << printed.design;
        return names;
    }

private:
    QHash<QString, LinePrints> m_byTag;
};

std::string text(const Decimal &d)
{
    return d.toString().toStdString();
}

// A report a payment-kind argument narrows: the tag of its lines ("lama" in full, "lama1" cash,
// "lama99" every kind but cash, "lama2" ... each other kind), its design and its money totals, the
// first of them what it took.
struct KindReport {
    const char *tag;
    const char *design;
    QStringList totals;
};
const KindReport kKindReports[] = {
    {"lama", "crPenerimaanKasir2", {u"fld21"_s, u"fld22"_s, u"fld23"_s}},
    {"cafe", "crPenerimaanKasir3", {u"fld21"_s, u"fld22"_s, u"fld23"_s}},
    {"apd", "crPenerimaanKasir1", {u"fld23"_s, u"fld24"_s, u"fld25"_s}},
    {"ranap", "crPenerimaanTindakanRanap", {u"fld8"_s, u"fld9"_s}},
    {"poli", "crPenerimaanTindakanPoli", {u"fld7"_s}},
    {"konsul", "crPenerimaanKasirPendaftaranKonsul", {u"fld10"_s, u"fld11"_s}},
};

// The reports that list receipts with what each took, its cash part and its other part: their tag,
// design and those three totals.
struct SplitReport {
    const char *tag;
    const char *design;
    const char *paid, *cash, *other;
};
const SplitReport kSplitReports[] = {
    {"kasir", "crPenerimaanKasir1", "fld23", "fld24", "fld25"},
    {"lama", "crPenerimaanKasir2", "fld21", "fld22", "fld23"},
    {"cafe", "crPenerimaanKasir3", "fld21", "fld22", "fld23"},
    {"apd", "crPenerimaanKasir1", "fld23", "fld24", "fld25"},
    {"pertransaksi", "crPenerimaanPertransaksi", "fld23", "fld24", "fld25"},
    {"pertransaksidetail", "crPenerimaanPertransaksiDetail", "fld38", "fld50", "fld51"},
};

// The day's money each report took in full, in cash and in other kinds, as mixedday.sql tells it.
struct Taken {
    const char *tag;
    Decimal paid, cash, other;
};
const Taken kTaken[] = {
    {"kasir", kDay, kCash, kOther},
    {"lama", kDay, kCash, kOther},
    {"apd", kDay, kCash, kOther},
    {"pertransaksi", kDay, kCash, kOther},
    {"pertransaksidetail", kDay, kCash, kOther},
    // The cafe's bill alone: 30,000 in cash less the change of 4,999.63, and 20,000 by debit card.
    {"cafe", dec("45000.37"), dec("25000.37"), dec("20000")},
};

class DayMoneyTest : public SamplePrintsTest {
protected:
    void expectTheDayAddsUp(const DayPrints &day)
    {
        for (const KindReport &r : kKindReports)
            expectKindsAddUp(day, r);
        for (const SplitReport &r : kSplitReports) {
            const QString tag = QString::fromLatin1(r.tag);
            SCOPED_TRACE(tag.toStdString());
            EXPECT_TRUE(day.designs(tag).contains(QString::fromLatin1(r.design))) << day.designs(tag).join(u", "_s).toStdString();
            const Decimal paid = day.total(tag, QString::fromLatin1(r.paid));
            EXPECT_EQ(text(day.total(tag, QString::fromLatin1(r.cash)) + day.total(tag, QString::fromLatin1(r.other))), text(paid));
        }
        for (const Taken &t : kTaken) {
            const SplitReport *r = nullptr;
            for (const SplitReport &s : kSplitReports)
                if (qstrcmp(s.tag, t.tag) == 0)
                    r = &s;
            ASSERT_NE(r, nullptr) << t.tag;
            const QString tag = QString::fromLatin1(t.tag);
            SCOPED_TRACE(tag.toStdString());
            EXPECT_EQ(text(day.total(tag, QString::fromLatin1(r->paid))), text(t.paid));
            EXPECT_EQ(text(day.total(tag, QString::fromLatin1(r->cash))), text(t.cash));
            EXPECT_EQ(text(day.total(tag, QString::fromLatin1(r->other))), text(t.other));
        }
        // Each kind's list of receipts takes that kind's part of the day, and so does the list of
        // receipts per room of the hospital's profile.
        for (const char *report : {"lama", "apd", "ranap"}) {
            const QString paid = QString::fromLatin1(report == std::string("ranap") ? "fld8" : report == std::string("lama") ? "fld21" : "fld23");
            SCOPED_TRACE(report);
            EXPECT_EQ(text(day.total(QString::fromLatin1(report), paid)), text(kDay));
            EXPECT_EQ(text(day.total(QString::fromLatin1(report) + u'1', paid)), text(kCash));
            EXPECT_EQ(text(day.total(QString::fromLatin1(report) + u"99"_s, paid)), text(kOther));
            for (const auto &[kind, part] : kKinds)
                EXPECT_EQ(text(day.total(QString::fromLatin1(report) + QString::fromLatin1(kind), paid)), text(part)) << kind;
        }
        // Citra's refund of 1,000.01 on a receipt paid half in cash, half by credit card: the cent
        // that cannot be halved goes to one of them, never to both or neither.
        EXPECT_EQ(text(day.total(u"ranap"_s, u"fld9"_s)), "1000.01");
        EXPECT_EQ(text(day.total(u"ranap1"_s, u"fld9"_s)), "500");
        EXPECT_EQ(text(day.total(u"ranap3"_s, u"fld9"_s)), "500.01");
        // The clinics' procedures and pharmacy (Eka's bills and the counter sale), the clinics' fees.
        EXPECT_EQ(text(day.total(u"poli"_s, u"fld7"_s)), "3287348.42");
        EXPECT_EQ(text(day.total(u"konsul"_s, u"fld10"_s)), "25000");
        EXPECT_EQ(text(day.total(u"konsul"_s, u"fld11"_s)), "75000");

        expectPartlyCashCountsInBoth(day);
        expectABillOfTwoPrescriptionsCountsOnce(day);
        // Ayu's recap: her clinic's name belongs to two departments' rooms, her 100,000.50 counts once.
        EXPECT_EQ(text(day.total(u"recap"_s, u"FieldTotal"_s)), "100000.5");
    }

    // In full, under cash and under every kind but cash, and under each other kind: every money total
    // of the report in full is what cash and every kind but cash make, and that is what the other kinds
    // make one by one.
    void expectKindsAddUp(const DayPrints &day, const KindReport &r)
    {
        const QString tag = QString::fromLatin1(r.tag);
        for (const QString &object : r.totals) {
            SCOPED_TRACE((tag + u'/' + object).toStdString());
            EXPECT_TRUE(day.designs(tag).contains(QString::fromLatin1(r.design))) << day.designs(tag).join(u", "_s).toStdString();
            const Decimal whole = day.total(tag, object);
            const Decimal cash = day.total(tag + u'1', object);
            const Decimal other = day.total(tag + u"99"_s, object);
            EXPECT_EQ(text(cash + other), text(whole)) << "cash " << text(cash) << ", other kinds " << text(other);
            Decimal kinds;
            for (const auto &[kind, part] : kKinds)
                kinds += day.total(tag + QString::fromLatin1(kind), object);
            EXPECT_EQ(text(kinds), text(other));
            m_kindReportsSeen << tag;
        }
    }

    // A receipt paid partly in cash counts its cash part in cash and the rest by card, and the card
    // charge of 3 % falls on the card part alone: the receipt report and its recap over the bills of
    // the general patients, the income per doctor over their service lines.
    void expectPartlyCashCountsInBoth(const DayPrints &day)
    {
        struct Summary {
            const char *tag;
            const char *cash, *card, *charge;
            Decimal cashPart, cardPart;
        };
        const Summary summaries[] = {
            {"penerimaan", "fld26", "fld27", "fld28", dec("2195001.50"), dec("1180001.25")},
            {"perdokter", "fld27", "fld28", "fld29", dec("195001"), dec("180000.25")},
            {"rekap", "fld33", "fld34", nullptr, dec("2195001.50"), dec("1180001.25")},
        };
        for (const Summary &s : summaries) {
            const QString tag = QString::fromLatin1(s.tag);
            SCOPED_TRACE(tag.toStdString());
            const Decimal cash = day.total(tag, QString::fromLatin1(s.cash)), card = day.total(tag, QString::fromLatin1(s.card));
            EXPECT_EQ(text(cash), text(s.cashPart));
            EXPECT_EQ(text(card), text(s.cardPart));
            if (s.charge) {
                EXPECT_EQ(text(day.total(tag, QString::fromLatin1(s.charge))),
                          text((card * dec("0.03")).rounded(2, decimaltext::kPrinted)));
            }
        }
        // The recap counts the six bills with a cash part and the four with a card part.
        EXPECT_EQ(text(day.total(u"rekap"_s, u"fld30"_s)), "6");
        EXPECT_EQ(text(day.total(u"rekap"_s, u"fld31"_s)), "4");
    }

    // Eka's bill of 2,000,001.00 paid two prescriptions: they share it by what their lines come to,
    // so the pharmacy's receipt list adds up to her two bills and the counter sale.
    void expectABillOfTwoPrescriptionsCountsOnce(const DayPrints &day)
    {
        const QList<Decimal> lines = day.figures(u"apotik"_s, u"fldTunai"_s);
        QStringList shown;
        for (const Decimal &l : lines)
            shown << l.toString();
        for (const char *part : {"1200000.6", "800000.4", "1000000.5", "12345.67"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(part))) << part << " among " << shown.join(u", "_s).toStdString();
        EXPECT_EQ(text(day.total(u"apotik"_s, u"fldTotalTunai"_s)), "3012347.17");
        EXPECT_EQ(text(day.sum(u"apotik"_s, u"fldTunai"_s)), "3012347.17");
    }

    QSet<QString> m_kindReportsSeen;
};

} // namespace

TEST_F(DayMoneyTest, everyReportOfADayOfMixedPaymentsAddsUpToTheDaysMoneyInFullAndUnderEachKind)
{
    // The day's money is what its receipts took.
    const auto dayTaken = [] {
        Koneksi::ConnectionScope connection;
        RowSet taken = Koneksi::ReadRs(
            u"select sum(totaldibayar)::text as taken from strukbuktipenerimaan_t where tglsbm >= '2025-09-16' and tglsbm < '2025-09-17'"_s);
        taken.moveFirst();
        return Decimal::fromText(taken.text(u"taken"_s)).value_or(Decimal());
    };
    const QList<SampleRequest> lines = dayLines();
    ASSERT_FALSE(lines.isEmpty());
    // The rows are loaded with the first prints.
    (void)dayOverDemoRows();
    EXPECT_EQ(dayTaken().toString(), kDay.toString());
    EXPECT_EQ((kCash + kOther).toString(), kDay.toString());
    {
        SCOPED_TRACE("the day's rows");
        expectTheDayAddsUp(DayPrints(dayOverDemoRows(), lines));
    }
    {
        SCOPED_TRACE("the day's rows doubled");
        expectTheDayAddsUp(DayPrints(dayOverDoubledRows(), lines));
    }
    for (const KindReport &r : kKindReports)
        EXPECT_TRUE(m_kindReportsSeen.contains(QString::fromLatin1(r.tag))) << r.tag;
}

} // namespace tallyhost::test
