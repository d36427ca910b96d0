#include "core/jnode.h"

#include "platform/apperror.h"

#include <QHash>
#include <QList>
#include <QLocale>

#include <charconv>
#include <cmath>

namespace tallyhost {

namespace {

[[noreturn]] void invalid(const char *what)
{
    throw AppError(AppError::InvalidArgument, QString::fromLatin1(what));
}

QString numberText(double number)
{
    if (!std::isfinite(number))
        return QStringLiteral("null"); // JSON has no infinity or NaN
    const double magnitude = std::fabs(number);
    // Whole numbers print whole (1000000, not 1e+06) as far as a double holds them exactly.
    QString text = (magnitude < 1e15 && magnitude == std::floor(magnitude))
                       ? QString::number(magnitude, 'f', 0)
                       : QString::number(magnitude, 'g', QLocale::FloatingPointShortest);
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    if (number < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

void appendString(QString &out, const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        default:
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
                const char esc[] = {'\\', 'u', hex[(u >> 12) & 15], hex[(u >> 8) & 15], hex[(u >> 4) & 15],
                                    hex[u & 15], 0};
                out += QLatin1String(esc);
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

// ---- JValue ----

JValue::Kind JValue::kind() const
{
    switch (m_value.index()) {
    case 1: return Number;
    case 2: return Text;
    case 3: return Boolean;
    case 4: return Node;
    default: return Null;
    }
}

double JValue::toNumber() const
{
    if (auto p = std::get_if<double>(&m_value))
        return *p;
    if (auto b = std::get_if<bool>(&m_value))
        return *b ? -1 : 0;
    return 0;
}

QString JValue::toText() const
{
    switch (kind()) {
    case Text: return std::get<QString>(m_value);
    case Number: return numberText(std::get<double>(m_value));
    case Boolean: return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    default: invalid("value has no text");
    }
}

bool JValue::toBool() const
{
    if (auto b = std::get_if<bool>(&m_value))
        return *b;
    return toNumber() != 0;
}

JNodePtr JValue::toNode() const
{
    if (auto p = std::get_if<JNodePtr>(&m_value))
        return *p;
    return nullptr;
}

// ---- JNode ----

struct JNode::Private {
    enum State { Empty, Object, Array } state = Empty;
    QStringList keys;              // object keys in insertion order
    QHash<QString, qsizetype> slot; // key -> position in keys/values
    QList<JValue> values;           // object values beside keys, or the array's elements

    void clear(State to)
    {
        state = to;
        keys.clear();
        slot.clear();
        values.clear();
    }

    void store(const QString &key, const JValue &value)
    {
        auto it = slot.constFind(key);
        if (it != slot.constEnd()) {
            values[*it] = value;
            return;
        }
        slot.insert(key, keys.size());
        keys.append(key);
        values.append(value);
    }

    // The element at index of this array (a new node becomes one), growing it to reach the index.
    JValue &element(int index)
    {
        if (state == Empty)
            clear(Array);
        if (state != Array)
            invalid("an object takes only text keys");
        if (index < 0)
            invalid("negative index");
        if (index >= values.size())
            values.resize(qsizetype(index) + 1);
        return values[index];
    }

    void write(QString &out, const QString &indent, int level) const;
};

static void appendIndent(QString &out, const QString &indent, int n)
{
    out += QLatin1String("\r\n");
    for (int i = 0; i < n; ++i)
        out += indent;
}

static void valueToJson(QString &out, const JValue &value, const QString &indent, int level)
{
    switch (value.kind()) {
    case JValue::Null: out += QLatin1String("null"); break;
    case JValue::Boolean: out += value.toBool() ? QLatin1String("true") : QLatin1String("false"); break;
    case JValue::Number: out += numberText(value.toNumber()); break;
    case JValue::Text: appendString(out, value.toText()); break;
    case JValue::Node: {
        const JNodePtr node = value.toNode();
        if (!node)
            invalid("empty node reference");
        out += node->JSON(indent, level);
        break;
    }
    }
}

void JNode::Private::write(QString &out, const QString &indent, int level) const
{
    if (state == Empty)
        invalid("node is neither object nor array");
    const bool pretty = !indent.isEmpty();
    const bool object = state == Object;
    out += object ? QLatin1Char('{') : QLatin1Char('[');
    // The opening line break comes before any member, so an empty node in pretty text still has it.
    if (pretty)
        appendIndent(out, indent, level + 1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (object) {
            appendString(out, keys.at(i));
            out += QLatin1Char(':');
            if (pretty)
                out += QLatin1Char(' ');
        }
        valueToJson(out, values.at(i), indent, level + 1);
        if (i + 1 < values.size()) {
            out += QLatin1Char(',');
            if (pretty)
                appendIndent(out, indent, level + 1);
        } else if (pretty) {
            appendIndent(out, indent, level);
        }
    }
    out += object ? QLatin1Char('}') : QLatin1Char(']');
}

JNode::JNode() : d(std::make_unique<Private>()) {}
JNode::~JNode() = default;

int JNode::count() const
{
    return d->state == Private::Empty ? 0 : int(d->values.size());
}

bool JNode::Exists(const QString &key) const
{
    if (d->state != Private::Object)
        invalid("a text key needs an object");
    return d->slot.contains(key);
}

bool JNode::Exists(int index) const
{
    if (d->state != Private::Array)
        invalid("an index needs an array");
    return index >= 0 && index < d->values.size();
}

QStringList JNode::keys() const
{
    if (d->state != Private::Object)
        invalid("only an object has keys");
    return d->keys;
}

bool JNode::IsArray() const { return d->state == Private::Array; }
bool JNode::IsObject() const { return d->state == Private::Object; }

QString JNode::JSON(const QString &indent, int level) const
{
    QString out;
    out.reserve(128);
    d->write(out, indent, level);
    return out;
}

JValue JNode::Value(const QString &key)
{
    if (d->state == Private::Empty)
        d->clear(Private::Object);
    if (d->state != Private::Object)
        invalid("an array takes only index keys");
    auto it = d->slot.constFind(key);
    if (it != d->slot.constEnd())
        return d->values.at(*it);
    d->store(key, JValue());
    return JValue();
}

JValue JNode::Value(int index)
{
    return d->element(index);
}

void JNode::setValue(const QString &key, const JValue &value)
{
    if (d->state == Private::Empty)
        d->clear(Private::Object);
    if (d->state != Private::Object)
        invalid("an array takes only index keys");
    d->store(key, value);
}

void JNode::setValue(int index, const JValue &value)
{
    d->element(index) = value;
}

int JNode::VarType(const QString &key)
{
    return Value(key).kind();
}

int JNode::VarType(int index)
{
    if (d->state == Private::Empty)
        d->clear(Private::Array);
    if (d->state != Private::Array)
        invalid("an object takes only text keys");
    if (index < 0 || index >= d->values.size())
        invalid("index outside the array");
    return d->values.at(index).kind();
}

void JNode::MakeArray() { d->clear(Private::Array); }
void JNode::MakeObject() { d->clear(Private::Object); }

void JNode::Remove(const QString &key)
{
    if (d->state != Private::Object)
        invalid("only an object has keys");
    auto it = d->slot.constFind(key);
    if (it == d->slot.constEnd())
        invalid("no such key");
    const qsizetype at = *it;
    d->keys.removeAt(at);
    d->values.removeAt(at);
    d->slot.clear();
    for (qsizetype i = 0; i < d->keys.size(); ++i)
        d->slot.insert(d->keys.at(i), i);
}

// ---- parser ----
// Positions inside the parser are 0-based; the public JSONNested speaks 1-based.

namespace {

struct Parser {
    const QString &text;
    qsizetype length;

    QChar at(qsizetype i) const { return text.at(i); }

    // pos is on the opening quote; leaves it on the closing one.
    QString parseString(qsizetype &pos) const
    {
        QString out;
        for (++pos; pos < length; ++pos) {
            QChar c = at(pos);
            if (c == u'"')
                return out;
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (++pos >= length)
                break;
            switch (at(pos).toLower().unicode()) {
            case u'n': out += QLatin1Char('\n'); break;
            case u'r': out += QLatin1Char('\r'); break;
            case u't': out += QLatin1Char('\t'); break;
            case u'b': out += QChar(8); break;
            case u'f': out += QChar(12); break;
            case u'u': out += parseHex4(pos); break;
            default: out += at(pos); break;
            }
        }
        invalid("unterminated string");
    }

    // pos is on the "u"; leaves it on the last digit read.
    QChar parseHex4(qsizetype &pos) const
    {
        int code = 0;
        int digits = 0;
        while (digits < 4 && pos + 1 < length && isHex(at(pos + 1))) {
            ++pos;
            code = code * 16 + QString(at(pos)).toInt(nullptr, 16);
            ++digits;
        }
        if (digits == 0)
            invalid("\\u without hexadecimal digits");
        return QChar(char16_t(code));
    }

    double parseNumber(qsizetype &pos) const
    {
        QByteArray run;
        qsizetype end = pos;
        while (end < length) {
            const QChar c = at(end);
            if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-'))
                break;
            run += char(c.unicode());
            ++end;
        }
        pos = end - 1;
        double value = 0;
        const auto result = std::from_chars(run.constData(), run.constData() + run.size(), value);
        return result.ec == std::errc() ? value : 0.0;
    }

    JValue parseLiteral(qsizetype &pos) const
    {
        qsizetype end = pos;
        while (end < length && at(end) >= u'a' && at(end) <= u'u')
            ++end;
        const QString word = text.mid(pos, end - pos);
        pos = end - 1;
        if (word == QLatin1String("true"))
            return JValue(true);
        if (word == QLatin1String("false"))
            return JValue(false);
        if (word == QLatin1String("null"))
            return JValue();
        invalid("unknown literal");
    }

    void skipTo(qsizetype &pos, QChar a, QChar b = QChar()) const
    {
        for (++pos; pos < length; ++pos)
            if (at(pos) == a || (!b.isNull() && at(pos) == b))
                return;
        invalid("separator expected");
    }
};

} // namespace

void JNode::JSONNested(const QString &text, int &position, int length)
{
    const qsizetype len = std::min<qsizetype>(length, text.size());
    Parser p{text, len};
    qsizetype pos = qsizetype(position) - 1;
    if (pos < 0)
        pos = 0;
    d->clear(Private::Empty);
    while (pos < len && p.at(pos) != u'{' && p.at(pos) != u'[')
        ++pos;
    if (pos >= len) {
        position = int(pos + 1);
        invalid("no object or array");
    }
    const bool object = p.at(pos) == u'{';
    const QChar close = object ? QLatin1Char('}') : QLatin1Char(']');
    d->clear(object ? Private::Object : Private::Array);
    QString pendingKey;
    auto finish = [&](qsizetype at) {
        position = int(at + 1);
        if (p.at(at) != close)
            invalid("mismatched closing bracket");
    };

    for (;;) {
        // Step to the next value, skipping anything that cannot start one.
        JValue value;
        bool haveValue = false;
        while (!haveValue) {
            if (++pos >= len) {
                position = int(pos + 1);
                invalid("text ends inside a node");
            }
            const QChar c = p.at(pos);
            if (c == u'"') {
                value = p.parseString(pos);
                haveValue = true;
            } else if ((c >= u'0' && c <= u'9') || c == u'-') {
                value = p.parseNumber(pos);
                haveValue = true;
            } else if (c == u'{' || c == u'[') {
                auto child = JNode::create();
                int childPos = int(pos + 1);
                child->JSONNested(text, childPos, int(len));
                pos = childPos - 1;
                value = JValue(child);
                haveValue = true;
            } else if (c == u'}' || c == u']') {
                finish(pos);
                return;
            } else if (c == u'f' || c == u't' || c == u'n') {
                value = p.parseLiteral(pos);
                haveValue = true;
            }
        }
        if (object) {
            if (pendingKey.isEmpty()) {
                pendingKey = value.toText();
                p.skipTo(pos, QLatin1Char(':'));
                continue;
            }
            d->store(pendingKey, value);
            pendingKey.clear();
        } else {
            d->values.append(value);
        }
        p.skipTo(pos, QLatin1Char(','), close);
        if (p.at(pos) == close) {
            position = int(pos + 1);
            return;
        }
    }
}

void JNode::setJSON(const QString &text)
{
    int position = 1;
    JSONNested(text, position, int(text.size()));
    for (qsizetype i = position; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c != u' ' && c != u'\r' && c != u'\n' && c != u'\t' && c != 8 && c != 12)
            invalid("text after the closing bracket");
    }
}

QByteArray replyBytes(const JNode *node)
{
    if (!node)
        return QByteArray();
    return QByteArrayLiteral("\xEF\xBB\xBF") + node->JSON().toUtf8();
}

} // namespace tallyhost
