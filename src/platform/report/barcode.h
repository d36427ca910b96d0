#pragma once

#include "platform/report/design.h"

#include <QPainterPath>
#include <QSizeF>
#include <memory>

namespace tallyhost::report::barcode {

struct Look {
    bool showText = false;   // the value printed under the bars
    bool quietZones = false; // the size holds the quiet zones the symbology's standard wants beside the
                             // bars (Code 128 and Code 39: ten modules each side), so a scanner finds the
                             // symbol's ends however close the box stands to the edge of the stock
};

// The symbol for a value as filled shapes, fitted into size (millimetres; a QR code keeps its square
// and is centred). Code 39 values may carry their "*" start and stop marks: they are taken off,
// since the encoder adds its own. Null, with the encoder's reason, when the value cannot be encoded.
std::shared_ptr<const QPainterPath> shape(Symbology symbology, const QString &value, const QSizeF &size,
                                          Look look, QString *error = nullptr);

// The value a barcode encodes for a field text ("*123*" is "123" for Code 39).
QString encodedValue(Symbology symbology, const QString &value);

} // namespace tallyhost::report::barcode
