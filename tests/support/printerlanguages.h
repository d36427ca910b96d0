#pragma once

// What a driver queue sends a printer, read back: the pages of the PCL that CUPS's HP filter writes,
// and the labels of the ZPL that its label filter writes, each with its paper commands and its
// raster as an image (black ink on white), so a test can tell the paper and where the ink lies.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>

namespace tallyhost::test {

struct PclPage {
    int pageSize = -1;    // ESC & l # A: 26 is A4, 2 is Letter, 101 a custom size
    int mediaSource = 0;  // ESC & l # H: 0 the printer's choice, 1 tray 2, 4 tray 3, 8 tray 1, 2 manual feed
    int duplex = 0;       // ESC & l # S: 0 one-sided, 1 long edge, 2 short edge
    int dotsPerInch = 0;  // ESC * t # R
    QPointF origin;       // where the raster starts on the paper, in millimetres
    QImage raster;        // the raster as sent, one pixel a dot
    // The ink's bounds on the paper, in millimetres from its top-left corner (null when blank).
    QRectF inkMillimetres() const;
};

// The pages of a PCL job; none when the bytes are no PCL of this kind.
QList<PclPage> readPcl(const QByteArray &job);

struct ZplLabel {
    int width = 0;   // ^PW, dots across the print head
    int length = 0;  // ^LL, dots along the feed (0 when the label does not say)
    QImage raster;   // the label's graphic (~DG), one pixel a dot
    static constexpr int kDotsPerInch = 203;
    QSizeF sizeMillimetres() const { return QSizeF(width, length) * 25.4 / kDotsPerInch; }
    QRectF inkMillimetres() const;
};

// The labels of a ZPL job as CUPS's label filter writes them; none when the bytes are no such ZPL.
QList<ZplLabel> readZpl(const QByteArray &job);

// The bounds of the dark pixels of an image in millimetres at a resolution, from its top-left
// corner; null when it has none.
QRectF inkMillimetres(const QImage &image, double dotsPerInch);

} // namespace tallyhost::test
