// The lines of reports/samples/requests.txt as one run: every report design of reports/ (its blocks
// apart) is printed or previewed by some line, as the jobs and previews of the lines show, and the
// lines that call a print function or fill a design print without a failure, strictly filled. The
// line forms themselves are read and refused as the tool reads them.
#include "documenttest.h"

#include "../../tools/samples/requestsfile.h"
#include "../../tools/samples/samplerun.h"

#include "cashier/frmkasir.h"
#include "generatedvalues.h"
#include "platform/report/layoutcheck.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <iostream>
#include <memory>
#include <random>
#include <span>

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using samples::SampleRequest;
using ::testing::HasSubstr;

QString sourceDir()
{
    return qEnvironmentVariable("TALLYHOST_SOURCE_DIR");
}

QList<SampleRequest> sampleLines()
{
    QList<SampleRequest> lines;
    QString error;
    if (!samples::readRequestsFile(sourceDir() + QStringLiteral("/reports/samples/requests.txt"), &lines, &error))
        ADD_FAILURE() << error.toStdString();
    return lines;
}

std::string where(const SampleRequest &line)
{
    return "requests.txt:" + std::to_string(line.line);
}

class SampleLinesTest : public DocumentTest {
protected:
    SampleLinesTest() : DocumentTest(cashier::frmKasir::module()) {}

    void SetUp() override
    {
        DocumentTest::SetUp();
        env.printer().setInstalledPrinters(setEveryModulesPrinterKeys());
    }

    // Runs one line; the designs of the jobs it printed and of the previews it left open, which then
    // close with the editors it opened. With layoutFaults, what prints wrongly on their pages too, each
    // after its design's name (the printer checks the pages it takes only while it is asked to).
    QSet<QString> printedBy(const SampleRequest &line, QStringList *failures, QStringList *layoutFaults = nullptr)
    {
        env.printer().clear();
        env.boxes.clear();
        env.printer().setCheckLayout(layoutFaults != nullptr);
        const samples::LineResult result = samples::runLine(router, line);
        settle();
        env.printer().setCheckLayout(false);
        if (failures)
            *failures = result.failures;
        QSet<QString> designs;
        for (const printing::RecordedJob &job : env.printer().jobs()) {
            designs << job.title;
            if (layoutFaults)
                for (const printing::RecordedPage &page : job.pages)
                    for (const QString &fault : page.layoutFaults)
                        *layoutFaults << job.title + QStringLiteral(": ") + fault;
        }
        for (printing::PrintWindow *window : printWindows())
            if (window->isVisible())
                for (report::Report *r : window->reports())
                    if (r) {
                        designs << r->name();
                        if (layoutFaults)
                            for (const report::LayoutFault &fault : report::layoutFaults(r->pages().contents()))
                                *layoutFaults << r->name() + QStringLiteral(": ") + fault.describe();
                    }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        settle();
        return designs;
    }
};

} // namespace

TEST_F(SampleLinesTest, EveryDesignIsPrintedByALine)
{
    QSet<QString> printed;
    for (const SampleRequest &line : sampleLines())
        printed += printedBy(line, nullptr);
    const QStringList designs = QDir(sourceDir() + QStringLiteral("/reports")).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(designs.isEmpty());
    for (const QString &file : designs) {
        const QString design = file.chopped(5);
        EXPECT_TRUE(printed.contains(design)) << design.toStdString() << " is printed by no line of reports/samples/requests.txt";
    }
}

// The demo hospital's rows are real-sized: a box that cuts one of them off, or a text that reaches into
// its neighbour's place, would do the same on a ward.
TEST_F(SampleLinesTest, NoLinePrintsATextCutOffOrOverAnother)
{
    for (const SampleRequest &line : sampleLines()) {
        SCOPED_TRACE(where(line));
        QStringList faults;
        printedBy(line, nullptr, &faults);
        faults.removeDuplicates();
        EXPECT_THAT(faults, ::testing::IsEmpty());
    }
}

TEST_F(SampleLinesTest, EveryCallAndDesignLinePrintsWithoutAFailure)
{
    int checked = 0;
    for (const SampleRequest &line : sampleLines()) {
        if (line.kind == SampleRequest::Kind::Query)
            continue;
        SCOPED_TRACE(where(line));
        ++checked;
        QStringList failures;
        const QSet<QString> designs = printedBy(line, &failures);
        EXPECT_THAT(failures, ::testing::IsEmpty());
        EXPECT_FALSE(designs.isEmpty()) << "printed nothing";
        if (line.kind == SampleRequest::Kind::Design) {
            EXPECT_TRUE(designs.contains(line.design));
        }
        for (const dialogs::MessageBox &box : env.boxes)
            ADD_FAILURE() << "a box: " << box.text.toStdString();
    }
    EXPECT_GT(checked, 0);
}

TEST_F(SampleLinesTest, ACallOrDesignLineThatCannotPrintSaysWhy)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("rows.json", R"({"columns": ["a"], "rows": [[1])");
    write("bad.sql", "select nocm from no_such_table");
    struct Case {
        const char *line;
        const char *failure;
    };
    const Case cases[] = {
        {"call frmNoSuchWindow.Cetak", "no document table has the print function frmNoSuchWindow.Cetak"},
        {"call frmCrResumeRawatInap.Cetak nocm=25500001&view=false", "the call gives no value for \"Norec\""},
        {"call frmCrResumeRawatInap.Cetak nocm=25500001&Norec=255-rm-1&view=false&kelas=1", "\"kelas\" is no argument of frmCrResumeRawatInap.Cetak"},
        {"call frmKartuPasien.CetakKartu idPasien=110001&jumlah=x", "\"jumlah\" is no argument of frmKartuPasien.CetakKartu (it takes idPasien)"},
        {"call frmCRCetakBilling.CetakBilling strNoregistrasi=2612153001&jumlahCetak=x&view=false",
         "\"jumlahCetak\" is a copy count, a whole number from 0 to 32767"},
        {"design crNoSuchDesign", "crNoSuchDesign"},
        {"design crRekapRincianBiaya missing.json", "missing.json"},
        {"design crRekapRincianBiaya missing.sql", "missing.sql"},
        {"design crRekapRincianBiaya rows.json", "rows.json"},
        {"design crCetakLaporanKunjungan bad.sql", "crCetakLaporanKunjungan: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        write("requests.txt", c.line);
        QList<SampleRequest> lines;
        QString error;
        ASSERT_TRUE(samples::readRequestsFile(dir.filePath(QStringLiteral("requests.txt")), &lines, &error)) << error.toStdString();
        ASSERT_EQ(lines.size(), 1);
        QStringList failures;
        EXPECT_TRUE(printedBy(lines.first(), &failures).isEmpty());
        EXPECT_THAT(failures.join(u'|').toStdString(), HasSubstr(c.failure));
    }
}

// The demo hospital with the long values a hospital really has over its rows (tests/fixtures/
// long-values.sql): names of 45 to 60 characters, one a single word, addresses of 150 with line breaks
// and a tab, signers and doctors with all their titles, rooms, classes, guarantors, drugs with their
// rules, diagnoses, allergy lists, free texts of 2,000, amounts of 7, 8 and 13 digits with cents,
// quantities of 1,234.5. Every line prints what it prints over the demo rows, each value whole: grown,
// wrapped or set smaller, a figure on its line, never cut or over another. The rows stay long for what
// the program runs after this, so ctest runs it on its own.
class LongValueSampleLinesTest : public SampleLinesTest {};

// A long value a label cannot hold even at the least size, on the lines its box has room for: it ends
// in "…" where it is cut, and the layout check reports it with how much was left out, so the desk is
// told; the test requires that it does.
struct CutShort {
    const char *design;
    const char *object;
    const char *why;
};
const CutShort kCutShort[] = {
    {"Cr_cetakLabelKecil", "fldAlamat", "an address of 132 characters takes three lines at the box's 5.5 points; the 56 x 36 mm drug label has room for one"},
    {"Cr_cetakLabelObatE", "fldAlamat", "an address of 132 characters takes three lines at 6 points; the 66 x 46 mm drug label has room for one"},
};

// A fault that is a value ending in "…" where its box was full: its design and object.
QRegularExpressionMatch endsInAnEllipsis(const QString &fault)
{
    static const QRegularExpression shortened(QStringLiteral("^([^:]+): page \\d+: (\\w+) ends in \"\u2026\": \\d+ of its \\d+ characters "
                                                             "are left out, its box cannot hold them$"));
    return shortened.match(fault);
}

const CutShort *cutShort(const QString &fault, std::span<const CutShort> allowed = kCutShort)
{
    const QRegularExpressionMatch m = endsInAnEllipsis(fault);
    if (!m.hasMatch())
        return nullptr;
    for (const CutShort &c : allowed)
        if (m.captured(1) == QLatin1String(c.design) && m.captured(2) == QLatin1String(c.object))
            return &c;
    return nullptr;
}

TEST_F(LongValueSampleLinesTest, NoLinePrintsALongValueCutOffOrOverAnother)
{
    const QList<SampleRequest> lines = sampleLines();
    QHash<int, QSet<QString>> demo;
    for (const SampleRequest &line : lines)
        demo.insert(line.line, printedBy(line, nullptr));
    QFile overlay(fixturePath(QStringLiteral("long-values.sql")));
    ASSERT_TRUE(overlay.open(QIODevice::ReadOnly));
    ASSERT_NO_THROW(TestDatabase::instance().exec(QString::fromUtf8(overlay.readAll())));
    QSet<const CutShort *> reported;
    for (const SampleRequest &line : lines) {
        SCOPED_TRACE(where(line));
        QStringList faults;
        EXPECT_EQ(printedBy(line, nullptr, &faults), demo.value(line.line));
        faults.removeDuplicates();
        QStringList unexpected;
        for (const QString &fault : std::as_const(faults)) {
            if (const CutShort *c = cutShort(fault))
                reported << c;
            else
                unexpected << fault;
        }
        EXPECT_THAT(unexpected, ::testing::IsEmpty());
    }
    for (const CutShort &c : kCutShort)
        EXPECT_TRUE(reported.contains(&c)) << c.design << ": " << c.object << " is no longer cut short: take it off the list";
}

// The values a label's or card's paper cannot hold at their kind's longest even at the least size,
// wrapped on every line their box has: such a value ends in "…" where it is cut, its start kept (the
// layout check reports the cut). Over the generated values a cut is allowed here alone; at the worst
// values each is reported, so the list stays true.
const CutShort kCannotHoldTheLongest[] = {
    {"Cr_cetakLabelKecil", "fldAlamat", "a 150-character address needs five lines at the design's 5.5 points; the 56 x 36 mm drug label gives it one (2.4 mm)"},
    {"Cr_cetakLabelObatE", "fldAlamat", "a 150-character address needs five lines of 6 points; the 66 x 46 mm drug label gives it one (3.2 mm)"},
    {"Cr_cetakLabelKecil", "txtNamaRS", "the hospital's 70-character name needs two lines of 6 points; the 56 x 36 mm drug label's heading has one (2.7 mm)"},
    {"Cr_cetakLabelKecil", "txtAlamatRS", "the hospital's 110-character address needs two lines at the design's 5 points; the 56 x 36 mm drug label's heading has one (2.2 mm)"},
    {"Cr_cetakLabelObatE", "txtNamaRS", "the hospital's 70-character name needs two lines of 6 points; the 66 x 46 mm drug label's heading has one (3.8 mm)"},
    {"Cr_cetakLabelObatE", "txtAlamatRS", "the hospital's address and telephone (177 characters) need three lines at the design's 5.5 points; the 66 x 46 mm drug label's heading has two (5 mm)"},
    {"Cr_cetakLabelFarmasi", "fldNamaRS", "the hospital's 70-character name needs two lines of 6 points; the 66 x 46 mm pharmacy label's heading has one (3.8 mm)"},
    {"Cr_cetakLabelFarmasi", "fldAlamatRS", "the hospital's 110-character address needs two lines at the design's 5.5 points; the 66 x 46 mm pharmacy label's heading has one (3 mm)"},
    {"Cr_cetakLabelFarmasiAdmin", "fldNamaRS", "the hospital's 70-character name needs two lines of 6 points; the 66 x 36 mm administration label's heading has one (3.8 mm)"},
    {"Cr_cetakLabelIdentitasPaisien", "fldNamaRS", "the hospital's 70-character name needs two lines of 6 points; the 56 x 31 mm identity label's heading has one (3 mm)"},
    {"Cr_cetakLabelSep", "fldNamaRS", "the hospital's 70-character name needs two lines of 6 points; the 56 x 26 mm SEP label's heading has one (3 mm)"},
    {"Cr_cetakKartuPasien", "fldAlamatRS", "the hospital's 110-character address needs two lines of 6 points; the 85.6 x 54 mm patient card's heading has one (3.5 mm)"},
};

// The reports whose paper cannot give every amount column the room its figures take at 6 points (20.6 mm
// for 13 digits with cents) beside their other columns: such a figure is still printed whole, set
// smaller on its line below 6 points, and the layout check reports it. Over the generated values that is allowed here alone;
// at the worst values each is reported, so the list stays true.
struct SetBelowTheLeastSize {
    const char *design;
    const char *why;
};
const SetBelowTheLeastSize kFiguresBelowTheLeastSize[] = {
    {"crPenerimaanPertransaksiDetail", "fourteen amount columns need 288 mm at 6 points; beside its date, registration and record numbers, "
                                       "name, type and room the F4 landscape page's 310 mm leaves them 223"},
    {"crLaporanPasienPulang2", "seven amount columns need 144 mm at 6 points; beside its SEP, registration and billing numbers and "
                               "two dates (never broken) and six names the F4 landscape page's 310 mm leaves them 109"},
    {"crLaporanSuratPermintaanPengirimanBarang", "its discount, tax and total take the item's discount and tax as percentages of its price: "
                                                 "over amounts of 13 digits in those columns they reach 15 to 18 digits, which no column of "
                                                 "the A4 portrait page holds at 6 points"},
};

const SetBelowTheLeastSize *setBelowTheLeastSize(const QString &fault)
{
    static const QRegularExpression setSmall(QStringLiteral("^([^:]+): page \\d+: \\w+ is set at [\\d.]+ points, below 6, to hold its "
                                                            "figure: its box wants widening$"));
    const QRegularExpressionMatch m = setSmall.match(fault);
    if (!m.hasMatch())
        return nullptr;
    for (const SetBelowTheLeastSize &c : kFiguresBelowTheLeastSize)
        if (m.captured(1) == QLatin1String(c.design))
            return &c;
    return nullptr;
}

// The demo hospital's rows with generated values over them (tests/contract/generatedvalues.h): every
// text and number column of every table filled by its kind, read from its name: at the longest a
// hospital's own column of that kind holds, then at lengths and characters drawn afresh from a seed.
// Keys, and what the documents' statements match rows on (read from the server's plans of those
// statements over the demo rows), keep their values. Every line prints what it prints over the demo
// rows, each value whole; the rows stay generated for what the program runs after this, so ctest
// runs it on its own.
class GeneratedValueSampleLinesTest : public SampleLinesTest {
protected:
    void SetUp() override
    {
        SampleLinesTest::SetUp();
        if (s_values || HasFatalFailure())
            return;
        // What every line prints over the demo rows, while the server logs the plan of each statement.
        QList<QJsonObject> plans;
        {
            PlanLog log(PlanLog::Detail::Verbose);
            QString why;
            ASSERT_TRUE(log.ready(&why)) << why.toStdString();
            for (const SampleRequest &line : sampleLines()) {
                QStringList failures;
                const qint64 from = log.position();
                s_printed.insert(line.line, printedBy(line, &failures));
                s_failures.insert(line.line, failures);
                ASSERT_NO_THROW(s_statements.insert(line.line, rowsOfStatements(log.plans(from, log.position()))));
            }
            ASSERT_NO_THROW(plans = log.plans());
        }
        ASSERT_FALSE(plans.isEmpty());
        ASSERT_NO_THROW(s_values = std::make_unique<GeneratedValues>(readMatches(plans, readCatalogue())));
        for (const QString &line : s_values->summary())
            std::cout << "filled with " << line.toStdString() << "\n";
        for (const QString &condition : s_values->unevaluatedConditions())
            std::cout << "kept for a condition the server cannot evaluate alone: " << condition.toStdString() << "\n";
    }

    // Every line over the maker's values: its statements find the rows they found over the demo rows,
    // it prints the documents it printed, fails where it failed, and cuts no value but those the
    // paper cannot hold.
    void printEveryLineOver(ValueMaker &maker)
    {
        ASSERT_TRUE(s_values);
        ASSERT_NO_THROW(s_values->write(maker));
        Koneksi::OpenConnection();
        Koneksi::loadHospitalProfile();
        Koneksi::CloseConnection();
        PlanLog log;
        QString why;
        ASSERT_TRUE(log.ready(&why)) << why.toStdString();
        QSet<const CutShort *> reported;
        QSet<const SetBelowTheLeastSize *> setSmall;
        for (const SampleRequest &line : sampleLines()) {
            SCOPED_TRACE(where(line));
            QStringList failures, faults;
            const qint64 from = log.position();
            EXPECT_EQ(printedBy(line, &failures, &faults), s_printed.value(line.line));
            EXPECT_EQ(failures, s_failures.value(line.line));
            QStringList statements;
            ASSERT_NO_THROW(statements = rowsOfStatements(log.plans(from, log.position())));
            EXPECT_EQ(statements, s_statements.value(line.line)) << "a statement found other rows than over the demo rows";
            faults.removeDuplicates();
            QStringList unexpected;
            for (const QString &fault : std::as_const(faults)) {
                if (const CutShort *c = cutShort(fault, kCannotHoldTheLongest))
                    reported << c;
                else if (const SetBelowTheLeastSize *c = setBelowTheLeastSize(fault))
                    setSmall << c;
                else if (maker.mode() == ValueMaker::Mode::Random && endsInAnEllipsis(fault).hasMatch())
                    std::cout << "ends in an ellipsis over the drawn values: " << fault.toStdString() << "\n";
                else
                    unexpected << fault;
            }
            EXPECT_THAT(unexpected, ::testing::IsEmpty());
        }
        if (maker.mode() == ValueMaker::Mode::Worst) {
            for (const CutShort &c : kCannotHoldTheLongest)
                EXPECT_TRUE(reported.contains(&c)) << c.design << ": " << c.object << " is no longer reported: take it off the list";
            for (const SetBelowTheLeastSize &c : kFiguresBelowTheLeastSize)
                EXPECT_TRUE(setSmall.contains(&c)) << c.design << " sets no figure below 6 points any more: take it off the list";
        }
    }

    static inline std::unique_ptr<GeneratedValues> s_values;
    static inline QHash<int, QSet<QString>> s_printed;
    static inline QHash<int, QStringList> s_failures;
    static inline QHash<int, QStringList> s_statements; // the rows each statement of a line found
};

TEST_F(GeneratedValueSampleLinesTest, EveryTextAndNumberColumnHasAKind)
{
    ASSERT_TRUE(s_values);
    EXPECT_THAT(s_values->unnamedColumns(), ::testing::IsEmpty()) << "give each a kind in tests/contract/valuekinds.cpp";
}

TEST_F(GeneratedValueSampleLinesTest, NoLinePrintsAValueAtItsKindsLongestCutOffOrOverAnother)
{
    ValueMaker maker(ValueMaker::Mode::Worst, 0);
    printEveryLineOver(maker);
}

// The seed is printed; TALLYHOST_VALUES_SEED=N runs the same values again.
TEST_F(GeneratedValueSampleLinesTest, NoLinePrintsAValueOfADrawnLengthAndScriptCutOffOrOverAnother)
{
    bool given = false;
    const quint64 seed = qEnvironmentVariable("TALLYHOST_VALUES_SEED").toULongLong(&given);
    const quint64 used = given ? seed : std::random_device()() * 4294967296ULL + std::random_device()();
    std::cout << "random values of seed " << used << " (TALLYHOST_VALUES_SEED=" << used << " draws them again)\n";
    RecordProperty("TALLYHOST_VALUES_SEED", std::to_string(used));
    SCOPED_TRACE("TALLYHOST_VALUES_SEED=" + std::to_string(used));
    ValueMaker maker(ValueMaker::Mode::Random, used);
    printEveryLineOver(maker);
}

TEST(RequestsFile, ReadsTheThreeLineFormsAndRefusesAMalformedLine)
{
    QTemporaryDir dir;
    const auto read = [&](const QByteArray &text, QString *error) {
        QFile file(dir.filePath(QStringLiteral("requests.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QList<SampleRequest> lines;
        return samples::readRequestsFile(file.fileName(), &lines, error) ? lines : QList<SampleRequest>();
    };
    QString error;
    const QList<SampleRequest> lines = read("# a comment\n"
                                            "cetak-billing=1&noreg=2612153001&view=false\n"
                                            "lab: /printvb/laporanPelayanan?cetak-x=&dari=2024-03-01 00:00\n"
                                            "call frmCetakEmrResumeMedis.Cetak nocm=17000006&Norec=17RM0003&noregapd=&view=false\n"
                                            "late: call frmCRCetakLaporanPasienPulang.CetakLaporanPasienPulang dari=2026-12-15 00:00&x=a/b\n"
                                            "call frmCetakDaftarPasienMeninggal.Cetak\n"
                                            "sign: design crEmrFormulirKriteriaMasukICCU rows/iccu.json\n"
                                            "design crCetakLaporanKunjungan\n"
                                            "design cr_RincianBiayaResep_3 rows/resep.sql umurHari=30 thn&petugas=\n",
                                            &error);
    ASSERT_EQ(lines.size(), 8) << error.toStdString();
    EXPECT_EQ(lines[0].kind, SampleRequest::Kind::Query);
    EXPECT_EQ(lines[0].path, QStringLiteral("\\printvb\\kasir"));
    EXPECT_EQ(lines[1].tag, QStringLiteral("lab"));
    EXPECT_EQ(lines[1].path, QStringLiteral("\\printvb\\laporanPelayanan"));
    EXPECT_EQ(lines[1].params, QStringLiteral("cetak-x=&dari=2024-03-01 00:00"));
    EXPECT_EQ(lines[2].kind, SampleRequest::Kind::Call);
    EXPECT_EQ(lines[2].line, 4);
    EXPECT_EQ(lines[2].function, QStringLiteral("frmCetakEmrResumeMedis.Cetak"));
    const QList<std::pair<QString, QString>> args{{QStringLiteral("nocm"), QStringLiteral("17000006")},
                                                  {QStringLiteral("Norec"), QStringLiteral("17RM0003")},
                                                  {QStringLiteral("noregapd"), QString()},
                                                  {QStringLiteral("view"), QStringLiteral("false")}};
    EXPECT_EQ(lines[2].args, args);
    // A call's values are taken as written: a blank, a colon and a "/" stay.
    EXPECT_EQ(lines[3].tag, QStringLiteral("late"));
    EXPECT_EQ(lines[3].args.value(0).second, QStringLiteral("2026-12-15 00:00"));
    EXPECT_EQ(lines[3].args.value(1).second, QStringLiteral("a/b"));
    EXPECT_TRUE(lines[4].args.isEmpty());
    EXPECT_EQ(lines[5].kind, SampleRequest::Kind::Design);
    EXPECT_EQ(lines[5].tag, QStringLiteral("sign"));
    EXPECT_EQ(lines[5].design, QStringLiteral("crEmrFormulirKriteriaMasukICCU"));
    EXPECT_EQ(lines[5].rowsFile, QDir(dir.path()).filePath(QStringLiteral("rows/iccu.json")));
    EXPECT_TRUE(lines[5].args.isEmpty());
    EXPECT_EQ(lines[6].design, QStringLiteral("crCetakLaporanKunjungan"));
    EXPECT_TRUE(lines[6].rowsFile.isEmpty());
    EXPECT_EQ(lines[7].rowsFile, QDir(dir.path()).filePath(QStringLiteral("rows/resep.sql")));
    const QList<std::pair<QString, QString>> parameters{{QStringLiteral("umurHari"), QStringLiteral("30 thn")},
                                                        {QStringLiteral("petugas"), QString()}};
    EXPECT_EQ(lines[7].args, parameters);

    struct Refused {
        const char *line;
        const char *reason;
    };
    const Refused refused[] = {
        {"call", "\"call\" wants what it names after it"},
        {"call Cetak nocm=1", "\"call\" wants a print function, WINDOW.FUNCTION"},
        {"call frmX.Cetak nocm", "an argument of a call is NAME=VALUE, not \"nocm\""},
        {"call frmX.Cetak =1", "an argument of a call is NAME=VALUE, not \"=1\""},
        {"call frmX.Cetak a=1&a=2", "\"a\" is given twice"},
        {"design", "\"design\" wants what it names after it"},
        {"design ../crBilling rows.json", "\"design\" wants a design name, then its rows file and parameters"},
        {"design crBilling rows.txt", "a parameter of a design is NAME=VALUE, not \"rows.txt\""},
        {"design crBilling rows.sql a=1&a=2", "\"a\" is given twice"},
        {"/printvb/kasir", "a request path needs its query after \"?\""},
        {"tag: /printvb/kasir?", "the request has no query"},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.line);
        error.clear();
        EXPECT_TRUE(read(QByteArray("cetak-billing=1\n") + r.line + "\n", &error).isEmpty());
        EXPECT_THAT(error.toStdString(), HasSubstr(std::string(":2: ") + r.reason));
    }
}

} // namespace tallyhost::test

