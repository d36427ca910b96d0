#pragma once

#include "printenvironment.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace tallyhost::test {

// The pharmacy's documents against the test database's rows (tests/pharmacy/rows.sql, loaded once
// per program), with a recording printer and the profile of the test hospital.
class PharmacyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // The rows a query gives on the shared connection.
    static RowSet rows(const QString &sql, const QVariantList &values = {});

    PrintEnvironment env;
    printing::RecordingPrinter *printer = &env.printer();
};

} // namespace tallyhost::test
