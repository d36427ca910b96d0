#pragma once

#include "documenttest.h"

#include "management/akuntansi/frmakuntansi.h"
#include "management/piutang/frmpiutang.h"
#include "management/remun/frmremun.h"

#include <QString>
#include <QStringList>
#include <gmock/gmock.h>
#include <string>

namespace tallyhost::test {

// The finance documents printed through their dispatchers against the rows of financerows.sql,
// loaded once per program, with the recording printer.
class FinanceTest : public DocumentTest {
protected:
    explicit FinanceTest(const doc::Module &module) : DocumentTest(module, Rows::Own) {}

    static void SetUpTestSuite();
    void SetUp() override;

    // The reply's JSON text as the client gets it over the request path, without its byte-order mark.
    std::string ask(const QString &query);
    // The reply of a print that worked.
    static std::string ok(const char *status);

    // The texts of the last job (blanks at their ends aside), and whether it has them all; the message
    // names what is missing.
    QStringList texts() const;
    ::testing::AssertionResult printedAll(const QStringList &expected) const;
    ::testing::AssertionResult printedNone(const QStringList &absent) const;
    // How many times a text was printed in the last job.
    qsizetype printedCount(const QString &text) const;

    printing::RecordingPrinter &printer() { return env.printer(); }
};

class PiutangTest : public FinanceTest {
protected:
    PiutangTest() : FinanceTest(management::frmPiutang::module()) {}
};

class AkuntansiTest : public FinanceTest {
protected:
    AkuntansiTest() : FinanceTest(management::frmAkuntansi::module()) {}
    // The query of a journal selector over a window with the department and the room, printed directly.
    static QString journal(const char *selector, const QString &start, const QString &end, const QString &department,
                           const QString &room = QString());
};

class RemunTest : public FinanceTest {
protected:
    RemunTest() : FinanceTest(management::frmRemun::module()) {}
};

} // namespace tallyhost::test
