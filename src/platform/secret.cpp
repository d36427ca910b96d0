#include "platform/secret.h"

#include "platform/apperror.h"
#include "platform/paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallyhost::secret {

namespace {

const QLatin1String kPrefix("sbx1:");
constexpr int kSecretError = 5;

QString &keyFileOverride()
{
    static QString path;
    return path;
}

[[noreturn]] void fail(const QString &text)
{
    throw AppError(kSecretError, text);
}

void initSodium()
{
    if (sodium_init() < 0)
        fail(QStringLiteral("the secret store cannot start its library"));
}

QByteArray readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Creates the key file with owner-only permissions from its first byte on; O_EXCL makes two starts at
// once agree on one key (the loser reads the winner's).
QByteArray createKey(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return readKey(path);
        fail(QStringLiteral("cannot create the key file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    const ssize_t written = ::write(fd, key, sizeof key);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (written != ssize_t(sizeof key) || !synced) {
        QFile::remove(path);
        fail(QStringLiteral("cannot write the key file %1").arg(path));
    }
    sodium_memzero(key, sizeof key);
    return readKey(path);
}

QByteArray machineKey(bool create)
{
    initSodium();
    const QString path = keyFile();
    QByteArray key = readKey(path);
    if (key.isEmpty() && !QFile::exists(path)) {
        if (!create)
            fail(QStringLiteral("a protected value was found but there is no key file %1").arg(path));
        key = createKey(path);
    } else {
        // A key that others can read protects nothing: keep it to its owner.
        ::chmod(QFile::encodeName(path).constData(), 0600);
    }
    if (key.size() != int(crypto_secretbox_KEYBYTES))
        fail(QStringLiteral("the key file %1 is damaged").arg(path));
    return key;
}

} // namespace

QString keyFile()
{
    if (!keyFileOverride().isEmpty())
        return keyFileOverride();
    const QString env = qEnvironmentVariable("TALLYHOST_KEY_FILE");
    if (!env.isEmpty())
        return env;
    return paths::programFile(QStringLiteral("tallyhost.key"));
}

void setKeyFile(const QString &path)
{
    keyFileOverride() = path;
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString protect(const QString &clear)
{
    const QByteArray key = machineKey(true);
    const QByteArray message = clear.toUtf8();
    QByteArray sealed(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
                          nonce, reinterpret_cast<const unsigned char *>(key.constData()));
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

QString unprotect(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray key = machineKey(false);
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray sealed = decoded.decoded;
    const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    if (!decoded || sealed.size() < overhead)
        fail(QStringLiteral("a protected value is damaged"));
    QByteArray message(sealed.size() - overhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        fail(QStringLiteral("a protected value does not open with this machine's key"));
    return QString::fromUtf8(message);
}

} // namespace tallyhost::secret
