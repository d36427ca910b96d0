#pragma once

#include "cashier/frmkasir.h"
#include "printenvironment.h"

#include <gtest/gtest.h>
#include <optional>

namespace tallyhost::test {

// The cashier's receipts against the test database: a program folder with its connection settings,
// the printer keys of the receipts, a recording printer and the designs of the source tree. The rows
// every receipt test reads are loaded once per program.
class ReceiptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();

    void SetUp() override;
    void TearDown() override;

    // The reply of the cashier dispatcher, without its byte-order mark.
    static QString kasir(const QString &query);
    // Everything the last job printed, one text per line.
    QString printed() const { return m_env->printer().lastJob().text(); }
    int jobCount() const { return int(m_env->printer().jobs().size()); }

    static const TestDatabase &db() { return TestDatabase::instance(); }

    std::optional<PrintEnvironment> m_env;
};

} // namespace tallyhost::test
