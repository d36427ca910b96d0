#pragma once

#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/recordingprinter.h"
#include "platform/report/design.h"
#include "platform/secret.h"
#include "testdb.h"

#include <QApplication>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
    QString printed() const { return m_printer->lastJob().text(); }
    int jobCount() const { return int(m_printer->jobs().size()); }

    static const TestDatabase &db() { return TestDatabase::instance(); }

    QTemporaryDir m_program;
    std::unique_ptr<printing::RecordingPrinter> m_printer;
    QList<dialogs::MessageBox> m_boxes;
};

} // namespace tallyhost::test

// Readable failures: a text as its characters.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
