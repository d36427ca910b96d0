#pragma once

#include "cashier/frmkasir.h"
#include "documenttest.h"

#include <gtest/gtest.h>

namespace tallyhost::test {

// The cashier's receipts against the test database, with the rows every receipt test reads (loaded once
// per program) and the hospital's profile the receipts print.
class ReceiptTest : public DocumentTest {
protected:
    ReceiptTest() : DocumentTest(cashier::frmKasir::module(), Rows::Own) {}

    static void SetUpTestSuite();
    void SetUp() override;

    // The reply of the cashier dispatcher, without its byte-order mark.
    QString kasir(const QString &query) const { return replyText(query); }
    // Everything the last job printed, one text per line.
    QString printed() const { return env.printer().lastJob().text(); }
    int jobCount() const { return int(env.printer().jobs().size()); }

    static const TestDatabase &db() { return TestDatabase::instance(); }

    PrintEnvironment *m_env = &env;
};

} // namespace tallyhost::test
