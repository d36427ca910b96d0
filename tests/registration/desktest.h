#pragma once

#include "printenvironment.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace tallyhost::test {

// The registration desk's documents asked for through its dispatcher against the test database (the
// rows of fixture_rows.sql, loaded once per program), printed on a recording printer. Every printer
// key of the desk names a printer of its own, so a test sees which key a print used.
class DeskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static QString q(const char *text) { return QString::fromUtf8(text); }

    // The dispatcher's reply without its byte-order mark.
    static std::string pendaftaran(const QString &query);

    // Sends a request (its reply kept in lastReply, the boxes it raised in env.boxes); true when it
    // printed, and then on the printer of the key.
    bool prints(const QString &query, const char *key);
    // Texts that stand on the last job, and texts that do not.
    void expectTexts(const QStringList &shown, const QStringList &absent = {}) const;
    // Whether the last reply carries an "Error" member.
    bool failed() const { return lastReply.find(R"("Error":")") != std::string::npos; }
    // {"Status":"Sedang Dicetak!!","by":"<by>"}
    static std::string printing(const char *by);

    // The printer a key names in these tests: "P-" and the key.
    static QString printerOf(const QString &key) { return QStringLiteral("P-") + key; }

    // The texts of the last job, and of its first page.
    QStringList texts() const { return printer->lastJob().texts(); }
    QString printed() const { return printer->lastJob().text(); }
    int jobCount() const { return int(printer->jobs().size()); }

    // The number of times a text stands on the last job's pages.
    int count(const QString &text) const { return int(texts().count(text)); }

    PrintEnvironment env;
    printing::RecordingPrinter *printer = &env.printer();
    std::string lastReply;
};

// A request and what its print shows and does not.
struct TextCase {
    const char *query;
    QStringList shown, absent;
    const char *dated = nullptr; // the format of the print's date, when it is dated the day it prints
};

} // namespace tallyhost::test
