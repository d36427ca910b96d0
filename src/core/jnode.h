#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>
#include <variant>

namespace tallyhost {

class JNode;
using JNodePtr = std::shared_ptr<JNode>;

// One value held by a node: null, a number (always a double), a text, a boolean or a shared nested node.
class JValue {
public:
    // The kind codes VarType reports.
    enum Kind { Null = 0, Number = 5, Text = 8, Node = 9, Boolean = 11 };

    JValue() = default;
    JValue(std::nullptr_t) {}
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    JValue(T number) : m_value(double(number))
    {}
    JValue(bool flag) : m_value(flag) {}
    JValue(const QString &text) : m_value(text) {}
    JValue(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}
    JValue(JNodePtr node) : m_value(std::move(node)) {}

    Kind kind() const;
    bool isNull() const { return kind() == Null; }
    double toNumber() const;
    QString toText() const;
    bool toBool() const;
    JNodePtr toNode() const;

    bool operator==(const JValue &other) const = default;

private:
    std::variant<std::monostate, double, QString, bool, JNodePtr> m_value;
};

// A JSON object (text keys in insertion order) or array, as the dispatchers build their replies with it.
// Every failure throws AppError 5 (invalid argument).
class JNode {
public:
    JNode();
    ~JNode();
    JNode(const JNode &) = delete;
    JNode &operator=(const JNode &) = delete;

    static JNodePtr create() { return std::make_shared<JNode>(); }

    int count() const;
    bool Exists(const QString &key) const;
    bool Exists(int index) const;
    QStringList keys() const;
    bool IsArray() const;
    bool IsObject() const;

    // The node as JSON text: compact with an empty indent, else one member per line.
    QString JSON(const QString &indent = QString(), int level = 0) const;
    // Parses the text into this node; anything but white space after the last bracket fails.
    void setJSON(const QString &text);

    // Reading a missing object key adds it with null; reading past the end of an array grows it.
    JValue Value(const QString &key);
    JValue Value(int index);
    void setValue(const QString &key, const JValue &value);
    void setValue(int index, const JValue &value);
    int VarType(const QString &key);
    int VarType(int index);

    void MakeArray();
    void MakeObject();
    void Remove(const QString &key);

    // Fills this node from the object or array that begins at or after position (1-based) in the
    // first length characters of text; leaves position on its closing bracket.
    void JSONNested(const QString &text, int &position, int length);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The body bytes of a reply: the UTF-8 byte-order mark, then the node's compact JSON text in UTF-8.
// No node gives no bytes.
QByteArray replyBytes(const JNode *node);
inline QByteArray replyBytes(const JNodePtr &node) { return replyBytes(node.get()); }

} // namespace tallyhost
