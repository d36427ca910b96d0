#pragma once

#include "documenttest.h"

#include "core/dedezeve.h"
#include "pharmacy/formfarmasi.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tallyhost::test {

// The pharmacy's documents asked for over HTTP, as the web application asks: the real server on a
// loopback port in front of the service's request routing, the demo hospital's rows and the
// pharmacy tests' own (tests/pharmacy/rows.sql), a recording printer under every printer key.
class PharmacyTest : public DocumentTest {
protected:
    PharmacyTest() : DocumentTest(pharmacy::FormFarmasi::module()) {}
    void SetUp() override;

    // The reply to "GET /printvb/farmasi?" + query (written as a client writes it), without its
    // byte-order mark; empty when no whole reply came.
    std::string farmasi(const QString &query);
    // The reply of a print that went as asked: the selector's status only.
    static std::string ok(const char *status) { return std::string(R"({"Status":")") + status + R"("})"; }
    // A reply that tells of a failure: the status, then "Error" with some text.
    static ::testing::Matcher<std::string> failed(const char *status);

    // The rows a query gives on the shared connection.
    static RowSet rows(const QString &sql, const QVariantList &values = {});

    // Every printed label (page) of every job, each as the texts it shows.
    QList<QStringList> labels() const;
    // The names among these that the labels show, as often as they stand on them.
    static QStringList itemsOf(const QList<QStringList> &labels, const QStringList &names);
    // The texts of the reports a preview window of that name shows.
    static QList<QStringList> previewLabels(const QString &window);

    printing::RecordingPrinter &printer() const { return env.printer(); }

private:
    std::unique_ptr<Dedezeve> m_server;
    quint16 m_port = 0;
};

} // namespace tallyhost::test
