#pragma once

// What every line of reports/samples/requests.txt prints, over the demo hospital and over the same
// rows with every one-to-many relation its reports join given a second row (doubled.sql): the pages
// of each job and of each preview left open, by design, and what the line answered. The demo rows
// here hold one day of mixed payments besides (mixedday.sql), whose prints (mixedday.txt) are made in
// both runs too. The runs are made once per test program, by the first test that asks, and the tests
// read them.

#include "documenttest.h"

#include "../../tools/samples/requestsfile.h"
#include "platform/report/pages.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace tallyhost::test {

// The pages one design printed for a line (a job, or a preview the line left open).
struct PrintedDesign {
    QString design;
    report::Pages pages;
};

// One line's prints, in the order it made them, and its reply (with its failures, if any); the days
// the desk's clock and the database's read just before and just after (one day, or the two of a
// midnight the line crossed).
struct LinePrints {
    QList<PrintedDesign> designs;
    QString reply;
    QList<QDate> deskDays, databaseDays;
};

// Every line's prints, by its line number in requests.txt.
using SampleRun = QMap<int, LinePrints>;

class SamplePrintsTest : public DocumentTest {
protected:
    SamplePrintsTest();

    void SetUp() override;
    void TearDown() override;

    static QList<samples::SampleRequest> sampleLines();
    // The lines over the demo rows, and over the doubled rows; the second call and later ones give
    // what the first made.
    const SampleRun &overDemoRows();
    const SampleRun &overDoubledRows();
    // The same for the day of mixed payments and its lines.
    static QList<samples::SampleRequest> dayLines();
    const SampleRun &dayOverDemoRows();
    const SampleRun &dayOverDoubledRows();

private:
    struct Runs;
    static Runs &runs();
    static QList<samples::SampleRequest> linesOf(const QString &fileName);
    void makeRuns();
    SampleRun printAll(const QList<samples::SampleRequest> &lines);
};

} // namespace tallyhost::test
