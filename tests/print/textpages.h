#pragma once

#include "platform/printer.h"

#include "platform/diaglog.h"

#include <QFile>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QRectF>
#include <QTemporaryDir>

namespace tallyhost::test {

// A document of a few pages for the printer tests: each page has its own paper, prints its texts one
// under the other from 20 mm down, and a black box 20 x 10 mm at (10 mm, 10 mm) from the paper's corner,
// so a rendering shows whether millimetres are measured from the paper's top-left.
class TextPages final : public printing::PageSource {
public:
    struct Page {
        QPageLayout layout;
        QStringList texts;
    };

    static QPageLayout paper(QPageSize::PageSizeId id, QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        return QPageLayout(QPageSize(id), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    }

    static constexpr QRectF kBox{10, 10, 20, 10};

    TextPages &add(const QPageLayout &layout, const QStringList &texts)
    {
        m_pages.append({layout, texts});
        return *this;
    }

    int pageCount() const override { return int(m_pages.size()); }
    QPageLayout pageLayout(int pageIndex) const override { return m_pages.at(pageIndex).layout; }
    QStringList pageTexts(int pageIndex) const override { return m_pages.at(pageIndex).texts; }

    void paintPage(int pageIndex, QPainter &painter) const override
    {
        painter.fillRect(kBox, Qt::black);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(5); // the painter's unit is the millimetre
        painter.setFont(font);
        painter.setPen(Qt::black);
        qreal y = 30;
        for (const QString &text : m_pages.at(pageIndex).texts) {
            painter.drawText(QPointF(10, y), text);
            y += 8;
        }
    }

private:
    QList<Page> m_pages;
};

// A print request as the tests make them, titled like a report design.
inline printing::PrintRequest printRequest(const QString &printer, int copies = 1, int from = 0, int to = 0)
{
    printing::PrintRequest r;
    r.printerName = printer;
    r.copies = copies;
    r.fromPage = from;
    r.toPage = to;
    r.jobTitle = QStringLiteral("crBilling");
    return r;
}

// Sends the diagnostic log to a file of the test's own while it lives.
class CapturedLog {
public:
    CapturedLog() { diaglog::setFileName(m_dir.filePath(QStringLiteral("tallyhost.log"))); }
    ~CapturedLog() { diaglog::setFileName(QString()); }
    QString text() const
    {
        QFile file(diaglog::fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace tallyhost::test
