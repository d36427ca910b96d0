#pragma once

#include <QString>
#include <stdexcept>

namespace tallyhost {

// An error with the number and description callers test for (5 is "invalid argument", the one most
// modules raise). Code that must go on after a failing step catches this and std::exception alike.
class AppError : public std::runtime_error {
public:
    AppError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

    int number() const { return m_number; }
    QString description() const { return m_description; }

    static constexpr int InvalidArgument = 5;
    static constexpr int TypeMismatch = 13;

private:
    int m_number;
    QString m_description;
};

} // namespace tallyhost
