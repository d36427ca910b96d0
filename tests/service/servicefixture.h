#pragma once
// What the service's tests share: their own program folder and drive root, answered message boxes,
// the test database's connection settings, and a small HTTP client over a real loopback socket.
#include "core/koneksi.h"
#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/secret.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "eventloop.h"

#include <gtest/gtest.h>

#include <functional>

namespace tallyhost::test {


inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct HttpReply {
    QByteArray statusLine;
    QByteArray body;
};

// One GET over a fresh connection; the reply read up to its Content-Length.
inline HttpReply httpGet(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    HttpReply reply;
    if (!spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState
                                || socket.state() == QAbstractSocket::UnconnectedState; }))
        return reply;
    if (socket.state() != QAbstractSocket::ConnectedState)
        return reply;
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray data;
    spinUntil([&] {
        data += socket.readAll();
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return socket.state() == QAbstractSocket::UnconnectedState;
        qsizetype length = 0;
        for (const QByteArray &line : data.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        return data.size() >= end + 4 + length;
    });
    const qsizetype end = data.indexOf("\r\n\r\n");
    reply.statusLine = data.left(data.indexOf("\r\n"));
    if (end >= 0)
        reply.body = data.mid(end + 4);
    return reply;
}

// The port a service program started with "--port 0" says in its diagnostic log that it listens
// on; 0 when it ended or said nothing within a minute.
inline quint16 waitUntilListening(const QProcess &process, const QString &diagnostics)
{
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    quint16 port = 0;
    spinUntil([&] {
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(readFile(diagnostics)));
        port = m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
        return port != 0 || process.state() == QProcess::NotRunning;
    }, 60000);
    return port;
}

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_drive.isValid());
        QString reason;
        ASSERT_TRUE(db().available(&reason)) << reason.toStdString();
        paths::setProgramDir(m_program.path());
        paths::setDriveRoot(m_drive.path());
        secret::setKeyFile(m_program.filePath(QStringLiteral("tallyhost.key")));
        diaglog::setFileName(m_drive.filePath(QStringLiteral("tallyhost.log")));
        dialogs::setMessageResponder([this](const dialogs::MessageBox &box) {
            m_boxes << box.text;
            return dialogs::Answer::Ok;
        });
    }
    void TearDown() override
    {
        dialogs::setMessageResponder({});
        diaglog::setFileName(QString());
        secret::setKeyFile(QString());
        paths::setProgramDir(QString());
        paths::setDriveRoot(QString());
        Koneksi::CloseConnection();
    }

    static const TestDatabase &db() { return TestDatabase::instance(); }

    // Section "Koneksi" of the program folder's Setting.ini for the test database.
    void writeConnectionSettings() const
    {
        Koneksi::ConnectionSettings{db().host(), db().port(), db().user(), db().password(), db().databaseName()}
            .write();
    }

    // One enabled hospital profile, its external name longer than the icon's tip holds.
    void writeProfile() const
    {
        db().truncate({QStringLiteral("profile_m")});
        db().exec(QStringLiteral(R"(insert into profile_m (id, statusenabled, namaexternal, namalengkap,
            alamatlengkap, fixedphone, kodepos, namakota) values (?, true, ?, ?, ?, ?, ?, ?))"),
                  {1, longExternalName(), QStringLiteral("Rumah Sakit Umum Daerah Sehat"),
                   QStringLiteral("Jl. Merdeka 1"), QStringLiteral("022-123"), QStringLiteral("40111"),
                   QStringLiteral("Bandung")});
    }
    static QString longExternalName()
    {
        return QStringLiteral("RSUD Sehat Sentosa Kota Bandung, Rumah Sakit Pendidikan Utama Jawa Barat");
    }

    QString logFile() const { return m_drive.filePath(QStringLiteral("log.txt")); }
    QString diagnosticLog() const { return QString::fromUtf8(readFile(diaglog::fileName())); }

    QTemporaryDir m_program, m_drive;
    QStringList m_boxes;
};

} // namespace tallyhost::test
