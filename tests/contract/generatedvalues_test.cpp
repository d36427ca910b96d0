// The parts of the generated values that decide what a run meets: the kinds read from column names,
// the values made of each kind, and what the server's plans say the statements match rows on.
#include "querycolumns.h"
#include "valuekinds.h"

#include "platform/report/textfit.h"

#include <QJsonDocument>

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The kinds that ValueMaker::text() is tested with; Amount, Quantity and Percent are absent
// because number() makes those. A new text kind has to be added by hand, or the test of the
// longest values passes it by.
const ValueKind kTextKinds[] = {
    ValueKind::PersonName, ValueKind::StaffName, ValueKind::ShortName, ValueKind::HospitalName, ValueKind::HospitalAddress,
    ValueKind::Room, ValueKind::ClassName, ValueKind::Guarantor, ValueKind::Product, ValueKind::DosageRule,
    ValueKind::Diagnosis, ValueKind::Allergies, ValueKind::CauseOfDeath, ValueKind::Address, ValueKind::Region,
    ValueKind::Narrative, ValueKind::Note, ValueKind::Designation, ValueKind::Status, ValueKind::Unit, ValueKind::Title,
    ValueKind::LabResult, ValueKind::FormAnswer, ValueKind::AmountInWords, ValueKind::Age, ValueKind::IdentityNumber,
    ValueKind::CardNumber, ValueKind::EmployeeNumber, ValueKind::RecordNumber, ValueKind::RegistrationNumber,
    ValueKind::DocumentNumber, ValueKind::LicenceNumber, ValueKind::Phone, ValueKind::Email, ValueKind::Website,
    ValueKind::Code, ValueKind::PostalCode,
};

} // namespace

// Every value at the worst stands at its kind's longest (less a CJK character that would pass it, or
// a line's end where the cut falls), the same original always gives the same value and others
// another one.
TEST(ValueKinds, WorstValuesStandAtTheirKindsLongestAndStayApart)
{
    // Mode::Worst is the mode that goes for the longest values; the drawn ones are tested further
    // down with Mode::Random.
    ValueMaker maker(ValueMaker::Mode::Worst, 0);
    for (const ValueKind kind : kTextKinds) {
        SCOPED_TRACE(kindName(kind).toStdString());
        QSet<QString> made;
        for (int i = 0; i < 40; ++i) {
            const QString original = QStringLiteral("nilai asal %1").arg(i);
            const QString value = maker.text(kind, original);
            // Two characters of slack below the longest cover the exceptions named above. There is
            // none upwards: a value past its kind's longest is a failure.
            EXPECT_GE(printedLength(value), longestOf(kind) - 2) << value.toStdString();
            EXPECT_LE(printedLength(value), longestOf(kind)) << value.toStdString();
            // Asks a second time for the same original. Columns that are joined hold equal
            // originals, and they stay joined only if these give equal values.
            EXPECT_EQ(maker.text(kind, original), value);
            made << value;
        }
        // The set drops duplicates, so 40 entries mean that no two of the 40 originals were given
        // the same value.
        EXPECT_EQ(made.size(), 40);
    }
    // Names in several scripts, Latin ones with decomposed marks.
    QString names;
    // The five names are put together because one name need not hold every script; the checks
    // below ask only that each script turns up somewhere.
    for (int i = 0; i < 5; ++i)
        names += maker.text(ValueKind::PersonName, QStringLiteral("nama %1").arg(i));
    for (const QChar::Script script : {QChar::Script_Latin, QChar::Script_Arabic, QChar::Script_Han, QChar::Script_Devanagari}) {
        bool found = false;
        // Goes by whole code points, since a character outside the basic plane would otherwise be
        // seen as two surrogates without a script of their own.
        for (const uint c : names.toUcs4())
            found = found || QChar::script(c) == script;
        EXPECT_TRUE(found) << "script " << int(script);
    }
    // U+0301 is the combining acute accent. It is found only if a letter and its mark are written
    // apart, not as one composed character.
    EXPECT_TRUE(names.contains(QChar(0x0301)));
    // An address holds line breaks and tabs.
    const QString address = maker.text(ValueKind::Address, QStringLiteral("Jl. Anggrek No. 2"));
    EXPECT_TRUE(address.contains(u'\n') && address.contains(u'\t')) << address.toStdString();
    // A column's limit holds.
    EXPECT_EQ(maker.text(ValueKind::Narrative, QStringLiteral("catatan"), 40).size(), 40);
}

TEST(ValueKinds, ShapesAProgramReadsStay)
{
    // kept means that text() gives the original back unchanged.
    struct Case {
        ValueKind kind;
        const char *original;
        bool kept;
    };
    // The kept cases are blanks, single-letter flags, dates, times, JSON, lists of ids, yes-or-no
    // answers and measurements, which a program may parse or compare. The kind matters as well as
    // the shape: the digits of a LabResult stay, while those of an IdentityNumber are replaced.
    const Case cases[] = {
        {ValueKind::PersonName, "", true},
        {ValueKind::Narrative, "   ", true},
        {ValueKind::Designation, "T", true},
        {ValueKind::FormAnswer, "2024-03-01 10:00:00", true},
        {ValueKind::FormAnswer, "15-03-2024", true},
        {ValueKind::FormAnswer, "08:30", true},
        {ValueKind::Narrative, "{\"gigi\": [11, 12]}", true},
        {ValueKind::Designation, "200001,200002", true},
        {ValueKind::FormAnswer, "Ya", true},
        {ValueKind::Narrative, "120/80 mmHg", true},
        {ValueKind::FormAnswer, "11,2 kg", true},
        {ValueKind::LabResult, "150000", true},
        {ValueKind::Narrative, "Pasien tampak sesak", false},
        {ValueKind::DosageRule, "3 x 1 tablet", false},
        {ValueKind::IdentityNumber, "3204010302620002", false},
        {ValueKind::PersonName, "Agus Setiawan", false},
    };
    ValueMaker maker(ValueMaker::Mode::Worst, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.original);
        const QString original = QString::fromUtf8(c.original);
        // Compares two truths, so a case marked false fails when its text comes back unchanged,
        // just as one marked true fails when it is altered.
        EXPECT_EQ(maker.text(c.kind, original) == original, c.kept);
    }
    // A pick-list answer keeps the id before its "~" and gets a text of its kind after it.
    const QString picked = maker.text(ValueKind::StaffName, QStringLiteral("140001~dr. Hendra Gunawan, Sp.PD"));
    EXPECT_TRUE(picked.startsWith(QLatin1String("140001~"))) << picked.toStdString();
    // The id and its "~" take 7 characters, so mid(7) is the text after them. That part alone has
    // to reach the kind's longest, less one.
    EXPECT_GE(printedLength(picked.mid(7)), longestOf(ValueKind::StaffName) - 1);
    // Identity numbers keep their alphabet.
    EXPECT_THAT(maker.text(ValueKind::IdentityNumber, QStringLiteral("3204010302620002")).toStdString(), ::testing::MatchesRegex("[0-9]{16}"));
}

TEST(ValueKinds, NumbersKeepTheirSignAndZerosAndTheDigitsTheyAreGiven)
{
    ValueMaker worst(ValueMaker::Mode::Worst, 0);
    // 13 digits before the point and two after it are the widest amount. An original with decimals
    // gives the same result as one without.
    EXPECT_EQ(worst.number(ValueKind::Amount, QStringLiteral("125000")), QStringLiteral("1234567890123.45"));
    EXPECT_EQ(worst.number(ValueKind::Amount, QStringLiteral("125000.00")), QStringLiteral("1234567890123.45"));
    // The sign is carried over and comes on top of the 13 digits. The digits equal those for
    // 125000, so amounts at the worst need not differ from each other.
    EXPECT_EQ(worst.number(ValueKind::Amount, QStringLiteral("-250000")), QStringLiteral("-1234567890123.45"));
    EXPECT_EQ(worst.number(ValueKind::Amount, QStringLiteral("0")), QStringLiteral("0"));
    // A zero comes back as it was written, with its decimals, so a test for zero in a statement
    // has the same outcome.
    EXPECT_EQ(worst.number(ValueKind::Amount, QStringLiteral("0.00")), QStringLiteral("0.00"));
    // The third argument sets the digits before the point; GeneratedValues passes 9 for amounts in
    // a table that also holds quantities.
    EXPECT_EQ(worst.number(ValueKind::Amount, QStringLiteral("1500"), 9), QStringLiteral("123456789.45"));
    EXPECT_EQ(worst.number(ValueKind::Quantity, QStringLiteral("3")), QStringLiteral("1234.5"));
    EXPECT_EQ(worst.number(ValueKind::Quantity, QStringLiteral("10")), QStringLiteral("1434.5"));
    // Asking for 3 again after 10 gives the first value once more, so a value does not depend on
    // what was made in between.
    EXPECT_EQ(worst.number(ValueKind::Quantity, QStringLiteral("3")), QStringLiteral("1234.5"));

    // Two makers share the seed 7 and the third has 8; all three get the same calls in the same
    // order, so only the seed can make a difference.
    ValueMaker drawn(ValueMaker::Mode::Random, 7), again(ValueMaker::Mode::Random, 7), other(ValueMaker::Mode::Random, 8);
    QStringList first, second, third;
    for (int i = 1; i <= 30; ++i) {
        const QString original = QString::number(i * 1000);
        // Adds two entries per original, the amount at an even index and the room at the odd one
        // after it. The loop at the end steps by two for that reason.
        first << drawn.number(ValueKind::Amount, original) << drawn.text(ValueKind::Room, original);
        second << again.number(ValueKind::Amount, original) << again.text(ValueKind::Room, original);
        third << other.number(ValueKind::Amount, original) << other.text(ValueKind::Room, original);
    }
    EXPECT_EQ(first, second);
    // Asks only that the lists differ somewhere; single values may still agree by chance.
    EXPECT_NE(first, third);
    for (int i = 0; i < first.size(); i += 2) {
        // A drawn amount has 1 to 13 digits before the point, does not start with a zero and has
        // exactly two decimals.
        EXPECT_THAT(first[i].toStdString(), ::testing::MatchesRegex("[1-9][0-9]{0,12}\\.[0-9]{2}"));
        EXPECT_LE(printedLength(first[i + 1]), longestOf(ValueKind::Room));
    }
}

// A value written in words stays words once it is cut to its kind's width or to its column's length:
// a status, a unit or a name never comes out as digits alone, which the engine rightly prints as a
// figure and no hospital writes there.
TEST(ValueKinds, ADrawnValueOfWordsIsNeverAFigure)
{
    // The fixed seed draws the same values in every run, so a failure can be repeated.
    ValueMaker drawn(ValueMaker::Mode::Random, 11);
    for (const ValueKind kind : {ValueKind::Status, ValueKind::Unit, ValueKind::ClassName, ValueKind::PersonName}) {
        SCOPED_TRACE(int(kind));
        for (int i = 0; i < 3000; ++i) {
            // Odd rounds cut the value to a column of 6 characters, even ones leave it to the
            // kind's own width, so both ways of cutting are met 1500 times per kind.
            const QString value = drawn.text(kind, QStringLiteral("asli %1").arg(i), i % 2 ? 6 : 0);
            // ASSERT ends the test at the first figure found, where EXPECT could print thousands
            // of failures.
            ASSERT_FALSE(report::fill::isFigure(value, false)) << value.toStdString();
        }
    }
}

TEST(ValueKinds, ColumnsGetTheirKindFromTheirName)
{
    // Covers three results: a kind to fill with, a name that is known but kept (no kind, named
    // true), and a name no pattern knows (named false).
    struct Case {
        const char *table;
        const char *column;
        bool number;
        std::optional<ValueKind> kind; // nullopt: kept
        bool named = true;
    };
    // Includes names that could be taken for something else: alamatemail is an Email although it
    // begins like an address, and norec is kept although it begins like the numbers noresep and
    // nohp.
    const Case cases[] = {
        {"pasien_m", "namapasien", false, ValueKind::PersonName},
        {"pegawai_m", "namalengkap", false, ValueKind::StaffName},
        {"ruangan_m", "namaruangan", false, ValueKind::Room},
        {"pasien_m", "alamatrmh", false, ValueKind::Address},
        {"profile_m", "alamatemail", false, ValueKind::Email},
        {"pasien_m", "noidentitas", false, ValueKind::IdentityNumber},
        {"pasien_m", "nohp", false, ValueKind::Phone},
        {"strukresep_t", "noresep", false, ValueKind::DocumentNumber},
        {"resumemedis_t", "terapi", false, ValueKind::Narrative},
        {"strukorder_t", "keteranganorder", false, ValueKind::Note},
        {"pelayananpasien_t", "hargajual", true, ValueKind::Amount},
        {"strukpelayanandetail_t", "persendiscount", true, ValueKind::Percent},
        {"pelayananpasien_t", "jumlah", true, ValueKind::Quantity},
        {"pelayananpasien_t", "norec", false, std::nullopt},
        {"pelayananpasien_t", "strukresepfk", false, std::nullopt},
        {"emrd_t", "caption", false, std::nullopt},
        {"evaluasinarasumberdetail_t", "empati", true, std::nullopt},
        {"pasien_m", "kolombaru", false, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::optional<ColumnKind> kind = kindOfColumn(QLatin1String(c.table), QLatin1String(c.column), c.number);
        // Has to stop the test on a mismatch, since the lines below read through kind.
        ASSERT_EQ(kind.has_value(), c.named);
        if (!kind)
            continue;
        EXPECT_EQ(kind->kind, c.kind);
        // A kept column must give its reason, and a filled one must have none.
        EXPECT_EQ(kind->kept.isEmpty(), c.kind.has_value());
    }
    EXPECT_EQ(kindOfFormField(QStringLiteral("Nama Dokter"), QStringLiteral("combobox")), ValueKind::StaffName);
    EXPECT_EQ(kindOfFormField(QStringLiteral("Diagnosa Kerja"), QStringLiteral("textarea")), ValueKind::Diagnosis);
    // The same caption gives a Narrative in a textarea and a FormAnswer in a textbox, so the
    // field's type counts where the caption does not settle the kind.
    EXPECT_EQ(kindOfFormField(QStringLiteral("Subjektif"), QStringLiteral("textarea")), ValueKind::Narrative);
    EXPECT_EQ(kindOfFormField(QStringLiteral("Subjektif"), QStringLiteral("textbox")), ValueKind::FormAnswer);
}

namespace {

// Text that is not valid JSON gives an empty object and no error; a slip in a plan below would
// show only as matches that are not found.
QJsonObject plan(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// An entry ends with the column's length limit, 0 for none, and whether it is a key. Two tables
// have a column norec, so a bare norec in a filter can be told only by the table its scan reads.
const QList<CatalogueColumn> kCatalogue = {
    {"pelayananpasien_t", "norec", "text", 0, true},      {"pelayananpasien_t", "noregistrasifk", "text", 0, false},
    {"pelayananpasien_t", "hargajual", "numeric", 0, false}, {"pelayananpasien_t", "jenis", "text", 0, false},
    {"antrianpasiendiperiksa_t", "norec", "text", 0, true}, {"pasien_m", "nocm", "text", 0, false},
    {"pasien_m", "namapasien", "text", 0, false},         {"strukpelayanandetail_t", "hargasatuan", "numeric", 0, false},
    {"strukbuktipenerimaan_t", "totaldibayar", "numeric", 0, false},
};

} // namespace

// A join's equality pairs its columns; a value the statement is given, a condition over three tables
// and a name of a subquery's row keep their columns; a condition of one table is evaluated over its
// rows, one between two tables over their pairs of rows; tests for null or empty match nothing; a
// union's parts pair their columns.
TEST(PlanMatches, TellWhatAStatementMatchesRowsOn)
{
    // The first plan holds a join, a condition between two tables, one over three, and filters on
    // single scans; the second compares with a parameter and with an empty text; the third is a
    // union of two scans.
    const QList<QJsonObject> plans = {
        plan(R"json({"Plan": {"Node Type": "Hash Join", "Hash Cond": "(pp.noregistrasifk = apd.norec)",
                 "Join Filter": "((pp.hargajual > sbm.totaldibayar) AND (pp.noregistrasifk <> (sbm.totaldibayar + spd.hargasatuan)::text))", "Plans": [
                 {"Node Type": "Seq Scan", "Relation Name": "pelayananpasien_t", "Alias": "pp",
                  "Filter": "(((jenis)::text = 'Obat'::text) AND (noregistrasifk IS NOT NULL))"},
                 {"Node Type": "Seq Scan", "Relation Name": "antrianpasiendiperiksa_t", "Alias": "apd",
                  "Filter": "(norec = c.visit)"},
                 {"Node Type": "Seq Scan", "Relation Name": "strukbuktipenerimaan_t", "Alias": "sbm"},
                 {"Node Type": "Seq Scan", "Relation Name": "strukpelayanandetail_t", "Alias": "spd"}]}})json"),
        plan(R"json({"Plan": {"Node Type": "Seq Scan", "Relation Name": "pasien_m", "Alias": "ps",
                 "Filter": "((nocm = $1) AND ((namapasien)::text <> ''::text))"}})json"),
        plan(R"json({"Plan": {"Node Type": "Append", "Plans": [
                 {"Node Type": "Seq Scan", "Relation Name": "pelayananpasien_t", "Alias": "pp",
                  "Output": ["pp.hargajual", "COALESCE(pp.jenis, '-'::text)"]},
                 {"Node Type": "Seq Scan", "Relation Name": "strukpelayanandetail_t", "Alias": "spd",
                  "Output": ["spd.hargasatuan", "'-'::text"]}]}})json"),
    };
    const QueryMatches matches = readMatches(plans, kCatalogue);
    // The condition over three tables keeps noregistrasifk, totaldibayar and hargasatuan; the
    // comparison with c.visit, a name no scan here has, keeps norec; the one with $1 keeps nocm.
    // namapasien is not among them, as it is only tested for being empty.
    EXPECT_THAT(matches.kept, UnorderedElementsAre(QStringLiteral("pelayananpasien_t.noregistrasifk"), QStringLiteral("strukbuktipenerimaan_t.totaldibayar"),
                                                   QStringLiteral("strukpelayanandetail_t.hargasatuan"), QStringLiteral("antrianpasiendiperiksa_t.norec"),
                                                   QStringLiteral("pasien_m.nocm")));
    // This pair is reported although both its columns are kept as well. The constructor of
    // GeneratedValues then leaves the whole class unfilled.
    const std::pair<QString, QString> join{QStringLiteral("pelayananpasien_t.noregistrasifk"), QStringLiteral("antrianpasiendiperiksa_t.norec")};
    // The parts of a union pair by position, and only where both are plain columns: the second
    // outputs, a COALESCE and a constant, give no pair.
    const std::pair<QString, QString> unionPair{QStringLiteral("pelayananpasien_t.hargajual"), QStringLiteral("strukpelayanandetail_t.hargasatuan")};
    EXPECT_THAT(matches.joined, UnorderedElementsAre(join, unionPair));
    // Of the two parts of the filter on pp only the comparison of jenis is left; the test for not
    // null adds no condition. ASSERT guards the access to element 0 below.
    ASSERT_EQ(matches.rowConditions.size(), 1);
    EXPECT_EQ(matches.rowConditions[0].table, QStringLiteral("pelayananpasien_t"));
    EXPECT_EQ(matches.rowConditions[0].alias, QStringLiteral("pp"));
    // The text stays as the plan writes it, without the alias, which is why the alias is a field
    // of its own.
    EXPECT_EQ(matches.rowConditions[0].text, QStringLiteral("((jenis)::text = 'Obat'::text)"));
    EXPECT_EQ(matches.rowConditions[0].columns, QStringList{QStringLiteral("jenis")});
    ASSERT_EQ(matches.pairConditions.size(), 1);
    const QueryMatches::PairCondition &pair = matches.pairConditions[0];
    // The join filter is split at its AND: this half names two tables and can be evaluated over
    // pairs of rows, while the other half names three.
    EXPECT_EQ(pair.first.text, QStringLiteral("(pp.hargajual > sbm.totaldibayar)"));
    EXPECT_EQ(std::tuple(pair.first.table, pair.first.alias, pair.first.columns),
              std::tuple(QStringLiteral("pelayananpasien_t"), QStringLiteral("pp"), QStringList{QStringLiteral("hargajual")}));
    // Each side lists only its own table's columns, so settle() can give the demo values back in
    // the right table.
    EXPECT_EQ(std::tuple(pair.second.table, pair.second.alias, pair.second.columns),
              std::tuple(QStringLiteral("strukbuktipenerimaan_t"), QStringLiteral("sbm"), QStringList{QStringLiteral("totaldibayar")}));
}

} // namespace tallyhost::test
