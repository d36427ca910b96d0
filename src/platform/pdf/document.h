#pragma once

#include <QByteArray>
#include <vector>

namespace tallyhost::pdf {

// The file's frame: numbered objects, each remembered by its offset for the cross-reference table
// written at the end. Objects may be written in any order; a number can be taken before its object
// is written, so a page can name the resources written after the last page.
class Document {
public:
    explicit Document(QByteArray *out);

    int reserve();
    // "n 0 obj" ... "endobj" around what the caller appends to out() in between.
    QByteArray &beginObject(int number);
    void endObject();
    void writeObject(int number, const QByteArray &body);
    // A stream object: the dictionary's entries (without << >>, without /Length), the data deflated
    // unless told otherwise.
    void writeStream(int number, const QByteArray &entries, const QByteArray &data, bool compress = true);
    // A stream whose bytes are ready as they are, entries naming their filter if any.
    void writePreparedStream(int number, const QByteArray &entries, const QByteArray &bytes);
    // The cross-reference table and trailer; the document is complete after this.
    void finish(int catalog, int info);

    QByteArray &out() { return *m_out; }

private:
    QByteArray *m_out;
    std::vector<qint64> m_offsets{0}; // object 0 is the free list's head
};

// Flate data (zlib format) at a fast level: page contents and fonts shrink several times already at
// the lowest levels, and the higher ones cost far more time than they save bytes.
QByteArray deflate(const QByteArray &data);

// Numbers as PDF writes them: at most `decimals` places, no trailing zeros, no exponent.
void appendNumber(QByteArray &out, double value, int decimals = 2);
void appendInt(QByteArray &out, qint64 value);
// A PDF text string: literal when plain ASCII, else UTF-16BE hex with its byte-order mark.
QByteArray textString(const QString &text);

} // namespace tallyhost::pdf
