#pragma once

// The logistics, mortuary and medical-records desks' documents printed over HTTP, as a browser asks
// for them: the real server on a loopback port in front of the service's request routing, the demo
// hospital's rows and the tests' own (rows.sql) in the test database, the recording printer (or the
// test CUPS server) taking the jobs.

#include "documenttest.h"

#include "core/dedezeve.h"
#include "logistics/frmlogistik.h"
#include "mortuary_records/frmjenazah.h"
#include "mortuary_records/frmrekammedis.h"

#include <QString>
#include <memory>
#include <string>

namespace tallyhost::test {

// A print asked for and what its page must (and must not) show.
struct PrintCase {
    QString query;
    QStringList printed;
    QStringList absent = {};
};

class DeskTest : public DocumentTest {
protected:
    explicit DeskTest(const doc::Module &module, PrintEnvironment::Printer printer = PrintEnvironment::Printer::Recording);
    ~DeskTest() override;

    void SetUp() override;

    // The reply's JSON text to a query of the module's path, sent over a connection of its own
    // (values the URL cannot carry as they are percent-encoded).
    std::string get(const QString &query);
    // The reply of a print that worked: its "Status" and "by".
    static std::string ok(const char *by = "vtk@lumen", const char *status = "Sedang Dicetak!!");
    // The start of a reply whose print failed: its "Status", "by" and an "Error".
    static std::string failed(const char *by = "vtk@lumen", const char *status = "Sedang Dicetak!!");

    // The texts of the last job, one per line.
    QString printed() const { return env.printer().lastJob().text(); }
    // Sends each case, expects the reply and one job, and checks the job's texts.
    void expectPrinted(const QList<PrintCase> &cases, const std::string &reply = ok());
    // The report of the window a preview left open (the last one of that name).
    report::Report &previewReport(const QString &window) const;

    static RowSet rows(const QString &sql, const QVariantList &values = {});

private:
    std::unique_ptr<Dedezeve> m_server;
    quint16 m_port = 0;
};

class LogisticsTest : public DeskTest {
protected:
    LogisticsTest() : DeskTest(logistics::frmLogistik::module()) {}
};

class MortuaryTest : public DeskTest {
protected:
    MortuaryTest() : DeskTest(mortuary_records::frmJenazah::module()) {}
};

class RecordsTest : public DeskTest {
protected:
    RecordsTest() : DeskTest(mortuary_records::frmRekamMedis::module()) {}
};

// Whether a page of a report shows a picture in the named object.
bool showsPicture(report::Report &report, const QString &object);

} // namespace tallyhost::test
