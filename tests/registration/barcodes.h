#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QImage>

#include <set>
#include <string>

namespace tallyhost::test {

// Every symbol of the format a page image holds, as the text it reads to.
inline std::set<std::string> barcodesOn(const QImage &page, ZXing::BarcodeFormat format)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    std::set<std::string> found;
    for (const ZXing::Result &r : ZXing::ReadBarcodes(
             ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
             hints))
        found.insert(r.text());
    return found;
}

} // namespace tallyhost::test
