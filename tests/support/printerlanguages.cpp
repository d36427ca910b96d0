#include "printerlanguages.h"

#include <QRegularExpression>
#include <optional>

namespace tallyhost::test {

namespace {

constexpr double kMillimetresPerDecipoint = 25.4 / 720;
// PCL's logical page begins a quarter inch in from the paper's left edge (portrait).
constexpr double kPclLeftOffsetMm = 6.35;

QImage whitePage(int width, int height)
{
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_Grayscale8);
    image.fill(255);
    return image;
}

// One row of a raster, eight dots a byte, the first dot in the highest bit; a set bit is ink.
void paintRow(QImage &image, int y, const QByteArray &row)
{
    if (y < 0 || y >= image.height())
        return;
    uchar *line = image.scanLine(y);
    for (int x = 0; x < image.width() && x / 8 < row.size(); ++x)
        if (uchar(row[x / 8]) & (0x80 >> (x % 8)))
            line[x] = 0;
}

QByteArray unpackBits(const QByteArray &data)
{
    QByteArray row;
    for (qsizetype i = 0; i < data.size();) {
        const int n = qint8(data[i++]);
        if (n >= 0) {
            row += data.mid(i, n + 1);
            i += n + 1;
        } else if (n != -128 && i < data.size()) {
            row += QByteArray(1 - n, data[i++]);
        }
    }
    return row;
}

// Delta row: runs of bytes that replace the seed row's from an offset on.
QByteArray applyDelta(QByteArray seed, const QByteArray &data)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < data.size();) {
        const uchar command = uchar(data[i++]);
        const int count = (command >> 5) + 1;
        int offset = command & 31;
        if (offset == 31) {
            while (i < data.size()) {
                const uchar more = uchar(data[i++]);
                offset += more;
                if (more != 255)
                    break;
            }
        }
        at += offset;
        for (int k = 0; k < count && i < data.size(); ++k, ++at) {
            if (seed.size() <= at)
                seed.resize(at + 1, '\0');
            seed[at] = data[i++];
        }
    }
    return seed;
}

struct PclReader {
    QList<PclPage> pages;
    PclPage page;
    bool started = false;
    int width = 0, height = 0, compression = 0, row = 0;
    double x = 0, y = 0; // decipoints
    QByteArray seed;

    void startRaster()
    {
        if (started)
            return;
        started = true;
        page.origin = QPointF(kPclLeftOffsetMm + x * kMillimetresPerDecipoint, y * kMillimetresPerDecipoint);
        page.raster = whitePage(width, height);
        row = 0;
        seed.clear();
    }

    void endPage()
    {
        if (started)
            pages.append(page);
        const PclPage settings = page;
        page = PclPage();
        page.pageSize = settings.pageSize;
        page.mediaSource = settings.mediaSource;
        page.duplex = settings.duplex;
        page.dotsPerInch = settings.dotsPerInch;
        started = false;
    }

    // One parameter of a parameterised escape: group character, parameter character, value.
    void apply(char kind, char group, char parameter, int value, const QByteArray &data)
    {
        const char p = char(parameter & ~0x20); // the same letter, upper case
        if (kind == '&' && group == 'l') {
            if (p == 'A')
                page.pageSize = value;
            else if (p == 'H')
                page.mediaSource = value;
            else if (p == 'S')
                page.duplex = value;
        } else if (kind == '&' && group == 'a') {
            if (p == 'H')
                x = value;
            else if (p == 'V')
                y = value;
        } else if (kind == '*' && group == 't' && p == 'R') {
            page.dotsPerInch = value;
        } else if (kind == '*' && group == 'r') {
            if (p == 'S')
                width = value;
            else if (p == 'T')
                height = value;
            else if (p == 'A')
                startRaster();
        } else if (kind == '*' && group == 'b') {
            if (p == 'M') {
                compression = value;
            } else if (p == 'Y') {
                startRaster();
                row += value;
                seed.clear();
            } else if (p == 'W') {
                startRaster();
                QByteArray line = data;
                if (compression == 2)
                    line = unpackBits(data);
                else if (compression == 3)
                    line = applyDelta(seed, data);
                seed = line;
                paintRow(page.raster, row++, line);
            }
        }
    }

    void read(const QByteArray &job)
    {
        for (qsizetype i = 0; i < job.size();) {
            const char c = job[i];
            if (c == '\f') {
                endPage();
                ++i;
                continue;
            }
            if (c != '\x1b' || i + 1 >= job.size()) {
                ++i;
                continue;
            }
            const char kind = job[i + 1];
            if (kind < 0x21 || kind > 0x2f || i + 2 >= job.size()) {
                i += 2; // a two-character escape (ESC E: reset)
                continue;
            }
            const char group = job[i + 2];
            i += 3;
            // Values and parameter letters follow until an upper-case one ends the sequence.
            for (bool more = true; more && i < job.size();) {
                qsizetype start = i;
                while (i < job.size() && (job[i] == '-' || job[i] == '+' || job[i] == '.' || (job[i] >= '0' && job[i] <= '9')))
                    ++i;
                const int value = int(job.mid(start, i - start).toDouble());
                if (i >= job.size())
                    break;
                const char parameter = job[i++];
                more = parameter >= 0x60 && parameter <= 0x7e;
                QByteArray data;
                if ((parameter & ~0x20) == 'W') {
                    data = job.mid(i, value);
                    i += value;
                }
                apply(kind, group, parameter, value, data);
            }
        }
        endPage();
    }
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The graphic of a "~DG" command in the compressed hexadecimal of ZPL II: "G" to "Y" repeat the next
// character 1 to 19 times, "g" to "z" 20 to 400 times, "," ends the row with white, "!" with ink and
// ":" repeats the row above.
QImage decodeGraphic(const QByteArray &text, int bytesPerRow, int rows)
{
    QImage image = whitePage(bytesPerRow * 8, rows);
    QByteArray previous(bytesPerRow, '\0'), current;
    int y = 0, repeat = 0;
    auto finishRow = [&](char fill) {
        QByteArray hex = current;
        hex.append(QByteArray(qMax<qsizetype>(0, bytesPerRow * 2 - hex.size()), fill));
        previous = QByteArray::fromHex(hex);
        paintRow(image, y++, previous);
        current.clear();
    };
    for (const char c : text) {
        if (y >= rows)
            break;
        if (c >= 'G' && c <= 'Y') {
            repeat += c - 'F';
        } else if (c >= 'g' && c <= 'z') {
            repeat += (c - 'f') * 20;
        } else if (c == ',') {
            finishRow('0');
            repeat = 0;
        } else if (c == '!') {
            finishRow('F');
            repeat = 0;
        } else if (c == ':') {
            paintRow(image, y++, previous);
            repeat = 0;
        } else if (hexValue(c) >= 0) {
            current.append(QByteArray(qMax(1, repeat), c));
            repeat = 0;
            while (current.size() >= bytesPerRow * 2 && y < rows) {
                const QByteArray rest = current.mid(bytesPerRow * 2);
                current.truncate(bytesPerRow * 2);
                finishRow('0');
                current = rest;
            }
        }
    }
    return image;
}

} // namespace

QRectF inkMillimetres(const QImage &image, double dotsPerInch)
{
    if (image.isNull() || dotsPerInch <= 0)
        return {};
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), right = -1, top = grey.height(), bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] >= 128)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const double mm = 25.4 / dotsPerInch;
    return QRectF(left * mm, top * mm, (right + 1 - left) * mm, (bottom + 1 - top) * mm);
}

QRectF PclPage::inkMillimetres() const
{
    const QRectF ink = test::inkMillimetres(raster, dotsPerInch);
    return ink.isNull() ? ink : ink.translated(origin);
}

QList<PclPage> readPcl(const QByteArray &job)
{
    PclReader reader;
    reader.read(job);
    return reader.pages;
}

QRectF ZplLabel::inkMillimetres() const
{
    return test::inkMillimetres(raster, kDotsPerInch);
}

QList<ZplLabel> readZpl(const QByteArray &job)
{
    QList<ZplLabel> labels;
    static const QRegularExpression graphic(QStringLiteral("~DG[^,]*,(\\d+),(\\d+),([^\\^~]*)"));
    static const QRegularExpression format(QStringLiteral("\\^XA(.*?)\\^XZ"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression width(QStringLiteral("\\^PW(\\d+)")), length(QStringLiteral("\\^LL(\\d+)"));
    const QString text = QString::fromLatin1(job);
    qsizetype at = 0;
    for (;;) {
        const QRegularExpressionMatch g = graphic.match(text, at);
        if (!g.hasMatch())
            break;
        const int total = g.captured(1).toInt(), bytesPerRow = g.captured(2).toInt();
        at = g.capturedEnd();
        const QRegularExpressionMatch f = format.match(text, at);
        if (!f.hasMatch() || bytesPerRow <= 0)
            break;
        ZplLabel label;
        label.raster = decodeGraphic(g.captured(3).toLatin1(), bytesPerRow, total / bytesPerRow);
        label.width = width.match(f.captured(1)).captured(1).toInt();
        label.length = length.match(f.captured(1)).captured(1).toInt();
        labels.append(label);
        at = f.capturedEnd();
    }
    return labels;
}

} // namespace tallyhost::test
