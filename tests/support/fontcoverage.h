#pragma once

#include "cupsqueue.h"

#include <QChar>
#include <QHash>
#include <QString>

namespace tallyhost::test {

// Whether some installed font has a character, as fontconfig (not the report engine) tells it.
inline bool someFontHas(char32_t c)
{
    static QHash<char32_t, bool> known;
    if (auto it = known.constFind(c); it != known.constEnd())
        return *it;
    QByteArray families;
    runTool(QStringLiteral("fc-list"), {QStringLiteral(":charset=%1").arg(uint(c), 0, 16), QStringLiteral("family")},
            &families);
    return *known.insert(c, !families.trimmed().isEmpty());
}

// What a character no installed font has prints as.
inline const QString kBox(QChar(0x25A1));

// The characters of a text that print as boxes: those no installed font has, and a surrogate without
// its other half (blanks, controls, joiners and other invisible formatting characters print nothing
// either way).
inline int charactersWithoutFont(const QString &text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        const bool pair = unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (unit.isSurrogate() && !pair) {
            ++count;
            continue;
        }
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, text.at(++i)) : unit.unicode();
        const QChar::Category category = QChar::category(c);
        if (!QChar::isSpace(c) && category != QChar::Other_Format && category != QChar::Other_Control && !someFontHas(c))
            ++count;
    }
    return count;
}

} // namespace tallyhost::test
