#pragma once

#include <QString>

#include <stdexcept>

namespace tallyhost::report {

// A design file that cannot be used: names the file and says why.
class DesignError : public std::runtime_error {
public:
    DesignError(const QString &fileName, const QString &reason)
        : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString()), m_fileName(fileName),
          m_reason(reason) {}
    QString fileName() const { return m_fileName; }
    QString reason() const { return m_reason; }
    QString message() const { return m_fileName + QStringLiteral(": ") + m_reason; }

private:
    QString m_fileName;
    QString m_reason;
};

} // namespace tallyhost::report
