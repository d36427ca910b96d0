#pragma once

// The fixture every document test starts from: the print environment (its own folders, the recording
// printer, boxes answered), the demo hospital's rows of tests/fixtures/demo in the test database, a
// printer of its own under every printer key the module's documents read, and requests sent the way
// a client sends them: through the request routing to the module's dispatcher.

#include "printenvironment.h"

#include "app/wiring.h"
#include "core/dedezeve.h"
#include "core/requestrouter.h"
#include "printing/documents.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tallyhost::test {

inline const QByteArray kReplyMark("\xEF\xBB\xBF");

// The reply bytes of a JSON text.
inline QByteArray replyBytes(const QString &json)
{
    return kReplyMark + json.toUtf8();
}

// The demo hospital's rows, loaded once per test program into its database.
inline void loadDemoRows()
{
    static bool loaded = false;
    if (loaded)
        return;
    const QDir demo(fixturePath(QStringLiteral("demo")));
    for (const QString &file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile sql(demo.filePath(file));
        if (!sql.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + demo.filePath(file)).toStdString());
        TestDatabase::instance().exec(QString::fromUtf8(sql.readAll()));
    }
    loaded = true;
}

class DocumentTest : public ::testing::Test {
protected:
    explicit DocumentTest(const doc::Module &module) : module(module) {}

    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
        ASSERT_NO_THROW(loadDemoRows());
        Koneksi::OpenConnection();
        Koneksi::loadHospitalProfile();
        Koneksi::CloseConnection();
        app::registerDispatchers(router);
        QStringList printers;
        for (const QString &key : module.printerKeys()) {
            PrintEnvironment::setPrinterKey(key, printerOf(key));
            printers << printerOf(key);
        }
        env.printer().setInstalledPrinters(printers);
    }

    // The printer this fixture sets under a key.
    static QString printerOf(const QString &key) { return QStringLiteral("Printer-") + key; }

    // Sends a query of the module's path as a client writes it after "?" (URL-encoded) and returns the
    // reply's body; windows a direct print unloaded are gone afterwards.
    QByteArray send(const QString &query)
    {
        DynamicRequestArgs args;
        args.Method = QStringLiteral("GET");
        args.URI = module.options().dispatcher.path;
        args.Params = query;
        router.DynamicRequest(args);
        settle();
        return args.RespBody;
    }

    // The visible windows of a name.
    static QList<printing::PrintWindow *> shown(const QString &name)
    {
        QList<printing::PrintWindow *> visible;
        for (printing::PrintWindow *w : printWindows(name))
            if (w->isVisible())
                visible << w;
        return visible;
    }

    static void closeAll()
    {
        for (printing::PrintWindow *w : printWindows())
            w->close();
        settle();
    }

    const doc::Module &module;
    PrintEnvironment env;
    RequestRouter router;
};

} // namespace tallyhost::test
