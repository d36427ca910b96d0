// The prescription label query as each label asks for it, run against the test rows.
#include "pharmacytest.h"

#include "pharmacy/labelsequence.h"
#include "pharmacy/labelvariants.h"
#include "pharmacy/productlist.h"
#include "platform/apperror.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using namespace pharmacy;
using ::testing::UnorderedElementsAreArray;

// Runs the label query straight against the database, without a request or a printed page. A test
// names a label variant and a prescription key, run() builds and executes the statement, and
// column() or pick() turn the rows into texts for the matchers. The expectations compare rows
// without regard to order, so a change that only reorders the rows doesn't show here.
class LabelQueryTest : public PharmacyTest {
protected:
    // Leaving out the products passes an empty filter, which restricts nothing, so every item of
    // the prescription that the label variant admits comes back.
    static RowSet run(const PrescriptionLabelOptions &options, const QString &norec, const ProductFilter &products = {})
    {
        // The query as a label's print writes it for these arguments.
        const doc::Document label{.function = QStringLiteral("label"), .args = {"noRec", "listProduk"}};
        // Values are matched to the document's argument names by position: norec stands for noRec
        // and the joined ids for listProduk. Adding or reordering a name means changing both lists
        // together.
        const dispatch::CallArgs args({norec, products.boundValue()}, 0);
        const doc::PrintCall call(label, args);
        // Kept is needed because boundValue() writes the ids without a separator in front
        // ("12,15"). Read with Dropped, that text would lose the first digit of its first id, as
        // the "12,15" case of ProductListTest shows.
        const doc::Fragment q = call.statement(
            prescriptionLabelQuery(options, "noRec", {productsOf(QStringLiteral("listProduk"), LeadingSeparator::Kept)}));
        // The statement's text and its bound values come from the same fragment and have to travel
        // together.
        return rows(q.sql, q.values);
    }

    // One column of every row, as texts ("<null>" for a null), in no particular order.
    static QStringList column(const RowSet &rows, const QString &name)
    {
        QStringList values;
        for (int i = 0; i < rows.rowCount(); ++i) {
            // The marker keeps a null apart from an empty text, which toString() alone would both
            // give as "". Some expectations below need "<null>" and others need "", so the two
            // must not fall together.
            const QVariant v = rows.at(i, rows.columnIndex(name));
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return values;
    }

    // The rows as "column=value" texts of the named columns, joined with "|".
    static QStringList pick(const RowSet &rows, const QStringList &names)
    {
        QStringList lines;
        for (int i = 0; i < rows.rowCount(); ++i) {
            QStringList parts;
            for (const QString &n : names) {
                // The parts follow the order of the names asked for, not that of the query's
                // columns. An empty text leaves nothing between its bars, so "rke-3 Racikan|6|"
                // ends in an empty unit and not in a null one.
                const QVariant v = rows.at(i, rows.columnIndex(n));
                parts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            lines << parts.join(QLatin1Char('|'));
        }
        return lines;
    }
};

// Checks the parsing of product lists alone, so it uses no fixture and needs neither database nor
// server.
TEST(ProductListTest, idsAreCheckedOneByOne)
{
    struct Case {
        const char *list;
        LeadingSeparator separator;
        std::vector<int> ids; // empty: every product
        // False by default, so the accepted lists leave it out; a refused one has to write its
        // empty ids first to reach this field.
        bool refused = false;
    };
    // An entirely empty list means every product, but a list that becomes empty once its first
    // character is dropped ("," or "1") is refused. So are an empty entry between or after commas,
    // a sign, a blank inside a number, and a number beyond a 32-bit int such as 99999999999.
    // Blanks around an id are accepted.
    const Case cases[] = {
        {"", LeadingSeparator::Dropped, {}},
        {",12", LeadingSeparator::Dropped, {12}},
        {",12,15", LeadingSeparator::Dropped, {12, 15}},
        // The first character goes whatever it is: the first id loses its first digit.
        {"12,15", LeadingSeparator::Dropped, {2, 15}},
        {"12,15", LeadingSeparator::Kept, {12, 15}},
        {", 12 , 15", LeadingSeparator::Dropped, {12, 15}},
        {",", LeadingSeparator::Dropped, {}, true},
        {"1", LeadingSeparator::Dropped, {}, true},
        {",12,,15", LeadingSeparator::Dropped, {}, true},
        {",12,", LeadingSeparator::Dropped, {}, true},
        {",12) or (1=1", LeadingSeparator::Dropped, {}, true},
        {",12;drop table produk_m", LeadingSeparator::Dropped, {}, true},
        {",-12", LeadingSeparator::Dropped, {}, true},
        {",1 2", LeadingSeparator::Dropped, {}, true},
        {",99999999999", LeadingSeparator::Dropped, {}, true},
        {"abc", LeadingSeparator::Kept, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        // A refused list has no filter to compare, so the loop goes on to the next case once the
        // exception is seen.
        if (c.refused) {
            EXPECT_THROW(parseProductList(QString::fromLatin1(c.list), c.separator), AppError);
            continue;
        }
        const ProductFilter filter = parseProductList(QString::fromLatin1(c.list), c.separator);
        EXPECT_EQ(std::vector<int>(filter.ids.begin(), filter.ids.end()), c.ids);
        // Ties the two ways of asking together: a filter restricts exactly when it holds at least
        // one id.
        EXPECT_EQ(filter.restricts(), !c.ids.empty());
    }
    // The bound text is written anew from the parsed ids, so the leading comma of ",12,15" is
    // gone. This is the form run() passes on.
    EXPECT_EQ(parseProductList(QStringLiteral(",12,15"), LeadingSeparator::Dropped).boundValue(), QStringLiteral("12,15"));
}

TEST_F(LabelQueryTest, smallLabelCountsCompoundedItemsInWholeNumbersOrFractions)
{
    // Every stocked item of A once: the item without a stock row and the lines of no known packing are
    // left out, the two equal compounded lines give one row, the second address doubles nothing.
    const RowSet a = run(smallLabel(SmallLabel::Stocked), QStringLiteral("13-sr-a"));
    EXPECT_THAT(pick(a, {QStringLiteral("namaproduk"), QStringLiteral("jumlah"), QStringLiteral("alamat")}),
                UnorderedElementsAreArray({"Paracetamol 500 (10)|10|Jl. Melati No. 1", " Racikan (15)|15|Jl. Melati No. 1",
                                           " Racikan (3)|3|Jl. Melati No. 1", " Racikan (6)|6|Jl. Melati No. 1"}));
    // Each also holds for an empty list, so this check and the next lean on the exact row list
    // above, which proves that there are rows.
    EXPECT_THAT(column(a, QStringLiteral("umur")), ::testing::Each(QStringLiteral("(24Thn 2 Bln 15 Hr)")));
    EXPECT_THAT(column(a, QStringLiteral("noidentitas")), ::testing::Each(QStringLiteral("3273011001000001")));
    // Contains is enough here, since the full set of rows is already settled; only the expiry
    // format, day first and on the 24-hour clock, is new.
    EXPECT_THAT(pick(a, {QStringLiteral("namaproduk"), QStringLiteral("tglkadaluarsa"), QStringLiteral("satuanresep")}),
                ::testing::Contains(QStringLiteral("Paracetamol 500 (10)|05-06-2025 14:30|Tab")));
    EXPECT_THAT(pick(a, {QStringLiteral("namaproduk"), QStringLiteral("satuanstandar"), QStringLiteral("satuanresep")}),
                ::testing::Contains(QStringLiteral(" Racikan (15)|Puyer|Puyer")));

    // B: quantity 3, dose 2, strength 1 is 1 in whole numbers and 1.5 in fractions; no strength counts 1.
    EXPECT_THAT(pick(run(smallLabel(SmallLabel::Stocked), QStringLiteral("13-sr-b")),
                     {QStringLiteral("namaproduk"), QStringLiteral("jumlah"), QStringLiteral("alamat"), QStringLiteral("satuanresep")}),
                UnorderedElementsAreArray({"Paracetamol 500 (2)|2|-|Tab", " Racikan (1)|1|-|Sendok Takar", " Racikan (2)|2|-|Kapsul Racikan"}));
    // The same prescription in the fraction form: the row that read 1 above reads 1.5 here, while
    // the two amounts of 2 stay as they are.
    const RowSet checklist = run(smallLabel(SmallLabel::Checklist), QStringLiteral("13-sr-b"));
    EXPECT_THAT(pick(checklist, {QStringLiteral("namaproduk"), QStringLiteral("jumlah")}),
                UnorderedElementsAreArray({"Paracetamol 500 (2)|2", " Racikan (1.5)|1.5", " Racikan (2)|2"}));
    // The two forms differ in their columns as well as in their counting, so a label layout can't
    // take the identity number from the checklist form.
    EXPECT_FALSE(checklist.hasColumn(QStringLiteral("noidentitas")));
    EXPECT_TRUE(checklist.hasColumn(QStringLiteral("notelepon")));

    // The checklist form has no stock condition: A's item without a stock row is there.
    EXPECT_THAT(column(run(smallLabel(SmallLabel::Checklist), QStringLiteral("13-sr-a"), parseProductList(",130102", LeadingSeparator::Dropped)),
                       QStringLiteral("namaproduk")),
                UnorderedElementsAreArray({"Amoxicillin 500 mg (15)"}));
    EXPECT_TRUE(run(smallLabel(SmallLabel::Stocked), QStringLiteral("13-sr-a"), parseProductList(",130102", LeadingSeparator::Dropped)).isEmpty());
}

TEST_F(LabelQueryTest, productsAreBoundAsOneListInBothParts)
{
    // One plain and one compounded product, so that each part of the query has something to keep
    // and something to leave out. A filter missing from one part would let Amoxicillin or the
    // other compounded rows through.
    const ProductFilter paracetamolAndAmbroxol = parseProductList(QStringLiteral(",130101,130103"), LeadingSeparator::Dropped);
    // In fractions the compounded amount is 7 over 2, 3.5, times the strength 5, which makes 17.5
    // where the stocked form shows 15.
    EXPECT_THAT(column(run(smallLabel(SmallLabel::Checklist), QStringLiteral("13-sr-a"), paracetamolAndAmbroxol),
                       QStringLiteral("namaproduk")),
                UnorderedElementsAreArray({"Paracetamol 500 (10)", " Racikan (17.5)"}));
    // The blue recap's compounded product is a left join, yet the filter still applies to it.
    EXPECT_THAT(column(run(blueRecapLabel(), QStringLiteral("13-sr-a"), paracetamolAndAmbroxol), QStringLiteral("namaproduk")),
                UnorderedElementsAreArray({"Paracetamol 500", "rke-3 Racikan"}));
}

TEST_F(LabelQueryTest, recapLabelsNameTheRecipeAndCountInWholeNumbers)
{
    // Recipe 3 of C: 10 over 3 is 3, times strength 2; recipe 2: 10 over 2 times 1. Without a
    // strength the count is null.
    EXPECT_THAT(pick(run(blueRecapLabel(), QStringLiteral("13-sr-c")),
                     {QStringLiteral("namaproduk"), QStringLiteral("jumlah"), QStringLiteral("satuanstandar")}),
                ::testing::IsSupersetOf({"rke-3 Racikan|6|", "rke-2 Racikan|5|Kapsul Racikan", "Amoxicillin 500 mg|6|Kapsul"}));
    // The division comes before the multiplication: 7 over 2 is 3, times 5 is 15, where
    // multiplying first would give 35 over 2, or 17. The names carry no amount here, so the three
    // compounded rows of recipe 3 differ only in their count. The one without a strength is null,
    // not the 3 of the small label.
    EXPECT_THAT(pick(run(blueRecapLabel(), QStringLiteral("13-sr-a")), {QStringLiteral("namaproduk"), QStringLiteral("jumlah")}),
                UnorderedElementsAreArray({"Paracetamol 500|10", "Amoxicillin 500 mg|15", "rke-3 Racikan|15",
                                           "rke-3 Racikan|<null>", "rke-3 Racikan|6"}));
    const RowSet blue = run(blueRecapLabel(), QStringLiteral("13-sr-b"));
    // An empty text, not a null: column() would have written "<null>" for that.
    EXPECT_THAT(column(blue, QStringLiteral("notelepon")), ::testing::Each(QStringLiteral("")));
    EXPECT_THAT(column(blue, QStringLiteral("waktu")), ::testing::Each(QStringLiteral("-")));
}

TEST_F(LabelQueryTest, dispensingLabelAddsTheRoomAndTheSex)
{
    // The three equal compounded texts are needed, because the matcher counts repeats: fewer or
    // more such rows would fail. Compounded items show "-" for the room, while each plain item
    // shows its own.
    EXPECT_THAT(pick(run(dispensingLabel(), QStringLiteral("13-sr-a")),
                     {QStringLiteral("namaruangan"), QStringLiteral("namapasien"), QStringLiteral("namaproduk")}),
                UnorderedElementsAreArray({"Poli Penyakit Dalam|BUDI SANTOSO ( L )|Paracetamol 500",
                                           "Ruang Melati|BUDI SANTOSO ( L )|Amoxicillin 500 mg",
                                           "-|BUDI SANTOSO ( L )|rke-3 Racikan", "-|BUDI SANTOSO ( L )|rke-3 Racikan",
                                           "-|BUDI SANTOSO ( L )|rke-3 Racikan"}));
    // No sex row, or one without a display text: the name alone.
    EXPECT_THAT(column(run(dispensingLabel(), QStringLiteral("13-sr-b")), QStringLiteral("namapasien")),
                ::testing::Each(QStringLiteral("SITI AMINAH")));
    EXPECT_THAT(column(run(dispensingLabel(), QStringLiteral("13-sr-d")), QStringLiteral("namapasien")),
                ::testing::Each(QStringLiteral("ANI LESTARI")));
    // Checks the column's position and not just its presence: the room has to come first.
    EXPECT_EQ(run(dispensingLabel(), QStringLiteral("13-sr-a")).columnNames().value(0), QStringLiteral("namaruangan"));
}

TEST_F(LabelQueryTest, outpatientRecapShowsTheQueueNumberAndNeedsUnits)
{
    const RowSet a = run(outpatientRecapLabel(), QStringLiteral("13-sr-a"));
    EXPECT_THAT(column(a, QStringLiteral("noresep")), ::testing::Each(QStringLiteral("B-12")));
    // The null name is that of the compounded item without a strength: the name includes the
    // amount, so without an amount the whole name is null. The row itself still comes back.
    EXPECT_THAT(pick(a, {QStringLiteral("namaproduk"), QStringLiteral("keteranganpakai")}),
                UnorderedElementsAreArray({"Paracetamol 500 (10)|Sesudah makan", "Amoxicillin 500 mg (15)|-",
                                           " Racikan (15)|Dihaluskan", "<null>|Dihaluskan", " Racikan (6)|Dihaluskan"}));
    // C: the item without a standard unit and the compounded one without a kind of compounding are
    // left out; no queue row keeps the prescription number.
    const RowSet c = run(outpatientRecapLabel(), QStringLiteral("13-sr-c"));
    // The query returns dosages as they were typed, with their blanks and capitals, and leaves a
    // missing one null. The wording seen on the printed label is made from these afterwards.
    EXPECT_THAT(pick(c, {QStringLiteral("namaproduk"), QStringLiteral("aturanpakai")}),
                UnorderedElementsAreArray({"Amoxicillin 500 mg (6)|3 x 1", "Salbutamol 2 mg (5)|2x1 TAB",
                                           "Vitamin C 50 mg (4)|k/p", "Paracetamol 500 (3)|<null>", " Racikan (5)|1x1"}));
    EXPECT_THAT(column(c, QStringLiteral("noresep")), ::testing::Each(QStringLiteral("RSP/1303/0003")));
    // D has a queue row with nothing before the hyphen, so it shows "-5" and doesn't fall back to
    // the prescription number.
    EXPECT_THAT(column(run(outpatientRecapLabel(), QStringLiteral("13-sr-d")), QStringLiteral("noresep")),
                ::testing::Each(QStringLiteral("-5")));
}

TEST_F(LabelQueryTest, recapByTimeOfTakingKeepsTheItemsOfThatTime)
{
    struct Case {
        const char *time;
        std::vector<const char *> rows; // namaproduk|jumlah|satuanresep
        // The time with its hour, as the query returns it; the bare time comes back in waktuminum.
        const char *waktu;
    };
    // The times of taking select the rows: Amoxicillin is missing at noon and in the evening, the
    // compounded items at night, and "-" selects every item.
    const Case cases[] = {
        {"Pagi", {"Paracetamol 500|10|Tab", "Amoxicillin 500 mg|15|Kapsul", "rke-3 Racikan|15|Puyer", "rke-3 Racikan|<null>|Puyer",
                  "rke-3 Racikan|6|Puyer"}, "Pagi : 06:00"},
        // A compounded item without a prescription unit reads the standard unit at noon only.
        {"Siang", {"Paracetamol 500|10|Tab", "rke-3 Racikan|15|Tablet", "rke-3 Racikan|<null>|Tablet", "rke-3 Racikan|6|Tablet"},
         "Siang : 14:00"},
        {"Sore", {"rke-3 Racikan|15|Puyer", "rke-3 Racikan|<null>|Puyer", "rke-3 Racikan|6|Puyer"}, "Sore : 18:00"},
        {"Malam", {"Paracetamol 500|10|Tab", "Amoxicillin 500 mg|15|Kapsul"}, "Malam : 22:00"},
        {"-", {"Paracetamol 500|10|Tab", "Amoxicillin 500 mg|15|Kapsul", "rke-3 Racikan|15|Puyer", "rke-3 Racikan|<null>|Puyer",
               "rke-3 Racikan|6|Puyer"}, "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        const std::optional<TimeOfTaking> time = timeOfTaking(QString::fromLatin1(c.time));
        // An unknown time gives no value, and the next line dereferences it, so the test has to
        // stop here instead of carrying on.
        ASSERT_TRUE(time);
        const RowSet r = run(recapLabel(*time, WithIdentity::Yes), QStringLiteral("13-sr-a"));
        EXPECT_THAT(pick(r, {QStringLiteral("namaproduk"), QStringLiteral("jumlah"), QStringLiteral("satuanresep")}),
                    UnorderedElementsAreArray(c.rows));
        EXPECT_THAT(column(r, QStringLiteral("waktu")), ::testing::Each(QString::fromLatin1(c.waktu)));
        EXPECT_THAT(column(r, QStringLiteral("waktuminum")), ::testing::Each(QString::fromLatin1(c.time)));
    }
    // The match is exact: a lower-case spelling or an empty text is no time of taking, and neither
    // is taken for "-".
    EXPECT_FALSE(timeOfTaking(QStringLiteral("pagi")));
    EXPECT_FALSE(timeOfTaking(QString()));
    // The text for the label differs from the query's waktu column, which is a single "-" for this
    // choice.
    EXPECT_EQ(timeOfTaking(QStringLiteral("-"))->labelText, QStringLiteral("- -"));

    const RowSet malam = run(recapLabel(*timeOfTaking(QStringLiteral("Malam")), WithIdentity::No), QStringLiteral("13-sr-a"));
    EXPECT_FALSE(malam.hasColumn(QStringLiteral("noidentitas")));
    // Expiry on the 24-hour clock; the full instruction joins dosage, unit and note.
    EXPECT_THAT(pick(malam, {QStringLiteral("aturanpakai"), QStringLiteral("tglkadaluarsa"), QStringLiteral("keteranganpakai"),
                             QStringLiteral("aturanpakaisubstr")}),
                UnorderedElementsAreArray({"3x1Tab(Sesudah makan)|05-06-2025 14:30|S|1", "3X1()|01-07-2025 00:00||1"}));
    // No birth date: no age; no address: "-".
    const RowSet d = run(recapLabel(*timeOfTaking(QStringLiteral("-")), WithIdentity::Yes), QStringLiteral("13-sr-d"));
    // Age and expiry stay null when nothing is recorded, while a missing address, checked next
    // with prescription B, is replaced by "-".
    EXPECT_THAT(pick(d, {QStringLiteral("umur"), QStringLiteral("alamat"), QStringLiteral("tglkadaluarsa")}),
                UnorderedElementsAreArray({"<null>|Jl. Mawar No. 3|<null>"}));
    EXPECT_THAT(column(run(recapLabel(*timeOfTaking(QStringLiteral("-")), WithIdentity::Yes), QStringLiteral("13-sr-b")),
                       QStringLiteral("alamat")),
                ::testing::Each(QStringLiteral("-")));
}

TEST_F(LabelQueryTest, aDoseOfZeroFailsTheQuery)
{
    // The amount divides by the dose, so a zero makes the database refuse the whole statement: no
    // rows come back, not even those of other items. Both ways of counting divide, hence both
    // forms are tried.
    EXPECT_THROW(run(smallLabel(SmallLabel::Stocked), QStringLiteral("13-sr-f")), AppError);
    EXPECT_THROW(run(smallLabel(SmallLabel::Checklist), QStringLiteral("13-sr-f")), AppError);
}

} // namespace

} // namespace tallyhost::test
