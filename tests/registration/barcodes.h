#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QImage>

#include <set>
#include <string>
#include <vector>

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

// Where the linear symbols of a page stand, in pixels: the first and the last dark pixel of their
// bars and the narrowest bar, one module. A symbol is found as rows whose dark runs stay the same over
// at least `minHeight` pixels, which no line of text does.
struct Bars {
    int top = -1, first = -1, last = -1, module = 0;
};

inline std::vector<Bars> barsOn(const QImage &page, int minHeight)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const auto runsOf = [&grey](int y) {
        std::vector<std::pair<int, int>> runs; // start, length
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width();) {
            if (row[x] >= 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < grey.width() && row[x] < 128)
                ++x;
            runs.emplace_back(start, x - start);
        }
        return runs;
    };
    std::vector<Bars> found;
    for (int y = 0; y < grey.height();) {
        const auto runs = runsOf(y);
        int end = y + 1;
        while (end < grey.height() && runsOf(end) == runs)
            ++end;
        if (runs.size() >= 10 && end - y >= minHeight) {
            Bars bars{y, runs.front().first, runs.back().first + runs.back().second - 1, grey.width()};
            for (const auto &[start, length] : runs)
                bars.module = std::min(bars.module, length);
            found.push_back(bars);
        }
        y = end;
    }
    return found;
}

} // namespace tallyhost::test
