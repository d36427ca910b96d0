#include "pdfgeometry.h"

#include "cupsqueue.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTransform>
#include <QXmlStreamReader>
#include <functional>

namespace tallyhost::test {

namespace {

QByteArray toolOutput(const QByteArray &pdf, const QString &program, const std::function<QStringList(const QString &)> &arguments)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/th-geometry-XXXXXX.pdf"));
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    QByteArray output;
    if (!runTool(program, arguments(file.fileName()), &output))
        return {};
    return output;
}

// The page's content, its streams decoded and joined, and the page's height in points.
QByteArray pageContent(const QByteArray &pdf, int pageIndex, double *height)
{
    const QByteArray json = toolOutput(pdf, QStringLiteral("qpdf"), [](const QString &file) {
        return QStringList{QStringLiteral("--json"), QStringLiteral("--json-key=pages"), QStringLiteral("--json-key=qpdf"),
                           QStringLiteral("--decode-level=generalized"), QStringLiteral("--json-stream-data=inline"), file};
    });
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
    const QJsonArray qpdf = root.value(QStringLiteral("qpdf")).toArray();
    if (pageIndex < 0 || pageIndex >= pages.size() || qpdf.size() < 2)
        return {};
    const QJsonObject objects = qpdf.at(1).toObject();
    auto object = [&](const QString &ref) { return objects.value(QStringLiteral("obj:") + ref).toObject(); };
    const QJsonObject page = pages.at(pageIndex).toObject();
    const QJsonArray box = object(page.value(QStringLiteral("object")).toString())
                               .value(QStringLiteral("value")).toObject().value(QStringLiteral("/MediaBox")).toArray();
    if (box.size() != 4)
        return {};
    *height = box.at(3).toDouble() - box.at(1).toDouble();
    QByteArray content;
    for (const QJsonValue ref : page.value(QStringLiteral("contents")).toArray()) {
        const QJsonObject stream = object(ref.toString()).value(QStringLiteral("stream")).toObject();
        content += QByteArray::fromBase64(stream.value(QStringLiteral("data")).toString().toLatin1()) + '\n';
    }
    return content;
}

// The operators of a content stream with their number operands; strings, names, arrays and inline
// images are stepped over.
class Operators {
public:
    explicit Operators(const QByteArray &content) : m_s(content) {}

    bool next(QByteArray *op, QList<double> *numbers)
    {
        numbers->clear();
        while (m_at < m_s.size()) {
            const char c = m_s.at(m_at);
            if (isSpace(c)) {
                ++m_at;
            } else if (c == '%') {
                while (m_at < m_s.size() && m_s.at(m_at) != '\n' && m_s.at(m_at) != '\r')
                    ++m_at;
            } else if (c == '(') {
                skipString();
            } else if (c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}') {
                if (c == '<' && m_at + 1 < m_s.size() && m_s.at(m_at + 1) != '<') {
                    const qsizetype end = m_s.indexOf('>', m_at);
                    m_at = end < 0 ? m_s.size() : end + 1;
                } else {
                    ++m_at;
                }
            } else if (c == '/') {
                ++m_at;
                while (m_at < m_s.size() && !isSpace(m_s.at(m_at)) && !isDelimiter(m_s.at(m_at)))
                    ++m_at;
            } else {
                const qsizetype start = m_at;
                while (m_at < m_s.size() && !isSpace(m_s.at(m_at)) && !isDelimiter(m_s.at(m_at)))
                    ++m_at;
                const QByteArray token = m_s.mid(start, m_at - start);
                bool number = false;
                const double value = token.toDouble(&number);
                if (number) {
                    numbers->append(value);
                    continue;
                }
                if (token == "BI") { // an inline image: its data ends at "EI"
                    const qsizetype end = m_s.indexOf("EI", m_at);
                    m_at = end < 0 ? m_s.size() : end + 2;
                    numbers->clear();
                    continue;
                }
                *op = token;
                return true;
            }
        }
        return false;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
    static bool isDelimiter(char c) { return QByteArrayView("()<>[]{}/%").contains(c); }

    void skipString()
    {
        int depth = 0;
        for (; m_at < m_s.size(); ++m_at) {
            const char c = m_s.at(m_at);
            if (c == '\\')
                ++m_at;
            else if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0) {
                ++m_at;
                return;
            }
        }
    }

    const QByteArray m_s;
    qsizetype m_at = 0;
};

} // namespace

QRectF PdfWord::millimetres() const
{
    constexpr double kMmPerPoint = 25.4 / 72.0;
    return QRectF(box.topLeft() * kMmPerPoint, box.size() * kMmPerPoint);
}

QList<PdfWord> pdfWords(const QByteArray &pdf)
{
    const QByteArray html = toolOutput(pdf, QStringLiteral("pdftotext"), [](const QString &file) {
        return QStringList{QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")};
    });
    QList<PdfWord> words;
    QXmlStreamReader xml(html);
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const auto at = [&](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            words.append(PdfWord{page, xml.readElementText(), box});
        }
    }
    return words;
}

QList<PdfWord> pdfWords(const QByteArray &pdf, int pageIndex)
{
    QList<PdfWord> words = pdfWords(pdf);
    words.removeIf([pageIndex](const PdfWord &w) { return w.page != pageIndex; });
    return words;
}

QString pdfTextInside(const QList<PdfWord> &words, int page, const QRectF &boxMm)
{
    const QRectF room = boxMm.adjusted(-0.1, -0.1, 0.1, 0.1);
    QStringList inside;
    for (const PdfWord &w : words)
        if (w.page == page && room.contains(w.millimetres()))
            inside << w.text;
    return inside.join(QLatin1Char(' '));
}

QList<QRectF> pdfFilledRects(const QByteArray &pdf, int pageIndex)
{
    double height = 0;
    const QByteArray content = pageContent(pdf, pageIndex, &height);
    // From the page's space (y upwards) to the reader's (y downwards from the top).
    const QTransform toTop(1, 0, 0, -1, 0, height);
    QList<QTransform> saved;
    QTransform ctm;
    QList<QRectF> path, filled;
    Operators ops(content);
    QByteArray op;
    QList<double> n;
    while (ops.next(&op, &n)) {
        if (op == "q") {
            saved.append(ctm);
        } else if (op == "Q") {
            if (!saved.isEmpty())
                ctm = saved.takeLast();
        } else if (op == "cm" && n.size() >= 6) {
            ctm = QTransform(n[n.size() - 6], n[n.size() - 5], n[n.size() - 4], n[n.size() - 3], n[n.size() - 2], n[n.size() - 1]) * ctm;
        } else if (op == "re" && n.size() >= 4) {
            const QRectF r(n[n.size() - 4], n[n.size() - 3], n[n.size() - 2], n[n.size() - 1]);
            path.append((ctm * toTop).mapRect(r.normalized()));
        } else if (op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" || op == "b" || op == "b*") {
            filled += path;
            path.clear();
        } else if (op == "n" || op == "S" || op == "s") {
            path.clear();
        }
    }
    return filled;
}

QList<QRectF> phraseLines(const QList<PdfWord> &words, const QString &phrase)
{
    const QStringList wanted = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return {};
    for (qsizetype start = 0; start + wanted.size() <= words.size(); ++start) {
        bool same = true;
        for (qsizetype i = 0; i < wanted.size() && same; ++i)
            same = words.at(start + i).text == wanted.at(i);
        if (!same)
            continue;
        QList<QRectF> lines;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            const QRectF box = words.at(start + i).box;
            // A word that starts below the line before it begins a line of its own.
            if (lines.isEmpty() || box.top() > lines.last().center().y())
                lines.append(box);
            else
                lines.last() = lines.last().united(box);
        }
        return lines;
    }
    return {};
}

QList<QRectF> barsAlong(const QList<QRectF> &filled, const QRectF &line)
{
    QList<QRectF> along;
    for (const QRectF &bar : filled)
        if (bar.height() < line.height() / 4 && bar.right() > line.left() && bar.left() < line.right()
            && bar.center().y() > line.top() && bar.center().y() < line.bottom())
            along << bar;
    return along;
}

} // namespace tallyhost::test
