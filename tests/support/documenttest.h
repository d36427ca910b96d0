#pragma once

// The fixture every document test starts from: the print environment (its own folders, the recording
// printer, boxes answered), the demo hospital's rows of tests/fixtures/demo in the test database, a
// printer of its own under every printer key the module's documents read, and requests sent the way
// a client sends them: through the request routing to the module's dispatcher.

#include "printenvironment.h"

#include "app/wiring.h"
#include "core/dedezeve.h"
#include "core/requestrouter.h"
#include "platform/report/report.h"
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
    // Whose rows the database holds: the demo hospital's (and its profile), or the suite's own, which
    // it loads and whose profile it sets.
    enum class Rows { Demo, Own };

    explicit DocumentTest(const doc::Module &module, Rows rows = Rows::Demo,
                          PrintEnvironment::Printer printer = PrintEnvironment::Printer::Recording)
        : module(module), env(printer), m_rows(rows), m_printer(printer)
    {
    }

    // Documents fill strictly in their tests: an object, section, column or parameter a design or an
    // entry names but the other lacks fails the print instead of printing a blank.
    void SetUp() override
    {
        report::setStrictMode(true);
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
        if (m_rows == Rows::Demo) {
            ASSERT_NO_THROW(loadDemoRows());
            Koneksi::OpenConnection();
            Koneksi::loadHospitalProfile();
            Koneksi::CloseConnection();
        }
        app::registerDispatchers(router);
        QStringList printers;
        for (const QString &key : module.printerKeys()) {
            PrintEnvironment::setPrinterKey(key, printerOf(key));
            printers << printerOf(key);
        }
        if (m_printer == PrintEnvironment::Printer::Recording)
            env.printer().setInstalledPrinters(printers);
    }

    void TearDown() override { report::setStrictMode(false); }

public:
    // The printer this fixture sets under a key.
    static QString printerOfKey(const QString &key) { return QStringLiteral("Printer-") + key; }

protected:
    static QString printerOf(const QString &key) { return printerOfKey(key); }

    // Every module's printer keys name a printer of this fixture, as the sample tool names its one
    // printer under every key; the printers, each once.
    static QStringList setEveryModulesPrinterKeys()
    {
        QStringList printers;
        for (const doc::Module *m : app::documentModules())
            for (const QString &key : m->printerKeys()) {
                PrintEnvironment::setPrinterKey(key, printerOf(key));
                printers << printerOf(key);
            }
        printers.removeDuplicates();
        return printers;
    }

    // The module's reply to a query as the request routing hands it on (URL-decoded), the windows a
    // direct print unloaded gone afterwards.
    QByteArray dispatch(const QString &decodedQuery) const
    {
        const QByteArray reply = module.dispatch(decodedQuery);
        settle();
        return reply;
    }

    // The same without the reply's byte-order mark, as text.
    QString replyText(const QString &decodedQuery) const
    {
        const QByteArray reply = dispatch(decodedQuery);
        return QString::fromUtf8(reply.startsWith(kReplyMark) ? reply.mid(kReplyMark.size()) : reply);
    }

    // The texts of the last job printed, page after page.
    QStringList printedTexts() const { return env.printer().lastJob().texts(); }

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

private:
    Rows m_rows;
    PrintEnvironment::Printer m_printer;
};

} // namespace tallyhost::test
