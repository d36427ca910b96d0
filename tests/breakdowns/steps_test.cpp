#include "cashier/breakdownsteps.h"
#include "cashier/servicebreakdown.h"
#include "printing/documenttexts.h"

#include "platform/report/design.h"
#include "platform/report/report.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::cashier;

namespace {

// A design of its own name with a text per section: enough to see what the steps and handlers do.
std::unique_ptr<report::Report> designWith(const QString &name, const QString &sections)
{
    static QTemporaryDir folder;
    const QString file = folder.filePath(name + QStringLiteral(".json"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QStringLiteral(R"({"name": "%1", "page": {"paper": "A5"}, "sections": [%2]})").arg(name, sections).toUtf8());
    out.close();
    return std::make_unique<report::Report>(report::loadDesignFile(file));
}

std::unique_ptr<report::Report> sepDesign()
{
    return designWith(QStringLiteral("sepLine"), QStringLiteral(R"(
        {"name": "Section1", "kind": "reportHeader", "height": 10, "objects": [
          {"name": "txtSepLabel", "type": "text", "x": 0, "y": 0, "width": 20, "height": 5, "text": "No. SEP"},
          {"name": "txtSepColon", "type": "text", "x": 20, "y": 0, "width": 3, "height": 5, "text": ":"},
          {"name": "txtSep", "type": "text", "x": 23, "y": 0, "width": 60, "height": 5, "text": "SEP-DESIGN"}]})"));
}

} // namespace

TEST(BreakdownSteps, plainNumbersForFieldSources)
{
    struct Case { double value; const char *text; };
    const Case cases[] = {{1500, "1500"}, {-12.5, "-12.5"}, {1e15, "1000000000000000"}, {0.1, "0.1"},
                          {-0.0, "0"}, {512345.75, "512345.75"}};
    for (const Case &c : cases)
        EXPECT_EQ(printing::texts::plainNumber(c.value), c.text) << c.value;
}

TEST(BreakdownSteps, wholeNumbersRoundHalvesToEven)
{
    struct Case { double value; const char *text; };
    const Case cases[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {1234.4, "1234"}, {1234.6, "1235"},
                          {0.5, "0"}, {-0.4, "0"}, {123456789012.5, "123456789012"}};
    for (const Case &c : cases)
        EXPECT_EQ(printing::texts::roundedHalfEven(c.value), c.text) << c.value;
}

TEST(BreakdownSteps, amountsInWordsOfBothSpellers)
{
    struct Case { double value; const char *digits; const char *rupiah; };
    const Case cases[] = {
        {12.5, "# DUA BELAS  RUPIAH #", "# DUA BELAS  RUPIAH #"},
        {13.5, "# EMPAT BELAS  RUPIAH #", "# EMPAT BELAS  RUPIAH #"},
        {0, "# NOL #", "# NOL #"},
        {1e15, "# (maksimal 15 digit) #", "# NILAI TERLALU BESAR #"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(printing::texts::framed(printing::texts::amountInWords(c.value)), c.digits) << c.value;
        EXPECT_EQ(printing::texts::framed(printing::texts::amountInRupiahWords(c.value)), c.rupiah) << c.value;
    }
    EXPECT_EQ(printing::texts::framed(printing::texts::amountInWords(12.5, printing::texts::WordsRounding::KeepFraction)), "# DUA BELAS  KOMA LIMA  RUPIAH #");
    EXPECT_EQ(printing::texts::framed(printing::texts::amountInRupiahWords(-5)), "#  #");
}

TEST(BreakdownSteps, theSepLineKeepsOrHidesItsDesignWhenThereIsNoInsuranceRow)
{
    struct Case { bool found; int group; breakdown::WithoutInsurance rule; QStringList printed; };
    const Case cases[] = {
        {true, 2, breakdown::WithoutInsurance::Hide, {"No. SEP", ":", "0301R001"}},
        {true, 4, breakdown::WithoutInsurance::KeepAsDesigned, {"No. SEP", ":", "0301R001"}},
        {true, 5, breakdown::WithoutInsurance::Hide, {}},
        {true, 5, breakdown::WithoutInsurance::KeepAsDesigned, {}},
        {false, 0, breakdown::WithoutInsurance::Hide, {}},
        {false, 0, breakdown::WithoutInsurance::KeepAsDesigned, {"No. SEP", ":", "SEP-DESIGN"}},
    };
    for (const Case &c : cases) {
        auto report = sepDesign();
        breakdown::SepRow row;
        row.found = c.found;
        row.sep = QStringLiteral("0301R001");
        row.kelompokPasien = c.found ? QVariant(c.group) : QVariant();
        breakdown::applySepLine(*report, row, {QStringLiteral("txtSep"), {QStringLiteral("txtSepLabel"), QStringLiteral("txtSepColon")}},
                                c.rule);
        EXPECT_EQ(report->pages().allTexts(), c.printed) << c.found << " " << c.group;
    }
}

