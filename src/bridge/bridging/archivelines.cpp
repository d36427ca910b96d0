// The archive's two lines as field tables, the value cleaning, the code page and the file names.
#include "bridge/bridging/archive.h"

#include "core/httputil.h"
#include "printing/dispatcher.h"
#include "printing/documenttexts.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace tallyhost::bridge::archive {

namespace {

using Src = Source;

// Examination lines: the ordered examination, the ordering doctor and the patient. Fields not
// listed are empty.
const LineLayout kOrder{59, {
    {1, Src::Number},
    {2, Src::Time14, "tglpelayanan"},
    {3, Src::Fixed, "ANY"},
    {6, Src::Column, "modality", "DX"},
    {7, Src::Time14, "tglpelayanan"},
    {8, Src::Column, "modality", "DX"},
    {9, Src::Column, "modality", "DX"},
    {11, Src::Column, "prid"},
    {12, Src::Column, "namaproduk"},
    {14, Src::Fixed, "120"},
    {17, Src::Column, "prid"},
    {18, Src::Column, "namaproduk"},
    {19, Src::Column, "namaproduk"},
    {23, Src::StudyUid},
    {26, Src::Number},
    {27, Src::Column, "objectpegawaiorderfk"},
    {31, Src::Column, "namadokter"},
    {32, Src::Column, "namadepartemen"},
    {42, Src::Column, "namapasien"},
    {43, Src::Column, "nocm"},
    {46, Src::Date8, "tgllahir"},
    {47, Src::Column, "mf"},
}};

// Result lines: the written result of a radiology service and its author. A result without its time
// cannot be filed by the archive.
const LineLayout kResult{24, {
    {1, Src::Number},
    {2, Src::Time14, "tanggal", nullptr, true},
    {3, Src::Fixed, "ANY"},
    {4, Src::Number},
    {5, Src::Column, "nocm"},
    {6, Src::Fixed, "240"},
    {11, Src::Column, "produkfk"},
    {16, Src::Column, "pegawaifk"},
    {17, Src::Column, "namadokter"},
    {18, Src::Time14, "tanggal", nullptr, true},
    {23, Src::Column, "keterangan"},
}};

QString valueText(const QVariant &value)
{
    // A null becomes an empty text here; fieldText puts in a fallback before it gets this far.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // QVariant's own text for a floating-point number can take the exponent form, which would
        // spoil an id or a code in the line.
        return printing::texts::plainNumber(value.toDouble());
    default:
        return value.toString();
    }
}

QDateTime dateTimeOf(const QVariant &value)
{
    // A plain date counts as midnight, so a Time14 field made from it ends in 000000.
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // Other types are read through their text, first as ISO. If that fails, the first 19
    // characters are tried, the length of yyyy-MM-dd HH:mm:ss, which drops fractions of a second
    // or a zone behind them. A text that fits neither stays invalid, and fieldText refuses it.
    QDateTime parsed = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(value.toString().trimmed().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return parsed;
}

[[noreturn]] void refuse(const QString &reason)
{
    throw dispatch::PlainError(AppError::InvalidArgument, reason);
}

QString fieldText(const Field &field, const RowSet &rows, int row, const LineValues &values)
{
    // Called only in the cases that read a column, because field.text holds a column name there
    // but the literal itself for a Fixed field. A missing column is refused instead of passing for
    // a null, so a query and a layout that have drifted apart show up at once.
    const auto column = [&]() -> QVariant {
        const int index = rows.columnIndex(QString::fromLatin1(field.text));
        if (index < 0)
            refuse(QStringLiteral("the archive line reads a column its query lacks: %1").arg(QLatin1String(field.text)));
        const QVariant value = rows.at(row, index);
        if (value.isNull() && field.required)
            refuse(QStringLiteral("the archive line needs %1, which is empty").arg(QLatin1String(field.text)));
        return value;
    };
    switch (field.source) {
    case Src::Empty:
        return QString();
    case Src::Fixed:
        return QString::fromLatin1(field.text);
    case Src::Number:
        return values.number;
    case Src::StudyUid:
        return values.uidPrefix + values.number;
    case Src::Column: {
        const QVariant value = column();
        // The fallback replaces a null only: a null modality becomes "DX", while an empty text in
        // the column stays an empty field.
        if (value.isNull() && field.fallback)
            return QString::fromLatin1(field.fallback);
        return cleanValue(valueText(value));
    }
    case Src::Time14:
    case Src::Date8: {
        // A null date leaves the field empty unless the layout marks it as required, in which case
        // column() has already refused the line.
        const QVariant value = column();
        if (value.isNull())
            return QString();
        const QDateTime moment = dateTimeOf(value);
        if (!moment.isValid())
            refuse(QStringLiteral("the archive line's %1 is no date").arg(QLatin1String(field.text)));
        // 5 March 2024, 14:07:09 becomes 20240305140709 as Time14 and 20240305 as Date8.
        return moment.toString(field.source == Src::Time14 ? QStringLiteral("yyyyMMddHHmmss") : QStringLiteral("yyyyMMdd"));
    }
    }
    // Every Source has its case above, so this is reached only by a value outside the enumeration.
    return QString();
}

bool isSafeName(const QString &name)
{
    // The pattern has no path separator and needs at least one character, so an empty number is
    // refused too. "2401.0001" passes; ".2401" and "24..01" fail the two tests after it.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]+$"));
    return allowed.match(name).hasMatch() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1String(".."));
}

} // namespace

QString cleanValue(const QString &text)
{
    // For example "a|b", CR LF, "c", a tab and "d" come out as "a/b~c d".
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR and LF are control characters as well, so this test has to come before the one that
        // turns those into blanks.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // The LF of a CR LF pair is skipped, or one line break would give two marks.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('~');
        } else if (c == QLatin1Char('|')) {
            out += QLatin1Char('/');
        } else if (c.category() == QChar::Other_Control) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

const LineLayout &orderLayout()
{
    return kOrder;
}

const LineLayout &resultLayout()
{
    return kResult;
}

QByteArray line(const LineLayout &layout, const RowSet &rows, int row, const LineValues &values)
{
    // All fields start empty and the layout fills in the ones it lists. Positions count from 1,
    // hence the subtraction, and must lie between 1 and fieldCount.
    QStringList fields(layout.fieldCount);
    for (const Field &field : layout.fields)
        fields[field.position - 1] = fieldText(field, rows, row, values);
    return toWindows1252(fields.join(QLatin1Char('|'))) + "\r\n";
}

QString examinationNumber(const QVariant &orderNumber, int position)
{
    // A shorter order number is used whole: "ABC" at position 2 gives "ABC2". With a null the
    // position stands alone, so the first line's number is "1".
    const QString number = (orderNumber.isNull() ? QString() : orderNumber.toString().right(10)) + QString::number(position);
    if (!isSafeName(number))
        refuse(QStringLiteral("the order number cannot name a file: its last ten characters may hold only letters, "
                              "digits, \"-\", \"_\" and \".\""));
    return number;
}

QString resultNumber(const QString &handedOver)
{
    // Eleven characters is the length of an examination number made of ten order characters and a
    // one-digit position. A shorter text is taken whole, and an empty one is refused by the name
    // check.
    const QString number = handedOver.right(11);
    if (!isSafeName(number))
        refuse(QStringLiteral("the result number cannot name a file: its last eleven characters may hold only letters, "
                              "digits, \"-\", \"_\" and \".\""));
    return number;
}

QString orderFileName(const QString &examinationNumber)
{
    // Only puts the name together; the number must already have passed the check in
    // examinationNumber.
    return QStringLiteral("ORD") + examinationNumber + QStringLiteral(".txt");
}

QString resultFileName(const QString &resultNumber)
{
    return QStringLiteral("RES") + resultNumber + QStringLiteral(".txt");
}

} // namespace tallyhost::bridge::archive
