// Text services of the server: URL decoding, MIME types, HTTP dates.
#include "core/dedezeve.h"
#include "platform/apperror.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tallyhost;

namespace {

// Pins down the static text helpers of Dedezeve and the reading of ServerSettings, without
// starting a server. URL decoding runs from a list of cases, each a separate test, where a null
// expected text means that AppError must be thrown. The MIME, date and entity tests compare
// results with fixed texts. The settings tests hand fromValues a lookup function in place of a
// real settings file, so each test decides which keys have a value.
struct DecodeCase {
    const char *encoded;
    QString decoded; // null: the decode fails
};

class UrlDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(UrlDecode, Decodes)
{
    const DecodeCase &c = GetParam();
    // A null QString is the marker for failure and is not the same as an empty one, so isNull is
    // asked and not isEmpty.
    if (c.decoded.isNull()) {
        EXPECT_THROW(Dedezeve::URLDecode(QString::fromLatin1(c.encoded)), AppError) << c.encoded;
        return;
    }
    EXPECT_EQ(Dedezeve::URLDecode(QString::fromLatin1(c.encoded)).toStdString(), c.decoded.toStdString()) << c.encoded;
}

// %C3%A9 is valid UTF-8 for U+00E9, while a lone %E9 is not and must still give the same letter.
// %80%9F must give U+20AC and U+0178, as in Windows-1252; Latin-1 would give control characters. A
// single hex digit at the very end counts, so x%4 ends in U+0004, but a bare % or a character that
// is no hex digit after it fails.
INSTANTIATE_TEST_SUITE_P(Cases, UrlDecode,
                         ::testing::Values(DecodeCase{"a+b%41%2Fc", QStringLiteral("a bA/c")},
                                           DecodeCase{"%7e", QStringLiteral("~")},
                                           DecodeCase{"caf%C3%A9", QStringLiteral("caf\u00e9")},
                                           DecodeCase{"caf%E9", QStringLiteral("caf\u00e9")},
                                           DecodeCase{"%80%9F", QStringLiteral("\u20ac\u0178")},
                                           DecodeCase{"x%4", QStringLiteral("x\u0004")},
                                           DecodeCase{"plain", QStringLiteral("plain")},
                                           DecodeCase{"a%", QString()},
                                           DecodeCase{"a%%41", QString()},
                                           DecodeCase{"a%zz", QString()},
                                           DecodeCase{"a%4g", QString()}));

TEST(ExtensionToMime, ByTableWithoutRegardToCase)
{
    // Extensions come without the dot. The last rows fix the fallback: an empty or unknown
    // extension gives application/octet-stream, and htmx shows that the whole extension must
    // match, not just its start.
    const std::vector<std::pair<const char *, const char *>> table = {
        {"css", "text/css"},
        {"GIF", "image/gif"},
        {"Htm", "text/html"},
        {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"jpg", "image/jpeg"},
        {"JPEG", "image/jpeg"},
        {"js", "application/javascript"},
        {"jse", "application/javascript"},
        {"png", "image/png"},
        {"rtf", "application/rtf"},
        {"tif", "image/tiff"},
        {"TIFF", "image/tiff"},
        {"txt", "text/plain"},
        {"vbs", "application/vbscript"},
        {"vbe", "application/vbscript"},
        {"xml", "text/xml"},
        {"xsd", "text/xml"},
        {"zip", "application/zip"},
        {"", "application/octet-stream"},
        {"exe", "application/octet-stream"},
        {"json", "application/octet-stream"},
        {"htmx", "application/octet-stream"},
    };
    for (const auto &[extension, mime] : table)
        EXPECT_EQ(Dedezeve::ExtensionToMIME(QString::fromLatin1(extension)).toStdString(), mime) << extension;
}

TEST(HttpDates, EnglishNamesInUtc)
{
    // The offset is 7 hours ahead of UTC, so 14:00 here must be written as 07:00 GMT; a formatter
    // that ignored the offset would fail.
    const QDateTime local(QDate(2026, 3, 1), QTime(14, 0, 0), Qt::OffsetFromUTC, 7 * 3600);
    EXPECT_EQ(Dedezeve::UTCString(local), QStringLiteral("Sun, 01 Mar 2026 07:00:00 GMT"));
    const QDateTime parsed = Dedezeve::UTCParseString(QStringLiteral("Sun, 01 Mar 2026 07:00:00 GMT"));
    EXPECT_EQ(parsed, QDateTime(QDate(2026, 3, 1), QTime(7, 0, 0), Qt::UTC));
}

TEST(HttpDates, TextWithoutADateGivesNow)
{
    // The second taken off leaves room for a result cut to whole seconds: a start at 12:00:00.7
    // would otherwise be later than a parsed 12:00:00.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const QDateTime parsed = Dedezeve::UTCParseString(QStringLiteral("yesterday"));
    EXPECT_TRUE(parsed.isValid());
    EXPECT_GE(parsed, before);
}

TEST(EntityEncode, EncodesAgain)
{
    EXPECT_EQ(Dedezeve::EntityEncode(QStringLiteral("a<b&c")), QStringLiteral("a&lt;b&amp;c"));
    // An ampersand is encoded even where it already starts an entity, so &amp; becomes &amp;amp;.
    // Encoding is therefore not repeatable: text must pass through it just once.
    EXPECT_EQ(Dedezeve::EntityEncode(QStringLiteral("&amp;\">")), QStringLiteral("&amp;amp;&quot;&gt;"));
}

TEST(ServerSettings, ReadFromValues)
{
    // AccessControlAllowOrigin is left out on purpose, since the lookup then returns a null string
    // and the default must appear. The two blanks in AllowedOrigins must not produce an empty
    // entry between the origins.
    const QHash<QString, QString> ini = {{QStringLiteral("Listen"), QStringLiteral("0.0.0.0")},
                                         {QStringLiteral("Port"), QStringLiteral("4000")},
                                         {QStringLiteral("AllowedOrigins"), QStringLiteral("http://a:1  http://b")},
                                         {QStringLiteral("MaxConnections"), QStringLiteral("5000")},
                                         {QStringLiteral("HeaderTimeout"), QStringLiteral(" 20 ")},
                                         {QStringLiteral("IdleTimeout"), QStringLiteral("0")}};
    const ServerSettings s = ServerSettings::fromValues([&](const QString &k) { return ini.value(k); });
    EXPECT_EQ(s.listen, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(s.port, 4000);
    EXPECT_EQ(s.allowedOrigins, (QStringList{QStringLiteral("http://a:1"), QStringLiteral("http://b")}));
    EXPECT_EQ(s.maxConnections, 32); // out of range keeps the default
    // The blanks around the number are tolerated.
    EXPECT_EQ(s.headerTimeoutSeconds, 20);
    // The written 0 is not taken over; 60 seconds must remain.
    EXPECT_EQ(s.idleTimeoutSeconds, 60);
    EXPECT_EQ(s.accessControlAllowOrigin, QStringLiteral("http://localhost:1234"));
}

// AllowedOrigins as administrators write it: blanks, tabs and commas all separate (no origin holds
// one), "*" stays the switch that turns the check off, and what is no origin is named, never taken.
TEST(ServerSettings, AllowedOriginsAreSplitAtBlanksAndCommas)
{
    // The origins field holds each item expected from the split, in written order; notOrigins
    // holds those of them that must also be reported as no origin.
    struct Case {
        const char *written;
        QStringList origins;
        QStringList notOrigins;
    };
    const QString a = QStringLiteral("http://a"), b = QStringLiteral("https://b.rs.example:8443");
    const Case cases[] = {
        {"http://a https://b.rs.example:8443", {a, b}, {}},
        {"http://a, https://b.rs.example:8443", {a, b}, {}},
        {"http://a,https://b.rs.example:8443,", {a, b}, {}},
        {"\thttp://a ,\t https://b.rs.example:8443", {a, b}, {}},
        {"*", {QStringLiteral("*")}, {}},
        {"http://a, *", {a, QStringLiteral("*")}, {}},
        {"http://a; https://b.rs.example:8443", {QStringLiteral("http://a;"), b}, {QStringLiteral("http://a;")}},
        {"kasir.rs.local, http://a", {QStringLiteral("kasir.rs.local"), a}, {QStringLiteral("kasir.rs.local")}},
        {"http://a/kasir/", {QStringLiteral("http://a/kasir/")}, {}},
        {" , ", {}, {}},
    };
    for (const Case &c : cases) {
        // All rows share the same two checks, so the trace is what tells which text failed.
        SCOPED_TRACE(c.written);
        // Each other key gets a null string, which leaves the rest of the settings out of this
        // test.
        const ServerSettings s = ServerSettings::fromValues([&](const QString &key) {
            return key == QLatin1String("AllowedOrigins") ? QString::fromUtf8(c.written) : QString();
        });
        EXPECT_EQ(s.allowedOrigins, c.origins);
        EXPECT_EQ(s.notOrigins(), c.notOrigins);
    }
}

} // namespace
