#pragma once

#include "cashier/frmkasir.h"
#include "documenttest.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace tallyhost::test {

// The cashier's letters and cards printed over the cashier dispatcher against the test database: the
// hospital, its rooms and staff, registrations, a services statement, a prescription and sale
// statements, loaded once per program.
class LettersTest : public DocumentTest {
protected:
    LettersTest() : DocumentTest(cashier::frmKasir::module(), Rows::Own) {}

    static void SetUpTestSuite();
    void SetUp() override;

    // The reply of the cashier dispatcher for the query, without its byte-order mark.
    std::string kasir(const QString &query) const { return replyText(query).toStdString(); }
    // The reply of a print that worked: the selector's status (and "by"), nothing else.
    static std::string ok(const char *status, bool by);

    // The texts of the last printed job, one per line.
    QString printed() const { return printer->lastJob().text(); }

    QString diagnosticLog() const { return env.log(); }

    printing::RecordingPrinter *printer = &env.printer();
};

} // namespace tallyhost::test
