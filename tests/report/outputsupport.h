#pragma once

#include "platform/rowset.h"

#include <QImage>
#include <QList>
#include <QVariantList>
#include <QRectF>
#include <string>
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace tallyhost::test {

// The bill fixture's rows: count services, every other one a medicine.
inline tallyhost::RowSet billRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{"2026120001", "Kelas I", i % 2 ? "Obat" : "Tindakan", QStringLiteral("Layanan %1").arg(i, 3, 10, QLatin1Char('0')),
                             "dr. Ani", 1000.0 * (i + 1)};
    return tallyhost::RowSet({"noregistrasi", "namakelas", "jenisproduk", "namaproduk", "dokter", "total"}, rows);
}

// The value of the barcode in a page image at mm (its rect on the page), or "(nothing decoded)".
inline std::string decode(const QImage &image, const QRectF &mm, int dpi, ZXing::BarcodeFormat format)
{
    // The barcode's own area and a quiet zone around it.
    const double k = dpi / 25.4;
    const QRect area = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).adjusted(-40, -40, 40, 40).toRect();
    const QImage grey = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())), hints);
    return result.isValid() ? result.text() : std::string("(nothing decoded)");
}

} // namespace tallyhost::test
